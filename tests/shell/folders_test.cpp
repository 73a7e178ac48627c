#include "shell/folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "program_fixture.h"
#include "shell/configuration.h"
#include "shell/folder_dialog.h"
#include "ui/memory_terminal.h"

namespace kx::shell {
namespace {

using testing::ProgramFixture;

// The folder list of a started program with a second row for `folder`, current.
void add_row(ProgramFixture& x, const std::string& folder) {
  dbf::Table& list = x.f.workspace.table(kFolderList);
  list.append_blank();
  list.set_text("DIRETOR", folder);
  list.set_text("SELEC", "N");
  list.commit();
}

std::vector<std::pair<std::string, std::string>> rows(dbf::Table& list) {
  std::vector<std::pair<std::string, std::string>> out;
  list.scan([&](uint32_t, const dbf::RecordView& r) {
    out.emplace_back(text::trim(r.text(*r.schema().find("SELEC"))),
                     text::trim(r.text(*r.schema().find("DIRETOR"))));
    return true;
  });
  return out;
}

TEST(Folders, SelectingASecondRowClearsTheFirstAndMakesItsFolderCurrent) {
  ProgramFixture x;
  ASSERT_TRUE(x.program().start());
  const std::string clients = x.f.tmp / "Clientes A";
  std::filesystem::create_directory(clients);
  add_row(x, clients);
  ASSERT_TRUE(TROCASIM(x.f.session, 1));
  dbf::Table& list = x.f.workspace.table(kFolderList);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"N", x.f.globals.ROTADEF}, {"S", clients}};
  EXPECT_EQ(rows(list), want);
  EXPECT_EQ(x.f.globals.LOCARQ, clients + "/");
  EXPECT_EQ(x.f.globals.ROTADOANO, clients);
  // The registry is the new folder's, created there.
  EXPECT_TRUE(store::same_file(std::filesystem::path(x.f.workspace.table(9).path()).parent_path().string(), clients));
  x.f.workspace.close_all();
  EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "ROTADOANO"), clients);
}

// A folder whose registry another terminal holds exclusively cannot become current: the
// previous folder stays current, with its registry open and its mark, and nothing is stored.
TEST(Folders, AFolderWhoseRegistryCannotBeOpenedLeavesThePreviousOneCurrent) {
  ProgramFixture x;
  ASSERT_TRUE(x.program().start());
  const std::string clients = x.f.tmp / "Clientes A";
  std::filesystem::create_directory(clients);
  add_row(x, clients);
  ASSERT_TRUE(TROCASIM(x.f.session, 1));  // creates the folder's tables
  dbf::Table& list = x.f.workspace.table(kFolderList);
  list.go_to(1);
  ASSERT_TRUE(TROCASIM(x.f.session, 1));  // back to the program folder
  const std::string home = x.f.globals.LOCARQ;

  dbf::Table holder =
      dbf::Table::open(clients + "/IMP0915.DBF", {dbf::OpenMode::exclusive}, x.f.h.clock);
  list.go_to(2);
  x.f.h.type("<Enter>");
  EXPECT_FALSE(TROCASIM(x.f.session, 1));
  EXPECT_EQ(x.f.globals.LOCARQ, home);
  EXPECT_EQ(x.f.globals.ROTADOANO, store::BAR_FORA(home));
  const std::vector<std::pair<std::string, std::string>> want = {
      {"S", x.f.globals.ROTADEF}, {"N", clients}};
  EXPECT_EQ(rows(list), want);
  EXPECT_TRUE(store::same_file(
      std::filesystem::path(x.f.workspace.table(9).path()).parent_path().string(),
      x.f.globals.ROTADEF));
  x.f.workspace.close_all();
  EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "ROTADOANO"), x.f.globals.ROTADEF);
}

TEST(Folders, AMissingFolderIsCreatedOnlyWhenTheOperatorAgrees) {
  for (const bool agree : {false, true}) {
    ProgramFixture x;
    ASSERT_TRUE(x.program().start());
    const std::string fresh = x.f.tmp / "Nova";
    add_row(x, fresh);
    x.f.h.type(agree ? "s" : "n");
    EXPECT_EQ(TROCASIM(x.f.session, 1), agree);
    EXPECT_EQ(std::filesystem::is_directory(fresh), agree);
    EXPECT_EQ(x.f.globals.LOCARQ, agree ? fresh + "/" : x.f.globals.ARQDEF);
  }
}

// Typed after "D:\\", a name that makes a folder longer than 80 characters once mapped.
const std::string kLongName(70, 'x');

TEST(Folders, AskingForAFolder) {
  const std::string overlong = "D:\\" + kLongName + "<Enter>";
  struct Case {
    const char* purpose;
    std::string keys;
    const char* expected;  // relative to the temporary folder when it starts with "~"
  } cases[] = {
      {" KAPRIX", "<Esc>", "~Aux"},                 // Esc keeps the current value
      {" KAPRIX", "<Enter>", "~Aux"},               // so does an empty entry
      {" KAPRIX", "D:<Enter>", "~Drive D/"},        // a drive lands where the drive table says
      {" KAPRIX", "d:\\Clientes<Enter>s", "~Drive D/Clientes"},  // and is created when missing
      {" IRPF", "<Enter><Enter>", ""},               // the official folder may be left empty
      {" IRPF", "<Alt-P><Enter>s", "~home/ProgramasRFB/IRPF2015/aplicacao/dados"},
      {" KAPRIX", "~Outra<Enter>n<Esc>", "~Aux"},    // creation refused: asked again
      {" KAPRIX", "dados<Enter><Enter><Esc>", "~Aux"},  // relative: refused, asked again
      {" IRPF", overlong + "<Enter><Esc>", "~Aux"},      // too long: refused, never cut
  };
  for (const Case& c : cases) {
    ProgramFixture x;
    x.f.globals.drives = {x.f.tmp / "home", {{'D', x.f.tmp / "Drive D"}}};
    std::filesystem::create_directory(x.f.tmp / "Drive D");
    auto resolve = [&](std::string s) { return s.rfind('~', 0) == 0 ? x.f.tmp / s.substr(1) : s; };
    std::string keys = c.keys;
    if (auto p = keys.find('~'); p != std::string::npos) keys.replace(p, 1, x.f.tmp.path() + "/");
    x.f.h.type(keys);
    const std::string got =
        NOVA_ROTA(x.f.session, x.f.globals.DIRTRAB, c.purpose, 80, x.f.tmp / "home");
    EXPECT_EQ(got.size(), 80u);
    EXPECT_EQ(std::string(text::rtrim(got)), resolve(c.expected)) << c.keys;
    EXPECT_FALSE(std::filesystem::exists(x.f.tmp / ("Drive D/" + kLongName))) << c.keys;
  }
}

