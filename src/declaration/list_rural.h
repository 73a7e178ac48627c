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

// SOMA_DIV: the rural debts at the end of the previous and of the base year.
struct RuralDebts {
  Decimal earlier, later;  // NTOTANT, NTOTBASE
};
RuralDebts SOMA_DIV(dbf::Table& debts);

}  // namespace kx::declaration
