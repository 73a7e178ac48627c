// One declaration open on this terminal: its rows in working copies in the auxiliary folder
// (open in slots 21..40), its registry and summary rows in values, and the load (INIC_VAR),
// restore, save (SALVATUDO) and discard of the editor. Nothing here draws: messages, waits and
// questions go through the table layer's Operator, the progress bar through a callback, and
// failures come back as a reason (CP850) for the caller to show.
//
// Saving is safe at any instant: the working copies and the terminal's marker (save_marker.h)
// form a redo log. A save writes the copies first, records "saving", writes the declaration's
// rows back table by table (SALVA_PARC: a shared open, the table's file lock, the copy's rows
// over the CPF's rows: the cost does not grow with the folder), records "written" (final save),
// and only then clears the registry's NUSUAT and the marker. An interrupted save is finished from
// the copies by finish_interrupted_save, unless the declaration was opened or saved on another
// terminal since: then the operator decides at the next opening.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "declaration/declaration_values.h"
#include "declaration/origin.h"
#include "declaration/save_marker.h"
#include "store/access.h"
#include "tax/input.h"
#include "tax/result.h"

namespace kx::declaration {

// The main-menu command that edits a declaration (the only one that marks it open), and the first
// of the commands that only print or hand it over (below it the spouse's values are fetched).
inline constexpr int kEditCommand = 11;
inline constexpr int kFirstOutputCommand = 61;

// REC_MENSAL (MonthlyDisplay) of the grid row in the values.
MonthlyDisplay monthly_display(const DeclarationValues& values);
// FX_RT of a monthly display: the totals row of `column` (2..8) := the sum of rows 1..12.
void FX_RT(MonthlyDisplay& list, int column);

enum class SaveMode {
  intermediate,  // the declaration stays open (Alt-W, automatic)
  final,         // the declaration is closed: NUSUAT cleared, copies removed
};

class OpenDeclaration {
 public:
  // The settings of `access` give the work folder (LOCARQ), the auxiliary folder (LOCTRAB),
  // the terminal (NUSU) and the program folder (ARQDEF, for the SELIC register). `operator_name`
  // is NOMEAG, stored with every save.
  OpenDeclaration(store::Access access, std::string operator_name);
  ~OpenDeclaration();
  OpenDeclaration(const OpenDeclaration&) = delete;
  OpenDeclaration& operator=(const OpenDeclaration&) = delete;

  // INIC_VAR: loads the declaration of `cpf` of the current work folder for main-menu command
  // `command` (OPCAO_1). A marker of this terminal that says a declaration is unfinished (any
  // CPF, this one included) is settled first: an interrupted save is finished when no other
  // terminal has opened that declaration since; otherwise the operator is offered its restore
  // (this declaration, when editing) or its save, then asked before its changes are dropped.
  // Editing (kEditCommand) marks the registry row open (NUSUAT) and leaves the marker "editing";
  // other commands leave no marker: their copies are removed by close(). False with reason()
  // when the load was given up; nothing of it is left then.
  bool INIC_VAR(const std::string& cpf, Origin origin, int command);
  // What INIC_VAR does first, alone, for a command that reads the declaration from the folder
  // (not kEditCommand): the terminal's unfinished declaration settled, nothing loaded. False
  // with reason() when the operator kept it unsettled or it could not be written back.
  bool settle(int command);
  // Reopens the working copies of the unfinished declaration of `cpf` named by the marker:
  // only in the folder the marker names, only when every copy exists and holds only this CPF.
  // The operator is asked first when another terminal opened or saved it since.
  bool restore(const std::string& cpf, int command);
  // SALVATUDO: recomputes the declaration and writes it back into the work folder. False with
  // reason(): the copies and the marker stay, the declaration stays open and a later save
  // finishes it.
  bool SALVATUDO(SaveMode mode);
  // Leaves without saving: NUSUAT cleared, copies removed, marker cleared. A write-back left
  // unfinished by a failed save is finished first (false with reason() when that fails).
  bool discard();
  // Closes the working copies. Those of a load that does not edit are removed; those of an
  // unfinished declaration stay with the marker, to be restored.
  void close();

  bool is_open() const { return open_; }
  // The last INIC_VAR or restore reopened the copies of an interrupted declaration.
  bool restored() const { return restored_; }
  const std::string& cpf() const { return cpf_; }
  const std::string& reason() const { return reason_; }
  DeclarationValues& values() { return values_; }
  // The monthly display of the carnê-leão grid in the values, filled at load.
  MonthlyDisplay& REC_MENSAL() { return rec_mensal_; }
  // The working copy of table n (1..20 but 13), open in slot n + 20.
  dbf::Table& copy(int n);
  // The journal of the changes of several rows of the copies (copy_change.h).
  std::string change_journal() const;

  // Writes the summary values into the summary table's working copy, the registry values (as a
  // save stores them) into the registry's, the rural result values into the rural result's.
  void store_summary();
  void store_registry();
  void store_rural();
  // What the last computation read and produced.
  struct Computation {
    tax::Declaration input;
    tax::Result result;
  };
  // The full recomputation: the computation's results into the values (the summary and registry
  // fields, and the editing values named like results), and its monthly carnê-leão grid into
  // the grid's working copy (the grid row in the values read again).
  const Computation& recompute();
  // INFO_CONJU: the spouse's values taken from the spouse's declaration, found in the folder of
  // DIRCONJU, the current one, else in the other folders of the folder list; cleared when
  // there is no spouse CPF or neither I9_4 nor I9_5 is "S" (false). True when the values were
  // taken or the values typed by hand stay (I9_5 "S").
  bool INFO_CONJU();
  // The rural activity switched to `country` (ATV_BRASIL "S" in Brazil, "N" abroad): the copies
  // of tables 15..19 hold the rows of one activity, so the declaration is first saved (its rural
  // rows under the activity they carry), then those copies are built again from the folder for
  // the new activity and the rural result values read from them. A process killed meanwhile
  // loses nothing: the folder has every row once the save ends, and copies left half built are
  // dropped at the next opening. False with reason() when the save failed or the wait for a
  // table held by another terminal was given up with Esc (nothing switched).
  bool switch_rural(const std::string& country);
  const std::string& country() const { return country_; }
  // Seconds spent on the declaration (earlier saves included); the clock stopped does not
  // count. Across midnight 86399 seconds are added.
  int elapsed_seconds();
  void stop_clock(bool stopped);
  // Bytes of declaration data in the copies of tables 1..14, at most 999999.
  int data_size();

