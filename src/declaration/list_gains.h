// The sale whose lists are edited (cost parts, share movements, months), found in the working
// copy of table 7.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dbf/table.h"
#include "gains/sale.h"

namespace kx::declaration {

struct SaleRow {
  uint32_t recno = 0;
  gains::Sale sale;  // without its cost rows
};
// The row of sale `BEM_NRO` (variable-income rows aside); nullopt when there is none.
std::optional<SaleRow> sale_row(dbf::Table& sales, int BEM_NRO);

// The record numbers of the cost rows (table 8) of sale `BEM_NRO`, in record order.
std::vector<uint32_t> cost_records(dbf::Table& costs, int BEM_NRO);

// The single cost as part 0 of a sale without cost rows; a first part without a date takes the
// acquisition's (31/12/2012 when that is empty too).
void single_cost_part(dbf::Table& costs, const gains::Sale& sale, const std::string& cpf);

}  // namespace kx::declaration
