// The monthly SELIC register (CAD_UFIR): one rate per month of the table UFIRM, typed month by
// month, with the field checks of the month (BUSMES) and of the year (BUSANO).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "entry/session.h"

namespace kx::utility {

// The row the register starts on, given whether each row (in ANOMES order) has a rate: from the
// last row back while the rate is empty and an earlier row exists, then one row forward unless
// that passes the end. 0 for an empty register.
std::size_t selic_start_row(const std::vector<bool>& has_rate);

// The month typed in the register, and what the register holds for it.
struct SelicMonth {
  int month = 0, year = 0;
  Decimal MULTIPL;
  Decimal TJM;
};

// The register's row of the month (slot 51, open): its multiplier and rate when registered,
// else multiplier 0 and rate 1.
void selic_of_month(entry::Session& s, SelicMonth& m);

// CAD_UFIR: the dialog over the register; true when a rate was stored.
bool CAD_UFIR(entry::Session& s);

}  // namespace kx::utility
