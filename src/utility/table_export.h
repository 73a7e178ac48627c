// The export of a whole declaration table of the current folder to a comma-delimited text file
// of the auxiliary folder (EXPORTA, ENV_ARQ).
#pragma once

#include <string>
#include <string_view>

#include "dbf/schema.h"
#include "entry/session.h"

namespace kx::utility {

// The table and file of export n (1..7); table 0 for another n.
struct ExportedTable {
  int table = 0;
  std::string_view file;
};
ExportedTable exported_table(int n);

// One row in the engine's delimited form: fields in table order separated by commas, character
// fields without trailing blanks in double quotes, numbers without leading blanks, dates
// yyyymmdd, logicals T or F; memo fields left out. CP850 as stored, no line end.
std::string delimited_line(const dbf::RecordView& row);

// ENV_ARQ: writes the table of the current slot, in its index order and without deleted rows,
// to `path` as CR LF lines, replacing the file in one step.
void ENV_ARQ(dbf::Table& table, const std::string& path);

// EXPORTA(n): the table of export n to LOCTRAB, then {"Criado arquivo " + file + " na pasta",
// LOCTRAB}. The registry (9) stays open; another table is closed again.
void EXPORTA(entry::Session& s, int n);

}  // namespace kx::utility
