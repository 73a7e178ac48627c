/*
 * Builds the CPF change of a work folder and the checks that refuse it. every_table lists the
 * transfer tables and appends the registry, table 9, so that its row moves after all data rows.
 */
#include "utility/cpf_change.h"

#include "base/cp850.h"
#include "base/text.h"
#include "store/catalogue.h"
#include "store/layout.h"
#include "utility/transfer.h"

namespace kx::utility {
namespace {

constexpr int kRegistry = 9;

std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// The registry last.
std::vector<int> every_table() {
  std::vector<int> out = scope_tables(TransferScope::everything);
  out.push_back(kRegistry);
  return out;
}

}  // namespace

std::optional<std::string> cpf_change_refused(store::Access& a, const std::string& folder,
                                              const std::string& from, const std::string& to) {
  // The checks run in order and the first failing one gives the message: the new CPF already
  // registered, then the original missing, then the first table holding rows of the new CPF.
  if (!registry_row(a, folder, to).empty())
    return cp("CPF novo já  existente. Não é possível a troca");
  if (registry_row(a, folder, from).empty())
    return cp("CPF original não encontrado. Confira o número digitado");
  for (int n : every_table()) {
    if (!rows_of(a, folder, {n, to}).empty())
      return cp("O CPF novo já tem dados em ") + store::declaration_table_name(n) +
             cp(".DBF. Não é possível a troca");
  }
  return std::nullopt;
}

Change cpf_change(store::Access& a, const std::string& folder, const std::string& from,
                  const std::string& to) {
  Change c;
  c.what = cp("a troca do CPF ") + from + cp(" por ") + to;
  for (int n : every_table()) {
    std::vector<std::string> rows = rows_of(a, folder, {n, from});
    // A table with no rows of the old CPF gets no steps.
    if (rows.empty()) continue;
    for (std::string& row : rows) row = with_cpf(n, row, from, to);
    // The moved registry row has NUSUAT blanked.
    if (n == kRegistry) rows.front() = with_field(n, rows.front(), "NUSUAT", "");
    // Each table takes two steps: its rows written under the new CPF, then the old CPF's rows
    // replaced by none.
    c.steps.push_back(Step::replace(folder, {n, to, {}, {}}, std::move(rows)));
    c.steps.push_back(Step::replace(folder, {n, from, {}, {}}, {}));
  }
  return c;
}

}  // namespace kx::utility
