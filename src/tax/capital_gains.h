// The capital gains of a declaration, computed from its sales into the result, and their totals
// into the summary lines that the rest of the computation reads.
#pragma once

#include "tax/input.h"
#include "tax/result.h"

namespace kx::tax {

void capital_gains(Declaration& d, Result& r);

}  // namespace kx::tax