TEST(Folders, FolderPromptsTellWhyAFolderIsRefused) {
  const char* relative = "Informe a pasta completa, começando com / (a partir da raiz)";
  const char* overlong = "O nome da pasta tem mais de 80 caracteres e não pode ser guardado";
  struct Case {
    bool dialog;  // the "Pastas" dialog; otherwise the folder prompt
    std::string typed;
    const char* told;
  } cases[] = {
      {false, "dados", relative},
      {false, "D:\\" + kLongName, overlong},
      {true, "dados", relative},
      {true, "D:\\" + kLongName, overlong},
  };
  for (const Case& c : cases) {
    ProgramFixture x;
    ASSERT_TRUE(x.program().start());
    x.f.globals.drives = {x.f.tmp / "home", {{'D', x.f.tmp / "Drive D"}}};
    x.f.h.type((c.dialog ? "<Down><Enter>" : "") + c.typed + "<Enter>");
    try {
      if (c.dialog)
        folder_dialog(x.f.session);
      else
        NOVA_ROTA(x.f.session, x.f.globals.DIRTRAB, kOwnPurpose, 80, x.f.tmp / "home");
      ADD_FAILURE() << "nothing told for " << c.typed;
    } catch (const ui::ScriptExhausted& e) {
      EXPECT_NE(std::string(e.what()).find(c.told), std::string::npos) << e.what();
    }
    const std::vector<std::pair<std::string, std::string>> unchanged = {{"S", x.f.globals.ROTADEF}};
    EXPECT_EQ(rows(x.f.workspace.table(kFolderList)), unchanged);
  }
}

TEST(Folders, AWindowsFolderOfTheListIsMappedWhenSelected) {
  ProgramFixture x;
  ASSERT_TRUE(x.program().start());
  x.f.globals.drives = {x.f.tmp / "home", {{'D', x.f.tmp / "Drive D"}}};
  const std::string clients = x.f.tmp / "Drive D/Clientes";
  std::filesystem::create_directories(clients);
  add_row(x, "D:\\Clientes");
  ASSERT_TRUE(TROCASIM(x.f.session, 1));
  EXPECT_EQ(x.f.globals.LOCARQ, clients + "/");
  const std::vector<std::pair<std::string, std::string>> want = {
      {"N", x.f.globals.ROTADEF}, {"S", clients}};
  EXPECT_EQ(rows(x.f.workspace.table(kFolderList)), want);
}

TEST(Folders, TheOfficialFolderSettingIsStoredWithItsFinalBar) {
  ProgramFixture x;
  ASSERT_TRUE(x.program().start());
  const std::string official = x.f.tmp / "receita";
  std::filesystem::create_directory(official);
  x.f.h.type(official + "<Enter>");
  SELAREA(x.f.session, 2, x.f.tmp / "home");
  EXPECT_EQ(x.f.globals.LOCIRPF, official + "/");
  x.f.workspace.close_all();
  EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "ROTAJAVA"), official);
}

TEST(Folders, TheDialogAddsAFolderAndMarkingItMakesItCurrent) {
  ProgramFixture x;
  ASSERT_TRUE(x.program().start());
  const std::string second = x.f.tmp / "Clientes B";
  std::filesystem::create_directory(second);
  // An empty folder is refused; then the new row takes the folder as typed.
  x.f.h.type("<Down><Enter><Enter><Enter><Esc>");
  x.f.h.type("<Down><Enter>" + second + "<Enter><Esc>");
  folder_dialog(x.f.session);
  dbf::Table& list = x.f.workspace.table(kFolderList);
  std::vector<std::pair<std::string, std::string>> want = {{"S", x.f.globals.ROTADEF}, {"N", second}};
  EXPECT_EQ(rows(list), want);

  // In folder order "Clientes B" comes first: "s" marks it (a one-letter entry ends by itself).
  x.f.h.type("<Enter>s<Esc>");
  folder_dialog(x.f.session);
  want = {{"N", x.f.globals.ROTADEF}, {"S", second}};
  EXPECT_EQ(rows(list), want);
  EXPECT_EQ(x.f.globals.LOCARQ, second + "/");

  // Del removes a row.
  x.f.h.type("<Down><Del><Esc>");
  folder_dialog(x.f.session);
  want = {{"S", second}};
  EXPECT_EQ(rows(list), want);

  // A letter other than S, N or blank is refused with the yes/no message.
  x.f.h.type("<Enter>x");
  try {
    folder_dialog(x.f.session);
    ADD_FAILURE() << "the refused mark was not told";
  } catch (const ui::ScriptExhausted& e) {
    EXPECT_NE(std::string(e.what()).find("Digite S de sim ou N de não"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(rows(list), want);
}

}  // namespace
}  // namespace kx::shell
