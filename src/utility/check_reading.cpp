#include "utility/check_reading.h"

#include "base/text.h"
#include "dbf/table.h"
#include "declaration/tax_adapter.h"
#include "os/path.h"
#include "store/catalogue.h"
#include "tax/compute.h"

namespace kx::utility {

namespace {

constexpr int kMessageTable = 54;
constexpr int kSummary = 1, kIncome = 2, kDependants = 3, kAssets = 4, kPayments = 6, kSales = 7,
              kRegistry = 9, kProperties = 16;

std::vector<CheckRow> rows_of(declaration::DeclarationRows& rows, int table) {
  std::vector<CheckRow> out;
  rows.visit(table, [&](const dbf::RecordView& r) { out.push_back(check_row(r)); });
  return out;
}

}  // namespace

CheckMessages read_check_messages(const std::string& program_folder, Clock& clock) {
  const std::string name = store::table_entry(kMessageTable, "01")->data_file_name();
  const auto path = os::find_nocase(os::join_path(program_folder, name));
  if (!path) throw MessagesMissing("LisErro");
  dbf::Table t = dbf::Table::open(*path, {dbf::OpenMode::read_only}, clock);
  CheckMessages out;
  t.scan([&](uint32_t, const dbf::RecordView& r) {
    const CheckRow row = check_row(r);
    CheckMessage m;
    m.DESCRI = row.text("DESCRI");
    const int64_t grade = row.number("GRAU").to_int();
    m.GRAU = grade == 2 ? Grade::danger : grade == 3 ? Grade::attention : Grade::error;
    m.PAGINA = static_cast<int>(row.number("PAGINA").to_int());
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

std::optional<CheckDeclaration> read_check_declaration(declaration::DeclarationRows& rows,
                                                       const tax::Context& context) {
  const std::optional<tax::Declaration> input = declaration::read_declaration(rows);
  if (!input) return std::nullopt;
  CheckDeclaration d;
  for (int single : {kSummary, kRegistry})
    for (CheckRow& row : rows_of(rows, single))
      d.values.fields.merge(row.fields);
  d.income = rows_of(rows, kIncome);
  d.dependants = rows_of(rows, kDependants);
  d.assets = rows_of(rows, kAssets);
  d.payments = rows_of(rows, kPayments);
  d.sales = rows_of(rows, kSales);
  d.properties = rows_of(rows, kProperties);
  d.result = tax::compute(*input, context);
  return d;
}

}  // namespace kx::utility
