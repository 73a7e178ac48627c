// BUS_IMPO: the principal of a DARF, its due date and the figures behind it.
#pragma once

#include <string>

#include "darf/choice.h"

namespace kx::darf {

struct Principal {
  std::string nothing_to_pay;  // the kind's message (CP850); empty when there is something
  Decimal IMPO_REAL;
  Date DF_VCTO, DDATAUTIL;     // due date and first day late
  // The figures the slip's texts show: income (or base), cash book, deductions, paid, due.
  Decimal REND_REAL, LCAX_REAL, DEDU_REAL, IMPREC_REAL, IMPDEV_REAL;
  // Late filing: the months late, the fine's maximum (20 % of the tax due) and 1 % a month.
  int months_late = 0;
  Decimal VALMAX, VAL_TOTMUL;

  bool payable() const { return nothing_to_pay.empty(); }
};

// The principal of the chosen quota or month. A quota beyond 8 or the taxpayer's count, a month
// outside 1..12, a dependant without a carnê-leão grid and a principal of 0 have nothing to pay;
// the late-filing fine needs the payment date.
Principal BUS_IMPO(const Sources& sources, const Choice& choice);

}  // namespace kx::darf
