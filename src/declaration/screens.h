// The declaration's entry screens (MTELA and GTELA): each screen of the form catalogue drawn,
// its values shown and its fields read with their rules, the lists of its body handed to the
// item-list editor, until a key ends it. The editor's screen sequence runs them.
//
// Every field left with a value accepted writes that value into the working copy of its table
// (registry, summary or rural result), and a changed value recomputes the whole declaration
// through the tax computation, after which the screen shows the new values: nothing shown is
// stale, and a process killed on a screen loses at most the field being typed.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "declaration/editor.h"
#include "declaration/lookup.h"
#include "declaration/open_declaration.h"
#include "entry/form_screen.h"
#include "entry/session.h"

namespace kx::declaration {

// What the rows of the list opened are, beyond the catalogue (the editor's state, or the screen
// that opens the list).
struct ListScope {
  std::string type;      // I1_1 of the income rows
  std::string titular;   // I1_11 "S" or "N"
  std::string person;    // the dependant's CPF of screen-2 rows
  std::string entries;   // TIPOCR of dated entries: "C" receipts, "D" expenses
  int month = 0;         // the month of the rural cash book's entries (0: every month)
  int asset = 0;         // REFEREN of the heirs' shares
  int sale = 0;          // BEM_NRO of a sale's cost parts or share movements (lists 10, 19)
  bool pending = false;  // the notes (list 11) in pending-items mode
};

// Where a list of a screen is shown, and whether it is only shown (SO_MOS 0: a second list painted
// beside the one edited); the rows' scope when the screen gives it.
struct ListArea {
  ui::Rect rows;
  bool only_show = false;
  std::optional<ListScope> scope;
};
// EDITA(n): edits list n in its area and returns the key that ended it.
using ListEditor = std::function<int(int list, const ListArea& area)>;

// One of the 27 codes of the Brazilian states.
bool is_state_code(std::string_view uf);

class DeclarationScreens {
 public:
  // `open` gives the declaration open while a screen runs.
  DeclarationScreens(entry::Session& s, DeclarationEditor& editor,
                     std::function<OpenDeclaration*()> open);

  // MTELA(screen) and GTELA(screen) at option `sub`: the key that ended the screen (0 when the
  // declaration is being left).
  int run(int screen, int sub);
  void set_list_editor(ListEditor editor) { list_editor_ = std::move(editor); }
  // MRODAPE(k), or MRODAPER(k - 100) above 100: the key legend on the message line.
  void legend(int k);
  // CALC: the whole declaration recomputed, the form on the screen shows the new values.
  const OpenDeclaration::Computation& calc();

  // The lists of a sale of table 7 (its working copy), by its BEM_NRO; each returns the key that
  // ended it. gain_costs: list 10, the cost parts of real estate or other goods (a sale without
  // cost rows first gets its single cost as part 0), or list 19, the movements of a share
  // participation (TIPO_BEM 3). gain_months: list 12, the months of an instalment sale; the
  // months typed and their sums are in the sale's row when it returns.
  int gain_costs(int BEM_NRO);
  int gain_months(int BEM_NRO);

 private:
  using Rule = entry::Rule;
  using Phase = entry::Phase;
  using Field = entry::FormField;

  // While a form is on the screen, a recomputation shows its new values on it, and `decorate`
  // (when given) draws what the screen derives from the result besides its values.
  using Decorate = std::function<void(const tax::Result&)>;
  class Showing {
   public:
    Showing(DeclarationScreens& s, entry::FormScreen& f, Decorate decorate = {})
        : s_(s), form_(s.reading_), decorate_(std::move(s.decorate_)) {
      s.reading_ = &f;
      s.decorate_ = std::move(decorate);
    }
    ~Showing() {
      s_.reading_ = form_;
      s_.decorate_ = std::move(decorate_);
    }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

   private:
    DeclarationScreens& s_;
    entry::FormScreen* form_;
    Decorate decorate_;
  };

  // The open declaration and its values.
  OpenDeclaration& d();
  DeclarationValues& v() { return d().values(); }
  std::string text(std::string_view name);  // trimmed
  // The trimmed text of a field of text, "" for a field of another type.
  std::string typed(const Field& f);
  Decimal number(std::string_view name);
  void set(std::string_view name, ui::Value value);
  bool holds(entry::Cond c);

