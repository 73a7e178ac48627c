// The steps of saving a declaration that a save of the editor and the finishing of an
// interrupted save share (not for callers outside the declaration editor).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dbf/table.h"
#include "declaration/save_marker.h"
#include "store/access.h"

namespace kx::declaration::detail {

// The file-system paths of the work folder and the auxiliary folder of the settings.
std::string work_folder(const store::Settings& s);
std::string aux_folder(const store::Settings& s);
// The file-system path of a folder as the settings and the marker hold it (CP850).
std::string folder_path(const std::string& cp850_folder);

enum class Wait {
  ask,      // "Outro terminal esta usando o arquivo ..." / "Aguarde ?": No gives up
  retry,    // "Aguardando outro Terminal carregar dados..." until it opens; Esc gives up
  retry_activity,  // the same with "Aguardando outro terminal carregar dados..." (rural switch)
};
// Declaration table n of `folder` (file system) opened shared with its index files, created
// when missing; nullopt when the operator gave up. `flush` as dbf::OpenOptions.
std::optional<dbf::Table> open_table(store::Access& a, const std::string& folder, int n, Wait wait,
                                     os::Flush flush = os::Flush::disk);
// A lock wait without limit that Esc gives up.
dbf::LockWait lock_wait(store::Access& a, int seconds = 0);
// The whole-table lock of `t` (open shared): one attempt, then the centred message "Aguardando
// arquivo ficar disponivel" while it waits without limit; Esc gives up (false).
bool lock_whole_table(store::Access& a, dbf::Table& t);

// SALVA_PARC: writes the copy of table n back into the marker's folder: the registry and summary
// rows over the CPF's row under its record lock, the other tables' rows over the CPF's rows under
// the table's file lock (replace_rows). nullopt when done, otherwise what stopped it (CP850).
// Calls `step` after every row written and at the end.
std::optional<std::string> SALVA_PARC(store::Access& a, const SaveMarker& m, int n,
                                      dbf::Table& copy, const std::function<void()>& step);
// The tables the marker's save writes back, in the order of saved_tables: those it names, or
// every saved table.
std::vector<int> written_tables(const SaveMarker& m);
// Writes those copies back (SALVA_PARC of each, in order) into the tables of the marker's folder
// (the marker says "saving"). `table_done` is called after each table.
std::optional<std::string> write_back(store::Access& a, const SaveMarker& m,
                                      const std::function<dbf::Table&(int)>& copy,
                                      const std::function<void()>& step,
                                      const std::function<void()>& table_done = {});

// The open mark of the registry row of `cpf` in `folder`.
struct RegistryMark {
  bool read = false;     // false: the operator gave up waiting for the registry
  bool found = false;    // the folder has a registry row of the CPF
  std::string terminal;  // its NUSUAT, trimmed
};
RegistryMark registry_mark(store::Access& a, const std::string& folder, const std::string& cpf);

// Sets NUSUAT of the registry row of `cpf` to `terminal` under its record lock; with
// `only_from` given, only when NUSUAT holds that terminal. False when the lock was not obtained.
// Flush::system: the mark is not waited for on the disk (the mark of copies being edited).
bool set_nusuat(store::Access& a, const std::string& folder, const std::string& cpf,
                const std::string& terminal, std::optional<std::string> only_from = {},
                os::Flush flush = os::Flush::disk);

// Sets ORDEM of the registry row of `cpf` to 0 under its record lock (nothing written when it is
// 0 already or there is no row). False when the lock was not obtained.
bool clear_order(store::Access& a, const std::string& folder, const std::string& cpf);

}  // namespace kx::declaration::detail
