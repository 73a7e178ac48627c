#include "declaration/cpf_prompt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "base/text.h"
#include "declaration/folder_search.h"
#include "declaration/taxpayer_screens.h"
#include "store/catalogue.h"
#include "store/layout.h"
#include "taxpayer_fixture.h"

namespace kx::declaration {
namespace {

using Outcome = PromptResult::Outcome;

class CpfPromptTest : public testing::TaxpayerScreenTest {
 protected:
  CpfPromptTest() {
    add("52998224725", "ZELIA PRADO", {{"ESTATUS", "3"}, {"USAPADRAO", "S"}});
    add("11144477735", "ANA SOUZA", {{"ESTATUS", "7"}, {"USAPADRAO", "N"}, {"TEMRURAL", "S"}});
    add("39053344705", "BRUNO LIMA", {{"ESTATUS", "1"}, {"USAPADRAO", "S"}});
    add("86288366757", "MARIA ALVES", {{"ESTATUS", "2"}, {"USAPADRAO", "S"}});
  }

  PromptResult prompt(const std::string& script, int command = 11) {
    f.h.type(script);
    PromptResult r = GET_CODIGO(f.session, command, services);
    EXPECT_TRUE(f.h.terminal.script_done()) << f.h.dump();
    return r;
  }

  PromptServices services;
};

TEST_F(CpfPromptTest, WrongCheckDigitsAreToldWithTheRightOnes) {
  const PromptResult r = prompt("52998224700<Enter>52998224725");
  EXPECT_TRUE(seen("ATENÇÃO! CPF 529.982.247-00 está incorreto."));
  EXPECT_TRUE(seen("O dígito para esse número é:25"));
  ASSERT_TRUE(r.chosen());
  EXPECT_EQ(r.cpf, "52998224725");
  EXPECT_EQ(r.name, "ZELIA PRADO");
  EXPECT_FALSE(r.is_new);
  EXPECT_EQ(f.globals.CPF, "52998224725");
  EXPECT_EQ(f.globals.NOMECONTR, "ZELIA PRADO");
}

TEST_F(CpfPromptTest, TheWindowShowsCpfNameAndFolder) {
  f.globals.CPF = "39053344705";
  f.globals.NOMECONTR = "BRUNO LIMA";
  EXPECT_EQ(prompt("<Esc>").outcome, Outcome::left);
  ASSERT_FALSE(screens.empty());
  const std::string& shown = screens.front();
  EXPECT_NE(shown.find("┌─ C P F ────────┬─ Nome"), std::string::npos);
  EXPECT_NE(shown.find("390.533.447-05"), std::string::npos);
  EXPECT_NE(shown.find("BRUNO LIMA"), std::string::npos);
  EXPECT_NE(shown.find("  Pasta atual  : " + f.globals.LOCARQ.substr(0, 20)), std::string::npos);
  EXPECT_NE(shown.find("F1=Nome F2=CPF F3=Stat F4=Rec. F5=Corr."), std::string::npos);
}

TEST_F(CpfPromptTest, NameSearch) {
  const struct {
    const char* script;
    const char* cpf;
    bool list_shown;
  } cases[] = {
      {"<Enter>BRU<Enter>", "39053344705", false},       // a name starts so: taken at once
      {"<Enter>BZ<Enter><Enter>", "86288366757", true},  // list at the nearest: MARIA
      {"<Enter>BZ<Enter><Down><Enter>", "52998224725", true},
  };
  for (const auto& c : cases) {
    screens.clear();
    f.globals.CPF.clear();
    const PromptResult r = prompt(c.script);
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(r.chosen());
    EXPECT_EQ(r.cpf, c.cpf);
    EXPECT_EQ(seen("Nome do Contribuinte"), c.list_shown);
  }
}

TEST_F(CpfPromptTest, ListsChooseByTheirOrderAndQuickSearch) {
  const struct {
    const char* script;
    const char* cpf;
  } cases[] = {
      {"<F2><Ctrl-PgUp><Enter><Enter>", "11144477735"},      // first by CPF
      {"<F2><Ctrl-PgDn><Enter><Enter>", "86288366757"},      // last by CPF
      {"<F1><Ctrl-PgUp><Enter><Enter>", "11144477735"},      // ANA first by name
      {"<F1><Ctrl-PgDn><Enter><Enter>", "52998224725"},      // ZELIA last
      {"<F3><Ctrl-PgUp><Enter><Enter>", "39053344705"},      // status 1 first
      {"<F2>M<Enter><Enter>", "86288366757"},                // a letter: by name
      {"<F1>5<Enter><Enter>", "52998224725"},                // a digit: by CPF
      {"<F1>Q<Enter><Enter>", "52998224725"},                // nothing from Q on but ZELIA
      {"<F2><F1><Ctrl-PgUp><Enter><Enter>", "11144477735"},  // reordered inside the list
      {"<F8><Ctrl-PgDn><Enter><Enter>", "11144477735"},      // rural only: ANA
      {"<F2><Esc>39053344705", "39053344705"},               // Esc chooses nothing
  };
  for (const auto& c : cases) {
    const PromptResult r = prompt(c.script);
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(r.chosen());
    EXPECT_EQ(r.cpf, c.cpf);
    // The rural restriction lasts one showing; the registry is back in CPF order.
    EXPECT_EQ(f.workspace.table(9).order(), 1);
  }
}

// A list opened from an empty prompt starts at the first row of its own order; one opened at
// the prompt's CPF shows the rows before it above it.
TEST_F(CpfPromptTest, ListsStartAtTheirFirstRowOrShowTheRowsBeforeTheCpf) {
  add("98765432100", "AARAO COSTA", {{"ESTATUS", "4"}, {"USAPADRAO", "S"}});
  struct Case {
    const char* script;
    const char* cpf;
  } cases[] = {
      {"<F1><Enter><Enter>", "98765432100"},  // first by name, not the lowest CPF
      {"<F3><Enter><Enter>", "39053344705"},  // status 1 first
      {"<F2><Ctrl-PgDn><Up><Enter><F1><Enter><Enter>", "86288366757"},  // at MARIA
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    f.globals.CPF.clear();
    screens.clear();
    const PromptResult r = prompt(c.script);
    ASSERT_TRUE(r.chosen());
    EXPECT_EQ(r.cpf, c.cpf);
  }
  // The name list at MARIA (read while its Enter was typed) shows the names before hers.
  ASSERT_GE(screens.size(), 6u);
  EXPECT_NE(screens[5].find("AARAO COSTA"), std::string::npos) << screens[5];
  EXPECT_NE(screens[5].find("BRUNO LIMA"), std::string::npos) << screens[5];
}

TEST_F(CpfPromptTest, ListColumnsAndTotals) {
  prompt("<F2><Esc><Esc>");
  EXPECT_TRUE(seen("Nome do Contribuinte"));
  EXPECT_TRUE(seen("ANA SOUZA"));
  EXPECT_TRUE(seen("111.444.777-35"));
  EXPECT_TRUE(seen("4 Declaraçöes"));
  EXPECT_TRUE(seen("75.00% Simples"));
  EXPECT_TRUE(seen("25.00% Compl"));
}

// The line of `row` in a screen dump (its label, then the 80 columns).
std::string line_of(const std::string& screen, int row) {
  char label[8];
  std::snprintf(label, sizeof label, "%3d |", row);
  const auto at = screen.find(std::string("\n") + label);
  return at == std::string::npos ? "" : screen.substr(at + 1, screen.find('\n', at + 1) - at - 1);
}

TEST_F(CpfPromptTest, FootersAreWholeAndFollowTheColumnsWhenTheListPans) {
  dbf::Table& t = f.workspace.table(9);
  ASSERT_TRUE(t.seek("11144477735"));
  t.lock_record(t.recno(), {1000, 50, {}});
  t.set_text("USAPADRAO", "S");  // every declaration simplified
  t.commit();
  t.unlock_all();
  prompt("<F2><Ctrl-Right><Esc><Esc>");
  ASSERT_GE(screens.size(), 3u);
  // screens[1]: the list as it opens; screens[2]: panned by one column (the names hidden).
  const std::string opened = line_of(screens[1], 16), panned = line_of(screens[2], 16);
  EXPECT_NE(opened.find("   4 Declaraçöes"), std::string::npos) << opened;
  EXPECT_NE(opened.find("100.00% Simples"), std::string::npos) << opened;
  EXPECT_NE(opened.find("      % Compl"), std::string::npos) << opened;  // none: blank
  EXPECT_NE(opened.find("simp.   0 comp."), std::string::npos) << opened;
  EXPECT_EQ(panned.rfind(" 16 | 100.00% Simples", 0), 0u) << panned;
  EXPECT_EQ(panned.find("Declaraçöes"), std::string::npos);
  EXPECT_NE(screens[1].find("═══"), std::string::npos);
}

TEST_F(CpfPromptTest, UnknownCpf) {
  const char* unknown = "71428793860";
  // The edit command offers a first entry.
  PromptResult r = prompt(std::string(unknown) + "<Enter>");
  EXPECT_TRUE(seen("Esse Contribuinte não está cadastrado"));
  ASSERT_TRUE(r.chosen());
  EXPECT_TRUE(r.is_new);
  EXPECT_EQ(r.cpf, unknown);
  EXPECT_EQ(prompt(std::string(unknown) + "n").outcome, Outcome::declined);
  // Other commands only tell.
  screens.clear();
  EXPECT_EQ(prompt(std::string(unknown) + "<Enter>", 51).outcome, Outcome::declined);
  EXPECT_TRUE(seen("O contribuinte não foi localizado em nenhum das pastas"));
}

TEST_F(CpfPromptTest, OpenOnThisTerminalOffersTheRestoreOnlyForItsOwnFolder) {
  dbf::Table& t = f.workspace.table(9);
  ASSERT_TRUE(t.seek("52998224725"));
  t.lock_record(t.recno(), {1000, 50, {}});
  t.set_text("NUSUAT", "07");
  t.commit();
  t.unlock_all();
  const struct {
    std::string marker_folder;
    std::string script;
    bool asked, restore;
  } cases[] = {
      {f.globals.LOCARQ, "52998224725<Enter>", true, true},
      {f.globals.LOCARQ, "52998224725n", true, false},
      {"/elsewhere/", "52998224725", false, false},
  };
  for (const auto& c : cases) {
    services.unfinished = [&] { return Unfinished{c.marker_folder, "52998224725"}; };
    screens.clear();
    const PromptResult r = prompt(c.script);
    SCOPED_TRACE(c.script + " " + c.marker_folder);
    ASSERT_TRUE(r.chosen());
    EXPECT_EQ(seen("não terminou corretamente"), c.asked);
    EXPECT_EQ(r.restore, c.restore);
    EXPECT_EQ(f.globals.LRECUPERA, c.restore);
  }
}

TEST_F(CpfPromptTest, RestartKey) {
  // No marker: told, and the prompt goes on.
  PromptResult r = prompt("<F4><Enter><Esc>");
  EXPECT_TRUE(seen("Impossível recuperar o último CPF."));
  EXPECT_EQ(r.outcome, Outcome::left);
  // A marker of this folder: restored.
  services.unfinished = [&] { return Unfinished{f.globals.LOCARQ, "39053344705"}; };
  r = prompt("<F4>");
  ASSERT_TRUE(r.chosen());
  EXPECT_EQ(r.cpf, "39053344705");
  EXPECT_TRUE(r.restore);
  // A first entry interrupted before it was ever saved: restored although not registered.
  services.unfinished = [&] { return Unfinished{f.globals.LOCARQ, "71428793860"}; };
  r = prompt("<F4>");
  ASSERT_TRUE(r.chosen());
  EXPECT_EQ(r.cpf, "71428793860");
  EXPECT_TRUE(r.restore);
  // Other commands do not take F4.
  EXPECT_EQ(prompt("<F4><Esc>", 12).outcome, Outcome::left);
}

TEST_F(CpfPromptTest, RestartWarnsOfADeclarationOpenOnAnotherTerminal) {
  dbf::Table& t = f.workspace.table(9);
  ASSERT_TRUE(t.seek("39053344705"));
  t.lock_record(t.recno(), {1000, 50, {}});
  t.set_text("NUSUAT", "03");  // opened on terminal 03 after this terminal's crash
  t.commit();
  t.unlock_all();
  services.unfinished = [&] { return Unfinished{f.globals.LOCARQ, "39053344705"}; };
  EXPECT_EQ(prompt("<F4>n").outcome, Outcome::declined);
  EXPECT_TRUE(seen("A declaração desse contribuinte está ou ficou aberta no terminal 03"));
  const PromptResult r = prompt("<F4><Enter>");
  ASSERT_TRUE(r.chosen());
  EXPECT_TRUE(r.restore);
}

// A second work folder with one taxpayer, in the terminal's folder list.
class OtherFolderTest : public CpfPromptTest {
 protected:
  OtherFolderTest() {
    std::filesystem::create_directories(f.tmp.path() + "/Outra Pasta");
    const std::string file =
        f.tmp.path() + "/Outra Pasta/" + store::declaration_table_name(9) + ".DBF";
    dbf::Table::create(file, store::declaration_layout(9));
    {
      dbf::Table t = dbf::Table::open(file, {dbf::OpenMode::shared, false}, f.h.clock);
      add_row(t, {{"CPF", "71428793860"}, {"NOMECONTR", "OTAVIO NUNES"}});
    }
    store::Access a = f.session.access();
    EXPECT_TRUE(store::ABERTURA(a, 50));
    dbf::Table& list = f.workspace.table(50);
    list.append_blank();
    list.set_text("DIRETOR", f.tmp.path() + "/Outra Pasta/");
    list.commit();
    other = f.tmp.path() + "/Outra Pasta/";
    registry_file = other + store::declaration_table_name(9) + ".DBF";
  }

