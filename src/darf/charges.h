// CALCJU: the fine, interest and total of a DARF.
#pragma once

#include <vector>

#include "darf/choice.h"
#include "darf/principal.h"

namespace kx::darf {

struct Charges {
  Decimal DF_MULTA, DF_JURO;               // percent
  Decimal VAL_MULTA, VAL_JURO, VAL_TOTAL;  // amounts cut to centavos
  bool selic_outdated = false;             // a month of the interest is missing from the register
};

// Whether the interest grows with the month of payment, late or not: a quota after the first
// carries 1 % plus the SELIC from May of its year.
bool interest_by_month(const Choice& choice);

// The late-payment rule of tax::late_charge on the principal, paid on the choice's payment date
// from the principal's first day late. The late-filing fine carries nothing on top; a free
// slip's typed interest rate replaces the computed one.
Charges CALCJU(const Choice& choice, const Principal& principal,
               const std::vector<tax::SelicMonth>& selic);

}  // namespace kx::darf