  // Called at every step of a load (after each copy built), of a save (after each copy
  // prepared, the marker, each row, each table) and of the rural switch (its save, each copy
  // built again): tests stop or kill the process there.
  void set_step_hook(std::function<void()> hook) { hook_ = std::move(hook); }
  // The progress bar of a load and of a final save: called with 0 when one begins, then with the
  // cells to show (one a table, at most kProgressCells).
  static constexpr int kProgressCells = 45;
  void set_progress(std::function<void(int cells)> progress) { progress_ = std::move(progress); }

 private:
  enum class Settled { clear, restored, refused };
  // What INIC_VAR does with an unfinished declaration of this terminal before it builds copies.
  Settled settle_unfinished(const std::string& cpf, int command);
  // Opens the copies the marker names and prepares the values, as INIC_VAR does after building.
  bool reopen(const SaveMarker& m, int command);
  // Saves the unfinished declaration the marker names (restored and saved in full).
  bool save_unfinished(const SaveMarker& m);
  // The copies of every copied table built from the folder's tables; false when given up.
  bool build_copies();
  // A load given up: copies and marker removed.
  bool abandon_load(std::string reason);
  // The values as INIC_VAR leaves them: spouse values fetched (commands below
  // kFirstOutputCommand), recomputed, REC_MENSAL filled.
  void prepare_values(int command);
  bool fail(std::string reason);
  bool open_copies();
  void read_values(Origin origin);
  bool mark_registry(const std::string& terminal);
  void close_copies();
  void restart_clock();
  void step() {
    if (hook_) hook_();
  }
  void progress(int cells);
  // The single row of table n in its copy written from `values` (appended when missing).
  void write_copy_row(int n, const DeclarationValues& values);
  // The grid row in the values into the grid's copy (the row it was read from).
  void store_grid_values();
  // The rows of the activity of the other country, read from the folder (the copies hold one
  // activity), and the current activity's computed values into the values and the property
  // copy.
  void load_other_activity();
  void store_rural_results(const tax::Result& r);
  // The usage log's row of a finished editing session (table 73).
  void log_usage(int begun, int ended);
  // The visible rows of the copy of table n, in record order.
  std::string copy_rows(int n);
  // The rows a save writes from the copy of table n into the folder, in their order there.
  std::string written_rows(int n);
  // The declaration as a save writes it: the single rows of the values and every copy's rows.
  std::string image();
  // The tables a save writes back: the registry, and those of saved_tables whose copies differ
  // from what the folder holds.
  std::vector<int> changed_tables(bool rural);

  store::Access a_;
  std::string operator_name_;
  DeclarationValues values_;
  std::string cpf_, folder_, country_;
  std::string reason_;
  MonthlyDisplay rec_mensal_;
  std::vector<tax::RuralActivity> other_activity_;
  Computation last_;
  std::string saved_image_;  // image() after the last save of this opening (empty: none)
  // The rows the folder holds for the copies known to mirror it (built by this load, or
  // written back by a save since), as written_rows gives them: a save writes back, and waits on
  // the disk for, the copies whose written_rows differ.
  std::map<int, std::string> mirrored_;
  bool open_ = false;
  bool editing_ = false;
  bool restored_ = false;
  bool stopped_ = false;
  int progress_cells_ = 0;
  int started_ = 0;  // second of the day the clock was last started
  std::function<void()> hook_;
  std::function<void(int)> progress_;
};

// The unfinished declaration of this terminal (its marker: editing or saving), or nullopt.
std::optional<SaveMarker> unfinished_declaration(const store::Settings& settings);

enum class Redo {
  nothing,   // no save was interrupted
  finished,  // finished from the copies
  held,      // not redone: the declaration was opened or saved on another terminal since (the
             // operator was told; the copies and the marker wait for the next opening)
  failed,    // the write-back stopped (`reason`); the marker and copies stay
};
// Finishes a save of this terminal interrupted before its end, from the working copies (at
// start-up, or before a declaration is opened). A final save ends with NUSUAT cleared (where it
// still names this terminal) and the copies removed; an intermediate one leaves the declaration
// unfinished (to restore). The copies are written back only while the registry's NUSUAT still
// names this terminal (or the folder has no row of the CPF yet). `reason` (may be null)
// receives what failed.
Redo finish_interrupted_save(store::Access& a, std::string* reason = nullptr);

// Drops the unfinished declaration of this terminal (the operator declined its restore):
// NUSUAT cleared where it names this terminal, copies removed, marker cleared. An interrupted
// save is finished first; false (with `reason`) when that fails.
bool drop_unfinished(store::Access& a, std::string* reason = nullptr);

// The end of DECLARA: the registry row of `cpf` in the current work folder gets ORDEM 0 (under
// its record lock; a lock not obtained is told).
void end_of_declaration(store::Access& a, const std::string& cpf);

}  // namespace kx::declaration
