// The folder scan of the import (LEIA_DISCO without its screens): the files of the three kinds,
// each read only as far as its first lines, in two passes.
#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"
#include "os/error.h"
#include "os/file.h"
#include "os/folder.h"
#include "os/path.h"
#include "utility/import_run.h"

namespace kx::utility {
namespace {

using exchange::dec::ImportMode;

constexpr std::string_view kPatterns[] = {"*.DBK", "*.DEC", "*.BAK"};
constexpr std::size_t kChunk = 4096;
constexpr std::size_t kFirstLinesLimit = 64 * 1024;  // no header and record 16 run longer
constexpr std::size_t kNameWidth = 60;               // NOMECONTR of the list

std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// Positions `from`..`to` (from 1) of `name`, as far as the name reaches.
std::string characters(const std::string& name, std::size_t from, std::size_t to) {
  if (name.size() < from) return {};
  return name.substr(from - 1, to - from + 1);
}

// The first `lines` lines of the file (or what there is of them).
std::string first_lines(const std::string& path, int lines) {
  const os::File file = os::File::open(path, os::File::Mode::read);
  std::string out;
  while (out.size() < kFirstLinesLimit) {
    const std::size_t had = out.size();
    out.resize(had + kChunk);
    const std::size_t got = file.pread(out.data() + had, kChunk, static_cast<int64_t>(had));
    out.resize(had + got);
    if (std::count(out.begin(), out.end(), '\n') >= lines || got < kChunk) break;
  }
  return out;
}

}  // namespace

std::optional<FoundFile> scan_file(const std::string& path, const std::string& name,
                                   ImportMode mode) {
  const bool draft = mode == ImportMode::draft;
  const std::optional<exchange::dec::DecHeader> header =
      exchange::dec::read_header(first_lines(path, draft ? 4 : 3), draft);
  if (!header || (header->year != 2014 && header->year != 2015)) return std::nullopt;
  FoundFile f;
  f.file = name;
  f.tipo = header->tipo;
  f.year = header->year;
  f.origem = header->word + (draft ? characters(name, 18, 19) : characters(name, 30, 34)) +
             (header->year == 2014 ? "14" : "15");
  // The key must still be the one of the list, and record 16 must follow it.
  if (text::rtrim(header->key) != text::rtrim(f.tipo) || header->cpf.empty()) return f;
  f.cpf = header->cpf;
  f.name = std::string(text::rtrim(header->name)).substr(0, kNameWidth);
  return f;
}

FolderScan scan_folder(const std::string& folder, ImportMode mode,
                       const std::function<void(const std::string&)>& progress) {
  FolderScan scan;
  try {
    std::vector<std::string> names;
    for (std::string_view pattern : kPatterns)
      for (const os::FolderEntry& e : os::list_folder(folder, pattern))
        if (!e.folder) names.push_back(e.name);
    scan.total = static_cast<int>(names.size());
    if (names.empty()) {
      scan.message = cp("O local escolhido não contém a informação pedida da Receita");
      return scan;
    }
    // First pass: the key and the year of every file; second: each file of 2014 and 2015 read
    // again, kept when its key is unchanged and record 16 follows.
    std::vector<std::pair<std::string, std::string>> of_the_years;  // name, TIPO
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::optional<FoundFile> f = scan_file(os::join_path(folder, names[i]), names[i], mode);
      if (f) of_the_years.emplace_back(names[i], f->tipo);
      if (progress)
        progress("Verificando " + std::to_string(i + 1) + " de " + std::to_string(names.size()) +
                 cp(" declarações!"));
    }
    if (of_the_years.empty()) {
      scan.message = "Na pasta existem " + std::to_string(scan.total) +
                     cp(" declarações, mas não de 2014 ou 2015");
      return scan;
    }
    for (const auto& [name, tipo] : of_the_years) {
      const std::optional<FoundFile> f = scan_file(os::join_path(folder, name), name, mode);
      if (f && f->tipo == tipo && !f->cpf.empty()) scan.files.push_back(*f);
    }
  } catch (const os::Error& e) {
    scan.files.clear();
    scan.message = "Erro de leitura " + cp(e.what());
  }
  return scan;
}

}  // namespace kx::utility
