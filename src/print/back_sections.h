// The sections of the declaration's pages 3 to 5 (assets and debts, summary, balance, check) and
// what they share: values read by field name and rows of label and value pairs.
#pragma once

#include <functional>
#include <string_view>

#include "base/decimal.h"
#include "print/declaration_print.h"
#include "print/page.h"

namespace kx::print::back {

// A value by field name.
using Values = std::function<Decimal(std::string_view name)>;

// The value of `expression`: field names joined by "+" and "-" ("I13_23-I13_24", "-ISENTNAO").
Decimal value_of(std::string_view expression, const Values& values);

// The values the last computation stored in the summary row (the registry's where it has none).
Values stored(const DeclarationPrint& d);
// The values of the declaration computed afresh, as the consistency check reads them; what the
// computation does not produce (amounts typed on the balance screen, INDALERTA) from the rows.
Values computed(const DeclarationPrint& d);

// A row of two labels, each with the value of an expression; an empty expression prints no value.
struct PairRow {
  std::string_view left, left_value, right, right_value;
};
// The columns of a pair row: the left value, the right label and the right value.
struct PairColumns {
  int left_value, right, right_value;
};
// Prints `row` on line QLIN and moves to the next line.
void print_row(Page& page, const PairRow& row, const PairColumns& columns, const Values& values);

// The totals of the two value columns over every row of a list.
struct TwoYearTotals {
  Decimal before, after;
};
TwoYearTotals asset_totals(const DeclarationPrint& d);  // I13_39, I13_40
TwoYearTotals debt_totals(const DeclarationPrint& d);   // I13_41, I13_42

// RASCBENS: the assets, or only the codes NDESINI..NDESFIM for QUEPAG 8 with CSOPAG false.
void RASCBENS(Page& page, const DeclarationPrint& d, const PageSelection& s);
// RASCDIV: the debts.
void RASCDIV(Page& page, const DeclarationPrint& d);
// Page 4's summary in the declaration's model, with the amount to pay or refund and the bank.
void summary(Page& page, const DeclarationPrint& d, const PageSelection& s);
// The patrimony evolution block that stands for the balance when the balance is left out.
void patrimony_evolution(Page& page, const DeclarationPrint& d);
// MOSBALAN: the balance of receipts and expenses.
void MOSBALAN(Page& page, const DeclarationPrint& d);
// The consistency check's rows, result and messages, below the page header.
void consistency_check(Page& page, const DeclarationPrint& d);

}  // namespace kx::print::back
