// The declaration's screens over a real declaration: an installed program folder that is also
// the work folder, taxpayers written row by row, the declaration opened for editing as the
// running program opens it, and one screen run with a key script.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../support/session_fixture.h"
#include "folder_fixture.h"
#include "base/cp850.h"
#include "base/text.h"
#include "dbf/table.h"
#include "declaration/editing.h"
#include "declaration/editor.h"
#include "declaration/screens.h"
#include "declaration/work_folder.h"
#include "store/catalogue.h"
#include "store/layout.h"
#include "ui/keys.h"

namespace kx::declaration::testing {

// Field name and value as text: numbers in dBASE form, dates dd/mm/yyyy, text in UTF-8.
using Fields = Row;

inline const std::string kTaxpayer = "11144477735", kSpouse = "52998224725";

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() { fx.h.frame.QZBASELSETUP(); }

  std::string folder() const { return fx.globals.ROTADEF; }

  // A row appended to table n of the work folder.
  void add(int n, const Fields& row, const std::string& in = {}) {
    dbf::Table t = open_declaration_table(in.empty() ? folder() : in, n, dbf::OpenMode::exclusive,
                                          fx.h.clock);
    t.append_blank();
    set_fields(t, row);
    t.close();
  }
  // A taxpayer's registry and summary rows as a new declaration has them, with `registry` and
  // `summary` over them.
  void taxpayer(const std::string& cpf, Fields registry = {}, Fields summary = {},
                const std::string& in = {}) {
    registry.insert(registry.begin(), {{"CPF", cpf}, {"NOMECONTR", "ANA SOUSA"},
                                       {"USAPADRAO", "S"}, {"SO_SIMPLES", "S"}, {"ESTATUS", "2"},
                                       {"EBRASIL", "S"}, {"EXTERIOR", "N"}, {"TEMRURAL", "N"},
                                       {"I9_4", "N"}, {"I9_5", "N"}, {"I9_6", "S"}});
    summary.insert(summary.begin(),
                   {{"CPF", cpf}, {"INDALERTA", "10"}, {"CAL_AUTO", "1"}, {"SO_REC", "T"}});
    add(9, registry, in);
    add(1, summary, in);
  }
  // The declaration of `cpf` opened for editing.
  void open(const std::string& cpf = kTaxpayer) {
    fx.globals.OPCAO_1 = kEditCommand;
    ASSERT_TRUE(editing.load(cpf, Origin::existing, false));
  }
  // Screen `screen` at option `sub`, fed `keys`; the key that ended it.
  int run(int screen, int sub, const std::string& keys) {
    editor.state().TELA = screen;
    editor.state().OPCIR_1 = sub;
    fx.h.type(keys);
    return screens.run(screen, sub);
  }

  // From now on every screen shown while a key is read is kept, for saw().
  void watch() {
    fx.h.terminal.on_key = [this](const ui::Event&) { seen_ += fx.h.terminal.dump(); };
  }
  bool saw(const std::string& text) const { return seen_.find(text) != std::string::npos; }

  DeclarationValues& values() { return editing.values(); }
  std::string text(const std::string& name) {
    return cp850::to_utf8(text::trim(values().text(name)));
  }
  Decimal number(const std::string& name) { return values().number(name); }
  std::string row(int r, int col = 0, int len = ui::kCols) { return fx.h.text(r, col, len); }
  // The value of `field` in the working copy of table n (its first row).
  std::string copy_field(int n, const std::string& field) {
    dbf::Table& t = editing.open()->copy(n);
    t.go_top();
    const dbf::Field& f = t.field(field);
    return f.type == dbf::FieldType::numeric ? t.get_number(field).str()
                                             : cp850::to_utf8(text::trim(t.get_text(field)));
  }

  std::string seen_;
  kx::testing::SessionFixture fx;
  FolderEditing editing{fx.session, {}};
  DeclarationEditor editor{fx.session, editing};
  DeclarationScreens screens{fx.session, editor, [this] { return editing.open(); }};
};

}  // namespace kx::declaration::testing
