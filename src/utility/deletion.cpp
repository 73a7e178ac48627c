/*
 * Builds the changes that delete a declaration, or only its rural activity, and those that recover
 * it. A deletion first writes the recovery file with the rows it removes, then clears each table.
 * A recovery reads that file back, puts the rows in place and removes the file.
 */
#include "utility/deletion.h"

#include <filesystem>

#include "base/cp850.h"
#include "base/text.h"
#include "os/file.h"
#include "os/folder.h"
#include "os/path.h"
#include "store/layout.h"
#include "utility/transfer.h"

namespace kx::utility {
namespace {

constexpr int kRegistry = 9;
constexpr std::string_view kStore = "EXCLUIDAS";
constexpr std::string_view kExtension = ".KXE";

// Whole deletion covers every transfer table, rural deletion only the rural ones; the registry is
// appended last in both.
std::vector<int> deleted_tables(Deletion kind) {
  std::vector<int> out = scope_tables(kind == Deletion::whole ? TransferScope::everything : TransferScope::rural_only);
  out.push_back(kRegistry);
  return out;
}

// Precondition: `name` is a field of the registry layout, since the result of find is dereferenced
// without a check.
std::string field_of(const std::string& registry_row, std::string_view name) {
  const dbf::Schema& layout = store::declaration_layout(kRegistry);
  return std::string(text::rtrim(dbf::RecordView(layout, registry_row).text(*layout.find(name))));
}

}  // namespace

std::string recovery_store(const std::string& folder) {
  return os::join_path(folder, std::string(kStore));
}

std::string recovery_file(const std::string& folder, const std::string& cpf) {
  return os::join_path(recovery_store(folder), cpf + std::string(kExtension));
}

// Two changes are built together: `kept` records each table's current rows with no folder, and `c`
// is the change that is actually run.
Change deletion_change(store::Access& a, const std::string& folder, const std::string& cpf,
                       Deletion kind) {
  // The store's file is a change of its own: the deleted rows, tables in order, the registry last.
  Change kept;
  // The kind is kept as its number, 1 for whole and 2 for rural, which recovery_change compares
  // against.
  kept.what = std::to_string(static_cast<int>(kind));
  Change c;
  c.what = cp850::from_utf8(kind == Deletion::whole ? "a exclusão do CPF "
                                                    : "a exclusão da atividade rural do CPF ") +
           cpf;
  // The recovery file is the first step, so the file is written before any table loses rows; its
  // content is filled in after the loop.
  c.steps.push_back(Step::put(recovery_file(folder, cpf), {}));
  for (int n : deleted_tables(kind)) {
    const RowSet set{n, cpf, {}, {}};
    std::vector<std::string> rows = rows_of(a, folder, set);
    std::vector<std::string> after;
    // In a rural deletion the registry row stays, with TEMRURAL set to "N" and ATV_BRASIL blanked.
    // Otherwise `after` is empty and the rows go.
    if (n == kRegistry && kind == Deletion::rural && !rows.empty())
      after = {with_field(kRegistry, with_field(kRegistry, rows.front(), "TEMRURAL", "N"),
                          "ATV_BRASIL", " ")};
    kept.steps.push_back(Step::replace({}, set, std::move(rows)));
    c.steps.push_back(Step::replace(folder, set, std::move(after)));
  }
  // The whole of `kept` becomes the single row of the recovery file.
  c.steps.front().rows = {journal_text(kept)};
  return c;
}

std::vector<std::string> deleted_cpfs(const std::string& folder) {
  std::vector<std::string> out;
  // A folder without a recovery store has nothing to recover; the name is looked up ignoring case.
  if (!os::find_nocase(recovery_store(folder))) return out;
  for (const os::FolderEntry& e : os::list_folder(recovery_store(folder), "*.KXE"))
    if (!e.folder) out.push_back(e.name.substr(0, e.name.size() - kExtension.size()));
  return out;
}

Recovery recovery_change(store::Access& a, const std::string& folder, const std::string& cpf) {
  const std::string file = recovery_file(folder, cpf);
  const Change kept = parse_journal(os::read_file(*os::find_nocase(file)));
  const bool whole = kept.what == std::to_string(static_cast<int>(Deletion::whole));
  Recovery r{cpf, {}, {}};
  std::string kept_registry;
  for (const Step& s : kept.steps)
    if (s.set.table == kRegistry && !s.rows.empty()) kept_registry = s.rows.front();
  if (!kept_registry.empty()) r.name = field_of(kept_registry, "NOMECONTR");
  const std::string live = registry_row(a, folder, cpf);
  // A whole deletion is undone only when the CPF has no live registry row. A rural one is undone
  // only when the live row exists and its TEMRURAL is not "S". Otherwise the result carries no
  // change and the file stays.
  if (whole ? !live.empty() : live.empty() || field_of(live, "TEMRURAL") == "S") return r;

  Change c;
  c.what = cp850::from_utf8("a recuperação do CPF ") + cpf;
  for (const Step& s : kept.steps) {
    std::vector<std::string> rows = s.rows;
    // For rural, the live registry row is kept and only its TEMRURAL and ATV_BRASIL are restored
    // from the kept row. For whole, the kept row comes back with NUSUAT and IMPRE blanked.
    if (s.set.table == kRegistry) {
      if (!whole)
        rows = {with_field(kRegistry,
                           with_field(kRegistry, live, "TEMRURAL", field_of(kept_registry, "TEMRURAL")),
                           "ATV_BRASIL", field_of(kept_registry, "ATV_BRASIL"))};
      else if (!rows.empty())  // neither open anywhere nor marked by the deletion's list
        rows = {with_field(kRegistry, with_field(kRegistry, rows.front(), "NUSUAT", ""), "IMPRE",
                           "")};
    }
    // The steps follow the kept order, so the registry row is still written last.
    c.steps.push_back(Step::replace(folder, s.set, std::move(rows)));
  }
  // The file is removed only as the final step of the change.
  c.steps.push_back(Step::remove(file));
  r.change = std::move(c);
  return r;
}

// Only .KXE files are removed; a missing store is left as it is.
void empty_recovery_store(const std::string& folder) {
  const std::string store_folder = recovery_store(folder);
  const auto found = os::find_nocase(store_folder);
  if (!found) return;
  for (const os::FolderEntry& e : os::list_folder(*found, "*.KXE"))
    if (!e.folder) os::remove_file(os::join_path(*found, e.name));
}

}  // namespace kx::utility
