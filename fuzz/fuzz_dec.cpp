// Fuzz target: any bytes as a declaration file of the official program. The first byte chooses
// a draft or the import mode. A file either is refused or reads with a closing "T9", every field
// of every record it keeps reads as its layout says, and the conversion over a new taxpayer
// either refuses the file or gives rows of their table's length whose numbers and dates read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "exchange/dec_conversion.h"
#include "exchange/dec_reader.h"
#include "store/layout.h"

namespace {

using namespace kx;
using namespace kx::exchange::dec;

void check_fields(const DecFile& file) {
  for (const Record& record : file.records) {
    for (const Field& field : record.layout().fields) {
      if (find_field(record.layout(), field.name, record.year()) != &field) continue;
      switch (field.reading) {
        case Reading::amount:
        case Reading::signed_amount:
        case Reading::number: record.number(field.name); break;
        case Reading::date: record.date(field.name); break;
        default: record.text(field.name);
      }
    }
  }
}

// Every numeric and date field of the row holds a value that reads back.
void check_row(int table, const std::string& bytes) {
  const dbf::Schema& schema = store::declaration_layout(table);
  if (static_cast<int>(bytes.size()) != schema.record_length()) std::abort();
  const dbf::RecordView row(schema, bytes);
  for (const dbf::Field& f : schema.fields()) {
    const std::string_view raw = row.raw(f);
    if (f.type == dbf::FieldType::numeric && !Decimal::parse(raw)) std::abort();
    if (f.type == dbf::FieldType::date && !Date::parse_dtos(raw)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool draft = data[0] & 1;
  const ImportMode mode =
      draft ? ImportMode::draft : static_cast<ImportMode>(1 + (data[0] >> 1) % 4);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto read = read_dec(bytes, draft);
  const auto* file = std::get_if<DecFile>(&read);
  if (!file) return 0;
  const std::string_view content = bytes.substr(0, bytes.find('\0'));
  if (content.find("\nT9") == std::string_view::npos) std::abort();
  check_fields(*file);

  const TaxpayerRows rows{};
  ConversionContext context;
  context.occupation = [](const std::string&) { return std::string(); };
  context.nature = [](const std::string&) { return std::string(); };
  context.ask = [](const std::vector<std::string>&) { return false; };
  context.dollar = Decimal::raw(26605, 4);
  const auto converted = convert(*file, mode, rows, context);
  if (const auto* conversion = std::get_if<Conversion>(&converted))
    for (int t = 1; t <= store::kDeclarationTables; ++t)
      if (const auto& table = conversion->tables[static_cast<std::size_t>(t)])
        for (const std::string& row : *table) check_row(t, row);
  return 0;
}
