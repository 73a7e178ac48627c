// Between the rows of tables 7 and 8 and the capital-gain computation: the sales and their cost
// rows read into its input, and its results as updates of those rows, the summary and the
// registry.
#pragma once

#include <optional>
#include <vector>

#include "dbf/table.h"
#include "declaration/declaration_rows.h"
#include "gains/compute.h"
#include "tax/result.h"

namespace kx::declaration {

inline constexpr int kGainSalesTable = 7, kGainCostsTable = 8;

// The sales of table 7 (variable-income rows left out) with their rows of table 8, the assets
// and the registry's ULTIMOV, ULTRESI and EXTERIOR.
gains::Input read_gains(DeclarationRows& rows);

// The result fields of every sale row and cost row, as item updates of tables 7 and 8 (a
// single cost the rows do not hold is not added).
std::vector<RowUpdate> gains_row_updates(DeclarationRows& rows, const tax::Result& result);

// The item updates of `rows` (gains_row_updates) into the working copies of tables 7 and 8, where
// they differ; a value that does not fit its field is left as stored.
void store_gains_rows(DeclarationRows& rows, dbf::Table& sales, dbf::Table& costs,
                      const tax::Result& result);

// A row of table 7 as a sale (without its cost rows), a row of table 8 as a cost row.
gains::Sale sale_of(const dbf::RecordView& row);
gains::CostRow cost_of(const dbf::RecordView& row);

// A row of table 4 as the single-property rule reads it (code, both years' values).
std::optional<gains::PropertyAsset> property_asset(const dbf::RecordView& row);

// The fields of a sale's row (or a cost row's) with their computed values.
std::vector<NamedValue> sale_values(const gains::Sale& sale);
std::vector<NamedValue> cost_values(const gains::CostRow& row);

}  // namespace kx::declaration
