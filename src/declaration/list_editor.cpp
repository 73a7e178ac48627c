/*
 * Runs the declaration's item lists: a list number picks a catalogue definition, whose table is
 * either the declaration's working copy or a shared table opened from the workspace, whose columns
 * are kept by their conditions against the scope, and whose rows are filtered by a predicate from
 * rows_of. run() hands every key of the browser to key(), which ends the list or dispatches to the
 * row and cell actions. A cell edit (DOGET) reads an entry field until the column's rule accepts
 * it, then store() writes it, first appending a row with the list's defaults when the cursor is on
 * the append line. Every write ends in changed(), which recomputes the declaration for a working
 * copy or releases the locks of a shared table, then reloads the rows and puts the cursor back.
 */
#include "declaration/list_editor.h"

#include <algorithm>
#include <utility>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/list_box.h"
#include "declaration/list_editing.h"
#include "declaration/list_view.h"
#include "entry/form_screen.h"
#include "entry/legends.h"
#include "entry/table_rows.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "store/layout.h"
#include "ui/entry_field.h"
#include "ui/keys.h"
#include "ui/windows.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using entry::CellRule;
using entry::ListCond;
using entry::ListFilter;

// Returns an owned copy of the field's text without its surrounding blanks, so it can be compared
// with the scope's strings.
std::string trimmed(const dbf::RecordView& r, std::string_view field) {
  return std::string(text::trim(r.text(*r.schema().find(field))));
}

// The rows of a list, by its kind and scope.
entry::ListRows::Belongs rows_of(ListFilter rows, const ListScope& sc) {
  // CODIDEPEN splits the people's table into three lists below: dependants under 98, recipients 98
  // or 99, heirs above 99, so each row falls in exactly one of them.
  auto code = [](const dbf::RecordView& r) { return r.number(*r.schema().find("CODIDEPEN")); };
  // A row matches when its I1_1 equals the scope's type and both agree on whether the titular flag
  // is "N". For a dependant ("N") with a person set, I1_8 must also equal that person; a titular
  // scope ignores I1_8.
  auto income_person = [sc](const dbf::RecordView& r) {
    if (trimmed(r, "I1_1") != sc.type) return false;
    if ((trimmed(r, "I1_11") == "N") != (sc.titular == "N")) return false;
    return sc.titular != "N" || sc.person.empty() || trimmed(r, "I1_8") == sc.person;
  };
  switch (rows) {
    // An empty Belongs is returned for all rows, the same value as the fallback after the switch.
    case ListFilter::all: return {};
    case ListFilter::income:
      return [type = sc.type](const dbf::RecordView& r) { return trimmed(r, "I1_1") == type; };
    case ListFilter::income_person: return income_person;
    case ListFilter::cash_entries:
      // Cash entries are the income_person rows whose TIPOCR equals the scope's entries kind.
      return [income_person, sc](const dbf::RecordView& r) {
        return income_person(r) && trimmed(r, "TIPOCR") == sc.entries;
      };
    case ListFilter::dependants: return [code](const dbf::RecordView& r) { return code(r) < 98; };
    case ListFilter::recipients:
      return [code](const dbf::RecordView& r) { return code(r) == 98 || code(r) == 99; };
    case ListFilter::heirs: return [code](const dbf::RecordView& r) { return code(r) > 99; };
    case ListFilter::asset_shares:
      return [asset = sc.asset](const dbf::RecordView& r) {
        return r.number(*r.schema().find("REFEREN")) == asset;
      };
    case ListFilter::rural_entries:
      // Month 0 takes every month. Otherwise a row needs a DT_LC field holding a non-empty date in
      // that month; a table without DT_LC matches no row.
      return [kind = sc.entries, month = sc.month](const dbf::RecordView& r) {
        const dbf::Field* date = r.schema().find("DT_LC");
        return trimmed(r, "TIPOCR") == kind &&
               (month == 0 || (date && !r.date(*date).empty() && r.date(*date).month() == month));
      };
    case ListFilter::sale_costs:
      return [sale = sc.sale](const dbf::RecordView& r) {
        return r.number(*r.schema().find("BEM_NRO")) == sale;
      };
  }
  return {};
}

