#include "shell/program_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "declaration/generate_command.h"
#include "declaration/open_declaration.h"
#include "os/path.h"
#include "program_fixture.h"
#include "shell/password.h"
#include "store/catalogue.h"

namespace kx::shell::testing {
namespace {

// The program with its real menu: the bar opens from the keyboard and its items reach the
// commands connected to it.
class ProgramWithMenu {
 public:
  // A new run of the program; false when its start-up ended it.
  bool starts() {
    if (!menu) menu.emplace(x.f.session, UpdateSettings{}, more);
    p.emplace(x.f.session, x.options(), *menu, UpdateSettings{});
    p->system_printer = [] { return std::string(); };
    menu->attach(*p);
    return p->start();
  }
  Program& start() {
    EXPECT_TRUE(starts());
    return *p;
  }
  // Runs the main loop over `keys`; every screen seen before a key.
  std::string run(const std::string& keys) {
    std::string seen;
    x.f.h.terminal.on_key = [&](const ui::Event&) { seen += x.f.h.terminal.dump(); };
    x.f.h.type(keys);
    p->run();
    x.f.h.terminal.on_key = {};
    EXPECT_TRUE(x.f.h.terminal.script_done()) << x.f.h.terminal.dump();
    return seen;
  }
  // Whether some item of the menu bar reads `prompt`.
  bool in_bar(const std::string& prompt) {
    bool found = false;
    using Items = std::vector<std::unique_ptr<ui::LMenuItem>>;
    std::function<void(const Items&)> walk = [&](const Items& items) {
      for (const auto& it : items) {
        found = found || it->cPrompt == prompt;
        walk(it->items);
      }
    };
    walk(x.f.h.frame.LWINDOWMAIN().oMenu->aItem());
    return found;
  }
  // Removes the index file of table 5 of the work folder; its path.
  std::string remove_an_index() {
    const std::string name = store::index_files(5, "07")[0].file_name();
    const std::string index = store::fs_path(store::in_folder(x.f.globals.LOCARQ, name));
    std::filesystem::remove(*os::find_nocase(index));
    return index;
  }
  // Rows of `cpf` in declaration table `file` of the work folder, read as another program would.
  int rows_of(const std::string& file, const std::string& cpf) {
    dbf::Table t = dbf::Table::open(x.program_file(file), {dbf::OpenMode::read_only}, x.f.h.clock);
    int n = 0;
    t.scan([&](uint32_t, const dbf::RecordView& r) {
      n += text::rtrim(r.text(*r.schema().find("CPF"))) == cpf;
      return true;
    });
    return n;
  }

