// The rural tables of one declaration for the computation (15 results, 16 properties, 18 debts,
// 19 cash book, each country of activity from its own rows) and the computed values back.
#pragma once

#include <string>
#include <vector>

#include "declaration/declaration_rows.h"
#include "tax/result.h"
#include "tax/rural.h"

namespace kx::declaration {

// Every country of activity that has a row in any of the four tables, Brazil first.
std::vector<tax::RuralActivity> read_rural(DeclarationRows& rows);

// The values computed for one country's result row (table 15): the months, I4R_01..I4R_07
// (I4R_04 as entered), I5_08 and I6_10.
std::vector<NamedValue> rural_result_values(const tax::RuralActivityOut& out);
// The values computed for the property at `position` (table 16): VALITR, and abroad RESUS,
// OPC20US and OPC20RS.
std::vector<NamedValue> rural_property_values(const tax::RuralActivityOut& out,
                                              std::size_t position);

// The updates of tables 15 and 16 for every computed activity, for the rows that exist.
std::vector<RowUpdate> rural_updates(DeclarationRows& rows, const tax::Result& result);

}  // namespace kx::declaration