// The blank value of a field of `t`.
ui::Value blank_value(const dbf::Field& f) {
  switch (f.type) {
    case dbf::FieldType::numeric: return Decimal::raw(0, f.decimals);
    case dbf::FieldType::date: return Date();
    case dbf::FieldType::logical: return false;
    default: return std::string(static_cast<std::size_t>(f.width), ' ');
  }
}

// Writes the value through the setter for its variant alternative. Any value that is not a string,
// Decimal or Date is read as bool, and std::get throws if it holds anything else.
void put(dbf::Table& t, std::string_view field, const ui::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) t.set_text(field, *s);
  else if (const auto* d = std::get_if<Decimal>(&v)) t.set_number(field, *d);
  else if (const auto* dt = std::get_if<Date>(&v)) t.set_date(field, *dt);
  else t.set_logical(field, std::get<bool>(v));
}

}  // namespace

// Only references are kept. The open declaration is fetched through `open` each time d() runs, not
// once here.
DeclarationLists::DeclarationLists(entry::Session& s, DeclarationEditor& editor,
                                   DeclarationScreens& screens,
                                   std::function<OpenDeclaration*()> open)
    : s_(s), editor_(editor), screens_(screens), open_(std::move(open)) {}

// Requires `open` to return a declaration whenever a list method runs; the pointer is dereferenced
// unchecked.
OpenDeclaration& DeclarationLists::d() { return *open_(); }

// Trimmed text of a field of the open declaration's values, used for the DECFINAL, DECSAIDA,
// ATV_BRASIL and TEMRURAL flags.
std::string DeclarationLists::text(std::string_view name) {
  return std::string(text::trim(v().text(name)));
}

// An area's own scope wins. Otherwise list 1 is fixed to type J titular S, list 2 to D and N, and
// list 20 to type A with the editor's titular. Any other list takes both values from the editor
// state; for example n=2 gives the scope {D, N}.
int DeclarationLists::EDITA(int n, const ListArea& area) {
  if (area.scope) return EDITA(n, area, *area.scope);
  const EditorState& st = editor_.state();
  ListScope scope;
  scope.type = n == 1 ? "J" : n == 2 ? "D" : n == 20 ? "A" : st.I1_1;
  scope.titular = n == 1 ? "S" : n == 2 ? "N" : st.I1_11;
  return EDITA(n, area, scope);
}

bool DeclarationLists::belongs(ListCond c, const ListScope& sc) {
  // Both flags are read again on every call, so a column's condition follows the declaration's
  // current kind.
  const bool estate = text("DECFINAL") == "S", departure = text("DECSAIDA") == "S";
  switch (c) {
    case ListCond::always: return true;
    case ListCond::departure: return departure;
    case ListCond::dependant: return sc.titular == "N";
    case ListCond::titular: return sc.titular != "N";
    case ListCond::rural_brazil: return text("ATV_BRASIL") != "N";
    case ListCond::rural_abroad: return text("ATV_BRASIL") == "N";
    case ListCond::receipt: return sc.entries == "C";
    case ListCond::expense: return sc.entries == "D";
    // final_estate, departure_only and other_kind split the declaration's kinds; a final estate
    // that is also a departure counts only as an estate.
    case ListCond::final_estate: return estate;
    case ListCond::departure_only: return departure && !estate;
    case ListCond::other_kind: return !departure && !estate;
    case ListCond::type_F: return sc.type == "F";
    case ListCond::type_E: return sc.type == "E";
    case ListCond::type_L: return sc.type == "L";
    case ListCond::type_P: return sc.type == "P";
    case ListCond::type_I: return sc.type == "I";
    case ListCond::real_estate_sale: return sale_kind(sc.sale) == gains::AssetKind::RealEstate;
  }
  return false;
}

