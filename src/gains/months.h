// The months of a sale: the taxable percentage (FPER_TRI), each instalment's taxable share and
// tax (FX_GANHO), the single month of a cash sale, and the deferral figures (SOMADIFE).
#pragma once

#include <string>
#include <vector>

#include "gains/sale.h"

namespace kx::gains {

// FPER_TRI: the typed value for an earlier-year sale, else the taxable gain over the sale
// value less brokerage, in percent with 8 decimals.
Decimal taxable_percentage(const Sale& sale);

// FX_GANHO: the taxable share of an amount received and its tax (nothing with the small-value
// exemption).
struct Instalment {
  Decimal taxable, tax;
};
Instalment instalment(const Sale& sale, Decimal received, bool small_value);

// The day of a receipt fits its month: 1-29 always, 30 but in February, 31 in the long months.
bool day_fits_month(int day, int month);

// The received total of the typed months (VAL_RECOL of an instalment sale).
Decimal received_in_year(const Sale& sale);

// The notice of instalments received above the sale value (for an earlier-year sale, above its
// deferred value); empty when they are not.
std::vector<std::string> received_above_value(const Sale& sale);

// The month fields and their sums: the grid of an instalment sale, or for a cash sale the one
// month of the sale. Returns the notices of the grid (days, received above the sale value).
std::vector<std::vector<std::string>> fill_months(Sale& sale, bool small_value);

// SOMADIFE: the sale's total and deferred values with their taxes (VAL_ANTE and VAL_DIFE of an
// earlier-year sale are typed and kept; a sale of the year has its value as total and nothing
// deferred from before), and what remains: value less received, tax less the instalments' tax.
struct Deferral {
  Decimal value, tax;
};
Deferral deferral(Sale& sale);

}  // namespace kx::gains
