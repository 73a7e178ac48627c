// A running program (terminal "07") whose current folder holds a few taxpayers, with the screens
// it shows captured at every key, for the commands that change declarations.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../support/session_fixture.h"
#include "base/cp850.h"
#include "base/text.h"
#include "dbf/table.h"
#include "declaration/work_folder.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/folder.h"
#include "store/layout.h"
#include "utility/change_journal.h"

namespace kx::utility::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;  // text fields, UTF-8

// Captures one terminal dump per key in `screens`, opens table 9 through ABERTURA, then gives the
// current folder two taxpayers: kAna with a rural row and kBeto without one.
class ScreensTest : public ::testing::Test {
 protected:
  static constexpr const char* kAna = "11144477735";
  static constexpr const char* kBeto = "52998224725";

  ScreensTest() {
    // Each key event appends the current screen, so `seen` can search every screen the operator
    // was shown during a script.
    f.h.terminal.on_key = [this](const ui::Event&) { screens.push_back(f.h.terminal.dump()); };
    store::Access a = f.session.access();
    // ABERTURA with 9 is expected to succeed before any taxpayer row is written.
    EXPECT_TRUE(store::ABERTURA(a, 9));
    // kAna ends with five rows (tables 9, 1, 2, 2 and 16) and kBeto with four, since only a rural
    // taxpayer gets a table 16 row.
    taxpayer(kAna, "ANA SOUZA", true);
    taxpayer(kBeto, "BETO LIMA", false);
  }

  std::string folder() const { return store::fs_path(text::rtrim(f.globals.LOCARQ)); }

  // A row of table n of the current folder (created when missing), written shared.
  void add(int n, Fields fields) {
    // Creating the file from its layout when absent lets the open below succeed for tables no
    // earlier call has touched.
    const std::string file = folder() + "/" + store::declaration_table_name(n) + ".DBF";
    if (!std::filesystem::exists(file)) dbf::Table::create(file, store::declaration_layout(n));
    dbf::Table t =
        declaration::open_declaration_table(folder(), n, dbf::OpenMode::shared, f.h.clock);
    // append_blank returns the new record number, which is unlocked only after the commit.
    const uint32_t r = t.append_blank({2000, 50, {}});
    for (const auto& [field, value] : fields) {
      // Numeric fields go through Decimal::parse and must hold a parsable number; text fields are
      // UTF-8 in `Fields` and are converted to CP850 before storing.
      if (t.field(field).type == dbf::FieldType::numeric)
        t.set_number(field, *Decimal::parse(value));
      else
        t.set_text(field, cp850::from_utf8(value));
    }
    t.commit();
    t.unlock_record(r);
  }

  // ATV_BRASIL is "S" for a rural taxpayer and a blank otherwise; the two table 2 rows differ in
  // I1_1 and I1_3.
  void taxpayer(const std::string& cpf, const std::string& name, bool rural) {
    add(9, {{"CPF", cpf}, {"NOMECONTR", name}, {"TEMRURAL", rural ? "S" : "N"},
            {"ATV_BRASIL", rural ? "S" : " "}});
    add(1, {{"CPF", cpf}});
    add(2, {{"CPF", cpf}, {"I1_1", "J"}, {"I1_3", "EMPRESA"}});
    add(2, {{"CPF", cpf}, {"I1_1", "L"}, {"I1_3", "LIVRO"}});
    if (rural) add(16, {{"CPF", cpf}, {"ATV_BRASIL", "S"}, {"I2R_01", "SITIO"}});
  }

  // The live rows of `cpf` in table n, optionally with `field` = `value`.
  int rows(int n, const std::string& cpf, const char* field = nullptr, const char* value = "") {
    const std::string file = folder() + "/" + store::declaration_table_name(n) + ".DBF";
    // A table file that does not exist counts as zero rows instead of failing the open.
    if (!std::filesystem::exists(file)) return 0;
    dbf::Table t =
        declaration::open_declaration_table(folder(), n, dbf::OpenMode::read_only, f.h.clock);
    int count = 0;
    for (const std::string& row : rows_of(t, {n, cpf})) {
      const dbf::RecordView v(store::declaration_layout(n), row);
      // With no `field` every row of the CPF counts; otherwise the field's text, trailing spaces
      // trimmed, must equal `value` exactly, and the field must exist in layout n.
      if (!field || text::rtrim(v.text(*v.schema().find(field))) == value) ++count;
    }
    return count;
  }
  // Every table's rows of `cpf`.
  int all_rows(const std::string& cpf) {
    int count = 0;
    for (int n = 1; n <= store::kDeclarationTables; ++n) count += rows(n, cpf);
    return count;
  }

  void set_registry(const std::string& cpf, const char* field, const char* value) {
    dbf::Table t =
        declaration::open_declaration_table(folder(), 9, dbf::OpenMode::shared, f.h.clock);
    // Inside a void helper a failed ASSERT ends only this function, leaving the row unchanged.
    ASSERT_TRUE(t.seek(cpf));
    ASSERT_TRUE(t.lock_record(t.recno(), {2000, 50, {}}));
    // `value` is stored without the CP850 conversion that `add` applies.
    t.set_text(field, value);
    t.commit();
    t.unlock_all();
  }

  bool seen(const std::string& text) const {
    for (const std::string& screen : screens)
      if (screen.find(text) != std::string::npos) return true;
    return false;
  }

  kx::testing::SessionFixture f;
  std::vector<std::string> screens;
};

}  // namespace kx::utility::testing