int DeclarationLists::EDITA(int n, const ListArea& area, const ListScope& scope) {
  // Only list 3 has variants, chosen by the editor's OPCIR_1. A number without a definition falls
  // back to show_list.
  const entry::ListDef* def = entry::list(n, n == 3 ? editor_.state().OPCIR_1 : 0);
  if (!def) return show_list(s_, d(), editor_.state(), n, area.rows, area.only_show);
  dbf::Table* table = nullptr;
  // Tables numbered up to kDeclarationTables are the declaration's working copies. Higher ones are
  // opened in the shared workspace, and a failed opening ends the list as if Esc had been pressed.
  if (def->table <= store::kDeclarationTables) {  // a working copy
    table = &d().copy(def->table);
  } else {
    store::Access a = s_.access();
    if (!store::ABERTURA(a, def->table)) return key::kEsc;
    table = &s_.workspace.table(def->table);
  }
  std::vector<const entry::ListColumn*> columns;
  for (const entry::ListColumn& c : def->columns)
    if (belongs(c.when, scope)) columns.push_back(&c);

  // A list of a screen is drawn in the screen's area; one with a window of its own in its window.
  const bool own_window = area.rows.empty() || def->window.frame == 6;
  // The Box lives until EDITA returns, so its window stays on screen for the whole run and closes
  // with the list.
  std::optional<Box> window;  // closed with the list
  ui::Rect rect = area.rows;
  if (own_window) {
    ui::Rect w = def->window.rect;
    // Frames 1 and 2 lose their bottom line, and the browse area sits one cell inside the window
    // on each side.
    if (def->window.frame == 1 || def->window.frame == 2) --w.bottom;
    window.emplace(s_.screen, w, std::vector<std::string>{}, ui::BrowseColours{}.frame);
    rect = {w.top + 1, w.left + 1, w.bottom - 1, w.right - 1};
  }
  // The kept columns are moved into Editing, so the code below must read them through e.columns.
  Editing e(s_.screen, *def, scope, *table, std::move(columns), rows_of(def->rows, scope), rect);
  for (const entry::ListColumn* c : e.columns) {
    ui::BrowseColumn col = entry::field_column(*table, c->field, std::string(c->heading),
                                               std::string(c->mask));
    // A cut column is at least as wide as its heading and shows only the first `cut` characters of
    // text. For example, cut 5 with a 9-character heading gives width 9 and values cut to 5
    // characters.
    if (c->cut > 0) {
      col.width = std::max(c->cut, static_cast<int>(c->heading.size()));
      col.value = [table, field = c->field, cut = static_cast<std::size_t>(c->cut)] {
        ui::Value v = entry::field_value(*table, field);
        if (auto* t = std::get_if<std::string>(&v)) t->resize(std::min(t->size(), cut));
        return v;
      };
    }
    e.browser.columns.push_back(std::move(col));
  }
  e.browser.frozen = def->frozen;
  e.browser.blank_row = n < 50;
  if (!def->footing.empty()) {
    e.browser.columns.front().footing = [text = std::string(def->footing)] { return text; };
    const std::size_t last = e.browser.columns.size() - 1;
    // The last column's footing adds that column over every filtered row. It moves the table's
    // record pointer, which is why store() and on_row() position the table again before using it.
    // The column must hold Decimal values or std::get throws.
    e.browser.columns[last].footing = [&e, last] {
      Decimal sum;
      for (uint32_t r : e.rows.records()) {
        e.table.go_to(r);
        sum = sum + std::get<Decimal>(entry::field_value(e.table, e.columns[last]->field));
      }
      return ui::transform(sum, e.columns[last]->mask);
    };
  }
  // List 13 computes the losses' total before it is shown and again after the run, so the total
  // reflects the operator's edits.
  if (n == 13) losses_total(e);
  e.browser.refresh();
  // In show-only mode the list is drawn and left without reading keys, and 0 is returned.
  if (area.only_show) return 0;
  const int ended = run(e);
  if (n == 13) losses_total(e);
  return ended;
}

