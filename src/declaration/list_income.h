// The checks of the cells of the income lists (1, 2, 20), shared by the list and its row window
// (Alt-+): the values of the row come from the stored row or from the window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "declaration/open_declaration.h"
#include "entry/lists.h"
#include "entry/session.h"
#include "tax/limits.h"
#include "ui/value.h"

namespace kx::declaration {

struct IncomeCell {
  entry::Session& s;
  OpenDeclaration& d;
  int list;        // 1, 2 or 20
  uint32_t recno;  // the row's record; 0 for a row not stored yet
  std::function<ui::Value(std::string_view field)> row;  // the row's values as they stand
  // The value being checked, standing for its field.
  std::string edited;
  const ui::Value* typed = nullptr;

  ui::Value get(std::string_view field) const;
};

// The check of a typed value of `field` by its column's rule: false refuses it (the operator was
// told); the value may be changed (formatted, a CPF kept as digits, a choice from a list).
bool income_check(IncomeCell& r, entry::CellRule rule, std::string_view field, ui::Value& value);

// The exemption limits of the retiree (I1_17) and volunteer-benefit (I1_25) columns for `value`
// typed in a row whose taxable income is `I1_4`: the questions are put, and the values to keep
// come back.
tax::ExemptLimitOutcome exempt_limit(IncomeCell& r, entry::CellRule rule, Decimal value,
                                     Decimal I1_4);

// CALC_RAA: the own tax of an accumulated-income row as its values stand.
Decimal rra_tax(const IncomeCell& r);

}  // namespace kx::declaration
