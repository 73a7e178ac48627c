/*
 * Scans every payment row once, totalling codes 40-44 and code 39, then subtracts both from two
 * limits of the tax due.
 */
#include "tax/donation.h"

#include "tax/rounding.h"

namespace kx::tax {

Decimal direct_donation_limit(const std::vector<PaymentRow>& payments, Decimal I13_21,
                              const TaxConstants& k) {
  Decimal incentives, direct;
  for (const PaymentRow& p : payments) {
    if (p.I6_3 >= 40 && p.I6_3 <= 44) incentives += p.I6_4 - p.I6_5;
    if (p.I6_3 == 39) direct += p.I6_4 - p.I6_5;
  }
  const Decimal overall = I13_21 * k.DONATION_RATE - incentives - direct;
  const Decimal children = I13_21 * k.CHILDREN_FUND_RATE - direct;
  // E.g. a tax of 1000 at 6 % and 3 %, with A 20 and E 5: 35 against 25, so 25.
  return despreza(Decimal::min(overall, children), 14);
}

}  // namespace kx::tax