void DeclarationLists::legend(const Editing& e) {
  int k = e.def.legend;
  if ((e.number() == 17 || e.number() == 24) && e.scope.type == "P") k = 15;
  if (k) screens_.legend(k);
}

int DeclarationLists::run(Editing& e) {
  ui::Frame::ReadScope reading(s_.frame);
  legend(e);
  // The cursor starts on the list's first column (the frozen ones are passed over).
  e.browser.position(e.browser.row_bookmark(), std::max(e.def.first_column, e.def.frozen));
  if (e.browser.empty()) e.browser.refresh();
  // The handler returns true to stop the browser; e.ended then holds the key returned by run().
  e.browser.on_key = [this, &e](int k, ui::Browser&) { return key(e, k); };
  e.browser.run();
  return e.ended;
}

bool DeclarationLists::key(Editing& e, int k) {
  const std::uint32_t keys = e.def.keys;
  auto end = [&](int with) {
    e.ended = with;
    return true;
  };
  if (k == key::kEsc || k == key::kTab || k == key::kShiftTab || k == key::kReadKilled) return end(k);
  // Alt-F1 is among the screen keys, but in lists with kPickSource it picks a source instead of
  // ending the list.
  const bool picks_source = k == key::alt_f(1) && (keys & entry::kPickSource);
  if (entry::screen_keys().count(k) && !picks_source) {
    if (!(keys & entry::kScreenKeys)) return false;
    const bool rural_key = k == key::f(12) || k == key::alt_f(2);
    // F12 and Alt-F2 are ignored unless the declaration has rural activity (TEMRURAL "S").
    if (rural_key && text("TEMRURAL") != "S") return false;
    return end(k);
  }
  if (k == key::kEnter || key::character(k)) {
    // A printable key starts the edit and becomes the field's first keystroke; Enter starts it
    // with 0.
    DOGET(e, k == key::kEnter ? 0 : k);
  } else if (k == key::kDel) {
    // Deletion is allowed only in lists numbered below 51 that lack kNoDelete.
    if (e.number() < 51 && !(keys & entry::kNoDelete)) delete_row(e);
  } else if (k == key::kIns) {
    if (keys & (entry::kInsertAfter | entry::kInsertBefore)) insert_row(e);
  } else if (k == key::alt('L')) {
    if (keys & entry::kAddLines) add_lines(e);
  } else if (k == key::alt('R')) {
    if (keys & entry::kRenumber) renumber(e);
  } else if (k == key::alt('O')) {
    if (keys & entry::kOrder) order(e);
  } else if (k == key::alt('M')) {
    copy_cell(e);
  } else if (k == key::alt('C')) {
    paste_cell(e);
  } else if (k == key::kAltUp) {
    if (keys & entry::kLines) copy_line(e);
  } else if (k == key::kAltEnd) {
    clipboard_out();
  } else if (k == key::kAltDown) {
    if (keys & entry::kLines) paste_lines(e);
  } else if (k == key::alt('J')) {
    if (keys & entry::kLines) join_description(e);
  } else if (k == key::kCtrlEnter) {
    if (e.number() == 11 && e.scope.pending) note_jump(e);
    else remember(e);
    // remember() or note_jump() may set e.ended, and the list ends with that key.
    if (e.ended) return true;  // an entry taken back
  } else if (k == key::alt_f(1) && (keys & entry::kPickSource)) {
    pick(e, 46);
  } else if (k == key::alt_f(4) && (keys & entry::kPickPayee)) {
    pick(e, 30);
  } else if (k == key::alt_f(5) && (keys & entry::kPickDescription)) {
    pick(e, 31);
  } else if (k == key::alt_f(6) && (keys & entry::kLosses)) {
    losses(e);
  } else if (k == key::alt('B')) {
    if (e.number() == 15) BUSCA_DESP(e);
    else if (keys & entry::kBanks) bank(e);
  } else if (k == key::alt('S')) {
    if (e.number() < 40) s_.messages.AVISOSN({std::string(ui::kNotAvailable)}, 0);
  } else if (k == key::alt('U')) {
    if (keys & entry::kMonthly) monthly(e);
  } else if (k == key::kAltEquals || k == key::kAltPadPlus) {
    if (keys & entry::kRowWindow) row_window(e);
  } else if (k == key::alt('2') || k == key::alt('3')) {
    if (keys & entry::kSubtotal) subtotal(e, k);
  } else if (k == key::alt('Z') || k == key::alt('X')) {
    zoom(e, k);
  } else if ((s_.frame.keys().run(k) || s_.frame.menu_hot_key(k)) && s_.frame.read_killed()) {
    return end(key::kReadKilled);
  }
  // Checked after every key that did not end the list, so a kill, a request to leave or a screen
  // request raised by any action closes it.
  if (s_.frame.read_killed() || editor_.leaving() || editor_.screen_asked())
    return end(key::kReadKilled);
  return false;
}

