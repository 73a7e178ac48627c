#include "utility/folder_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/access.h"
#include "utility_fixture.h"

namespace kx::utility {
namespace {

using testing::UtilityFixture;

// Clears a folder field and types `folder` into it.
std::string clear() {
  std::string keys;
  for (int i = 0; i < 80; ++i) keys += "<Del>";
  return keys;
}
std::string field(const std::string& folder) { return clear() + folder + "<Enter>"; }

TEST(FolderDialog, ProposesEachModesFoldersAndKeepsTheBackupFolder) {
  struct Case {
    FolderDialogMode mode;
    const char* title;
    bool current_is_origin;  // else ROTABACK is the origin
  };
  for (const Case& c : {Case{FolderDialogMode::backup, "Faz o Backup", true},
                        Case{FolderDialogMode::restore, "Recupera o Backup", false}}) {
    UtilityFixture x;
    const std::string back = x.folder("Copias");
    x.globals.ROTABACK = back;
    x.h.type("<Enter><Enter>");
    const auto got = TRANOME(x.session, c.mode);
    ASSERT_TRUE(got) << c.title;
    EXPECT_TRUE(x.saw(c.title));
    EXPECT_TRUE(x.saw("Drive e a Pasta Origem"));
    EXPECT_TRUE(x.saw("Drive e a Pasta Destino"));
    const std::string current = x.globals.ROTADEF;
    EXPECT_EQ(got->origin, c.current_is_origin ? current : back);
    EXPECT_EQ(got->destination, c.current_is_origin ? back : current);
    EXPECT_EQ(x.globals.ROTABACK, back);
  }
}

// The folders are kept as typed: mixed case is never upper-cased, and a Windows form lands
// where the drive table maps it.
TEST(FolderDialog, KeepsTypedFoldersAndMapsWindowsForms) {
  UtilityFixture x;
  x.globals.drives.home = x.folder("home");
  const std::string mixed = x.folder("Destino Misto");
  x.h.type("<Enter>" + field(mixed));
  auto got = TRANOME(x.session, FolderDialogMode::transfer);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->destination, mixed);
  EXPECT_EQ(x.globals.DESTINO, mixed);

  std::filesystem::create_directories(x.tmp / "home/Backup/Dados");
  x.h.type("<Enter>" + field("C:\\Backup\\Dados") + "<Enter>");
  got = TRANOME(x.session, FolderDialogMode::transfer);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->destination, x.tmp / "home/Backup/Dados");
  EXPECT_EQ(got->origin, x.globals.ROTADEF);
}

// A folder field refuses what cannot be a folder and keeps the operator there; the checks of
// the pair send the operator back to the dialog, and Esc leaves it with nothing chosen.
TEST(FolderDialog, RefusesFoldersAndChecksThePairUntilEsc) {
  struct Case {
    const char* name;
    std::string keys;  // after the proposed origin
    const char* told;
  };
  UtilityFixture x;
  const std::string empty_origin = x.folder("Vazia");
  const std::string target = x.folder("Alvo");
  // A Windows form that fits the field but not once mapped.
  x.globals.drives.home = x.folder("home");
  const std::string long_name = "C:\\" + std::string(70, 'a');
  const Case cases[] = {
      {"relative", field("relativa"), "Informe a pasta completa"},
      {"too long", field(long_name), "O nome da pasta tem mais de 80 caracteres"},
      {"empty", clear() + "<Enter>", "preencher o nome da Pasta"},
      {"same folder", field(x.globals.ROTADEF + "/"), "As Pastas não podem ser iguais"},
  };
  for (const Case& c : cases) {
    x.seen.clear();
    x.h.type("<Enter>" + c.keys + "<Enter><Esc>");
    EXPECT_FALSE(TRANOME(x.session, FolderDialogMode::transfer)) << c.name;
    EXPECT_TRUE(x.saw(c.told)) << c.name;
  }

  // An origin missing, and one without the declaration tables.
  x.seen.clear();
  x.h.type(field(x.tmp / "Nenhuma") + field(target) + "<Enter><Esc>");
  EXPECT_FALSE(TRANOME(x.session, FolderDialogMode::transfer));
  EXPECT_TRUE(x.saw("Pasta de  origem " + (x.tmp / "Nenhuma") + " inexistente !!"));
  x.seen.clear();
  UtilityFixture::table_files(empty_origin, 10);
  x.h.type(field(empty_origin) + field(target) + "<Enter><Esc>");
  EXPECT_FALSE(TRANOME(x.session, FolderDialogMode::transfer));
  EXPECT_TRUE(x.saw("Não encontrado o Arquivo " + empty_origin + "/IMP1115.DBF"));
  // A restore does not need the tables.
  x.h.type(field(empty_origin) + field(target));
  EXPECT_TRUE(TRANOME(x.session, FolderDialogMode::restore));
}

// A missing destination is created when the operator agrees; refused, the dialog is back.
TEST(FolderDialog, MissingDestinationIsCreatedOnlyWhenAgreed) {
  UtilityFixture x;
  const std::string fresh = x.tmp / "Nova/Pasta";
  x.h.type("<Enter>" + field(fresh) + "N<Esc>");
  EXPECT_FALSE(TRANOME(x.session, FolderDialogMode::backup));
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_TRUE(x.saw("Cria a nova pasta?"));
  x.h.type("<Enter>" + field(fresh) + "S");
  EXPECT_TRUE(TRANOME(x.session, FolderDialogMode::backup));
  EXPECT_TRUE(std::filesystem::is_directory(fresh));
}

// F1 opens the folder list; the folder chosen fills the field being edited.
TEST(FolderDialog, F1ChoosesAFolderOfTheList) {
  UtilityFixture x;
  const std::string listed = x.folder("Alvo");
  store::Access a = x.session.access();
  ASSERT_TRUE(store::ABERTURA(a, 50));
  dbf::Table& list = x.workspace.table(50);
  list.append_blank();
  list.set_text("DIRETOR", listed);
  list.commit();
  x.h.type("<Enter><F1><Ctrl-PgUp><Enter><Enter>");
  const auto got = TRANOME(x.session, FolderDialogMode::transfer);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->destination, listed);
  EXPECT_TRUE(x.saw("Nome dos diretórios"));
}

TEST(FolderDialog, TransferChoicesAndScopes) {
  struct Case {
    std::string keys;
    bool partial, move;
    TransferScope scope;
  };
  for (const Case& c : {Case{"<Enter><Enter><Enter>", true, false, TransferScope::everything},
                        Case{"<Right><Enter><Right><Enter><Right><Enter>", false, true,
                             TransferScope::tax_only},
                        Case{"<Enter><Enter><Left><Enter>", true, false,
                             TransferScope::rural_only}}) {
    UtilityFixture x;
    x.h.type(c.keys);
    const auto got = transfer_choices(x.session);
    ASSERT_TRUE(got) << c.keys;
    EXPECT_EQ(got->partial, c.partial) << c.keys;
    EXPECT_EQ(got->move, c.move) << c.keys;
    EXPECT_EQ(got->scope, c.scope) << c.keys;
  }
  UtilityFixture x;
  x.h.type("<Enter><Esc>");
  EXPECT_FALSE(transfer_choices(x.session));
  EXPECT_TRUE(x.saw("MOVER - Copia e APAGA o original"));

  EXPECT_EQ(scope_tables(TransferScope::everything),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(scope_tables(TransferScope::tax_only),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 20}));
  EXPECT_EQ(scope_tables(TransferScope::rural_only), (std::vector<int>{15, 16, 17, 18, 19}));
}

}  // namespace
}  // namespace kx::utility
