/*
 * Builds one taxpayer's print value from the declaration tables. The consistency check's
 * computation runs first, then the first registry and summary rows are taken, then the list tables
 * and the sales that are not variable income. held copies each record kept into a Row of the
 * table's current layout, so the rows outlive the tables and an older layout is still read field
 * by field. The list tables are put in their order field's sequence with a stable sort.
 * read_work_folder_print runs the same reading inside the work-folder opening.
 */
#include "printing/declaration_reading.h"

#include <algorithm>
#include <functional>

#include "dbf/table.h"
#include "declaration/variable_income_rows.h"
#include "declaration/work_folder_reading.h"
#include "store/layout.h"
#include "utility/check_reading.h"

namespace kx::printing {

namespace {

using print::DeclarationPrint;
using store::Row;

// These numbers select both store::declaration_layout and the table that rows.visit reads;
// kRegistry also sizes the `single` array, so it must stay the larger of kSummary and kRegistry.
constexpr int kSummary = 1, kIncome = 2, kDependants = 3, kAssets = 4, kDebts = 5, kPayments = 6,
              kSales = 7, kRegistry = 9, kMonthly = 12;

// The tables listed on the pages, and the field whose order they are printed in ("": table order).
struct ListTable {
  int table;
  // Pointer to member naming the DeclarationPrint vector that this table fills.
  std::vector<Row> DeclarationPrint::*rows;
  std::string_view order;
};
constexpr ListTable kLists[] = {
    {kIncome, &DeclarationPrint::income, "DT_LC"},
    {kDependants, &DeclarationPrint::dependants, ""},
    {kAssets, &DeclarationPrint::assets, "I7_0"},
    {kDebts, &DeclarationPrint::debts, "I8_0"},
    {kPayments, &DeclarationPrint::payments, "I6_3"},
    {kMonthly, &DeclarationPrint::monthly, ""},
};

using Visit = std::function<void(int table, const std::function<void(const dbf::RecordView&)>&)>;

bool same_fields(const dbf::Schema& a, const dbf::Schema& b) {
  // The layouts match only when the record length and every field's name, type, width and decimals
  // agree, in order; the bytes are then copied as they are.
  return a.record_length() == b.record_length() &&
         std::equal(a.fields().begin(), a.fields().end(), b.fields().begin(), b.fields().end(),
                    [](const dbf::Field& x, const dbf::Field& y) {
                      return x.name == y.name && x.type == y.type && x.width == y.width &&
                             x.decimals == y.decimals;
                    });
}

// A record of table n held in the table's current layout, which outlives the table it was read
// from; a table of another layout gives its fields by name, the others blank.
Row held(const dbf::RecordView& record, int n) {
  const dbf::Schema& layout = store::declaration_layout(n);
  if (same_fields(record.schema(), layout)) return {layout, std::string(record.bytes())};
  Row row = Row::blank(layout);
  std::string bytes = row.bytes();
  // A field that the source record lacks, or has with another type, stays blank, as do field types
  // other than the four listed.
  for (const dbf::Field& f : layout.fields()) {
    const dbf::Field* from = record.schema().find(f.name);
    if (!from || from->type != f.type) continue;
    switch (f.type) {
      case dbf::FieldType::character: dbf::put_text(bytes, f, record.text(*from)); break;
      case dbf::FieldType::numeric: dbf::put_number(bytes, f, record.number(*from)); break;
      case dbf::FieldType::date: dbf::put_date(bytes, f, record.date(*from)); break;
      case dbf::FieldType::logical: dbf::put_logical(bytes, f, record.logical(*from)); break;
      default: break;
    }
  }
  return {layout, std::move(bytes)};
}

// The rows in the order of the index on `field`; rows of equal keys stay in table order.
void order_by(std::vector<Row>& rows, std::string_view field) {
  if (field.empty() || rows.empty()) return;
  // The field must exist in the layout, since find is dereferenced; all rows share that layout
  // because held gives each one the table's current layout.
  if (rows.front().schema().find(field)->type == dbf::FieldType::date)
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return a.date(field) < b.date(field); });
  else
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return a.number(field) < b.number(field); });
}

// The print value of the registry and summary rows given, the list tables read through `visit`.
DeclarationPrint assemble(Row registry, Row summary, const Visit& visit, tax::Result computed,
                          const exchange::References& references) {
  DeclarationPrint d{registry.text("CPF"), std::move(registry), std::move(summary)};
  for (const ListTable& list : kLists) {
    std::vector<Row>& rows = d.*list.rows;
    visit(list.table, [&](const dbf::RecordView& r) {
      // Deleted records are skipped in every list.
      if (!r.deleted()) rows.push_back(held(r, list.table));
    });
    order_by(rows, list.order);
  }
  std::vector<Row> sales;
  visit(kSales, [&](const dbf::RecordView& r) {
    if (!r.deleted() && !declaration::is_variable_income(r)) sales.push_back(held(r, kSales));
  });
  d.sales = print::gain_sales(std::move(sales), computed.gains);
  d.computed = std::move(computed);
  // The lambda captures `references` by reference, so that object must outlive any call to
  // country_name on the returned value.
  d.country_name = [&references](std::string_view code) { return references.country_name(code); };
  return d;
}

}  // namespace

std::optional<DeclarationPrint> read_declaration_print(declaration::DeclarationRows& rows,
                                                       const tax::Context& context,
                                                       const exchange::References& references) {
  // A declaration the check cannot compute yields nullopt, just like one with no registry row.
  std::optional<tax::Result> computed = utility::check_computation(rows, context);
  if (!computed) return std::nullopt;
  // Indexed by table number, with only slots 1 and 9 used; each keeps the first record that is not
  // deleted.
  std::optional<Row> single[kRegistry + 1];
  for (int n : {kSummary, kRegistry})
    rows.visit(n, [&](const dbf::RecordView& r) {
      if (!r.deleted() && !single[n]) single[n] = held(r, n);
    });
  if (!single[kRegistry]) return std::nullopt;
  // A missing summary row is replaced by a blank one, so only a missing registry row stops the
  // reading.
  if (!single[kSummary]) single[kSummary] = Row::blank(store::declaration_layout(kSummary));
  const Visit visit = [&](int n, const std::function<void(const dbf::RecordView&)>& f) {
    rows.visit(n, f);
  };
  return assemble(std::move(*single[kRegistry]), std::move(*single[kSummary]), visit,
                  std::move(*computed), references);
}

std::optional<DeclarationPrint> read_work_folder_print(entry::Session& s, const std::string& cpf,
                                                       const exchange::References& references) {
  return declaration::read_from_work_folder(
      s, cpf, [&references](declaration::DeclarationRows& rows, const tax::Context& context) {
        return read_declaration_print(rows, context, references);
      });
}

}  // namespace kx::printing