  // A form of the catalogue with the hooks of these screens.
  entry::FormScreen form(entry::FormId id, int window = 3);
  bool rule(Rule r, Phase p, const Field& f);
  void field_left(const Field& f, bool changed);
  // The key that ends the screen after a read ended by `k`, or 0: read again (Part's common
  // ending: Enter after the last field reads the form again).
  int ending(int k) const;
  bool refuse(const std::vector<std::string>& lines);
  int list(int n, ui::Rect rows, bool only_show = false);

  // The shared field rules.
  bool yes_no(const Field& f, bool blank_allowed);
  bool yes_no_words(std::string_view name, std::string_view words);
  bool cpf_rule(std::string_view name, bool required);
  LookupRequest request(const Field& f);

  // Screen 2: the carnê-leão grid of the titular or of a dependant.
  class CarneLeao;
  int carne_leao(int sub);
  // CAL_AUTO as the grid is filled: anything outside 1..4 is 1.
  int fill_mode();
  // A list of screen 2 in its own window, its rows those of `scope`.
  int list(int n, const ListScope& scope);
  // Screens 1, 3 and 4.
  int income(int sub);
  int exempt();
  int exclusive();
  bool line04();
  int people(int sub);
  int payments();
  int donation();
  bool income_rule(Rule r, Phase p, const Field& f);
  // Screen 5, 22 and 23.
  int assets_debts();
  void asset_totals();
  int spouse();
  int estate();
  int departure();
  int assets_alone(int screen, int sub);
  // Stopping the estate or departure form without its date: the message, and the form is read
  // again (a screen asked for meanwhile is forgotten).
  bool date_missing(std::string_view message);
  bool assets_rule(Rule r, Phase p, const Field& f);
  // Screens 6 and 11.
  int identification();
  int status_notes();
  void show_age();
  void show_place_names();
  bool identification_rule(Rule r, Phase p, const Field& f);
  // Declaration values and the fields of a reference table they are copied from.
  using Copies = std::initializer_list<std::pair<std::string_view, std::string_view>>;
  bool code_lookup(const Field& f, int table, int order, std::string_view key, bool nearest,
                   Copies copies);
  bool town(const Field& f);
  // Screen 7.
  int calculation();
  void calculation_notices(const tax::Result& r);
  bool MUDA();
  bool simulator();
  bool calculation_rule(Rule r, Phase p, const Field& f);
  // Screen 10.
  int balance();
  void MOS_BALAN();
  void detail(int window);
  bool balance_rule(Rule r, Phase p, const Field& f);
  // Screen 8: GANHO3, the sales of one kind, and MOSTR_BEM, the form of one sale.
  class GainSale;
  int capital_gain();
  int MOSTR_BEM(int kind, uint32_t recno);
  // The sale deleted with its cost rows, after the question when `ask`.
  void DEL_GP(int BEM_NRO, bool ask);
  void gain_figures(GainSale& sale);
  bool gain_confirm(GainSale& sale);
  bool gain_rule(Rule r, Phase p, const Field& f);
  // Screens 9, 12-17.
  int variable_income();
  int rural(int screen);
  // Screen 13's months (list 37): typed, or from the cash book opened on a month.
  class RuralMonths;
  int rural_months(entry::FormScreen& form);
  bool rural_rule(Rule r, Phase p, const Field& f);

  entry::Session& s_;
  DeclarationEditor& editor_;
  std::function<OpenDeclaration*()> open_;
  ListEditor list_editor_;
  std::optional<Lookup> lookup_;
  entry::FormScreen* reading_ = nullptr;  // the form on the screen
  Decorate decorate_;
  GainSale* sale_ = nullptr;              // the sale on the sale form
  int fund_ = 0;                          // the fund chosen on the donation form (1..3)
  bool rebuilt_ = false;                  // a rule asked for the form to be drawn again
  std::string built_DECFINAL_, built_DECJUDI_;  // the estate form's flags when it was drawn
};

}  // namespace kx::declaration
