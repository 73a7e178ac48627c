// The capital-gain lines of `kaprix calc --detail`.
#pragma once

#include <ostream>

#include "tax/result.h"

namespace kx::declaration {

// GCnn.NAME=value for each sale in number order: GANHO (the gain before any reduction), then
// every field of table 7 the computation sets; month fields only for months with a value.
void print_gains_detail(std::ostream& out, const tax::Result& result);

}  // namespace kx::declaration
