// One declaration as the export reads it: every row of its tables in table order, with the
// computation's results put into them afresh (the summary, the registry, the income rows' own
// values, the monthly grid, the sales and their cost rows, the rural results and properties),
// the computation's result itself, the reference tables and the moment of writing. A stale stored result is never read.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/date.h"
#include "base/decimal.h"
#include "dbf/schema.h"
#include "declaration/declaration_rows.h"
#include "store/layout.h"
#include "store/row.h"
#include "tax/input.h"
#include "tax/result.h"

namespace kx::exchange {

using store::Row;

// The municipalities (TABMUNI) and countries (TABPAIS) of the program folder, read once.
class References {
 public:
  References() = default;
  // Reads both tables of `program_folder`; a missing table leaves its lookups empty.
  static References load(const std::string& program_folder, Clock& clock);

  void add_municipality(std::string_view name, std::string_view state, std::string_view code);
  void add_country(std::string_view code, std::string_view name);
  // NROMUNI of the municipality whose upper-cased name and state are these; "" when none.
  std::string municipality_code(std::string_view name, std::string_view state) const;
  // NOMPAIS of the country code; "" when none.
  std::string country_name(std::string_view code) const;

 private:
  std::map<std::string, std::string, std::less<>> municipalities_;  // NAME + "|" + UF -> code
  std::map<std::string, std::string, std::less<>> countries_;
};

struct ExportInput {
  std::string cpf;                                               // 11 digits
  std::array<std::vector<Row>, store::kDeclarationTables + 1> tables;  // 1..20, in table order
  tax::Result result;
  DateTime written;  // the moment of writing (dataHoraSalvamento, dataUltimoAcesso)
  Date today;
  const References* references = nullptr;

  const std::vector<Row>& rows(int table) const { return tables.at(static_cast<std::size_t>(table)); }
  // The single rows: the registry (table 9) and the summary (table 1); a missing summary reads
  // as a blank row of its layout.
  const Row& registry() const { return rows(9).front(); }
  const Row& summary() const { return rows(1).front(); }
};

// The declaration in `rows`, computed with `context`; nullopt when it has no registry row.
std::optional<ExportInput> read_export_input(declaration::DeclarationRows& rows,
                                             const tax::Context& context,
                                             const References& references, DateTime written);

}  // namespace kx::exchange