  ProgramFixture x;
  // Operations added to the menu's own; set before the first start.
  std::function<void(MenuOperations&)> more;
  std::optional<ProgramMenu> menu;
  std::optional<Program> p;
};

class ProgramMenuTest : public ::testing::Test, public ProgramWithMenu {};

TEST_F(ProgramMenuTest, TerminarFromTheBarEndsWithoutAQuestion) {
  Program& program = start();
  x.f.h.type("<Alt-D>t");
  program.run();
  EXPECT_TRUE(program.end);
  EXPECT_TRUE(x.f.h.terminal.script_done());
}

TEST_F(ProgramMenuTest, FimAsksAndACommandNotBuiltYetSaysSo) {
  Program& program = start();
  std::string seen;
  x.f.h.terminal.on_key = [&](const ui::Event&) { seen += x.f.h.terminal.dump(); };
  x.f.h.type("<Alt-O>b<Enter><Enter><Alt-F>n<Alt-T>s");  // Boletos / Configura emitente
  program.run();
  EXPECT_NE(seen.find("ainda não disponível"), std::string::npos);
  EXPECT_NE(seen.find("Confirma saída do programa?"), std::string::npos);
  EXPECT_TRUE(program.end);
  EXPECT_TRUE(x.f.h.terminal.script_done());
}

TEST_F(ProgramMenuTest, AltIOpensADeclarationAndLeavingItSavesAndClearsItsOpenMark) {
  const auto cpfs = declaration::generate_declarations(x.f.globals.ROTADEF, 3, 7, x.f.h.clock);
  const int income = rows_of("IMP0215.DBF", cpfs[1]), assets = rows_of("IMP0415.DBF", cpfs[1]);
  ASSERT_GT(income + assets, 0);
  Program& program = start();
  std::string seen;
  x.f.h.terminal.on_key = [&](const ui::Event&) { seen += x.f.h.terminal.dump(); };
  x.f.h.type("<Alt-I>" + cpfs[1] + "<Enter><Esc><Alt-T><Esc><Alt-T>s");
  program.run();
  EXPECT_TRUE(program.end);
  EXPECT_TRUE(x.f.h.terminal.script_done()) << x.f.h.terminal.dump();
  EXPECT_NE(seen.find("│Pessoa Jurídica    "), std::string::npos) << seen;  // screen 1
  EXPECT_EQ(x.field_of("IMP0915", "CPF", cpfs[1], "NUSUAT"), "");
  EXPECT_FALSE(declaration::unfinished_declaration(x.f.globals));
  EXPECT_EQ(rows_of("IMP0215.DBF", cpfs[1]), income);
  EXPECT_EQ(rows_of("IMP0415.DBF", cpfs[1]), assets);
}

// With no password stored, putting the question on or changing the password asks for a new one
// and keeps its hash; taking the question off asks nothing.
TEST(ProgramMenuPassword, TheFirstEntryPasswordIsSetFromTheMenu) {
  struct Case {
    const char* what;
    bool QUERSEN;      // at the start of the run
    const char* keys;  // Opções / Senha / ...
    bool want_QUERSEN;
    bool want_password;
  } cases[] = {
      {"Coloca", false, "<Alt-O><Down><Down><Enter><Enter>abc<Enter>abc<Enter><Enter>", true, true},
      {"Coloca, not repeated", false,
       "<Alt-O><Down><Down><Enter><Enter>abc<Enter>abd<Enter><Enter>abe<Enter><Enter>", false,
       false},
      {"Altera", false, "<Alt-O><Down><Down><Enter><Down><Enter>abc<Enter>abc<Enter>", false, true},
      {"Retira", true, "<Alt-O><Down><Down><Enter><Enter>", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramWithMenu m;
    ASSERT_TRUE(m.starts());
    m.x.f.globals.QUERSEN = c.QUERSEN;
    ASSERT_TRUE(m.p->ROTSAIDA(kEndAtOnce));
    ASSERT_TRUE(m.starts());  // no password stored: none is asked
    m.run(std::string(c.keys) + "<Alt-D>t");
    EXPECT_EQ(m.x.field_of("CONFIG", "NRO_TERM", "07", "QUERSEN"), c.want_QUERSEN ? "T" : "F");
    EXPECT_EQ(has_password(m.x.f.globals.ARQDEF, "07"), c.want_password);
    if (c.want_password) {
      EXPECT_TRUE(verify_password(m.x.f.globals.ARQDEF, "07", "abc"));
    }
  }
}

TEST_F(ProgramMenuTest, ThePasswordPutOnFromTheMenuIsAskedAtTheNextStart) {
  start();
  run("<Alt-O><Down><Down><Enter><Enter>abc<Enter>abc<Enter><Enter><Alt-D>t");
  x.f.h.type("abc<Enter>");
  EXPECT_TRUE(starts());
  run("<Alt-D>t");
  x.f.h.type("ab<Enter><Enter>abd<Enter><Enter><Enter><Enter>");
  EXPECT_FALSE(starts());
  EXPECT_TRUE(x.f.h.terminal.script_done());
}

TEST_F(ProgramMenuTest, ReindexarDadosRebuildsTheIndexesAndKeepsTheMainScreensTables) {
  start();
  const std::string index = remove_an_index();
  std::string seen;
  x.f.h.terminal.on_key = [&](const ui::Event&) { seen += x.f.h.terminal.dump(); };
  x.f.h.type("s");
  menu->select(29, 0);  // Reindexar Dados
  EXPECT_TRUE(x.f.h.terminal.script_done());
  EXPECT_NE(seen.find("Esta opção refará todos arquivos índices (CDX)."), std::string::npos);
  EXPECT_TRUE(os::file_exists(index));
  for (int slot : {9, 50, 72}) EXPECT_NE(x.f.workspace.held(slot), nullptr) << slot;
  for (int slot : {42, 43}) EXPECT_EQ(x.f.workspace.held(slot), nullptr) << slot;
  EXPECT_FALSE(p->end);
}

TEST_F(ProgramMenuTest, LeavingInAnyWayAfterAnImportRebuildsTheWorkFoldersIndexes) {
  more = [&](MenuOperations& ops) {
    ops.import_previous_year = [&] { x.f.globals.imported = true; };
  };
  start();
  const std::string index = remove_an_index();
  run("<Alt-D>i<Alt-T>s");  // Importação, then Alt-T
  EXPECT_TRUE(p->end);
  EXPECT_TRUE(os::file_exists(index));
}

TEST_F(ProgramMenuTest, TheMainScreenShowsTheTitleBoxAgainAfterACommandThatUsedTheScreen) {
  more = [&](MenuOperations& ops) {
    ops.agenda = [&] { x.f.h.screen.fill({0, 0, 24, 79}, {'x', 0x07}); };
  };
  start();
  const auto title_box = [&] {
    EXPECT_EQ(x.f.h.text(4, 21, 42), "              ──┬──   ┌────┐              ");
    EXPECT_EQ(x.f.h.text(14, 21, 42), "    └──────  └─────┘    ─┴─    ──────┘    ");
    EXPECT_EQ(x.f.h.text(15, 21, 42), "             Terminal 07 IR Versão Lib.0  ");
    EXPECT_EQ(x.f.h.text(16, 21, 42), "  USUARIO DO TERMINAL 07      de 04/05/15 ");
    EXPECT_EQ(x.f.h.text(20, 0, 80), std::string(80, ' '));
  };
  title_box();
  menu->select(14, 0);  // Agenda
  title_box();
}

// The menu's printer item shows the model of the terminal's printer record, and its port item
// when the model is one of its own.
TEST_F(ProgramMenuTest, ThePrinterItemsShowTheTerminalsPrinterRecord) {
  start();
  EXPECT_TRUE(in_bar("NAO DOS"));
  EXPECT_FALSE(in_bar("Porta de saida "));
  run("<Alt-D>t");
  {
    x.f.workspace.close_all();
    dbf::Table t =
        dbf::Table::open(x.program_file("CONFIMP.DBF"), {dbf::OpenMode::exclusive}, x.f.h.clock);
    for (t.go_top(); !t.eof() && t.get_text("NRO_TERM") != "07";) t.skip();
    ASSERT_FALSE(t.eof());
    t.set_text("NOMEIMP", "EPSON LX300");
    t.commit();
  }
  start();
  EXPECT_TRUE(in_bar("EPSON LX300"));
  EXPECT_TRUE(in_bar("Porta de saida "));
}

}  // namespace
}  // namespace kx::shell::testing
