// What the asset lists compute from plain values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"

namespace kx::declaration {

// BUSCA_DESP: the monthly maintenance expense of an asset of `value`, 10 % of it a year.
Decimal monthly_maintenance(Decimal value);

// A description as the lines of the window shown beside its cell while it is edited.
std::vector<std::string> description_lines(std::string_view description);

}  // namespace kx::declaration