bool DeclarationLists::on_row(Editing& e) {
  // On the append line there is no row to position on.
  if (e.appending()) return false;
  e.rows.go_to(e.browser.row_bookmark());
  return true;
}

bool DeclarationLists::shared(const Editing& e) const {
  return e.def.table > store::kDeclarationTables;
}

uint32_t DeclarationLists::ADIC_REG(Editing& e) {
  dbf::Table& t = e.table;
  const int n = e.number();
  // A shared table is selected and appended through store::ADD_REC under an Access. A failed
  // append returns 0 and writes nothing.
  if (shared(e)) {
    // A table of the program folder: appended under its locks, the new row left locked.
    store::Access a = s_.access();
    s_.workspace.select(e.def.table);
    if (!store::ADD_REC(a, 0)) return 0;
  } else {
    t.append_blank();
  }
  const uint32_t recno = t.recno();
  auto has = [&](std::string_view f) { return t.schema().find(f) != nullptr; };
  // The taxpayer's CPF is stamped only on lists below 28, lists 34 to 39 and list 46, and only if
  // the table has a CPF field.
  if ((n < 28 || (n >= 34 && n <= 39) || n == 46) && has("CPF")) t.set_text("CPF", d().cpf());
  if (n >= 34 && n <= 39 && has("ATV_BRASIL")) t.set_text("ATV_BRASIL", d().country());
  const ListScope& sc = e.scope;
  // The scope's type, titular and person are copied into the row so that the income_person filter
  // of rows_of keeps showing it.
  if (n == 1 || n == 2 || n == 16 || n == 17 || n == 20 || n == 24 || n == 18) {
    t.set_text("I1_1", sc.type);
    t.set_text("I1_11", sc.titular);
    if (sc.titular == "N" && !sc.person.empty()) t.set_text("I1_8", sc.person);
    if (n == 18) t.set_text("TIPOCR", sc.entries);
  }
  // Variant 45 stamps code 100, which puts the row among the heirs; variant 42 stamps 99, which
  // puts it among the recipients.
  if (n == 3 && e.def.variant == 45) t.set_number("CODIDEPEN", Decimal(100));
  if (n == 3 && e.def.variant == 42) t.set_number("CODIDEPEN", Decimal(99));
  auto line = [&](std::string_view field) {
    if (t.get_number(field) == 0) t.set_number(field, Decimal(static_cast<int64_t>(recno) * 10));
  };
  if (n == 5 || n == 8 || n == 22) line("I7_0");
  if (n == 6 || n == 9 || n == 23) line("I8_0");
  if (n == 35) line("I8R_0");
  if (n == 36) line("I9R_0");
  if (n == 38) t.set_text("TIPOCR", sc.entries);
  if (n == 21) {
    t.set_text("CPF", d().cpf());
    // REFEREN holds the scope's asset, which the asset_shares filter matches.
    t.set_number("REFEREN", Decimal(sc.asset));
  }
  if (n == 10 || n == 19) cost_row_defaults(e, recno);
  t.commit();
  return recno;
}

