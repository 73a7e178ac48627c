/*
 * Builds the check's input from dbf tables: the message list from table 54 in the program folder,
 * and a CheckDeclaration holding the tax result, the single-row summary and registry values merged
 * into one field map, and the rows of six other tables. Every record passes through check_row, so
 * values from saved tables and from a declaration open in the editor reach the rules as the same
 * strings. There are two paths: DeclarationRows computed with tax::compute, and an OpenDeclaration
 * recomputed from its values and working copies.
 */
#include "utility/check_reading.h"

#include "base/text.h"
#include "dbf/table.h"
#include "declaration/tax_adapter.h"
#include "os/path.h"
#include "store/catalogue.h"
#include "store/layout.h"
#include "tax/compute.h"

namespace kx::utility {

namespace {

constexpr int kMessageTable = 54;
constexpr int kSummary = 1, kIncome = 2, kDependants = 3, kAssets = 4, kPayments = 6, kSales = 7,
              kRegistry = 9, kProperties = 16;

// The tables whose rows the check reads, and where they go.
const std::pair<int, std::vector<CheckRow> CheckDeclaration::*> kRowTables[] = {
    {kIncome, &CheckDeclaration::income},   {kDependants, &CheckDeclaration::dependants},
    {kAssets, &CheckDeclaration::assets},   {kPayments, &CheckDeclaration::payments},
    {kSales, &CheckDeclaration::sales},     {kProperties, &CheckDeclaration::properties}};

}  // namespace

CheckMessages read_check_messages(const std::string& program_folder, Clock& clock) {
  const std::string name = store::table_entry(kMessageTable, "01")->data_file_name();
  // The file name is looked up ignoring case within the program folder.
  const auto path = os::find_nocase(os::join_path(program_folder, name));
  if (!path) throw MessagesMissing("LisErro");
  dbf::Table t = dbf::Table::open(*path, {dbf::OpenMode::read_only}, clock);
  CheckMessages out;
  t.scan([&](uint32_t, const dbf::RecordView& r) {
    const CheckRow row = check_row(r);
    CheckMessage m;
    m.DESCRI = row.text("DESCRI");
    const int64_t grade = row.number("GRAU").to_int();
    // GRAU 2 gives danger, 3 gives attention, and any other value, 1 included, gives error.
    m.GRAU = grade == 2 ? Grade::danger : grade == 3 ? Grade::attention : Grade::error;
    m.PAGINA = static_cast<int>(row.number("PAGINA").to_int());
    // Keyed by CODERR, the code under which check_declaration looks up a rule's message.
    out.emplace(static_cast<int>(row.number("CODERR").to_int()), std::move(m));
    return true;
  });
  return out;
}

CheckRow check_row(const dbf::RecordView& record) {
  CheckRow row;
  for (const dbf::Field& f : record.schema().fields()) {
    std::string value;
    switch (f.type) {
      // Numbers are formatted with the field's own decimals, an empty date becomes "", a false
      // logical becomes "F", and character text is trimmed at both ends; any other field type is
      // left out of the row.
      case dbf::FieldType::numeric: value = record.number(f).str(f.decimals); break;
      case dbf::FieldType::date: value = record.date(f).empty() ? "" : record.date(f).dtos(); break;
      case dbf::FieldType::logical: value = record.logical(f) ? "T" : "F"; break;
      case dbf::FieldType::character: value = text::trim(record.text(f)); break;
      default: continue;
    }
    row.fields.emplace(f.name, std::move(value));
  }
  return row;
}

std::optional<tax::Result> check_computation(declaration::DeclarationRows& rows,
                                             const tax::Context& context) {
  // A nullopt from read_declaration is passed on without computing anything.
  const std::optional<tax::Declaration> input = declaration::read_declaration(rows);
  if (!input) return std::nullopt;
  return tax::compute(*input, context);
}

// Uses the result of the editor's own recompute rather than calling tax::compute.
tax::Result check_computation(declaration::OpenDeclaration& d) { return d.recompute().result; }

std::optional<CheckDeclaration> read_check_declaration(declaration::DeclarationRows& rows,
                                                       const tax::Context& context) {
  std::optional<tax::Result> result = check_computation(rows, context);
  if (!result) return std::nullopt;
  CheckDeclaration d;
  d.result = std::move(*result);
  // The summary is merged before the registry, so this order decides which value stays for a field
  // name that both tables use.
  for (int single : {kSummary, kRegistry})
    rows.visit(single, [&](const dbf::RecordView& r) { d.values.fields.merge(check_row(r).fields); });
  for (const auto& [n, member] : kRowTables)
    rows.visit(n, [&, member = member](const dbf::RecordView& r) {
      (d.*member).push_back(check_row(r));
    });
  return d;
}

CheckDeclaration read_open_declaration(declaration::OpenDeclaration& open) {
  CheckDeclaration d;
  d.result = check_computation(open);
  for (int single : {kSummary, kRegistry}) {
    const dbf::Schema& s = store::declaration_layout(single);
    // The values are written over a record of spaces in the table's layout and then read back
    // through check_row, so they come out formatted exactly as a stored row of that table would
    // be.
    const std::string row = open.values().write(s, std::string(s.record_length(), ' '));
    d.values.fields.merge(check_row(dbf::RecordView(s, row)).fields);
  }
  for (const auto& [n, member] : kRowTables)
    open.copy(n).scan([&, member = member](uint32_t, const dbf::RecordView& r) {
      (d.*member).push_back(check_row(r));
      return true;
    });
  return d;
}

}  // namespace kx::utility
