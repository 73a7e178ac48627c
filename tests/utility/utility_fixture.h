// A running program for the maintenance commands: the session fixture with every screen the
// operator saw before a key kept, and helpers that make work folders with declaration tables.
#pragma once

#include <filesystem>
#include <string>

#include "../support/session_fixture.h"
#include "dbf/table.h"
#include "declaration/work_folder.h"
#include "store/layout.h"
#include "os/path.h"
#include "store/catalogue.h"
#include "store/folder.h"

namespace kx::testing {

class UtilityFixture : public SessionFixture {
 public:
  UtilityFixture() {
    h.terminal.on_key = [this](const ui::Event&) { seen += h.terminal.dump(); };
  }

  // Whether the screen showed `utf8` before some key.
  bool saw(std::string_view utf8) const { return seen.find(utf8) != std::string::npos; }

  // A new folder under the fixture's temporary folder.
  std::string folder(const std::string& name) {
    const std::string f = tmp / name;
    std::filesystem::create_directories(f);
    return f;
  }
  // A file of `bytes` in `folder`.
  static void write_file(const std::string& folder, const std::string& name,
                         const std::string& bytes = "x") {
    std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // The declaration tables IMP01..IMPnn15.DBF of a folder as empty files.
  static void table_files(const std::string& folder, int count) {
    for (int n = 1; n <= count; ++n)
      write_file(folder, "IMP" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "15.DBF");
  }

  // The twenty declaration tables in `folder` with their index files, the registry holding one
  // taxpayer `cpf`.
  void declaration_tables(const std::string& folder, const std::string& cpf) {
    for (int n = 1; n <= store::kDeclarationTables; ++n) {
      const std::string file = folder + "/" + store::declaration_table_name(n) + ".DBF";
      dbf::Table::create(file, store::declaration_layout(n));
      dbf::Table t =
          declaration::open_declaration_table(folder, n, dbf::OpenMode::exclusive, h.clock);
      if (n == 9) {
        t.append_blank();
        t.set_text("CPF", cpf);
        t.set_text("NOMECONTR", "CONTRIBUINTE " + cpf);
      }
      t.close();
    }
  }
  // The CPFs of the registry of `folder`, read as another program would.
  std::string registry_cpfs(const std::string& folder) {
    dbf::Table t = dbf::Table::open(folder + "/IMP0915.DBF", {dbf::OpenMode::read_only}, h.clock);
    std::string out;
    for (t.go_top(); !t.eof(); t.skip()) out += t.get_text("CPF") + ";";
    return out;
  }
  static bool exists(const std::string& folder, const std::string& name) {
    return os::find_nocase(folder + "/" + name).has_value();
  }

  std::string seen;  // UTF-8 dumps of the screen before every key
};

}  // namespace kx::testing
