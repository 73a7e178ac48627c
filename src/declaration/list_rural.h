// What the rural lists check and total, from plain values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "dbf/table.h"

namespace kx::declaration {

// The lines of the box of a refused property code (list 34) and of a refused condition.
std::vector<std::string> property_code_lines();
std::vector<std::string> condition_lines();
// A condition of exploitation: 0 to 7 or 9.
bool valid_condition(int64_t condition);

}  // namespace kx::declaration
