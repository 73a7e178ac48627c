// The index rebuilt from the CPF folders of the data folder, when the official program lost its
// list.
#include <unistd.h>

#include <algorithm>

#include "exchange/handover.h"
#include "exchange/handover_files.h"
#include "exchange/index_file.h"
#include "exchange/value_forms.h"
#include "os/error.h"
#include "os/folder.h"
#include "os/path.h"
#include "os/replace.h"
#include "store/layout.h"

namespace kx::exchange {

namespace {

constexpr std::string_view kUnknownName = "........";

// Only folders whose name is exactly 11 ASCII digits count; any other entry of the data folder is
// ignored.
bool cpf_folder(const os::FolderEntry& e) {
  return e.folder && e.name.size() == 11 &&
         std::all_of(e.name.begin(), e.name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The identification attributes of a taxpayer known only by its registry row: the summary blank,
// so the declaration reads as neither an estate's nor a departure's.
std::string identification_of(const Row& registry, std::string_view cpf, DateTime now) {
  ExportInput in;
  in.cpf = std::string(cpf);
  in.tables[9].push_back(registry);
  in.tables[1].push_back(Row::blank(store::declaration_layout(1)));
  in.written = now;
  in.today = now.date;
  XmlWriter w;
  write_identification(w, in);
  return w.take();
}

std::string count_text(int n) { return std::to_string(n); }

}  // namespace

// Nothing is reported when no CPF folder was found; the recovered and the failed groups each add
// lines only when their count is nonzero.
std::vector<std::string> Recovery::summary() const {
  std::vector<std::string> lines;
  if (folders == 0) return lines;
  lines.push_back("    Do total de " + count_text(folders) + " pastas foram:");
  if (recovered > 0) {
    lines.push_back("    Recuperadas " + count_text(recovered) + std::string(" declarações"_cp));
    if (unregistered == 0) {
      lines.push_back(" Todas com o CPF cadastrado no Kaprix");
    } else if (registered > 0) {
      lines.push_back(" sendo " + count_text(registered) + " com o CPF no KAPRIX");
      lines.push_back("     e " + count_text(unregistered) + std::string(" com o CPF não encontrado"_cp));
    } else {
      lines.push_back("  Nenhuma com o CPF cadastrado no Kaprix");
    }
  }
  // Each counted folder ends in exactly one of recovered, empty, unreadable or unrepairable, so
  // this plus recovered equals folders.
  const int failed = empty + unreadable + unrepairable;
  if (failed > 0) {
    lines.push_back(std::string("Não recuperadas "_cp) + count_text(failed) + " sendo:");
    if (empty > 0) lines.push_back("   Pasta Vazia  " + count_text(empty) + " sem arquivo XML");
    if (unreadable > 0) lines.push_back("   Arquivo XML  " + count_text(unreadable) + " com defeito");
    if (unrepairable > 0)
      lines.push_back("   Sem o CPF    " + count_text(unrepairable) + " para reparar");
  }
  return lines;
}

Recovery recover_index(const std::string& data_folder, const TaxpayerLookup& lookup, DateTime now,
                       const std::function<void(const std::string&)>& progress) {
  Recovery r;
  std::vector<os::FolderEntry> entries;
  try {
    entries = os::list_folder(data_folder);
  } catch (const os::Error&) {
    // A data folder that cannot be listed is reported as nothing to recover.
    throw HandoverError({std::string(kNothingToRecover)});
  }
  std::erase_if(entries, [](const os::FolderEntry& e) { return !cpf_folder(e); });
  // Sorting by name puts the rebuilt index's items in ascending CPF digit order.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  // With no CPF folder, no lock is created and the index is not rewritten.
  if (entries.empty()) return r;

  IndexLock lock(data_folder);
  std::vector<std::string> items;
  for (const auto& e : entries) {
    ++r.folders;
    const std::string folder = os::join_path(data_folder, e.name);
    const auto path = os::find_nocase(declaration_path(data_folder, e.name));
    if (!path) {
      ::rmdir(folder.c_str());  // only an empty folder goes
      ++r.empty;
      continue;
    }
    const std::string formatted = cpf(e.name);
    // Without a lookup, every CPF counts as not registered.
    const std::optional<Row> known = lookup ? lookup(e.name) : std::nullopt;
    const std::string name = known ? known->text("NOMECONTR") : std::string(kUnknownName);
    if (progress) progress("Recuperando o CPF " + formatted + " " + name.substr(0, 20) + "...");
    const std::optional<std::string> bytes = read_file(*path);
    std::optional<std::string> copy;
    bool readable = bytes.has_value();
    if (readable) {
      // The found tag is scanned with the index scanner, so a malformed copiaIdentificador makes
      // the file defective, just like a file that cannot be read.
      try {
        copy = identification_copy(*bytes);
      } catch (const UnreadableIndex&) {
        readable = false;
      }
    }
    const auto defective = [&] {
      ++r.unreadable;
      r.messages.push_back("Erro de leitura " + *path);
    };
    if (!readable) {
      defective();
      continue;
    }
    // A file that already holds its copy gives the item directly and is left unchanged.
    if (copy) {
      items.push_back("<item" + *copy);
      ++r.recovered;
      ++(known ? r.registered : r.unregistered);
      continue;
    }
    if (!known) {
      r.messages.push_back(std::string("O contribuinte não foi localizado em nenhuma das pastas "
                                       "indicadas. Impossível recuperar o CPF "_cp) +
                           formatted);
      ++r.unrepairable;
      continue;
    }
    // Otherwise the copy is rebuilt from the registry row and written before the file's final
    // "</classe>". A file without that end, or a failed replace, counts as defective and gets no
    // item.
    const std::string identification = identification_of(*known, e.name, now);
    const auto repaired = with_identification_copy(*bytes, "<copiaIdentificador" + identification);
    try {
      if (!repaired) throw os::Error("repair", *path, 0);
      os::replace_file(*path, *repaired);
    } catch (const os::Error&) {
      defective();
      continue;
    }
    items.push_back("<item" + identification);
    ++r.recovered;
    ++r.registered;
  }
  // The index is replaced even when no item was recovered; it is then a root with no items.
  replace_index(index_path(data_folder), rebuilt_index(items));
  return r;
}

}  // namespace kx::exchange
