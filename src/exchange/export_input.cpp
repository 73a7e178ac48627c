/*
 * Builds the ExportInput of one declaration. It reads the declaration, computes its tax result,
 * and copies every table's non-deleted rows. It then writes computed values back into those rows
 * through RowUpdates and rebuilds the monthly grid in table 12. References holds the municipality
 * and country lookups read from the program folder. The input keeps only a pointer to it, so the
 * References must outlive the input.
 */
#include "exchange/export_input.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "base/text.h"
#include "dbf/table.h"
#include "declaration/gains_rows.h"
#include "declaration/row_values.h"
#include "declaration/rural_rows.h"
#include "declaration/tax_adapter.h"
#include "store/catalogue.h"
#include "tax/compute.h"

namespace kx::exchange {

namespace {

constexpr int kSummary = 1, kIncome = 2, kRegistry = 9, kMonthly = 12;
constexpr int kCountries = 60, kMunicipalities = 64;

std::string upper(std::string_view s) {
  std::string out(text::trim(s));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Trimming and upper-casing make lookups ignore case and surrounding spaces, so "  Recife " with
// "pe" gives "RECIFE|PE".
std::string municipality_key(std::string_view name, std::string_view state) {
  return upper(name) + "|" + upper(state);
}

// Calls `row` with every row of reference table `n` of `folder`; nothing when it is missing.
void read_reference(const std::string& folder, int n, Clock& clock,
                    const std::function<void(const dbf::RecordView&)>& row) {
  const auto entry = store::table_entry(n, "01");
  const std::string path = (std::filesystem::path(folder) / entry->data_file_name()).string();
  std::optional<dbf::Table> t;
  try {
    t.emplace(dbf::Table::open(path, {dbf::OpenMode::read_only, false}, clock));
  } catch (const dbf::TableError& e) {
    // A missing reference table reads as no rows. Any other table error propagates.
    if (e.kind() == dbf::TableError::Kind::not_found) return;
    throw;
  }
  t->scan([&](uint32_t, const dbf::RecordView& view) {
    if (!view.deleted()) row(view);
    return true;
  });
}

// Puts each update's values into its row: the position-th row of the table (of those whose
// ATV_BRASIL is the update's key, when it has one).
void apply(std::vector<Row>& rows, const declaration::RowUpdate& u) {
  // The position counts only rows that match the key. An update with key "N" and position 1 hits
  // the second row whose ATV_BRASIL is "N". When no such row exists, nothing changes.
  int position = 0;
  for (Row& row : rows) {
    if (!u.key.empty() && row.raw("ATV_BRASIL") != u.key) continue;
    if (position++ != u.position) continue;
    row = Row(row.schema(), declaration::with_values(row.schema(), row.bytes(), u.values));
    return;
  }
}

// Each income row's own values from the computation: an accumulated income's own tax and the
// months of a monthly entry.
std::vector<declaration::RowUpdate> income_updates(const tax::Result& r) {
  std::vector<declaration::RowUpdate> updates;
  for (std::size_t i = 0; i < r.income.size(); ++i) {
    // Position i ties the i-th computed income to the i-th row of table 2, so both must keep the
    // same order. The month fields are built with strzero, so month 3 gives "I1_403".
    declaration::RowUpdate u{kIncome, {{"I1_20", r.income[i].I1_20}}, {}, static_cast<int>(i)};
    for (int m = 1; m <= 12; ++m)
      u.values.push_back({"I1_4" + text::strzero(m, 2), r.income[i].I1_4m[m - 1]});
    updates.push_back(std::move(u));
  }
  return updates;
}

// The carne-leao grid as computed: each person's row of the monthly table, a new one for a
// person with amounts but no row.
void put_grid(std::vector<Row>& rows, const dbf::Schema& schema, const std::string& cpf,
              const std::vector<tax::MonthlyRow>& grid) {
  for (const tax::MonthlyRow& person : grid) {
    std::vector<declaration::NamedValue> values;
    bool any = false;
    for (int x = 1; x <= 7; ++x) {
      for (int mm = 1; mm <= 13; ++mm) {
        // Names are built as I2_<x><mm>, so x=2 and mm=5 give "I2_205".
        values.push_back({"I2_" + std::to_string(x) + text::strzero(mm, 2), person.at(x, mm)});
        any = any || !person.at(x, mm).is_zero();
      }
    }
    auto row = std::find_if(rows.begin(), rows.end(),
                            [&](const Row& r) { return r.text("CPFDEPEN") == person.CPFDEPEN; });
    // A person without a row gets one only when some amount is non-zero. The new row takes the
    // declaration's CPF and the person's CPFDEPEN.
    if (row == rows.end()) {
      if (!any) continue;
      values.push_back({"CPF", cpf});
      values.push_back({"CPFDEPEN", person.CPFDEPEN});
      rows.push_back(Row::blank(schema));
      // The iterator is taken again after push_back, which may reallocate the vector.
      row = rows.end() - 1;
    }
    *row = Row(row->schema(), declaration::with_values(row->schema(), row->bytes(), values));
  }
}

}  // namespace

References References::load(const std::string& program_folder, Clock& clock) {
  References r;
  // With no program folder, every lookup returns "".
  if (program_folder.empty()) return r;
  read_reference(program_folder, kMunicipalities, clock, [&](const dbf::RecordView& v) {
    const Row row(v.schema(), std::string(v.bytes()));
    r.add_municipality(row.raw("NOMEMUNI"), row.raw("UNIFED"), row.raw("NROMUNI"));
  });
  read_reference(program_folder, kCountries, clock, [&](const dbf::RecordView& v) {
    const Row row(v.schema(), std::string(v.bytes()));
    r.add_country(row.raw("CODPAIS"), row.raw("NOMPAIS"));
  });
  return r;
}

void References::add_municipality(std::string_view name, std::string_view state,
                                  std::string_view code) {
  // emplace keeps the first code when a name and state pair repeats.
  municipalities_.emplace(municipality_key(name, state), std::string(text::trim(code)));
}

void References::add_country(std::string_view code, std::string_view name) {
  countries_.emplace(std::string(text::trim(code)), std::string(text::trim(name)));
}

std::string References::municipality_code(std::string_view name, std::string_view state) const {
  const auto it = municipalities_.find(municipality_key(name, state));
  return it == municipalities_.end() ? std::string() : it->second;
}

std::string References::country_name(std::string_view code) const {
  const auto it = countries_.find(text::trim(code));
  return it == countries_.end() ? std::string() : it->second;
}

std::optional<ExportInput> read_export_input(declaration::DeclarationRows& rows,
                                             const tax::Context& context,
                                             const References& references, DateTime written) {
  // A declaration that does not read gives nullopt, which the export command reports as not
  // registered.
  std::optional<tax::Declaration> d = declaration::read_declaration(rows);
  if (!d) return std::nullopt;
  ExportInput in;
  in.result = tax::compute(*d, context);
  in.written = written;
  in.today = context.today;
  in.references = &references;
  for (int n = 1; n <= store::kDeclarationTables; ++n) {
    const dbf::Schema* schema = rows.schema(n);
    // The layout's schema is used when the folder has none for table n. Here it matters only for
    // the blank summary row.
    if (!schema) schema = &store::declaration_layout(n);
    auto& table = in.tables[static_cast<std::size_t>(n)];
    rows.visit(n, [&](const dbf::RecordView& v) {
      if (!v.deleted()) table.emplace_back(v.schema(), std::string(v.bytes()));
    });
    // The summary table always gets one row, so the summary update has a row to hit.
    if (n == kSummary && table.empty())
      table.push_back(Row::blank(*schema));
  }
  in.cpf = in.registry().text("CPF");
  std::vector<declaration::RowUpdate> updates = {
      {kSummary, declaration::summary_values(in.result)},
      {kRegistry, declaration::registry_values(in.result)}};
  for (auto& u : declaration::gains_row_updates(rows, in.result)) updates.push_back(std::move(u));
  for (auto& u : declaration::rural_updates(rows, in.result)) updates.push_back(std::move(u));
  for (auto& u : income_updates(in.result)) updates.push_back(std::move(u));
  // The updates are applied in the order listed above: summary, registry, gains, rural, then
  // income.
  for (const declaration::RowUpdate& u : updates)
    apply(in.tables[static_cast<std::size_t>(u.table)], u);
  const dbf::Schema* monthly = rows.schema(kMonthly);
  put_grid(in.tables[kMonthly], monthly ? *monthly : store::declaration_layout(kMonthly), in.cpf,
           in.result.monthly);
  return in;
}

}  // namespace kx::exchange
