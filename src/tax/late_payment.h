// Due dates of monthly taxes and the fine and interest of a late payment. Working days are Monday
// to Friday and not 31 December; there is no other holiday.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "tax/input.h"

namespace kx::tax {

// PROX_DIA: the working day after d (Monday to Friday).
Date next_working_day(Date d);

// ULT_DIA(m, y, k): the last working day of month m + k - 1 (of y, or of the following year):
// 31 December counts as a holiday, then a weekend day moves back to Friday. (m, y, 2) is the due
// date of a monthly tax of month m; (m, y, 1) the last working day of month m itself.
Date due_date(int month, int year, int offset);

struct YearMonth {
  int year = 0, month = 0;
};

// The SELIC interest of a payment counted after the month `from`, in percent: 1 % for the month
// of payment plus the SELIC of each month after `from` and before the payment's; none when the
// payment's month is not after `from`. A month the register lacks counts as 0 and is reported.
struct Interest {
  Decimal rate;
  bool register_incomplete = false;
};
Interest selic_interest(YearMonth from, Date payment, const std::vector<SelicMonth>& selic);

// The notice of an interest computed without a month of the register (CP850).
std::string_view selic_outdated_notice();

// What sets a charge apart from the plain late payment of a monthly tax.
struct ChargeTerms {
  Date first_late;                         // empty: the working day after the due date
  std::optional<YearMonth> interest_from;  // empty: the due month
  bool interest_on_time = false;           // interest is owed on a payment that is not late too
};

struct LateCharge {
  int64_t days_late = 0;
  Decimal fine_rate, interest_rate;  // percent
  Decimal fine, interest;            // cut to centavos
  Decimal total;                     // principal + fine + interest
  bool register_incomplete = false;  // a month of the interest is missing from the register
};

// Fine and interest of `principal` due on `due` and paid on `payment`. A payment is late when it
// is after the due date and on or after the first day late; late days count from that day up to
// the payment day inclusive. Fine: 0.33 % a day, at most 20 %. Interest: selic_interest from the
// terms' month (by default the due month), owed when late or when the terms say so.
LateCharge late_charge(Decimal principal, Date due, Date payment,
                       const std::vector<SelicMonth>& selic, const ChargeTerms& terms = {});

}  // namespace kx::tax
