// Access to a sale's and a cost row's members by table field name, for the adapter that reads
// them from tables 7 and 8 and writes the results back.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "gains/sale.h"

namespace kx::gains {

using FieldRef = std::variant<Decimal*, std::string*, Date*, int*>;
using Fields = std::vector<std::pair<std::string, FieldRef>>;

// Every member with its field name; months as stored (REC_MES01..REC_MES12, ...).
Fields fields(Sale& sale);
Fields fields(CostRow& row);

// Whether the name is one of a month family of table 7 (REC_MES01, ..., IMP_LEI12).
bool month_field(std::string_view name);

// The fields the computation sets, in table order.
const std::vector<std::string>& sale_result_fields();
const std::vector<std::string>& cost_result_fields();

}  // namespace kx::gains
