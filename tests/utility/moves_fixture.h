// Two work folders and an auxiliary folder in a temporary folder, the table layer's access over
// a scripted operator, and the rows of each taxpayer as a readable picture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../declaration/folder_fixture.h"
#include "../store/operator_script.h"
#include "base/text.h"
#include "declaration/work_folder.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/layout.h"
#include "store/workspace.h"
#include "utility/change_journal.h"

namespace kx::utility::testing {

using declaration::testing::Row;

class MovesTest : public ::testing::Test {
 protected:
  MovesTest() {
    settings.NUSU = "07";
    settings.LOCTRAB = aux() + "/";
    settings.LOCARQ = folder("A") + "/";
    std::filesystem::create_directories(aux());
  }

  std::string aux() const { return tmp.path() + "/Aux"; }
  std::string folder(const std::string& name) const { return tmp.path() + "/" + name; }

  dbf::Table open(const std::string& f, int n) {
    std::filesystem::create_directories(folder(f));
    const std::string file = folder(f) + "/" + store::declaration_table_name(n) + ".DBF";
    if (!std::filesystem::exists(file)) dbf::Table::create(file, store::declaration_layout(n));
    return declaration::open_declaration_table(folder(f), n, dbf::OpenMode::exclusive, clock);
  }
  void add(const std::string& f, int n, const Row& row) {
    dbf::Table t = open(f, n);
    t.append_blank();
    declaration::testing::set_fields(t, row);
    t.close();
  }
  void create_all(const std::string& f) {
    for (int n = 1; n <= store::kDeclarationTables; ++n) open(f, n).close();
  }
  // A taxpayer with a registry and summary row, two income rows (kinds J and F), an asset, and
  // rural rows of activity "S" when `rural`.
  void add_taxpayer(const std::string& f, const std::string& cpf, const std::string& name,
                    bool rural = false) {
    add(f, 9, {{"CPF", cpf}, {"NOMECONTR", name}, {"TEMRURAL", rural ? "S" : "N"},
               {"ATV_BRASIL", rural ? "S" : " "}});
    add(f, 1, {{"CPF", cpf}});
    add(f, 2, {{"CPF", cpf}, {"I1_1", "J"}, {"I1_3", "Empresa de " + name}});
    add(f, 2, {{"CPF", cpf}, {"I1_1", "F"}, {"I1_3", "Aluguel de " + name}});
    add(f, 4, {{"CPF", cpf}, {"I7_0", "10"}, {"I7_2", "Casa de " + name}});
    if (rural) {
      add(f, 15, {{"CPF", cpf}, {"ATV_BRASIL", "S"}});
      add(f, 16, {{"CPF", cpf}, {"ATV_BRASIL", "S"}});
    }
  }

  // Every live row of `cpf` in folder `f`: "table: field values" with trailing blanks cut, the
  // CPF left out, in table then record order.
  std::vector<std::string> picture(const std::string& f, const std::string& cpf) {
    std::vector<std::string> out;
    for (int n = 1; n <= store::kDeclarationTables; ++n) {
      const std::string file = folder(f) + "/" + store::declaration_table_name(n) + ".DBF";
      if (!std::filesystem::exists(file)) continue;
      dbf::Table t =
          declaration::open_declaration_table(folder(f), n, dbf::OpenMode::read_only, clock);
      for (const std::string& row : rows_of(t, {n, cpf})) {
        std::string line = std::to_string(n) + ":";
        const dbf::RecordView v(store::declaration_layout(n), row);
        for (const dbf::Field& field : v.schema().fields()) {
          if (field.name == "CPF") continue;
          if (field.type == dbf::FieldType::numeric && v.number(field) == Decimal()) continue;
          if (field.type == dbf::FieldType::logical && !v.logical(field)) continue;
          const std::string text(text::trim(v.bytes().substr(field.offset, field.width)));
          if (!text.empty()) line += " " + field.name + "=" + text;
        }
        out.push_back(line);
      }
    }
    return out;
  }
  // Live rows of table n of folder `f`, of any CPF.
  int count(const std::string& f, int n) {
    dbf::Table t = open(f, n);
    int rows = 0;
    t.scan([&](uint32_t, const dbf::RecordView&) { return ++rows, true; });
    return rows;
  }

  store::Access access() { return {workspace, settings, op, clock, {}}; }
  bool journal_left() const {
    return std::filesystem::exists(journal_path(aux(), settings.NUSU));
  }

  os::testing::TempFolder tmp;
  VirtualClock clock{DateTime{*Date::from_ymd(2015, 3, 15), 10, 0, 0}};
  store::Settings settings;
  store::Workspace workspace;
  store::testing::ScriptedOperator op;
};

}  // namespace kx::utility::testing
