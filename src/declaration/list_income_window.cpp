// The row window of the income lists (Alt-+): the fields of one income row in a form, checked as
// their cells are.
#include <algorithm>
#include <array>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/list_editing.h"
#include "entry/table_rows.h"
#include "declaration/list_income.h"
#include "ui/colour.h"
#include "ui/form.h"
#include "ui/keys.h"

namespace kx::declaration {
namespace {

using entry::CellRule;

// This mask is used for every numeric field with two decimals, whatever the column's own mask.
constexpr std::string_view kAmount = "@Ez 999,999,999.99";

// The fields of the window of lists 1 and 2 in order; the dependant's CPF and the other exempt
// income belong to list 2 only.
constexpr std::array<std::string_view, 21> kCompanyFields = {
    "I1_8",  "I1_4",  "I1_6",  "I1_5",  "I1_3",  "I1_7",  "I1_15",
    "I1_19", "I1_20", "I1_16", "I1_13", "I1_14", "I1_23", "I1_24",
    "I1_25", "I1_26", "I1_27", "I1_28", "I1_18", "I1_17", "I1_9"};

// The fields of the window of a list, as the columns that describe them (`shown`: the list's
// columns on the screen).
std::vector<const entry::ListColumn*> window_fields(
    const entry::ListDef& def, const std::vector<const entry::ListColumn*>& shown) {
  auto column = [&](std::string_view field) -> const entry::ListColumn* {
    for (const entry::ListColumn& c : def.columns)
      if (c.field == field) return &c;
    return nullptr;
  };
  std::vector<const entry::ListColumn*> out;
  // List 20 shows its screen columns except I1_2, the payer's name, which becomes the window's
  // title.
  if (def.number == 20) {
    for (const entry::ListColumn* c : shown)
      if (c->field != "I1_2") out.push_back(c);
    return out;
  }
  for (std::string_view f : kCompanyFields) {
    // List 1 has no dependant CPF (I1_8) or I1_9. Fields without a column in the list's definition
    // are skipped.
    if (def.number == 1 && (f == "I1_8" || f == "I1_9")) continue;
    if (const entry::ListColumn* c = column(f)) out.push_back(c);
  }
  return out;
}

}  // namespace

void DeclarationLists::row_window(Editing& e) {
  // The window needs a stored row with a payer's name.
  if (!on_row(e) || text::is_blank(e.table.get_text("I1_2"))) {
    s_.messages.AVISOSN(
        {std::string("Preencha o nome da fonte pagadora antes de usar esse recurso!"_cp)}, 0);
    return;
  }
  const uint32_t recno = static_cast<uint32_t>(e.browser.row_bookmark());
  dbf::Table& t = e.table;
  const std::vector<const entry::ListColumn*> fields = window_fields(e.def, e.columns);
  std::vector<ui::Value> values;
  for (const entry::ListColumn* c : fields) values.push_back(entry::field_value(t, c->field));
  auto in_window = [&](std::string_view field) -> ui::Value* {
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i]->field == field) return &values[i];
    return nullptr;
  };
  // Checks read the window's values first and fall back to the stored record. That way rules such
  // as rra_ready see unsaved entries.
  IncomeCell r{s_, d(), e.number(), recno, [&](std::string_view field) {
                 if (const ui::Value* v = in_window(field)) return *v;
                 e.rows.go_to(static_cast<long>(recno));
                 return entry::field_value(t, field);
               }};

  // The fields fill two columns of half rows each. With 21 fields, half is 11, the bottom is 16,
  // and field 11 starts the second column at column 40.
  const int half = static_cast<int>((fields.size() + 1) / 2);
  const int top = 4, left = 1, bottom = top + half + 1, right = 78;
  ui::LDialog& dialog =
      s_.frame.LDLGSHOW(top, left, bottom, right, std::string(text::trim(t.get_text("I1_2"))));
  ui::Form form(s_.frame);
  const unsigned char attr = ui::standard_colour(s_.frame.csColorWin);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const entry::ListColumn& c = *fields[i];
    const int row = top + 1 + static_cast<int>(i) % half;
    const int col = left + 1 + static_cast<int>(i) / half * 38;
    // Headings are cut to 19 characters, and the entry starts 20 columns to the right.
    s_.screen.write(row, col, c.heading.substr(0, std::min<std::size_t>(c.heading.size(), 19)),
                    attr);
    const dbf::Field& field = t.field(c.field);
    const bool money = field.type == dbf::FieldType::numeric && field.decimals == 2;
    ui::FormField f{row, col + 20, &values[i], std::string(money ? kAmount : c.mask), {}, {}};
    if (c.rule == CellRule::rra_tax) f.when = [] { return false; };
    // The number of months is editable only while TIPOCR, as it stands in the window, is "N".
    if (c.field == "I1_21")
      f.when = [&] { return text::trim(std::get<std::string>(r.row("TIPOCR"))) == "N"; };
    f.valid = [&, rule = c.rule, field = c.field, i] {
      // The exemption limits change both the cell and the window's taxable income (I1_4).
      if (rule == CellRule::retiree || rule == CellRule::fifa) {
        ui::Value* income = in_window("I1_4");
        const tax::ExemptLimitOutcome out =
            exempt_limit(r, rule, std::get<Decimal>(values[i]), std::get<Decimal>(*income));
        values[i] = out.column;
        *income = out.I1_4;
        return true;
      }
      return income_check(r, rule, field, values[i]);
    };
    form.add(std::move(f));
  }
  ++dialog.reading;
  const int k = form.read();
  --dialog.reading;
  dialog.close();
  // Leaving or a killed read writes nothing and only redraws the list.
  if (k == ui::key::kEsc || k == ui::key::kReadKilled || s_.frame.read_killed()) {
    e.browser.refresh();
    return;
  }
  e.rows.go_to(static_cast<long>(recno));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view f = fields[i]->field;
    // Each value is written by its type.
    if (const auto* s = std::get_if<std::string>(&values[i])) t.set_text(f, *s);
    else if (const auto* n = std::get_if<Decimal>(&values[i])) t.set_number(f, *n);
  }
  // List 20's own tax is recomputed from the saved values before the commit.
  if (e.number() == 20) t.set_number("I1_20", rra_tax(r));
  t.commit();
  changed(e, recno);
}

}  // namespace kx::declaration
