// The keys of the list editor that add, insert, delete, renumber and copy rows and cells.
#include <algorithm>
#include <optional>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/list_editing.h"
#include "entry/table_rows.h"
#include "ui/keys.h"

namespace kx::declaration {
namespace {

// The cash-book table; deleting a property (list 34) renumbers its entries in the same change as
// the deletion.
constexpr int kRuralCashBookTable = 19;

// The line-number field of a list whose rows are numbered in tens; "" for the others.
std::string_view line_field(int list) {
  // Lists that share a field name share a table layout; any other list gives an empty view, which
  // numbered_row, insert_row and add_lines take as "no line numbering".
  switch (list) {
    case 5: case 8: case 22: return "I7_0";
    case 6: case 9: case 23: return "I8_0";
    case 35: return "I8R_0";
    case 36: return "I9R_0";
    default: return {};
  }
}

// The item-number field of the same lists.
std::string_view item_field(int list) {
  // Lists 35 and 36 share the plain ITEM field; for any other list renumber finds no item column.
  switch (list) {
    case 5: case 8: case 22: return "I7_1";
    case 6: case 9: case 23: return "I8_1";
    case 35: case 36: return "ITEM";
    default: return {};
  }
}

// The rows after the current one, in the list's order.
std::vector<uint32_t> rows_after(const entry::ListRows& rows, long current) {
  // records() is the list's shown order, not record order; a current record missing from it gives
  // no rows, so callers then renumber nothing.
  const auto& all = rows.records();
  auto it = std::find(all.begin(), all.end(), static_cast<uint32_t>(current));
  return it == all.end() ? std::vector<uint32_t>{} : std::vector<uint32_t>(it + 1, all.end());
}

// A row that stays in view after `current` is deleted: the next one, else the one before.
uint32_t neighbour(const entry::ListRows& rows, long current) {
  // With rows {4, 7, 9}: deleting 4 or 9 gives 7, deleting 7 gives 9; a lone or unlisted row gives
  // 0.
  const auto& all = rows.records();
  auto it = std::find(all.begin(), all.end(), static_cast<uint32_t>(current));
  if (it == all.end()) return 0;
  if (it + 1 != all.end()) return *(it + 1);
  return it == all.begin() ? 0 : *(it - 1);
}

// Compares only the variant alternative, so a blank text and a zero amount count as different
// kinds.
bool same_kind(const ui::Value& a, const ui::Value& b) { return a.index() == b.index(); }

}  // namespace

// List 3 goes to delete_person, which is reached before this function's confirmation question.
void DeclarationLists::delete_row(Editing& e) {
  if (!on_row(e)) return;
  if (e.number() == 3) {
    delete_person(e);
    return;
  }
  if (!s_.messages.ask({std::string("Confirma a Exclusão dessa linha?"_cp)})) return;
  const long current = e.browser.row_bookmark();
  // Taken before the deletion, while the current row is still found in the list's rows.
  const uint32_t next = neighbour(e.rows, current);
  // A property goes with the places of the cash-book entries, in one change.
  std::optional<CopyChange> change;
  // renumber_entries runs before delete_record because it finds the property's place by scanning
  // the table for the record still there.
  if (e.number() == 34) {
    change.emplace(d(), std::initializer_list<int>{e.def.table, kRuralCashBookTable});
    renumber_entries(e, current);
  }
  e.table.go_to(static_cast<uint32_t>(current));
  e.table.delete_record();
  // Only the property case has a change to commit and recomputes the screens.
  if (change) {
    change->commit();
    screens_.calc();
  }
  // List 13 keeps a total of its losses, so it is recomputed after any of its rows goes.
  if (e.number() == 13) losses_total(e);
  changed(e, next);
}

// The new row's line number is `line` only on lists numbered in tens; other lists get the bare
// appended row.
uint32_t DeclarationLists::numbered_row(Editing& e, Decimal line) {
  const uint32_t added = ADIC_REG(e);
  const std::string_view field = line_field(e.number());
  if (field.empty()) return added;
  e.table.go_to(added);
  e.table.set_number(field, line);
  e.table.commit();
  return added;
}

void DeclarationLists::insert_row(Editing& e) {
  if (!on_row(e)) return;
  const long current = e.browser.row_bookmark();
  dbf::Table& t = e.table;
  if (e.def.keys & entry::kInsertAfter) {
    if (!s_.messages.ask({std::string("Insere uma linha após esse Item?"_cp)})) return;
    const std::string_view line = line_field(e.number());
    const std::vector<uint32_t> after = rows_after(e.rows, current);
    t.go_to(static_cast<uint32_t>(current));
    Decimal number = t.get_number(line) + 1;
    CopyChange change(d(), {e.def.table});
    const uint32_t added = numbered_row(e, number);
    for (uint32_t r : after) {
      number = number + 10;
      t.go_to(r);
      t.set_number(line, number);
      t.commit();
    }
    change.commit();
    changed(e, added);
    return;
  }
  // With 5 records and the current one 3: a copy of record 5 is appended as 6, 5 takes 4's bytes,
  // 4 takes 3's, and 3 becomes blank.
  if (!s_.messages.ask({std::string("Insere uma linha ANTES desse Item?"_cp)})) return;
  // The rows from the current one to the end move one place down, in the table's physical order
  // (rows of other lists of the table included); the current place gets a blank row.
  CopyChange change(d(), {e.def.table});
  t.commit();
  const uint32_t count = t.record_count();
  t.go_to(count);
  const std::string last(t.record().bytes());
  t.append(last);
  t.commit();
  for (uint32_t r = count; r > static_cast<uint32_t>(current); --r) {
    t.go_to(r - 1);
    const std::string previous(t.record().bytes());
    write_record(t, r, previous);
  }
  std::string blank = t.blank_record();
  write_record(t, static_cast<uint32_t>(current), blank);
  t.go_to(static_cast<uint32_t>(current));
  // The blank record carries only the values set here: the declaration's CPF, and on lists 1 and 2
  // the scope's type and titular.
  t.set_text("CPF", d().cpf());
  if (e.number() == 1 || e.number() == 2) {
    t.set_text("I1_1", e.scope.type);
    t.set_text("I1_11", e.scope.titular);
  }
  t.commit();
  change.commit();
  changed(e, static_cast<uint32_t>(current));
}

void DeclarationLists::add_lines(Editing& e) {
  ui::Value count = Decimal(0);
  ui::MensArgs args;
  args.var = &count;
  args.picture = "9";
  s_.messages.MENS(4, "Insere    linhas após esse Item."_cp, args);
  const int64_t n = std::get<Decimal>(count).to_int();
  if (n <= 0) return;
  const std::string_view line = line_field(e.number());
  Decimal number;
  if (!line.empty() && on_row(e)) number = e.table.get_number(line);
  CopyChange change(d(), {e.def.table});
  uint32_t first = 0;
  for (int64_t i = 0; i < n; ++i) {
    if (!line.empty()) number = number + 1;
    const uint32_t added = numbered_row(e, number);
    if (!first) first = added;
  }
  change.commit();
  changed(e, first);
}

// The column under the cursor picks the mode: item numbers step by 1, line numbers by 10.
void DeclarationLists::renumber(Editing& e) {
  const std::string_view field = e.column().field;
  const bool items = field == item_field(e.number());
  const bool lines = field == line_field(e.number());
  if (!items && !lines) {
    s_.messages.AVISOSN({"Posicione o cursor sobre a coluna Item ou Linha"}, 0);
    return;
  }
  if (!on_row(e)) return;
  dbf::Table& t = e.table;
  const long current = e.browser.row_bookmark();
  t.go_to(static_cast<uint32_t>(current));
  Decimal number = t.get_number(field);
  if (items) {
    if (!s_.messages.ask({std::string("Reorganiza os nros dos Bens/dividas após esse Item?"_cp)})) return;
    if (number == 0) {
      s_.messages.AVISOSN({std::string("Só é possível reorganizar a partir de um item diferente de Zero"_cp)}, 0);
      return;
    }
  } else if (!s_.messages.ask({std::string("Reorganiza os nros das Linhas após esse Item?"_cp)})) {
    return;
  }
  const Decimal step(items ? 1 : 10);
  CopyChange change(d(), {e.def.table});
  for (uint32_t r : rows_after(e.rows, current)) {
    t.go_to(r);
    // Zero rows are skipped and not counted: items after 3 that read 0, 5, 9 become 0, 4, 5.
    if (t.get_number(field) == 0) continue;
    number = number + step;
    t.set_number(field, number);
    t.commit();
  }
  change.commit();
  changed(e, static_cast<uint32_t>(current));
}

// The value is kept in clip_ for paste_cell, join_description and clipboard_out.
void DeclarationLists::copy_cell(Editing& e) {
  if (!on_row(e)) return;
  clip_ = entry::field_value(e.table, e.column().field);
}

// Computed and locked columns never take a pasted value.
void DeclarationLists::paste_cell(Editing& e) {
  const entry::ListColumn& c = e.column();
  if (c.rule == entry::CellRule::locked || c.rule == entry::CellRule::rural_computed ||
      c.rule == entry::CellRule::gain_computed)
    return;
  const dbf::Field& f = e.table.field(c.field);
  ui::Value v = clip_;
  // Text is cut or padded with spaces to the field's width before it is checked.
  if (auto* s = std::get_if<std::string>(&v)) s->resize(static_cast<std::size_t>(f.width), ' ');
  const ui::Value now = on_row(e) ? entry::field_value(e.table, c.field) : ui::Value{};
  // On an existing row the pasted value must be the same kind as the cell's; on a new row only
  // text against a character field is checked.
  if (!e.appending() && !same_kind(now, v)) return;
  if (e.appending() && std::holds_alternative<std::string>(v) != (f.type == dbf::FieldType::character))
    return;
  Cell cell{c, v, e.appending()};
  // The pasted value goes through the same rule as typing: the valid phase may refuse it or change
  // it, and the stored phase runs only if the store succeeds.
  if (!rule(e, CellPhase::valid, cell)) return;
  if (store(e, c, cell.value)) rule(e, CellPhase::stored, cell);
}

// Lists other than these six open no screen.
void DeclarationLists::zoom(Editing& e, int) {
  const int n = e.number();
  if (n == 5 || n == 22) editor_.ask_screen({22, 54, false});
  else if (n == 6 || n == 23) editor_.ask_screen({22, 55, true});
  else if (n == 8 || n == 9) editor_.ask_screen({5, 51, false});
}

}  // namespace kx::declaration
