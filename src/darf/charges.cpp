/*
 * CALCJU adds tax::late_charge's fine and interest to a DARF's principal, using May-based interest
 * terms for a later quota and letting a free slip's typed rate override the computed interest.
 */
#include "darf/charges.h"

#include "base/despreza.h"
#include "tax/late_payment.h"

namespace kx::darf {

namespace {

constexpr int kQuotaInterestMonth = 4;  // the SELIC of a quota counts from May

}  // namespace

bool interest_by_month(const Choice& c) { return c.kind == Kind::quota && c.number >= 2; }

Charges CALCJU(const Choice& c, const Principal& p, const std::vector<tax::SelicMonth>& selic) {
  Charges charges;
  charges.VAL_TOTAL = p.IMPO_REAL;
  // The late-filing principal is itself the fine, so its total is the principal and the other
  // fields keep their defaults.
  if (c.kind == Kind::late_filing) return charges;
  tax::ChargeTerms terms;
  terms.first_late = p.DDATAUTIL;
  if (interest_by_month(c)) {
    terms.interest_from = tax::YearMonth{p.DF_VCTO.year(), kQuotaInterestMonth};
    terms.interest_on_time = true;
  }
  const tax::LateCharge late = tax::late_charge(p.IMPO_REAL, p.DF_VCTO, c.DF_PGTO, selic, terms);
  charges.DF_MULTA = late.fine_rate;
  charges.DF_JURO = late.interest_rate;
  charges.VAL_MULTA = late.fine;
  charges.VAL_JURO = late.interest;
  charges.selic_outdated = late.register_incomplete;
  if (c.kind == Kind::free && c.free.DF_JURO) {
    charges.DF_JURO = *c.free.DF_JURO;
    // Example: a principal of 1.000,00 typed at 2,5 % gives 25,00. selic_outdated is cleared next
    // because the SELIC register no longer feeds the interest.
    charges.VAL_JURO = despreza(p.IMPO_REAL * charges.DF_JURO / 100, 15);
    charges.selic_outdated = false;
  }
  charges.VAL_TOTAL = p.IMPO_REAL + charges.VAL_MULTA + charges.VAL_JURO;
  return charges;
}

}  // namespace kx::darf
