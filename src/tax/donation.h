// The amount a declaration can still give directly to the children's funds (payment code 39).
#pragma once

#include <vector>

#include "base/decimal.h"
#include "tax/constants.h"
#include "tax/input.h"

namespace kx::tax {

// VALLIMDOA: with A the incentive donations (codes 40-44) and E the direct donations already
// made (code 39), each counted as paid less its non-deductible part: the smaller of 6 % of the
// tax due less A and E, and 3 % of it less E, cut to centavos. The 6 % limit of the annual
// computation counts the direct donations too, so the form never offers more than is deducted.
// Zero or less: nothing can be given.
Decimal direct_donation_limit(const std::vector<PaymentRow>& payments, Decimal I13_21,
                              const TaxConstants& k);

}  // namespace kx::tax
