// The sale whose lists are edited (cost parts, share movements, months), found in the working
// copy of table 7.
#pragma once

#include <cstdint>
#include <optional>

#include "dbf/table.h"
#include "gains/sale.h"

namespace kx::declaration {

struct SaleRow {
  uint32_t recno = 0;
  gains::Sale sale;  // without its cost rows
};
// The row of sale `BEM_NRO` (variable-income rows aside); nullopt when there is none.
std::optional<SaleRow> sale_row(dbf::Table& sales, int BEM_NRO);

}  // namespace kx::declaration
