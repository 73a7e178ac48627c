/*
 * Writes a terminal's working copies back into a work folder's shared declaration tables and reads
 * or sets marks on the registry row. open_table opens a shared table, creating it from its layout
 * when absent. While another terminal holds it, open_table asks the operator or shows a waiting
 * message until escape, and lock_wait lets lock waits be cut short by escape. write_back runs
 * SALVA_PARC for each table of written_tables in order and stops at the first error message.
 * registry_mark reads the registry row of one CPF, and set_nusuat and clear_order change its
 * NUSUAT or ORDEM under the row's record lock.
 */
#include "declaration/write_back.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/work_folder.h"
#include "declaration/working_copies.h"
#include "store/folder.h"
#include "store/layout.h"

namespace kx::declaration::detail {

namespace {

// The registry of `folder` on the row of `cpf`; nullopt when it cannot be opened (given up).
struct RegistryRow {
  dbf::Table table;
  bool found;  // the CPF has a row
};
std::optional<RegistryRow> registry_row(store::Access& a, const std::string& folder,
                                        const std::string& cpf,
                                        os::Flush flush = os::Flush::disk) {
  // Wait::retry keeps waiting for a registry held elsewhere until escape, which gives nullopt.
  std::optional<dbf::Table> t = open_table(a, folder, kRegistryTable, Wait::retry, flush);
  if (!t) return std::nullopt;
  t->set_order(1);
  const bool found = t->seek(cpf) && text::rtrim(t->get_text("CPF")) == cpf;
  return RegistryRow{std::move(*t), found};
}

// `set` applied to the current row under its record lock; false when the lock is not obtained.
bool write_locked(store::Access& a, dbf::Table& t, const std::function<void(dbf::Table&)>& set) {
  const uint32_t recno = t.recno();
  if (!t.lock_record(recno, lock_wait(a, kRecordWaitSeconds))) return false;
  set(t);
  // Commits before unlocking, so the change is written while the lock is still held.
  t.commit();
  t.unlock_record(recno);
  return true;
}

}  // namespace

std::string folder_path(const std::string& cp850_folder) {
  return store::fs_path(text::rtrim(cp850_folder));
}
std::string work_folder(const store::Settings& s) { return folder_path(s.LOCARQ); }
std::string aux_folder(const store::Settings& s) { return folder_path(s.LOCTRAB); }

dbf::LockWait lock_wait(store::Access& a, int seconds) {
  // For example, 5 seconds gives 5000 ms, tried every 250 ms, and the wait stops early when escape
  // is pressed.
  return {int64_t{seconds} * 1000, 250, [&a] { return a.op.escape_pressed(); }};
}

std::optional<dbf::Table> open_table(store::Access& a, const std::string& folder, int n,
                                     Wait wait, os::Flush flush) {
  const std::string file = store::declaration_table_name(n) + ".DBF";
  bool waiting = false;
  for (;;) {
    try {
      dbf::Table t = open_declaration_table(folder, n, dbf::OpenMode::shared, a.clock, flush);
      if (waiting) a.op.clear_waiting();
      return t;
    } catch (const dbf::TableError& e) {
      // A missing table is created empty from its layout, together with its folder, and the open
      // is tried again. A table in use falls through to waiting, and any other error propagates.
      if (e.kind() == dbf::TableError::Kind::not_found) {
        std::filesystem::create_directories(folder);
        dbf::Table::create((std::filesystem::path(folder) / file).string(),
                           store::declaration_layout(n));
        continue;
      }
      if (e.kind() != dbf::TableError::Kind::in_use) throw;
    }
    // Declining the question gives nullopt, and accepting it tries the open again at once.
    if (wait == Wait::ask) {
      if (!a.op.ask({"Outro terminal esta usando o arquivo IMP" + text::strzero(n, 2) + "15.DBF",
                     "                Aguarde ?"}))
        return std::nullopt;
    } else {
      // The message is shown once. Each pass has already waited up to kTableWaitSeconds inside
      // open_declaration_table before escape is checked.
      if (!waiting)
        a.op.show_waiting(wait == Wait::retry ? "Aguardando outro Terminal carregar dados..."
                                              : "Aguardando outro terminal carregar dados...");
      waiting = true;
      if (a.op.escape_pressed()) {
        a.op.clear_waiting();
        return std::nullopt;
      }
    }
  }
}

bool lock_whole_table(store::Access& a, dbf::Table& t) {
  // Tries once without waiting, so the waiting message appears only when the table is actually
  // busy.
  if (t.try_lock_file()) return true;
  a.op.show_waiting("Aguardando arquivo ficar disponivel");
  const bool locked = t.lock_file(lock_wait(a));
  a.op.clear_waiting();
  return locked;
}

std::optional<std::string> SALVA_PARC(store::Access& a, const SaveMarker& m, int n,
                                      dbf::Table& copy, const std::function<void()>& step) {
  const std::string not_saved = cp850::from_utf8(" Os dados não foram salvos.");
  const std::string in_use =
      "IMP" + text::strzero(n, 2) + "15.DBF" + cp850::from_utf8(" em uso.") + not_saved;
  a.op.show_message("Salvando IMP" + text::strzero(n, 2));
  std::optional<dbf::Table> t = open_table(a, folder_path(m.folder), n, Wait::retry);
  if (!t) return in_use;
  const std::vector<std::string> rows = rows_to_write(copy, n, t->schema());
  // The registry and summary take a single row under a record lock. The registry keeps the shared
  // row's NUSUAT, so the terminal mark is not overwritten by the copy.
  if (n == kRegistryTable || n == kSummaryTable) {
    if (rows.size() != 1)
      return store::working_copy_name(n, "") + cp850::from_utf8(" incompleto.") + not_saved;
    if (!write_single_row(*t, m.cpf, rows[0], lock_wait(a, kRecordWaitSeconds),
                          n == kRegistryTable ? "NUSUAT" : ""))
      return cp850::from_utf8("Registro não ficou disponível.") + not_saved;
  } else {
    // Every other table is rewritten under its file lock, which replace_rows requires.
    if (!lock_whole_table(a, *t)) return in_use;
    replace_rows(*t, n, m.cpf, m.country, rows, step);
    t->unlock_all();
  }
  t->close();
  // step also runs once after each table is closed.
  if (step) step();
  return std::nullopt;
}

std::vector<int> written_tables(const SaveMarker& m) {
  std::vector<int> out = saved_tables(m.rural);
  // An empty m.tables means every saved table; otherwise only the listed ones remain, in
  // saved_tables order.
  if (!m.tables.empty())
    std::erase_if(out, [&](int n) { return std::find(m.tables.begin(), m.tables.end(), n) ==
                                           m.tables.end(); });
  return out;
}

std::optional<std::string> write_back(store::Access& a, const SaveMarker& m,
                                      const std::function<dbf::Table&(int)>& copy,
                                      const std::function<void()>& step,
                                      const std::function<void()>& table_done) {
  for (int n : written_tables(m)) {
    if (auto error = SALVA_PARC(a, m, n, copy(n), step)) {
      a.op.clear_message();
      return error;
    }
    if (table_done) table_done();
  }
  a.op.clear_message();
  return std::nullopt;
}

RegistryMark registry_mark(store::Access& a, const std::string& folder, const std::string& cpf) {
  RegistryMark mark;
  std::optional<RegistryRow> r = registry_row(a, folder, cpf);
  // When the registry cannot be opened, read stays false.
  if (!r) return mark;
  mark.read = true;
  mark.found = r->found;
  if (mark.found) mark.terminal = std::string(text::trim(r->table.get_text("NUSUAT")));
  return mark;
}

bool set_nusuat(store::Access& a, const std::string& folder, const std::string& cpf,
                const std::string& terminal, std::optional<std::string> only_from,
                os::Flush flush) {
  std::optional<RegistryRow> r = registry_row(a, folder, cpf, flush);
  if (!r) return false;
  // A CPF with no registry row has nothing to mark and counts as success.
  if (!r->found) return true;
  // With only_from, the mark changes only when the current NUSUAT equals it; otherwise the row is
  // left alone and true is returned.
  if (only_from && text::trim(r->table.get_text("NUSUAT")) != *only_from) return true;
  return write_locked(a, r->table, [&](dbf::Table& t) { t.set_text("NUSUAT", terminal); });
}

bool clear_order(store::Access& a, const std::string& folder, const std::string& cpf) {
  std::optional<RegistryRow> r = registry_row(a, folder, cpf);
  // An ORDEM already zero, a missing row or a registry that cannot be opened all return true
  // without writing.
  if (!r || !r->found || r->table.get_number("ORDEM") == Decimal()) return true;
  return write_locked(a, r->table, [](dbf::Table& t) { t.set_number("ORDEM", Decimal()); });
}

}  // namespace kx::declaration::detail
