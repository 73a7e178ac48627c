/*
 * Moves data between the stored rows of a declaration and the tax computation. Reading walks each
 * record's schema and copies a field into the input row wherever tax::field finds a member of the
 * same name, converting by the member's type. Writing turns a tax::Result into named values for
 * the summary and registry rows, adds the gains and rural updates, and hands them all to one store
 * call. fetch_spouse chains both: it reads, optionally clears the spouse marks and rereads,
 * computes, and passes the result through tax::take_spouse_values.
 */
#include "declaration/tax_adapter.h"

#include <algorithm>

#include "base/text.h"
#include "declaration/gains_rows.h"
#include "declaration/rural_rows.h"
#include "store/layout.h"
#include "tax/compute.h"
#include "tax/fields.h"
#include "declaration/variable_income_rows.h"

namespace kx::declaration {

namespace {

constexpr int kSummary = 1, kIncome = 2, kDependants = 3, kAssets = 4, kDebts = 5,
              kPayments = 6, kRegistry = 9, kMonthly = 12;

// Fills the member `ref` from field `f` of the record.
void assign(const tax::FieldRef& ref, const dbf::RecordView& view, const dbf::Field& f) {
  // Numeric fields are read as numbers; any other field is parsed as text, and text that fails to
  // parse becomes zero for Decimal and int members alike. int members take to_int of that Decimal,
  // strings are right-trimmed, and every remaining member type is read as logical.
  const bool numeric = f.type == dbf::FieldType::numeric;
  std::visit(
      [&](auto* target) {
        using T = std::remove_pointer_t<decltype(target)>;
        if constexpr (std::is_same_v<T, Decimal>) {
          *target = numeric ? view.number(f) : Decimal::parse(view.text(f)).value_or(Decimal());
        } else if constexpr (std::is_same_v<T, int>) {
          *target = static_cast<int>(
              (numeric ? view.number(f) : Decimal::parse(view.text(f)).value_or(Decimal()))
                  .to_int());
        } else if constexpr (std::is_same_v<T, std::string>) {
          *target = std::string(text::rtrim(view.text(f)));
        } else if constexpr (std::is_same_v<T, Date>) {
          *target = view.date(f);
        } else {
          *target = view.logical(f);
        }
      },
      ref);
}

// One row of the computation's input from one record: every field the row has a member for.
template <class Row>
Row read_row(const dbf::RecordView& view, Row row = {}) {
  // Fields with no matching member are skipped, and members with no field keep the value of the
  // row passed in.
  for (const dbf::Field& f : view.schema().fields())
    if (auto ref = tax::field(row, f.name)) assign(*ref, view, f);
  return row;
}

template <class Row>
std::vector<Row> read_rows(DeclarationRows& rows, int table) {
  // One input row per record of the table, in visit order; the result is empty when the table has
  // no records.
  std::vector<Row> out;
  rows.visit(table, [&](const dbf::RecordView& view) { out.push_back(read_row<Row>(view)); });
  return out;
}

// Copies whichever member tax::field finds into a FieldValue. A listed name that the result lacks
// throws std::logic_error, so the result-field lists must match tax::Result.
FieldValue value_of(const tax::Result& result, const std::string& name) {
  tax::Result& r = const_cast<tax::Result&>(result);  // field() only reads through the reference
  const auto ref = tax::field(r, name);
  if (!ref) throw std::logic_error("the computation has no result " + name);
  return std::visit([](auto* p) { return FieldValue(*p); }, *ref);
}

// The registry's copies of lines 27 and 35: tax withheld from titular and dependants, and tax
// paid less the tax withheld on accumulated income taxed on its own.
Decimal registry_withheld(const tax::Result& r) { return r.I13_27 + r.I13_28; }
// Registry copy of I13_35: an I13_35 of 1000 with an I13_34 of 200 gives 800.
Decimal registry_tax_paid(const tax::Result& r) { return r.I13_35 - r.I13_34; }

}  // namespace

std::optional<tax::Declaration> read_declaration(DeclarationRows& rows) {
  tax::Declaration d;
  bool found = false;
  // Only the first registry row is read, and without one the whole read returns nullopt. A missing
  // summary row leaves d.summary default-constructed, and only the first summary row counts.
  rows.visit(kRegistry, [&](const dbf::RecordView& view) {
    if (found) return;
    d.registry = read_row<tax::Registry>(view);
    found = true;
  });
  if (!found) return std::nullopt;
  bool summary_found = false;
  rows.visit(kSummary, [&](const dbf::RecordView& view) {
    if (!summary_found) d.summary = read_row<tax::Summary>(view);
    summary_found = true;
  });
  d.income = read_rows<tax::IncomeRow>(rows, kIncome);
  d.dependants = read_rows<tax::Dependant>(rows, kDependants);
  d.assets = read_rows<tax::Asset>(rows, kAssets);
  d.debts = read_rows<tax::Debt>(rows, kDebts);
  d.payments = read_rows<tax::PaymentRow>(rows, kPayments);
  d.monthly = read_rows<tax::MonthlyRow>(rows, kMonthly);
  d.variable_income = read_variable_income(rows);
  d.gains = read_gains(rows);
  d.rural = read_rural(rows);
  return d;
}

std::vector<NamedValue> summary_values(const tax::Result& result) {
  std::vector<NamedValue> out;
  for (const std::string& name : tax::summary_result_fields())
    out.push_back({name, value_of(result, name)});
  return out;
}

std::vector<NamedValue> registry_values(const tax::Result& result) {
  const auto& names = tax::registry_result_fields();
  std::vector<NamedValue> out;
  // Walks the registry layout so values come out in table order. I13_27 and I13_35 get the derived
  // values and I13_28 the raw result. Any other field is written only if it is named in
  // registry_result_fields.
  for (const dbf::Field& f : store::declaration_layout(kRegistry).fields()) {
    if (f.name == "I13_27") {
      out.push_back({f.name, registry_withheld(result)});
    } else if (f.name == "I13_28") {
      out.push_back({f.name, result.I13_28});
    } else if (f.name == "I13_35") {
      out.push_back({f.name, registry_tax_paid(result)});
    } else if (std::find(names.begin(), names.end(), f.name) != names.end()) {
      out.push_back({f.name, value_of(result, f.name)});
    }
  }
  return out;
}

bool write_results(DeclarationRows& rows, const tax::Result& result) {
  // The summary and registry updates come first, then the gains and rural ones. A single
  // rows.store call takes them together, and its return value is passed straight through.
  std::vector<RowUpdate> updates = {{kSummary, summary_values(result)},
                                    {kRegistry, registry_values(result)}};
  for (RowUpdate& u : gains_row_updates(rows, result)) updates.push_back(std::move(u));
  for (RowUpdate& u : rural_updates(rows, result)) updates.push_back(std::move(u));
  return rows.store(updates);
}

std::optional<tax::SpouseFetch> fetch_spouse(DeclarationRows& rows, const tax::Context& context,
                                             std::optional<bool> clear_other_mark) {
  std::optional<tax::Declaration> d = read_declaration(rows);
  if (!d) return std::nullopt;
  // Clearing happens only when the spouse's own I9_4 is "S" and the flag is true. The listed
  // values are zeroed with two decimals, and the declaration is then reread so the computation
  // sees the cleared row.
  if (d->registry.I9_4 == "S" && clear_other_mark.value_or(false)) {
    std::vector<NamedValue> cleared = {{"I9_4", std::string("N")}};
    for (const char* name : {"I13_1C", "I13_2C", "I13_3C", "I13_4C", "I13_5C", "I9_2", "I9_3"})
      cleared.push_back({name, Decimal::raw(0, 2)});
    rows.store({{kRegistry, cleared}});
    d = read_declaration(rows);
  }
  const tax::Result r = tax::compute(*d, context);
  // The SpouseRow takes USAPADRAO and I9_4 from the possibly reread registry. Its tax paid is
  // adjusted the same way registry_values stores I13_35.
  const tax::SpouseRow row{d->registry.USAPADRAO, d->registry.I9_4, r.SALDO, r.I13_20,
                           registry_tax_paid(r), r.I13_44, r.I13_45, r.EXGSUSP};
  return tax::take_spouse_values(row, clear_other_mark);
}

}  // namespace kx::declaration
