// The item-list editor of the declaration (EDITA, MOSTRA, CL5BROWSE, DOGET, ADIC_REG): a list of
// the catalogue (entry/lists.h) shown over the working copy of its table, one line a row and one
// column a field, the cursor on a cell. Enter or a printable key edits the cell with its column's
// mask and rules; the keys of the catalogue add, insert, delete, renumber, order, copy and paste
// rows; Tab, Shift-Tab, Esc and the screen keys end the list and hand the key to the screen.
//
// Every change is committed to the working copy before the next key is read: an accepted cell,
// a new row, a deletion. A change of several rows (an insertion, a person's deletion, a
// renumbering, an ordering, a paste of lines) goes through a CopyChange (copy_change.h): a
// process killed during it leaves the copies as they were before it. After every change the
// declaration is recomputed, so no total shown or saved is stale.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "declaration/editor.h"
#include "declaration/lookup.h"
#include "declaration/open_declaration.h"
#include "declaration/screens.h"
#include "entry/list_rows.h"
#include "entry/lists.h"
#include "entry/session.h"
#include "gains/sale.h"
#include "ui/browser.h"

namespace kx::declaration {

// When a cell rule runs: before the cell is edited (false refuses it), after it is typed (false
// keeps the value from being stored; the rule may change it), and after it was stored and the
// declaration recomputed (messages of limits, values derived from it).
enum class CellPhase { enable, valid, stored };

class DeclarationLists {
 public:
  // `open` gives the declaration open while a list runs.
  DeclarationLists(entry::Session& s, DeclarationEditor& editor, DeclarationScreens& screens,
                   std::function<OpenDeclaration*()> open);

  // EDITA(n): list n in `area` (a list with a window of its own opens it where the catalogue
  // says), its rows those of the area's scope when it has one; the key that ended it (0 when
  // only shown).
  int EDITA(int n, const ListArea& area);
  // The same with the rows' scope given (screen 2's lists, the heirs' shares of an asset).
  int EDITA(int n, const ListArea& area, const ListScope& scope);

  // The copy buffer of Alt-M, Alt-C and Alt-Up (CLIPTEX).
  const ui::Value& CLIPTEX() const { return clip_; }

 private:
  struct Editing;  // one list on the screen

  OpenDeclaration& d();
  DeclarationValues& v() { return d().values(); }
  std::string text(std::string_view name);  // trimmed

  // Opening and the browse loop.
  int run(Editing& e);
  bool belongs(entry::ListCond c, const ListScope& scope);
  void legend(const Editing& e);
  // A key of the browse loop; true when it ends the list (Editing::ended holds the key).
  bool key(Editing& e, int k);

  // DOGET: edits the current cell, `first` the key that started it (0: Enter).
  void DOGET(Editing& e, int first);
  // The list's table is a table of the program folder, shared with the other terminals (not a
  // working copy).
  bool shared(const Editing& e) const;
  // ADIC_REG: appends a row with the list's defaults; its record number (0 when the append lock
  // of a shared table was not obtained).
  uint32_t ADIC_REG(Editing& e);
  // The current row's table positioned on it; false in append mode.
  bool on_row(Editing& e);
  // Writes the cell's value into the current row (a new one in append mode) and commits it;
  // false when the row's lock was not obtained (the operator was told).
  bool store(Editing& e, const entry::ListColumn& c, const ui::Value& value);
  // After a change of the rows: committed to the copy, the declaration recomputed, the rows read
  // again and the browser on `record` (0: where it was).
  void changed(Editing& e, uint32_t record = 0);

  // The rules of the cells, by group.
  struct Cell {
    const entry::ListColumn& column;
    ui::Value value;
    bool appending;
  };
  bool rule(Editing& e, CellPhase p, Cell& c);
  bool income_rule(Editing& e, CellPhase p, Cell& c);
  bool people_rule(Editing& e, CellPhase p, Cell& c);
  bool payment_rule(Editing& e, CellPhase p, Cell& c);
  bool asset_rule(Editing& e, CellPhase p, Cell& c);
  bool rural_rule(Editing& e, CellPhase p, Cell& c);
  bool screen2_rule(Editing& e, CellPhase p, Cell& c);
  bool remembered_rule(Editing& e, CellPhase p, Cell& c);
  bool gains_rule(Editing& e, CellPhase p, Cell& c);  // list_gains.cpp

  // Keys acting on rows (list_rows_keys.cpp unless said).
  void delete_row(Editing& e);
  void delete_person(Editing& e);  // list_people.cpp
  void insert_row(Editing& e);
  // A new row numbered `line` in the lists whose rows are numbered (the others: a new row).
  uint32_t numbered_row(Editing& e, Decimal line);
  void add_lines(Editing& e);
  void renumber(Editing& e);
  void copy_cell(Editing& e);
  void paste_cell(Editing& e);
  void zoom(Editing& e, int k);
  // Alt-B: a bank picked from the bank table, near the source's name, becomes the row's source.
  void bank(Editing& e);
  // list_text.cpp: descriptions and notes as lines of text, the order of Alt-O.
  void order(Editing& e);
  void copy_line(Editing& e);
  void clipboard_out();
  void paste_lines(Editing& e);
  void join_description(Editing& e);
  // list_remembered.cpp: remembered sources, payees and descriptions; picks from other lists.
  void remember(Editing& e);
  void pick(Editing& e, int list);
  // list_notes.cpp: Ctrl-Enter on a note in pending-items mode goes where the note points.
  void note_jump(Editing& e);
  void pick_taxpayer(Editing& e);  // Alt-F1 on the CNPJ/CPF column: a taxpayer of the folder
  // list_income.cpp
  void row_window(Editing& e);
  // monthly_window.cpp
  void monthly(Editing& e);
  // list_rural.cpp
  void subtotal(Editing& e, int k);
  // A rural asset's status 1..4: the question, and its posting to the rural cash book.
  void post_status(Editing& e, int64_t status);
  // The cash-book entries that name properties by their place, after property `record` of list
  // 34 is deleted: its own entries name none, those of the properties after it one place less.
  void renumber_entries(Editing& e, long record);
  // list_gains.cpp: the kind of sale `BEM_NRO` in the copy of table 7 (real estate when there
  // is none); a new cost part or movement (row `recno`) of the list's sale: its number after the
  // sale's others, and for a movement the participation's kind.
  gains::AssetKind sale_kind(int BEM_NRO);
  void cost_row_defaults(Editing& e, uint32_t recno);
  // list_assets.cpp: PREJVEN1, the losses' total; Alt-F6 opens the losses (list 13).
  void losses_total(Editing& e);
  void losses(Editing& e);
  // BUSCA_DESP: Alt-B in list 15 fills the maintenance expenses from the assets.
  void BUSCA_DESP(Editing& e);
  // A final estate's property window of the current asset, then its heirs' shares (list 21).
  void property(Editing& e);
  void heirs_shares(int asset);
  // list_text.cpp: a box of `lines` beside the current cell while it is edited.
  void beside(Editing& e, const std::vector<std::string>& lines);

  entry::Session& s_;
  DeclarationEditor& editor_;
  DeclarationScreens& screens_;
  std::function<OpenDeclaration*()> open_;
  ui::Value clip_;            // CLIPTEX
  std::string lines_;         // the lines of Alt-Up for the clipboard
  uint32_t picked_ = 0;       // the remembered entry taken back with Ctrl-Enter
};

}  // namespace kx::declaration
