/*
 * Copies the declaration tables between a work folder and another folder in either direction, and
 * copies the official program's files. Both table copies close the open tables, hold each table
 * file exclusively through hold, and gather data and memo files into one FolderCopy along with the
 * index names to drop. copy_whole then runs once, while the tables are still held in HeldTables. A
 * copy back afterwards rebuilds the indexes by opening each copied table and reopens the workspace
 * with ABERTURA. FAZ_COPIA and TRAZ_COPIA choose the direction, and kind 1 means the tables while
 * any other kind means the official files.
 */
#include "utility/plain_copy.h"

#include <array>
#include <optional>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "dbf/table.h"
#include "declaration/work_folder.h"
#include "os/folder.h"
#include "os/path.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/folder.h"
#include "utility/folder_dialog.h"
#include "utility/whole_copy.h"

namespace kx::utility {
namespace {

constexpr int kRegistry = 9;
constexpr int kTables = 20;
constexpr std::array<std::string_view, 4> kOfficialPatterns = {"*.DBK", "*.DEC", "*.BAK", "*.REC"};

std::string table_file(int n) { return store::declaration_table_name(n) + ".DBF"; }

// The files of a table beside its data file: the memo file when there is one.
std::vector<std::string> companions(const std::string& data) {
  std::vector<std::string> out;
  // The last four characters, the ".DBF" extension, are cut off, so "X.DBF" looks for "X.FPT" and
  // "X.DBT", whatever their case.
  const std::string base = data.substr(0, data.size() - 4);
  for (const char* ext : {".FPT", ".DBT"})
    if (auto found = os::find_nocase(base + ext)) out.push_back(*found);
  return out;
}

std::vector<std::string> index_names(int n, std::string_view terminal) {
  std::vector<std::string> out;
  for (const store::IndexFile& i : store::index_files(n, terminal)) out.push_back(i.file_name());
  return out;
}

int64_t file_size(const std::string& path) {
  return os::File::open(path, os::File::Mode::read).size();
}

// Opens a table exclusively; while another terminal uses it the operator is asked whether to
// wait. nullopt when the operator gives up ("Cópia encerrada sem terminar." told).
std::optional<dbf::Table> hold(entry::Session& s, const std::string& path, int n) {
  // Retries about once a second for as long as the operator agrees to wait; errors other than
  // in_use propagate.
  for (;;) {
    try {
      return dbf::Table::open(path, {dbf::OpenMode::exclusive}, s.clock);
    } catch (const dbf::TableError& e) {
      if (e.kind() != dbf::TableError::Kind::in_use) throw;
    }
    if (!s.op.ask({"O arquivo IMP" + text::strzero(n, 2) +
                   std::string("15.DBF está sendo usado em algum terminal. Aguarde?"_cp)})) {
      s.op.message_box({std::string("Cópia encerrada sem terminar."_cp)});
      return std::nullopt;
    }
    s.clock.sleep_ms(1000);
  }
}

// The tables of a copy, held exclusively until it is done.
struct HeldTables {
  // Each table stays open exclusively until HeldTables is destroyed, which is after copy_whole.
  std::vector<dbf::Table> tables;
  FolderCopy copy;
};

void close_tables(entry::Session& s) {
  store::Access a = s.access();
  store::FECHA_TODO(a);
  s.workspace.close(kRegistry);
}

bool has_tables(const std::string& folder) {
  return !os::list_folder(store::fs_path(folder), "IMP??15.DBF").empty();
}

bool copy_tables_out(entry::Session& s, const FolderPair& f, const CopyHooks& hooks) {
  if (has_tables(f.destination) &&
      !s.op.ask({"A pasta " + f.destination,
                 std::string("já tem dados do KAPRIX. Substitui os dados dessa pasta?"_cp)}))
    return false;
  close_tables(s);
  const auto free_space = [&] {
    const std::string folder = store::fs_path(f.destination);
    return hooks.free_space ? hooks.free_space(folder) : os::free_space(folder);
  };
  // Free space is read once, and total grows over every file of every table. When the running
  // total passes it, the operator swaps the disk and free space is read again, or the copy is
  // abandoned before anything is copied.
  int64_t free = free_space();
  int64_t total = 0;
  HeldTables held;
  held.copy.folder = store::fs_path(f.destination);
  for (int n = 1; n <= kTables; ++n) {
    const std::string name = table_file(n);
    const auto origin = os::find_nocase(store::fs_path(store::in_folder(f.origin, name)));
    if (!origin) continue;
    auto table = hold(s, *origin, n);
    if (!table) return false;
    held.tables.push_back(std::move(*table));
    if (const auto target = os::find_nocase(store::fs_path(store::in_folder(f.destination, name)))) {
      auto replaced = hold(s, *target, n);
      if (!replaced) return false;
      held.tables.push_back(std::move(*replaced));
    }
    std::vector<std::string> files{*origin};
    for (const std::string& c : companions(*origin)) files.push_back(c);
    for (const std::string& file : files) total += file_size(file);
    while (total > free) {
      const ui::Value answer = s.messages.MENS(
          12, "Espaço insuficente no Disco. (T)roque ou (A)bandona"_cp, {20, 'C', 1, "TA"});
      if (std::get<std::string>(answer) != "T") return false;
      free = free_space();
    }
    s.op.show_message("Copiando para " + f.destination + " o arquivo " + name);
    // The data file is named after the table, while each file keeps its own extension as found;
    // e.g. a found "abc.dbf" for "ABC.DBF" is copied as "ABC.dbf".
    for (const std::string& file : files)
      held.copy.files.push_back({file, name.substr(0, name.size() - 4) +
                                           file.substr(file.size() - 4)});
    for (const std::string& index : index_names(n, s.globals.NUSU))
      held.copy.stale.push_back(index);
  }
  // Nothing is copied until every table is held and the space check has passed.
  copy_whole(held.copy, hooks.step);
  s.op.clear_message();
  return true;
}

bool copy_tables_back(entry::Session& s, const FolderPair& f, const CopyHooks& hooks) {
  // This direction has no free-space check, and a destination table is held whether or not the
  // origin has it.
  if (!has_tables(f.origin)) {
    s.op.message_box({"O " + f.origin + std::string(" não contém dados do KAPRIX"_cp)});
    return false;
  }
  close_tables(s);
  HeldTables held;
  held.copy.folder = store::fs_path(f.destination);
  // Every table of the destination is held before anything is copied.
  for (int n = 1; n <= kTables; ++n) {
    if (const auto target =
            os::find_nocase(store::fs_path(store::in_folder(f.destination, table_file(n))))) {
      auto table = hold(s, *target, n);
      if (!table) return false;
      held.tables.push_back(std::move(*table));
    }
  }
  for (int n = 1; n <= kTables; ++n) {
    const std::string name = table_file(n);
    const auto origin = os::find_nocase(store::fs_path(store::in_folder(f.origin, name)));
    if (!origin) continue;
    s.op.show_message("Copiando para " + f.destination + " o arquivo " + name);
    held.copy.files.push_back({*origin, name});
    for (const std::string& c : companions(*origin))
      held.copy.files.push_back({c, name.substr(0, name.size() - 4) + c.substr(c.size() - 4)});
    for (const std::string& index : index_names(n, s.globals.NUSU))
      held.copy.stale.push_back(index);
  }
  copy_whole(held.copy, hooks.step);
  // The holds are released before open_declaration_table opens each table exclusively again.
  held.tables.clear();
  s.op.clear_message();
  // The index files dropped are built again before anyone opens the tables.
  for (int n = 1; n <= kTables; ++n) {
    if (os::find_nocase(store::fs_path(store::in_folder(f.destination, table_file(n)))))
      declaration::open_declaration_table(store::fs_path(f.destination), n,
                                          dbf::OpenMode::exclusive, s.clock);
  }
  store::Access a = s.access();
  // The result of reopening the workspace is the result of the restore.
  return store::ABERTURA(a, 0);
}

}  // namespace

bool is_official_file(std::string_view name) {
  for (std::string_view p : kOfficialPatterns)
    if (os::wildcard_match(p, name)) return true;
  return false;
}

std::string copied_message(int count) {
  // The plural "s" goes on both words and the count is padded to 3: 1 gives "Copiado   1 arquivo"
  // and 12 gives "Copiados  12 arquivos".
  const std::string s = count > 1 ? "s" : "";
  return "Copiado" + s + " " + text::pad_left(std::to_string(count), 3) + " arquivo" + s;
}

// Only plain files matching kOfficialPatterns are taken, subfolders never; each keeps its name at
// the destination, and an empty result is told and returns 0.
int COPI_RECEITA(entry::Session& s, const std::string& from, const std::string& to) {
  std::vector<std::string> names;
  for (const os::FolderEntry& e : os::list_folder(store::fs_path(from)))
    if (!e.folder && is_official_file(e.name)) names.push_back(e.name);
  if (names.empty()) {
    s.op.message_box({std::string("O local escolhido não contém dados do Programa da Receita"_cp)});
    return 0;
  }
  FolderCopy copy{store::fs_path(to), {}, {}};
  for (const std::string& name : names)
    copy.files.push_back({os::join_path(*os::find_nocase(store::fs_path(from)), name), name});
  copy_whole(copy);
  s.op.message_box({copied_message(static_cast<int>(names.size()))});
  return static_cast<int>(names.size());
}

bool FAZ_COPIA(entry::Session& s, int kind, const CopyHooks& hooks) {
  const auto folders =
      TRANOME(s, kind == 1 ? FolderDialogMode::backup : FolderDialogMode::backup_official);
  if (!folders) return false;
  // Any kind other than 1 copies the official files and counts as done when at least one file was
  // copied.
  if (kind != 1) return COPI_RECEITA(s, folders->origin, folders->destination) > 0;
  return copy_tables_out(s, *folders, hooks);
}

bool TRAZ_COPIA(entry::Session& s, int kind, const CopyHooks& hooks) {
  const auto folders =
      TRANOME(s, kind == 1 ? FolderDialogMode::restore : FolderDialogMode::restore_official);
  if (!folders) return false;
  if (kind != 1) return COPI_RECEITA(s, folders->origin, folders->destination) > 0;
  return copy_tables_back(s, *folders, hooks);
}

}  // namespace kx::utility