  // The folder list's marks, in record order.
  std::string marks() {
    dbf::Table& list = f.workspace.table(50);
    std::string out;
    for (list.go_top(); !list.eof(); list.skip())
      out += text::is_blank(list.get_text("SELEC")) ? "." : list.get_text("SELEC");
    return out;
  }

  // Whether slot 9 holds the registry of the program folder (the current folder at start).
  bool registry_of_the_first_folder() {
    return f.workspace.held(9) &&
           std::filesystem::equivalent(
               std::filesystem::path(f.workspace.table(9).path()).parent_path(),
               f.globals.ROTADEF);
  }

  std::string other, registry_file;
};

TEST_F(OtherFolderTest, ACpfOfAnotherFolderMakesThatFolderCurrent) {
  dbf::Table& list = f.workspace.table(50);
  list.go_top();
  list.lock_record(list.recno(), {1000, 50, {}});
  list.set_text("SELEC", "S");  // the program folder is the selected one
  list.commit();
  list.unlock_all();
  ASSERT_EQ(marks(), "S.");
  const PromptResult r = prompt("71428793860", 12);
  EXPECT_EQ(marks(), "NS");  // the folder list selects the folder found, as the dialog does
  ASSERT_TRUE(r.chosen());
  EXPECT_EQ(r.name, "OTAVIO NUNES");
  EXPECT_EQ(f.globals.LOCARQ, other);
  EXPECT_EQ(r.folder, other);
  EXPECT_EQ(std::string(text::trim(f.workspace.table(9).get_text("CPF"))), "71428793860");
  // The folder stays current: the next prompt finds the taxpayer there.
  EXPECT_TRUE(prompt("71428793860", 12).chosen());
}

TEST_F(OtherFolderTest, RestartGoesToTheMarkersFolder) {
  services.unfinished = [&] { return Unfinished{other, "71428793860"}; };
  const PromptResult r = prompt("<F4>");
  ASSERT_TRUE(r.chosen());
  EXPECT_TRUE(r.restore);
  EXPECT_EQ(f.globals.LOCARQ, other);
  EXPECT_EQ(r.name, "OTAVIO NUNES");
}

TEST_F(OtherFolderTest, TheSpouseSearchFindsTheFolderAndKeepsTheCurrentOne) {
  const std::string here = f.globals.LOCARQ;
  f.globals.CPF = "52998224725";
  f.globals.NOMECONTR = "ZELIA PRADO";
  std::string value = "71428793860";
  const FolderSearch found = BUSCA_OUTRO(f.session, "M->CPFCONJU", value, 1, 1);
  ASSERT_TRUE(found.found());
  EXPECT_EQ(found.folder, other);
  EXPECT_EQ(value, "71428793860");
  EXPECT_EQ(f.globals.LOCARQ, here);
  EXPECT_EQ(f.globals.CPF, "52998224725");
  EXPECT_EQ(f.globals.NOMECONTR, "ZELIA PRADO");
  EXPECT_TRUE(registry_of_the_first_folder());
  value = "86288366757";  // only in the current folder, which is not searched
  EXPECT_EQ(BUSCA_OUTRO(f.session, "M->CPFCONJU", value, 1, 1).outcome,
            FolderSearch::Outcome::not_found);
}

// Another folder that cannot be made current: the current one stays, with its registry open
// and the CPF chosen before, and the operator is told.
TEST_F(OtherFolderTest, AFolderThatCannotBeOpenedLeavesTheCurrentOne) {
  const std::string here = f.globals.LOCARQ;
  const std::string gone = f.tmp.path() + "/Pasta Removida/";
  struct Case {
    const char* what;
    dbf::OpenMode held;  // how another terminal holds the other registry
    std::function<void()> setup;
    std::string script;
    int command;
    Outcome outcome;
    const char* told;
  };
  const Case cases[] = {
      // Another terminal reindexes it: held exclusively.
      {"restart", dbf::OpenMode::exclusive,
       [&] { services.unfinished = [&] { return Unfinished{other, "71428793860"}; }; },
       "<F4><Enter><Esc>", 11, Outcome::left, "IMP0915.DBF não está disponível"},
      {"folder dialog", dbf::OpenMode::exclusive,
       [&] {
         services.choose_folder = [&] {  // as the dialog leaves a switch that failed
           f.globals.LOCARQ = other;
           f.workspace.close(9);
         };
       },
       "<F7><Enter><Esc>", 11, Outcome::left, "IMP0915.DBF não está disponível"},
      // Open on another terminal while its index must be built (which needs it exclusively).
      {"search", dbf::OpenMode::shared, [] {}, "71428793860<Enter><Enter>", 11,
       Outcome::declined, "O contribuinte está na pasta"},
      {"restart into a folder that is gone", dbf::OpenMode::read_only,
       [&] { services.unfinished = [&] { return Unfinished{gone, "71428793860"}; }; },
       "<F4><Enter><Esc>", 11, Outcome::left, "Pasta Removida/ não encontrada."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services = {};
    c.setup();
    screens.clear();
    f.globals.CPF = "52998224725";
    dbf::Table holder = dbf::Table::open(registry_file, {c.held}, f.h.clock);
    const PromptResult r = prompt(c.script, c.command);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_TRUE(seen(c.told));
    EXPECT_FALSE(seen("Inclui?"));
    EXPECT_EQ(f.globals.LOCARQ, here);
    EXPECT_EQ(f.globals.CPF, "52998224725");
    EXPECT_TRUE(registry_of_the_first_folder());
    EXPECT_FALSE(std::filesystem::exists(gone));
  }
}

}  // namespace
}  // namespace kx::declaration