// When appending, ADIC_REG supplies the record, and a failed append returns false. Otherwise the
// table is moved back to the browser's row, because a footing may have moved it, and a shared row
// is locked first.
bool DeclarationLists::store(Editing& e, const entry::ListColumn& c, const ui::Value& value) {
  uint32_t recno;
  if (e.appending()) {
    recno = ADIC_REG(e);
    if (!recno) return false;
  } else {
    recno = static_cast<uint32_t>(e.browser.row_bookmark());
    e.table.go_to(recno);
    if (shared(e)) {
      store::Access a = s_.access();
      s_.workspace.select(e.def.table);
      if (!store::REC_LOCK(a, 0)) return false;
    }
  }
  put(e.table, c.field, value);
  e.table.commit();
  changed(e, recno);
  return true;
}

void DeclarationLists::bank(Editing& e) {
  Lookup lookup(s_, v());
  // The lookup starts from the current row's I1_2, or from an empty string on the append line.
  LookupRequest request{"I1_2", on_row(e) ? entry::field_value(e.table, "I1_2")
                                          : ui::Value(std::string())};
  const std::optional<LookupChoice> choice = lookup.GERAL(request);
  // A cancelled lookup or an empty choice leaves the list untouched; otherwise every returned
  // field is written into the row.
  if (!choice || choice->row.empty()) return;
  const uint32_t recno =
      e.appending() ? ADIC_REG(e) : static_cast<uint32_t>(e.browser.row_bookmark());
  e.table.go_to(recno);
  for (const auto& [name, value] : choice->row) put(e.table, name, value);
  e.table.commit();
  changed(e, recno);
}

void DeclarationLists::changed(Editing& e, uint32_t record) {
  // A working copy is checkpointed and the declaration recomputed. A shared table instead releases
  // the locks taken by ADD_REC or REC_LOCK.
  if (!shared(e)) {
    checkpoint(e.table);
    screens_.calc();
  } else {
    e.table.unlock_all();
  }
  // Record 0 means the row the browser was on.
  const long at = record ? static_cast<long>(record) : e.browser.row_bookmark();
  const int column = e.browser.column();
  e.rows.reload();
  // If the row can no longer be reached, for example because it no longer passes the filter, the
  // browser is refreshed and keeps the same column on whatever row it lands on.
  if (!e.browser.position(at, column)) {
    e.browser.refresh();
    if (!e.browser.empty()) e.browser.position(e.browser.row_bookmark(), column);
  }
  e.browser.refresh();
}

