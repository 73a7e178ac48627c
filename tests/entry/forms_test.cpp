/*
 * Checks the form catalogue against the declaration and editing layouts. Every form must appear
 * once in id order, and every field or shown value must name a known value whose mask gives a
 * non-empty width. Each placed item must also lie inside its window, on blank background cells and
 * without overlap, under each condition the form uses. The helpers resolve names to dbf fields,
 * build a blank value of each field's type, split shown expressions into names and compute screen
 * cells. A last test compares painted frame rows, converted from CP850, with exact text.
 */
#include "entry/forms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/cp850.h"
#include "entry/editing_values.h"
#include "store/layout.h"
#include "ui/entry_field.h"
#include "ui/harness.h"
#include "ui/picture.h"

namespace kx::entry {
namespace {

// The declaration values a form may name: the registry (9), the summary (1) and the rural result
// (15) rows, and the editing values.
const dbf::Field* field_named(std::string_view name) {
  // The layouts are searched in this order, so the first one holding the name wins; a name found
  // in none gives null.
  for (const dbf::Schema* s : {&store::declaration_layout(9), &store::declaration_layout(1),
                               &store::declaration_layout(15), &editing_layout()})
    if (const dbf::Field* f = s->find(name)) return f;
  return nullptr;
}

// Numeric gives zero at the field's decimals, date a default Date, logical false, and anything
// else a string of spaces as wide as the field, so a mask or entry field can be measured against
// it.
ui::Value blank(const dbf::Field& f) {
  switch (f.type) {
    case dbf::FieldType::numeric: return Decimal::raw(0, f.decimals);
    case dbf::FieldType::date: return Date();
    case dbf::FieldType::logical: return false;
    default: return std::string(static_cast<std::size_t>(f.width), ' ');
  }
}

// The names of a shown value: "I13_45-I4_03+I13_34", "-ISENTNAO".
std::vector<std::string> names(std::string_view expr) {
  std::vector<std::string> out;
  std::string name;
  // The appended "+" flushes the last name. Signs end a name and empty pieces are dropped, so
  // "-ISENTNAO" gives {"ISENTNAO"} and "I13_45-I4_03+I13_34" gives three names.
  for (char c : std::string(expr) + "+") {
    if (c != '+' && c != '-') {
      name += c;
    } else if (!name.empty()) {
      out.push_back(name);
      name.clear();
    }
  }
  return out;
}

// The screen position and width of one placed item, with a label for failure messages.
struct Cells {
  int row, col, width;
  std::string what;
};

// Where a field or value of `form` lies, and how wide it is on the screen.
Cells shown_cells(const Form& f, const ShownValue& v) {
  // Each name overwrites the width, so an expression is measured by its last name.
  int width = 0;
  for (const std::string& n : names(v.value)) {
    const dbf::Field* field = field_named(n);
    // An unknown name gives width 0, which MasksFitTheirValues reports.
    if (!field) return {0, 0, 0, "unknown"};
    const ui::Value b = blank(*field);
    // A number takes the width of zero formatted through the mask and a date always takes 10
    // cells. Text takes the field width without a mask, else the width of its blank through the
    // mask.
    if (const auto* d = std::get_if<Decimal>(&b)) width = static_cast<int>(ui::transform(*d, v.mask).size());
    else if (std::holds_alternative<Date>(b)) { width = 10; }
    else width = static_cast<int>(v.mask.empty() ? field->width : ui::transform(std::get<std::string>(b), v.mask).size());
  }
  return {screen_row(f, v.at), screen_col(f, v.at), width, std::string(v.value)};
}

Cells field_cells(const Form& f, const FormField& field) {
  // A scratch screen, used only so the entry field can report its shown width; the name must exist
  // in a layout, as EveryNameIsADeclarationOrEditingValue checks.
  ui::ScreenHarness h;
  ui::Value v = blank(*field_named(field.name));
  ui::EntryField e(h.screen, 0, 0, v, field.mask, 0, 0);
  return {screen_row(f, field.at), screen_col(f, field.at), e.shown_width(), std::string(field.name)};
}

// The conditions a form uses.
std::set<Cond> conditions(const Form& f) {
  // always is included so that items shown unconditionally are checked even when no item names
  // that condition.
  std::set<Cond> out{Cond::always};
  for (const Drawing& d : f.background) out.insert(d.when);
  for (const ShownValue& v : f.shown) out.insert(v.when);
  for (const FormField& x : f.fields) out.insert(x.when);
  return out;
}

TEST(FormCatalogue, EveryFormIsThereOnceInItsOrder) {
  const auto forms = all_forms();
  // Ids run from 0 to only_debts, so there must be exactly that many forms plus one, each at the
  // index equal to its id.
  ASSERT_EQ(forms.size(), static_cast<std::size_t>(FormId::only_debts) + 1);
  for (std::size_t i = 0; i < forms.size(); ++i) EXPECT_EQ(static_cast<std::size_t>(forms[i].id), i);
}

TEST(FormCatalogue, EveryNameIsADeclarationOrEditingValue) {
  for (const Form& f : all_forms()) {
    for (const FormField& x : f.fields) EXPECT_NE(field_named(x.name), nullptr) << x.name;
    for (const ShownValue& v : f.shown)
      for (const std::string& n : names(v.value)) {
        const dbf::Field* field = field_named(n);
        ASSERT_NE(field, nullptr) << n;
        // A shown value that is one bare name may have any type; an expression with signs or
        // several names may use only numeric fields.
        if (n != v.value) {
          EXPECT_EQ(field->type, dbf::FieldType::numeric) << v.value;
        }
      }
  }
}

TEST(FormCatalogue, MasksFitTheirValues) {
  for (const Form& f : all_forms()) {
    for (const ShownValue& v : f.shown) {
      const Cells c = shown_cells(f, v);
      EXPECT_GT(c.width, 0) << c.what;
      // Zero formatted through the mask must contain no '*'.
      EXPECT_EQ(ui::transform(Decimal(0), v.mask).find('*'), std::string::npos) << v.mask;
    }
    for (const FormField& x : f.fields) EXPECT_GT(field_cells(f, x).width, 0) << x.name;
  }
}

// Every value and field lies inside its window and on the screen, on cells the background leaves
// blank, and no two of them share a cell, for each condition the form knows.
TEST(FormCatalogue, ValuesAndFieldsLieOnBlankCellsInsideTheirWindow) {
  for (const Form& f : all_forms()) {
    for (Cond c : conditions(f)) {
      // The background as painted when condition c is the only one that holds.
      const auto rows = paint(f, [c](Cond x) { return x == c; });
      std::vector<Cells> cells;
      for (const ShownValue& v : f.shown)
        if (v.when == Cond::always || v.when == c) cells.push_back(shown_cells(f, v));
      for (const FormField& x : f.fields)
        if (x.when == Cond::always || x.when == c) cells.push_back(field_cells(f, x));
      std::set<std::pair<int, int>> taken;
      for (const Cells& k : cells) {
        const std::string where = k.what + " of form " + std::to_string(static_cast<int>(f.id));
        EXPECT_GE(k.row, f.window.top) << where;
        // The bounds are clamped to the screen as well as the window, so a window reaching past
        // the screen still keeps its items on it.
        EXPECT_LE(k.row, std::min(f.window.bottom, ui::kRows - 1)) << where;
        EXPECT_GE(k.col, f.window.left) << where;
        EXPECT_LE(k.col + k.width - 1, std::min(f.window.right, ui::kCols - 1)) << where;
        for (int i = 0; i < k.width; ++i) {
          // Every covered cell is recorded, so a second item on the same row and column fails the
          // insert.
          EXPECT_TRUE(taken.insert({k.row, k.col + i}).second) << where << " overlaps";
          // With no painted rows, only the overlap check applies.
          if (rows.empty()) continue;
          // Painted rows are indexed from the window's top and columns from its left; a cell past
          // a row's painted length counts as blank.
          const std::string& row = rows[static_cast<std::size_t>(k.row - f.window.top)];
          const auto at = static_cast<std::size_t>(k.col + i - f.window.left);
          EXPECT_TRUE(at >= row.size() || row[at] == ' ') << where << " covers the background";
        }
      }
    }
  }
}

TEST(FormCatalogue, FramesJoinTheirLinesAndTextsKeepTheirPlaces) {
  const Form& f = form(FormId::income);
  // The income form painted under option_13 only; the expected rows show its title frame and the
  // joins of its inner lines.
  const auto rows = paint(f, [](Cond c) { return c == Cond::option_13; });
  EXPECT_EQ(cp850::to_utf8(rows[0]),
            "┌───TODOS OS RENDIMENTOS RECEBIDOS E IMPOSTOS PAGOS PELOS DEPENDENTES─────────┐");
  EXPECT_EQ(cp850::to_utf8(rows[15].substr(0, 45)), "├─RENDIMENTOS─────────Titular───Dependente─┬─");
  EXPECT_EQ(cp850::to_utf8(rows[16].substr(43, 12)), "│ Rec. Fonte");
  EXPECT_EQ(cp850::to_utf8(rows[22].substr(42, 3)), "─┴─");
  // A window reaching below the screen is painted down to its last row.
  EXPECT_EQ(rows.size(), 24u);
  // estate_final under notarial shows its notary labels at fixed rows.
  const auto estate = paint(form(FormId::estate_final), [](Cond c) { return c == Cond::notarial; });
  EXPECT_EQ(cp850::to_utf8(estate[13].substr(0, 14)), "│Nome Cartório");
  EXPECT_EQ(cp850::to_utf8(estate[16].substr(0, 19)), "│Data da Lavratura ");
}

}  // namespace
}  // namespace kx::entry
