/*
 * Builds the Change that carries one taxpayer's rows between folders, plus helpers that edit
 * fixed-layout records as strings. transfer_change adds a destination replacement for each table
 * of the scope, and for a move an emptying of the origin. Then, if the origin has a registry row,
 * it adds the registry steps, which depend on the scope. with_field writes a value at a field's
 * place in a record string by the table's layout; with_cpf uses it for CPF and CPFALIEN.
 */
#include "utility/transfer.h"

#include "base/cp850.h"
#include "base/text.h"
#include "dbf/schema.h"
#include "store/layout.h"

namespace kx::utility {
namespace {

constexpr int kRegistry = 9;

}  // namespace

std::string registry_row(store::Access& a, const std::string& folder, const std::string& cpf) {
  // Only the first row found for the CPF is kept.
  const std::vector<std::string> rows = rows_of(a, folder, {kRegistry, cpf});
  return rows.empty() ? std::string() : rows.front();
}

std::string with_field(int n, std::string row, const std::string& field, const std::string& value) {
  const dbf::Schema& layout = store::declaration_layout(n);
  // The field must exist in table n's layout, since find's result is dereferenced.
  dbf::put_text(row, *layout.find(field), value);
  return row;
}

std::string with_cpf(int n, const std::string& row, const std::string& from, const std::string& to) {
  std::string out = with_field(n, row, "CPF", to);
  const dbf::Schema& layout = store::declaration_layout(n);
  // CPFALIEN is changed only in layouts that have it, and only when its trimmed text equals from.
  const dbf::Field* alien = layout.find("CPFALIEN");
  if (alien && text::rtrim(dbf::RecordView(layout, out).text(*alien)) == from)
    out = with_field(n, out, "CPFALIEN", to);
  return out;
}

Change transfer_change(store::Access& a, const std::string& origin, const std::string& destination,
                       const std::string& cpf, TransferScope scope, bool move) {
  Change c;
  c.what = std::string(move ? "a movimentação" : "a cópia") + " do CPF " + cpf;
  // The description is converted to CP850.
  c.what = cp850::from_utf8(c.what);
  for (int n : scope_tables(scope)) {
    const RowSet set{n, cpf, {}, {}};
    c.steps.push_back(Step::replace(destination, set, rows_of(a, origin, set)));
    if (move) c.steps.push_back(Step::replace(origin, set, {}));
  }
  const std::string row = registry_row(a, origin, cpf);
  // An origin with no registry row gets no registry steps.
  if (row.empty()) return c;
  const RowSet registry{kRegistry, cpf, {}, {}};
  // The destination's registry row is the origin's row with NUSUAT blanked.
  c.steps.push_back(Step::replace(destination, registry, {with_field(kRegistry, row, "NUSUAT", "")}));
  if (move && scope == TransferScope::everything) c.steps.push_back(Step::replace(origin, registry, {}));
  if (move && scope == TransferScope::rural_only) {
    c.steps.push_back(Step::replace(
        origin, registry,
        {with_field(kRegistry, with_field(kRegistry, row, "TEMRURAL", "N"), "ATV_BRASIL", " ")}));
  }
  return c;
}

}  // namespace kx::utility
