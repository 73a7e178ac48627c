// The import menu (command 17) and, of its items, the import of the official program's
// declaration files on the screen: the folder prompt, the scan and the selection of the
// taxpayers found (list 56), the loop over the marked files with its counters and questions, and
// the folder list brought up to date afterwards. The files are read and written by
// utility/import_run.h; the other items are not available yet.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry/session.h"
#include "utility/import_run.h"

namespace kx::utility {

// How the screens reach the files: the folder scan and the conversion of one file
// (scan_folder and import_file; tests give their own).
struct Importer {
  std::function<FolderScan(const std::string& folder, exchange::dec::ImportMode mode,
                           const std::function<void(const std::string&)>& progress)>
      scan;
  std::function<ImportResult(store::Access& a, const std::string& folder, const std::string& path,
                             const ImportOptions& options)>
      import;
};

struct ImportHooks {
  Importer importer;
  // Writes settings (field and folder) into the terminal's configuration record.
  std::function<void(const std::vector<std::pair<std::string_view, std::string>>& settings)>
      store_settings;
};

// CONVERT: the dialog "Importacao de dados " with its menu bar, until "&Terminar " or "&Fim ".
void CONVERT(entry::Session& s, const ImportHooks& hooks);

// The menu items that import the official program's files (3 to 7) and their modes.
exchange::dec::ImportMode import_mode(int item);

// The folders of the import prompt as the settings hold them (mapped, without a final "/").
struct ImportFolders {
  std::string source, destination;
};

// PEGAOSDIR(3) for menu item 3..7: the source and destination folders in window 3, proposed
// from the settings; a missing source asks "Continua procurando?", a missing destination is
// made with the operator's consent. The settings are stored once the folders are accepted.
// nullopt after Esc or "N".
std::optional<ImportFolders> PEGAOSDIR(entry::Session& s, int item, const ImportHooks& hooks);

// The counters of the run.
struct ImportCounts {
  int listed = 0;         // " A converter": the rows listed
  int converted = 0;      // " Convertidos"
  int existing = 0;       // " Já existente"
  int not_converted = 0;  // " Não converter": unmarked, declined, refused
  int remaining = 0;      // " Faltam ......": marked rows not yet done
};

// MOSTRA_CONTAGEM: the counter window (window 4), opened when `first`.
void MOSTRA_CONTAGEM(entry::Session& s, const ImportCounts& counts, bool first);

// LEIA_DISCO for menu item 3..7: prompt, scan, selection and the loop over the marked files.
// Globals::imported is set as soon as a file is converted, so that the exit reindexes the folder.
ImportCounts LEIA_DISCO(entry::Session& s, int item, const ImportHooks& hooks);

// AJUST_DIR: a destination the terminal's folder list does not hold is added to it as the
// selected folder.
void AJUST_DIR(entry::Session& s, const std::string& destination);

}  // namespace kx::utility
