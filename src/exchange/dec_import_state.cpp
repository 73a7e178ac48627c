/*
 * Keeps the working copy of one taxpayer's tables during a conversion, and a row type that reads
 * and writes fixed-width record bytes by field name. State loads a table's existing rows the first
 * time rows(n) asks for it, and only tables reached this way appear in the result, each with all
 * its rows in order. ImportRow checks each field name and written type against the table's layout
 * and turns a numeric overflow into ValueTooWide, which convert catches to refuse the file. each()
 * points current at the record being handled so a refusal or notice can name it, and clears it
 * afterwards.
 */
#include "exchange/dec_import_state.h"

#include "base/text.h"
#include "dbf/schema.h"
#include "store/layout.h"
#include "ui/identifiers.h"
#include "ui/text_helpers.h"

namespace kx::exchange::dec {

namespace {

// The table numbers of the registry and the main summary; each is kept as the first row of its
// table.
constexpr int kRegistry = 9;
constexpr int kSummary = 1;

const dbf::Field& field_of(int table, std::string_view name, dbf::FieldType type) {
  const dbf::Field* f = store::declaration_layout(table).find(name);
  if (!f) throw std::logic_error("table " + std::to_string(table) + " has no field " + std::string(name));
  // A text value may also go into a memo field; every other field must match the written type
  // exactly. A wrong name or type throws logic_error as a programming error rather than as bad
  // input.
  const bool fits = f->type == type || (type == dbf::FieldType::character && f->type == dbf::FieldType::memo);
  if (!fits)
    throw std::logic_error("field " + std::string(name) + " of table " + std::to_string(table) +
                           " is not of the type written");
  return *f;
}

// Reads check only that the field exists, not its type.
const dbf::Field& field_of(int table, std::string_view name) {
  const dbf::Field* f = store::declaration_layout(table).find(name);
  if (!f) throw std::logic_error("table " + std::to_string(table) + " has no field " + std::string(name));
  return *f;
}

}  // namespace

ValueTooWide::ValueTooWide(std::string field, std::string value)
    : std::runtime_error("value " + value + " does not fit field " + field),
      field_(std::move(field)),
      value_(std::move(value)) {}

// A new row is the table's record length of spaces, so every field, the deleted flag included,
// starts blank.
ImportRow::ImportRow(int table)
    : table_(table),
      bytes_(static_cast<std::size_t>(store::declaration_layout(table).record_length()), ' ') {}

// Existing bytes must have exactly the layout's length, or field offsets would fall outside the
// row.
ImportRow::ImportRow(int table, std::string bytes) : table_(table), bytes_(std::move(bytes)) {
  if (bytes_.size() != static_cast<std::size_t>(store::declaration_layout(table).record_length()))
    throw std::logic_error("a row of table " + std::to_string(table) + " of another length");
}

bool ImportRow::has(std::string_view field) const {
  return store::declaration_layout(table_).find(field) != nullptr;
}

void ImportRow::set(std::string_view field, std::string_view text) {
  dbf::put_text(bytes_, field_of(table_, field, dbf::FieldType::character), text);
}

void ImportRow::set(std::string_view field, Decimal value) {
  const dbf::Field& f = field_of(table_, field, dbf::FieldType::numeric);
  try {
    dbf::put_number(bytes_, f, value);
  } catch (const dbf::FieldOverflow&) {
    throw ValueTooWide(std::string(field), value.str());
  }
}

void ImportRow::set(std::string_view field, Date value) {
  dbf::put_date(bytes_, field_of(table_, field, dbf::FieldType::date), value);
}

void ImportRow::set(std::string_view field, bool value) {
  dbf::put_logical(bytes_, field_of(table_, field, dbf::FieldType::logical), value);
}

std::string ImportRow::text(std::string_view field) const {
  const dbf::Schema& layout = store::declaration_layout(table_);
  // Text comes back without trailing spaces, so a blank field reads as "" and can be compared with
  // "S" or with empty directly.
  return std::string(text::rtrim(dbf::RecordView(layout, bytes_).text(field_of(table_, field))));
}

Decimal ImportRow::number(std::string_view field) const {
  const dbf::Schema& layout = store::declaration_layout(table_);
  return dbf::RecordView(layout, bytes_).number(field_of(table_, field));
}

Date ImportRow::date(std::string_view field) const {
  const dbf::Schema& layout = store::declaration_layout(table_);
  return dbf::RecordView(layout, bytes_).date(field_of(table_, field));
}

bool ImportRow::logical(std::string_view field) const {
  const dbf::Schema& layout = store::declaration_layout(table_);
  return dbf::RecordView(layout, bytes_).logical(field_of(table_, field));
}

// Copies each field that is stored, read in the record's year, and meant for this row's table,
// which is the field's own table or else the layout's. Each value is converted by its reading:
// CP850 adjustment, CNPJ punctuation, number or date. Fields meant for other tables are left for
// rows of those tables.
void ImportRow::carry(const Record& record) {
  const RecordLayout& layout = record.layout();
  for (const Field& f : layout.fields) {
    if (!f.stored() || !read_in(f.years, record.year())) continue;
    if ((f.table ? f.table : layout.table) != table_) continue;
    switch (f.reading) {
      case Reading::text:
      case Reading::flag:
        set(f.name, record.text(f.name));
        break;
      case Reading::converted:
        set(f.name, ui::AJUS_CAR(record.text(f.name)));
        break;
      case Reading::cnpj:
        set(f.name, ui::CONTAPONTO(record.text(f.name)));
        break;
      case Reading::amount:
      case Reading::signed_amount:
      case Reading::number:
        set(f.name, record.number(f.name));
        break;
      case Reading::date:
        set(f.name, record.date(f.name));
        break;
    }
  }
}

State::State(const DecFile& file_, ImportMode mode_, const TaxpayerRows& old_,
             const ConversionContext& context_)
    : file(file_), mode(mode_), old(old_), context(context_), year(file_.year) {
  // add() stamps this CPF into every new row it makes.
  cpf = file.identification().text("CPF");
}

// The first call for a table copies the taxpayer's old rows into ImportRows, and later calls
// return the same vector. References taken earlier stay valid only until rows are added to it or
// removed from it.
std::vector<ImportRow>& State::rows(int n) {
  std::optional<std::vector<ImportRow>>& rows = tables.at(static_cast<std::size_t>(n));
  if (!rows) {
    rows.emplace();
    for (const std::string& bytes : old.at(static_cast<std::size_t>(n))) rows->emplace_back(n, bytes);
  }
  return *rows;
}

// A new row goes after the existing ones, with CPF set and every other field blank.
ImportRow& State::add(int n) {
  ImportRow& row = rows(n).emplace_back(n);
  row.set("CPF", cpf);
  return row;
}

// An untouched table is loaded first, so a table emptied here still appears in the result as an
// empty list, and its old rows are deleted.
void State::remove_if(int n, const std::function<bool(const ImportRow&)>& drop) {
  std::erase_if(rows(n), drop);
}

// The registry is the table's first row; when the taxpayer has none, one is made holding only the
// CPF.
ImportRow& State::registry() {
  std::vector<ImportRow>& r = rows(kRegistry);
  return r.empty() ? add(kRegistry) : r.front();
}

// A summary row made here starts with INDALERTA 10 and SO_REC false; an existing one is returned
// unchanged.
ImportRow& State::summary() {
  std::vector<ImportRow>& r = rows(kSummary);
  if (!r.empty()) return r.front();
  ImportRow& row = add(kSummary);
  row.set("INDALERTA", Decimal(10));
  row.set("SO_REC", false);
  return row;
}

void State::each(std::string_view type, const std::function<void(const Record&)>& step) {
  for (const Record* r : file.of(type)) {
    current = r;
    step(*r);
  }
  current = nullptr;
}

// Only tables that rows() reached are returned, each with every row in its final order; the others
// stay nullopt so the caller leaves them as they are.
Conversion State::result() const {
  Conversion c;
  for (std::size_t n = 0; n < tables.size(); ++n) {
    if (!tables[n]) continue;
    std::vector<std::string>& out = c.tables[n].emplace();
    for (const ImportRow& row : *tables[n]) out.push_back(row.bytes());
  }
  c.notices = notices;
  c.nothing = nothing;
  return c;
}

}  // namespace kx::exchange::dec
