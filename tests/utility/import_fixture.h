// Declaration files of the official program typed by their positions, and a work folder and
// program folder to import them into.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "moves_fixture.h"
#include "os/folder.h"
#include "utility/import_run.h"

namespace kx::utility::testing {

// One line of a file: blanks with texts put at their positions (from 1).
class Line {
 public:
  explicit Line(std::string start) : text_(std::move(start)) {}
  Line& at(std::size_t from, std::string_view s) {
    if (text_.size() < from - 1 + s.size()) text_.resize(from - 1 + s.size(), ' ');
    text_.replace(from - 1, s.size(), s);
    return *this;
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// The header of a declaration of `year`; `delivery` "2421" for a final one, "2420" a departure.
inline std::string header(int year, std::string_view delivery = "    ") {
  return Line("IRPF    " + std::to_string(year))
      .at(17, delivery)
      .at(165, "1234567890")
      .at(204, "0987654321")
      .str();
}
inline std::string identification(const std::string& cpf, const std::string& name) {
  return Line("16").at(3, cpf).at(14, name).str();
}
// Record 21: a company source of the holder with its yearly income (in cents).
inline std::string source(const std::string& cnpj, const std::string& name, std::string cents) {
  cents.insert(0, 13 - cents.size(), '0');
  return Line("21").at(14, cnpj).at(28, name).at(88, cents).str();
}
inline std::string file_of(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}
// A whole file of `year` for the taxpayer, with the records given and "T9".
inline std::string declaration(int year, const std::string& cpf, const std::string& name,
                               std::vector<std::string> records = {}) {
  records.insert(records.begin(), {header(year), identification(cpf, name)});
  records.push_back("T9");
  return file_of(records);
}

class ImportTest : public MovesTest {
 protected:
  ImportTest() {
    settings.ARQDEF = program() + "/";
    std::filesystem::create_directories(program());
    std::filesystem::create_directories(source_folder());
  }

  std::string program() const { return tmp.path() + "/Programa"; }
  std::string source_folder() const { return tmp.path() + "/Receita"; }

  // Writes `bytes` as the file `name` of the source folder; its path.
  std::string put(const std::string& name, const std::string& bytes) const {
    const std::string path = source_folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Every file of the folder `f` with its bytes.
  std::map<std::string, std::string> files(const std::string& f) const {
    std::map<std::string, std::string> out;
    for (const os::FolderEntry& e : os::list_folder(folder(f))) {
      std::ifstream in(folder(f) + "/" + e.name, std::ios::binary);
      out[e.name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
  }

  ImportResult import(const std::string& path, ImportOptions options = {},
                      const std::string& f = "A") {
    store::Access a = access();
    return import_file(a, folder(f), path, options);
  }
};

}  // namespace kx::utility::testing
