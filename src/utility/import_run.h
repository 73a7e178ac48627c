// Bringing declarations of the official program's files into a work folder: the scan of a
// folder (LEIA_DISCO's two passes) and the conversion of one file (FAZCONV), whose rows are
// written through the change journal, so a process killed at any instant leaves the old
// declaration, the new one, or one that the next start finishes. The screens and `kaprix
// import` ask and show around these.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/dec_conversion.h"
#include "store/access.h"

namespace kx::utility {

// One file of the folder scan: a row of the imported-taxpayer list (table 70).
struct FoundFile {
  std::string file;    // NOMEARQ: the file's name in the folder
  std::string tipo;    // TIPO: the header key
  std::string origem;  // ORIGEM: origin word + model characters + "14" or "15"
  std::string cpf;     // of record 16
  std::string name;    // NOMECONTR of record 16 (CP850)
  int year = 0;
};

struct FolderScan {
  std::vector<FoundFile> files;  // files of 2014 and 2015 whose second pass found record 16
  int total = 0;                 // files of the three kinds found
  // Why nothing can be imported (CP850): "O local escolhido não contém a informação pedida da
  // Receita", "Na pasta existem N declarações, mas não de 2014 ou 2015", or a file that cannot
  // be read ("Erro de leitura" and the file's error); "" when the files can be offered.
  std::string message;
};

// Scans `folder` (a file-system path): "*.DBK", then "*.DEC", then "*.BAK", without regard to
// case; `progress` is told "Verificando n de total declarações!" (CP850) for each file.
FolderScan scan_folder(const std::string& folder, exchange::dec::ImportMode mode,
                       const std::function<void(const std::string&)>& progress = {});

// One file (`path`, named `name` in its folder) read as the scan reads it, from its first lines:
// nullopt when it is not a file of 2014 or 2015; `cpf` empty when its key does not match its
// year or its second line (third of a draft) is not record 16. Throws os::Error when the file
// cannot be read.
std::optional<FoundFile> scan_file(const std::string& path, const std::string& name,
                                   exchange::dec::ImportMode mode);

enum class ImportOutcome { converted, existing, not_converted, refused };

struct ImportResult {
  ImportOutcome outcome = ImportOutcome::refused;
  std::string cpf;
  std::string name;                  // CP850
  std::string reason;                // CP850: why not converted or refused, lines split by '\n'
  std::vector<std::string> notices;  // CP850
};

// What the conversion looks up in the program folder (ARQDEF): OCUPACAO by CDPRO (table 58),
// DESCRAT by CODAT (table 59) and the dollar rate of the shared settings; missing tables look
// up nothing.
struct ImportLookups {
  std::map<std::string, std::string> occupations, natures;
  Decimal dollar;
};
ImportLookups read_lookups(store::Access& a);

struct ImportOptions {
  exchange::dec::ImportMode mode = exchange::dec::ImportMode::whole;
  // Yes/no questions (the dependants' age rule, "Cria assim mesmo ...") as CP850 lines.
  std::function<bool(const std::vector<std::string>& lines)> ask;
  // Modes 2 and 3: the other work folders searched for a CPF not in the folder (BUSCA_OUTRO);
  // the folder (a file-system path) where it was found, or nullopt.
  std::function<std::optional<std::string>(const std::string& cpf)> other_folder;
  // Read once for a run of imports; read_lookups() for each file when null.
  std::shared_ptr<const ImportLookups> lookups;
};

// FAZCONV: converts the file `path` into the work folder `folder` (file-system paths) and
// writes it in one step; the caller sets Globals::imported when the outcome is `converted`.
ImportResult import_file(store::Access& a, const std::string& folder, const std::string& path,
                         const ImportOptions& options);

}  // namespace kx::utility