void DeclarationLists::DOGET(Editing& e, int first) {
  const entry::ListColumn& c = e.column();
  // Locked columns never open an editor.
  if (c.rule == CellRule::locked) return;
  const bool appending = !on_row(e);
  Cell cell{c,
            appending ? blank_value(e.table.field(c.field)) : entry::field_value(e.table, c.field),
            appending};
  // The enable phase may refuse the edit before anything is drawn.
  if (!rule(e, CellPhase::enable, cell)) return;
  int col = 0;
  // Finds the screen column of the current browse column; it stays 0 if that column is not shown.
  for (auto [i, x] : e.browser.shown_columns())
    if (i == e.browser.column()) col = x;
  ui::Value typed = cell.value;
  const ui::BrowseColours colours;
  ui::EntryField f(s_.screen, e.browser.current_screen_row(), col, typed, c.mask, colours.cell,
                   colours.selected);
  if (first) s_.screen.push_keys({first});
  s_.screen.show_cursor(true);
  int k;
  // The read is repeated until Esc, a kill, or a valid phase that accepts the value. A refusing
  // rule may rewrite the value, which is shown again, and a pending kill is refused so the
  // operator can correct the value.
  for (;;) {
    k = f.read(&s_.frame.keys(), &s_.frame);
    if (k == key::kEsc || k == key::kReadKilled || s_.frame.read_killed()) break;
    cell.value = typed;
    if (rule(e, CellPhase::valid, cell)) break;
    typed = cell.value;
    f.refresh();
    s_.frame.refuse_kill();
  }
  s_.screen.show_cursor(false);
  // after_edit runs at most once, since std::exchange clears it before the call, and it runs even
  // when the edit was abandoned.
  if (e.after_edit) std::exchange(e.after_edit, {})();
  if (k == key::kEsc || k == key::kReadKilled || s_.frame.read_killed()) {
    e.browser.refresh();
    return;
  }
  // If the store fails, nothing was written and the stored phase is skipped.
  if (!store(e, c, cell.value)) return;
  rule(e, CellPhase::stored, cell);
  e.browser.refresh();
  // After an append the cursor stays put. Otherwise an Up, Down, PgUp or PgDn that ended the field
  // moves one row.
  if (appending) return;
  if (k == key::kPgDn || k == key::kDown) e.browser.down();
  if (k == key::kPgUp || k == key::kUp) e.browser.up();
}

bool DeclarationLists::rule(Editing& e, CellPhase p, Cell& c) {
  // Each group function receives the same phase and cell, so it must sort its rules by
  // c.column.rule itself. Columns without a rule, and locked ones, accept everything.
  switch (c.column.rule) {
    case CellRule::none:
    case CellRule::locked:
      return true;
    case CellRule::source_id:
    case CellRule::retiree:
    case CellRule::illness:
    case CellRule::fifa:
    case CellRule::dependant_cpf:
    case CellRule::rra_income:
    case CellRule::rra_alimony_cpf:
    case CellRule::rra_month:
    case CellRule::rra_kind:
    case CellRule::rra_months:
    case CellRule::rra_tax:
      return income_rule(e, p, c);
    case CellRule::dependency_code:
    case CellRule::recipient_code:
    case CellRule::birth_date:
    case CellRule::person_cpf:
    case CellRule::heir_id:
      return people_rule(e, p, c);
    case CellRule::payment_code:
    case CellRule::payment_person:
    case CellRule::payee_id:
    case CellRule::payment_total:
    case CellRule::non_deductible:
    case CellRule::employee_cpf:
      return payment_rule(e, p, c);
    case CellRule::description:
    case CellRule::asset_value:
    case CellRule::debt_value:
    case CellRule::asset_code:
    case CellRule::debt_code:
    case CellRule::abroad:
    case CellRule::country:
    case CellRule::heir_share:
      return asset_rule(e, p, c);
    case CellRule::rural_code:
    case CellRule::rural_share:
    case CellRule::rural_condition:
    case CellRule::rural_country:
    case CellRule::rural_currency:
    case CellRule::rural_asset_code:
    case CellRule::rural_status:
    case CellRule::rural_debt_value:
    case CellRule::rural_computed:
      return rural_rule(e, p, c);
    case CellRule::monthly_total:
    case CellRule::cash_id:
      return screen2_rule(e, p, c);
    case CellRule::remembered_id:
    case CellRule::remembered_payment_code:
      return remembered_rule(e, p, c);
    case CellRule::gain_part_date:
    case CellRule::gain_operation:
    case CellRule::gain_quantity:
    case CellRule::gain_computed:
      return gains_rule(e, p, c);
  }
  // Any rule value not listed is accepted.
  return true;
}

}  // namespace kx::declaration
