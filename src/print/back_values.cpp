/*
 * Supplies field values for the back pages. value_of adds and subtracts named fields read through
 * a Values callback. stored reads the declaration's saved numbers, while computed reads a private
 * copy of the fresh tax result and falls back to those numbers. print_row places a label-and-value
 * pair row, and totals sums two columns over the asset or debt rows.
 */
#include <memory>
#include <variant>

#include "print/back_sections.h"
#include "tax/fields.h"

namespace kx::print::back {

Decimal value_of(std::string_view expression, const Values& values) {
  Decimal total;
  bool negative = false;
  std::size_t start = 0;
  // i runs one past the end so the last name is added. For "-ISENTNAO", the empty name before the
  // leading '-' is skipped and only sets the sign, so the result is minus ISENTNAO.
  // "I13_23-I13_24" gives I13_23 minus I13_24.
  for (std::size_t i = 0; i <= expression.size(); ++i) {
    if (i < expression.size() && expression[i] != '+' && expression[i] != '-') continue;
    const std::string_view name = expression.substr(start, i - start);
    if (!name.empty()) total += negative ? -values(name) : values(name);
    negative = i < expression.size() && expression[i] == '-';
    start = i + 1;
  }
  return total;
}

Values stored(const DeclarationPrint& d) {
  // d is captured by reference, so the returned Values must not outlive the declaration.
  return [&d](std::string_view name) { return d.number(name); };
}

Values computed(const DeclarationPrint& d) {
  // tax::field reads through a mutable result: the lookups go to a copy.
  auto result = std::make_shared<tax::Result>(d.computed);
  return [&d, result](std::string_view name) {
    // Decimal fields come back as they are and int counts are converted. A name the result does
    // not have is read from d.number.
    if (const auto ref = tax::field(*result, name)) {
      if (const auto* amount = std::get_if<Decimal*>(&*ref)) return **amount;
      if (const auto* count = std::get_if<int*>(&*ref)) return Decimal(**count);
    }
    return d.number(name);
  };
}

void print_row(Page& page, const PairRow& row, const PairColumns& columns, const Values& values) {
  // The left label is printed at column 0 even when it is empty, and then the line always
  // advances.
  page.say(0, row.left);
  if (!row.left_value.empty()) page.say(columns.left_value, value_of(row.left_value, values));
  if (!row.right.empty()) page.say(columns.right, row.right);
  if (!row.right_value.empty()) page.say(columns.right_value, value_of(row.right_value, values));
  page.skip();
}

namespace {

TwoYearTotals totals(const std::vector<store::Row>& rows, std::string_view before,
                     std::string_view after) {
  TwoYearTotals t;
  for (const store::Row& row : rows) {
    t.before += row.number(before);
    t.after += row.number(after);
  }
  return t;
}

}  // namespace

TwoYearTotals asset_totals(const DeclarationPrint& d) { return totals(d.assets, "I7_3", "I7_4"); }
TwoYearTotals debt_totals(const DeclarationPrint& d) { return totals(d.debts, "I8_3", "I8_4"); }

}  // namespace kx::print::back
