/*
 * Drives the import dialogs with scripted keystrokes on a test terminal: CONVERT runs the whole
 * menu, PEGAOSDIR asks for the source and destination folders, and LEIA_DISCO scans, lists, marks
 * and converts. ImportHooks replaces the scan, the per-file import and the settings store with
 * lambdas that record what they receive. The tests therefore check both the screen text and the
 * calls that reached each hook. found() fills the scan result and the per-file results together,
 * and the last test plugs in the real scan_folder and import_file. Most tests end by checking that
 * the whole key script was consumed.
 */
#include "utility/import_screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "import_fixture.h"
#include "screens_fixture.h"
#include "store/access.h"

namespace kx::utility::testing {
namespace {

using exchange::dec::ImportMode;

// The screens over a fake importer: the scan gives `scan`, each file the result of its name.
class ImportScreensTest : public ScreensTest {
 protected:
  ImportScreensTest() {
    // The source folder is created and set as ROTAREANT, the remembered source, so the prompts
    // propose it.
    source = (std::filesystem::path(f.tmp.path()) / "gravadas").string();
    std::filesystem::create_directories(source);
    f.globals.ROTAREANT = source;
    // Records the folder and mode, sends one progress message, and saves a dump of the screen
    // shown during the scan before returning `scan`.
    hooks.importer.scan = [this](const std::string& folder, ImportMode mode,
                                 const std::function<void(const std::string&)>& progress) {
      scanned = folder;
      scanned_mode = mode;
      if (progress) progress(cp850::from_utf8("Verificando 1 de 1 declarações!"));
      screens.push_back(f.h.dump());
      return scan;
    };
    // Results are looked up by file name only. A name missing from `results` gets a
    // default-constructed ImportResult through operator[].
    hooks.importer.import = [this](store::Access&, const std::string& folder,
                                   const std::string& path, const ImportOptions& options) {
      const std::string file = std::filesystem::path(path).filename().string();
      imported.push_back(file);
      destination = folder;
      ImportResult r = results[file];
      // When `question` is set, every import asks it through options.ask. This lets the tests see
      // what the screens answer.
      if (!question.empty()) answers.push_back(options.ask({question}));
      return r;
    };
    hooks.store_settings =
        [this](const std::vector<std::pair<std::string_view, std::string>>& settings) {
          // Only the last call's pairs are kept, as "field=value" strings in order.
          stored.clear();
          for (const auto& [field, value] : settings)
            stored.push_back(std::string(field) + "=" + value);
        };
  }

  void found(const std::string& file, const std::string& cpf, const std::string& name,
             const std::string& origem, ImportOutcome outcome, std::string reason = {},
             std::vector<std::string> notices = {}) {
    // Every scanned file is of 2015, with the same tipo. The reason is converted to CP850 as the
    // importer would return it.
    scan.files.push_back({file, "IRPF    2015", origem, cpf, name, 2015});
    results[file] = {outcome, cpf, name, cp850::from_utf8(reason), std::move(notices)};
  }

  // The work folder as the settings name it.
  std::string work() const { return folder().substr(0, folder().size() - 1); }

  // The counter window as shown: its five lines.
  std::vector<std::string> counters() {
    std::vector<std::string> lines;
    // The counter window's five lines are rows 4 to 8, read 20 characters wide from column 19.
    for (int row = 4; row <= 8; ++row) lines.push_back(f.h.text(row, 19, 20));
    return lines;
  }

  std::string source;
  ImportHooks hooks;
  FolderScan scan;
  std::map<std::string, ImportResult> results;
  std::string question;  // asked by every import when not empty
  std::vector<bool> answers;
  std::string scanned, destination;
  ImportMode scanned_mode = ImportMode::whole;
  std::vector<std::string> imported, stored;
};

TEST_F(ImportScreensTest, TheMenuBarOffersEveryItemAndTheOthersAreNotAvailableYet) {
  // The official program's menu opens first; Left reaches the other one.
  for (const char* keys : {"<Left>K", "<Left>L", "<Left>CE", "<Left>CT"}) {
    SCOPED_TRACE(keys);
    screens.clear();
    f.h.type(std::string(keys) + "<Enter><Alt-F>");
    CONVERT(f.session, hooks);
    EXPECT_TRUE(seen("Função ainda não disponível nesta versão."));
    EXPECT_TRUE(f.h.terminal.script_done());
  }
  for (const char* text :
       {"Importacao de dados", "Buscar de programas da Zent", "Buscar de programas da Receita",
        "Receita 2014 ou 2015", "G. Capital 2015", "Nro. Recibo 2014 ou 2015",
        "So a Atividade Rural 2015", "Rascunho da Receita  2015", "KAPRIX14", "Livro Caixa",
        "Comprovante", "Importar dados", "Editar individual", "editar Grupo", "Transferir dados",
        "Terminar", "Fim"})
    EXPECT_TRUE(seen(text)) << text;
  EXPECT_FALSE(f.globals.imported);
  EXPECT_TRUE(imported.empty());
}

TEST_F(ImportScreensTest, TheGainsItemWarnsFirstAndTerminarCloses) {
  // After the gains warning, Esc leaves the folder prompt, and the menu's Terminar closes without
  // storing any setting.
  f.h.type("G<Enter><Esc><Alt-B><Right>T");
  CONVERT(f.session, hooks);
  EXPECT_TRUE(seen("Aviso! Importa os ganhos de capital contidos no IRPF2015 para o KAPRIX."));
  EXPECT_TRUE(seen("Drive e a pasta    G.Capital"));
  EXPECT_TRUE(f.h.terminal.script_done());
  EXPECT_TRUE(stored.empty());
}

TEST_F(ImportScreensTest, ThePromptProposesTheRememberedFolders) {
  struct Case {
    int item;
    const char* source;  // "": the folder remembered
    const char* word;
  };
  // With DIRPROV empty, items 4, 6 and 7 propose the fixed path shown, while items 3 and 5 propose
  // ROTAREANT. Item 4 also labels its destination "KAPRIX" alone.
  f.globals.DIRPROV = "";
  for (const Case& c :
       {Case{3, "", " Receita   "}, Case{5, "", " Receita   "},
        Case{4, "C:\\arquivos de programas RFB\\IRPF2015\\gravadas", " G.Capital "},
        Case{6, "C:\\arquivos de programas RFB\\IRPF2015\\gravadas", " Receita   "},
        Case{7, "C:\\arquivos de programas RFB\\IRPF2015\\gravadas", " Receita   "}}) {
    SCOPED_TRACE(c.item);
    screens.clear();
    f.h.type("<Esc>");
    // Esc at the prompt returns no folders and stores nothing.
    EXPECT_FALSE(PEGAOSDIR(f.session, c.item, hooks));
    const std::string shown = *c.source ? c.source : source;
    // The source is shown on screen row 2 and the work folder on row 4.
    EXPECT_TRUE(seen("  2 | │" + shown)) << shown;
    EXPECT_TRUE(seen("  4 | │" + work()));
    EXPECT_TRUE(seen(std::string("Drive e a pasta   ") + c.word));
    EXPECT_TRUE(
        seen(c.item == 4 ? "Drive e a Pasta    KAPRIX    " : "Drive e a Pasta    KAPRIX/MORVENA"));
    EXPECT_TRUE(stored.empty());
  }
  EXPECT_TRUE(f.h.terminal.script_done());
}

TEST_F(ImportScreensTest, AcceptedFoldersAreStoredAndTheDestinationIsMadeCurrent) {
  struct Case {
    int item;
    const char* remembered;  // where the source is stored
  };
  for (const Case& c :
       {Case{3, "ROTAREANT"}, Case{5, "ROTAREANT"}, Case{6, "DIRPROV"}, Case{7, "DIRPROV"}}) {
    SCOPED_TRACE(c.item);
    f.globals.DIRPROV = f.globals.ROTAREANT = source;
    const std::string target = (std::filesystem::path(f.tmp.path()) / "Nova").string();
    // Removing the target makes the dialog ask "Pasta nova"; the typed S creates the folder.
    std::filesystem::remove_all(target);
    f.globals.LOCARQ = target + "/";
    screens.clear();
    f.h.type("<Enter><Enter>S");
    const auto folders = PEGAOSDIR(f.session, c.item, hooks);
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->source, source);
    EXPECT_EQ(folders->destination, target);
    EXPECT_TRUE(seen("Pasta nova para KAPRIX/MORVENA?"));
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_EQ(f.globals.ROTADOANO, target);
    EXPECT_EQ(f.globals.LOCARQ, target + "/");
    // Settings are stored in this order: the source key, ROTADOANO, then DIRINST left empty.
    EXPECT_EQ(stored, (std::vector<std::string>{std::string(c.remembered) + "=" + source,
                                                "ROTADOANO=" + target, "DIRINST="}));
    EXPECT_TRUE(f.h.terminal.script_done());
  }
}

TEST_F(ImportScreensTest, AMissingSourceAsksWhetherToGoOnLooking) {
  // A source that does not exist. Answering S returns to the prompt and the later Esc ends it; N
  // ends at once. Neither stores anything.
  f.globals.ROTAREANT = source + "/nada";
  // "S": the prompt again, then Esc.
  f.h.type("<Enter><Enter><Enter>S<Esc>");
  EXPECT_FALSE(PEGAOSDIR(f.session, 3, hooks));
  EXPECT_TRUE(seen("Drive e/ou Pasta de Origem inexistente !!"));
  EXPECT_TRUE(seen("Continua procurando?"));
  // "N": abandoned at once.
  f.h.type("<Enter><Enter><Enter>N");
  EXPECT_FALSE(PEGAOSDIR(f.session, 3, hooks));
  EXPECT_TRUE(f.h.terminal.script_done());
  EXPECT_TRUE(stored.empty());
}

TEST_F(ImportScreensTest, WhatTheScanFindsUnusableIsToldAndNothingIsImported) {
  for (const char* message : {"O local escolhido não contém a informação pedida da Receita",
                              "Na pasta existem 3 declarações, mas não de 2014 ou 2015"}) {
    SCOPED_TRACE(message);
    scan.message = cp850::from_utf8(message);
    f.h.type("<Enter><Enter><Enter>");
    // Item 5 scans in receipts mode. The scan message is shown and nothing is imported.
    const ImportCounts c = LEIA_DISCO(f.session, 5, hooks);
    EXPECT_TRUE(seen(message));
    EXPECT_TRUE(seen("Verificando 1 de 1 declarações!"));
    EXPECT_EQ(c.converted, 0);
    EXPECT_EQ(scanned, source);
    EXPECT_EQ(scanned_mode, ImportMode::receipts);
    EXPECT_TRUE(imported.empty());
    EXPECT_TRUE(f.h.terminal.script_done());
  }
}

TEST_F(ImportScreensTest, TheFilesFoundAreOfferedAndNothingMarkedEnds) {
  found("b.DEC", kBeto, "BETO LIMA", "IRPF 0000015", ImportOutcome::converted);
  found("a.DBK", kAna, "ANA SOUZA", "IRPF 0000015", ImportOutcome::converted);
  // Esc in the list with nothing marked ends after the notices; both files are still counted as
  // listed.
  f.h.type("<Enter><Enter><Esc><Enter>");
  const ImportCounts c = LEIA_DISCO(f.session, 3, hooks);
  EXPECT_TRUE(seen("Selecao para a importacao -  Alt + Marca todos / Alt - Desmarca"));
  EXPECT_TRUE(seen("111.444.777-35│ANA SOUZA                     │IRPF 0000015"));
  EXPECT_TRUE(seen("Nro. de Declarações.    2"));
  EXPECT_TRUE(seen("Nenhum contribuinte foi marcado para a conversão."));
  EXPECT_TRUE(seen("Marque com S (sim) nos que deseja converter."));
  EXPECT_EQ(c.listed, 2);
  EXPECT_TRUE(imported.empty());
  EXPECT_TRUE(f.h.terminal.script_done());
}

// In name order: ANA (a final declaration: asked, then converted with a notice), BETO (already
// there), CARLA (refused), DAVI (not marked). Every import asks its question on the screen.
TEST_F(ImportScreensTest, TheMarkedFilesAreConvertedInNameOrderAndCounted) {
  found("c.DEC", "39053344705", "CARLA DIAS", "IRPF 0000015", ImportOutcome::refused,
        "Registro 27 campo I7_4: valor 99999999999999 não cabe");
  found("d.DEC", "86288366757", "DAVI REIS", "IRPF 0000015", ImportOutcome::converted);
  found("a.DEC", kAna, "ANA SOUZA", "Final0000015", ImportOutcome::converted, "",
        {cp850::from_utf8("Dependente MARIA: deixado de fora pela idade")});
  found("b.DEC", kBeto, "BETO LIMA", "IRPF 0000015", ImportOutcome::existing);
  // The fake import asks this question on every call, and the answers collected show what the keys
  // typed ahead supplied.
  question = "Cria assim mesmo?";
  // The loop looks for Esc after every file and takes the keys typed ahead: the keys of the
  // boxes of later files wait.
  f.h.type(
      "<Enter><Enter><End>SSSN<Esc>"
      "S"
      "S"
      "<Enter>"
      "<Wait 10>N"
      "<Wait 10>N<Enter>");
  const ImportCounts c = LEIA_DISCO(f.session, 3, hooks);
  EXPECT_TRUE(seen("Essa foi uma declaracao Final."));
  EXPECT_TRUE(seen("Deseja converte-la para uma retificacao?"));
  EXPECT_TRUE(seen("Cria assim mesmo?"));
  EXPECT_TRUE(seen("111.444.777-35 ANA SOUZA"));
  EXPECT_TRUE(seen("Dependente MARIA: deixado de fora pela idade"));
  EXPECT_TRUE(seen("Registro 27 campo I7_4: valor 99999999999999 não cabe"));
  // Only marked files are imported, in name order. The fake results decide the outcomes whatever
  // is answered.
  EXPECT_EQ(imported, (std::vector<std::string>{"a.DEC", "b.DEC", "c.DEC"}));
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(destination, work());
  EXPECT_EQ(c.listed, 4);
  EXPECT_EQ(c.converted, 1);
  EXPECT_EQ(c.existing, 1);
  // Not converted counts both the refused file and the unmarked one: 1 + 1 = 2, with 4 listed and
  // 0 remaining.
  EXPECT_EQ(c.not_converted, 2);
  EXPECT_EQ(c.remaining, 0);
  EXPECT_EQ(counters(), (std::vector<std::string>{" A converter     4  ", " Convertidos     1  ",
                                                  " Já existente    1  ", " Não converter   2  ",
                                                  " Faltam ......   0  "}));
  // The box title on row 3 must be intact after the counters are drawn over it.
  EXPECT_EQ(f.h.text(3, 18, 22), "┌- CPF's ────────────┐");
  EXPECT_TRUE(f.h.terminal.script_done());
}

TEST_F(ImportScreensTest, AFinalDeclarationDeclinedIsNotConverted) {
  // The origem prefix names the kind of declaration: "Saida0000015" shows "Essa foi uma declaracao
  // Saida.", as "Final0000015" shows "Final".
  found("a.DEC", kAna, "ANA SOUZA", "Saida0000015", ImportOutcome::converted);
  f.h.type("<Enter><Enter><Alt-=><Esc>N");
  const ImportCounts c = LEIA_DISCO(f.session, 3, hooks);
  EXPECT_TRUE(seen("Essa foi uma declaracao Saida."));
  EXPECT_TRUE(imported.empty());
  // Declining the conversion skips the import and counts the file as not converted.
  EXPECT_EQ(c.not_converted, 1);
  EXPECT_EQ(c.converted, 0);
}

TEST_F(ImportScreensTest, EscDuringTheLoopAsksWhetherToAbandon) {
  struct Case {
    const char* answer;
    std::size_t imports;
  };
  // Answering S to the abandon question stops after the first import, and N goes on to the second.
  // Window 4 stays open only when going on, so it is closed before the next case.
  for (const Case& c : {Case{"S", 1}, Case{"N", 2}}) {
    SCOPED_TRACE(c.answer);
    scan = {};
    imported.clear();
    screens.clear();
    found("a.DEC", kAna, "ANA SOUZA", "IRPF 0000015", ImportOutcome::converted);
    found("b.DEC", kBeto, "BETO LIMA", "IRPF 0000015", ImportOutcome::converted);
    f.h.type(std::string("<Enter><Enter><Alt-=><Esc><Esc><Wait 10>") + c.answer);
    LEIA_DISCO(f.session, 3, hooks);
    EXPECT_TRUE(seen("Abandona a conversão dos dados? S/N"));
    EXPECT_EQ(imported.size(), c.imports);
    EXPECT_EQ(f.session.windows.is_open(4), *c.answer == 'N');
    f.session.windows.FECHAJAN(4);
    EXPECT_TRUE(f.h.terminal.script_done());
  }
}

TEST_F(ImportScreensTest, AConversionMarksTheImportAndListsTheDestinationFolder) {
  found("a.DEC", kAna, "ANA SOUZA", "IRPF 0000015", ImportOutcome::converted);
  const std::string target = (std::filesystem::path(f.tmp.path()) / "Receita").string();
  // LOCARQ decides the destination that CONVERT passes to the import.
  f.globals.LOCARQ = target + "/";
  // Item 3, the first of the menu opened; the counters wait for a key; then "&Fim ".
  f.h.type("<Enter><Enter><Enter>S<Alt-=><Esc><Wait 10><Enter><Alt-F>");
  CONVERT(f.session, hooks);
  EXPECT_TRUE(f.globals.imported);
  EXPECT_EQ(destination, target);
  store::Access a = f.session.access();
  // Table 50 is opened unless the workspace already holds it.
  ASSERT_TRUE(f.session.workspace.held(50) || store::ABERTURA(a, 50));
  dbf::Table& list = f.session.workspace.table(50);
  int selected = 0;
  std::string selected_folder;
  // Exactly one row of the folder list must be selected, and its DIRETOR must be the destination.
  for (list.go_top(); !list.eof(); list.skip()) {
    if (text::trim(list.get_text("SELEC")) != "S") continue;
    ++selected;
    selected_folder = text::rtrim(list.get_text("DIRETOR"));
  }
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(selected_folder, target);
  EXPECT_TRUE(f.h.terminal.script_done());
}

TEST_F(ImportScreensTest, AFailureUnderTheImportIsToldAndTheDialogGoesOn) {
  found("a.DEC", kAna, "ANA SOUZA", "IRPF 0000015", ImportOutcome::converted);
  found("b.DEC", kBeto, "BETO LIMA", "IRPF 0000015", ImportOutcome::converted);
  // The original fake import is captured first so that the wrapper can call it for a.DEC.
  const auto convert = hooks.importer.import;
  hooks.importer.import = [&](store::Access& a, const std::string& folder, const std::string& path,
                              const ImportOptions& options) {
    // b.DEC's exception text is shown on screen, and the dialog goes on to the menu's <Alt-F>.
    if (path.ends_with("b.DEC")) throw std::runtime_error("Tabela IMP0215 danificada");
    return convert(a, folder, path, options);
  };
  f.h.type("<Enter><Enter><Enter><Alt-=><Esc><Wait 10><Enter><Enter><Alt-F>");
  CONVERT(f.session, hooks);
  EXPECT_TRUE(seen("Tabela IMP0215 danificada"));
  EXPECT_TRUE(f.globals.imported);  // ANA was written before
  EXPECT_TRUE(f.h.terminal.script_done());
}

// The screens over the real scan and conversion: a new taxpayer's 2015 file is written, a 2014
// file of a taxpayer already in the folder leaves it alone, a cut file is refused by name.
TEST_F(ImportScreensTest, RealFilesAreScannedConvertedAndCounted) {
  // The real scan_folder and import_file replace the fakes. This local put writes into the
  // screens' source folder, not the import fixture's.
  hooks.importer = {scan_folder, import_file};
  const auto put = [this](const std::string& name, const std::string& bytes) {
    std::ofstream(source + "/" + name, std::ios::binary) << bytes;
  };
  put("novo.DEC", declaration(2015, "39053344705", "CARLA DIAS",
                              {utility::testing::source("11222333000181", "EMPRESA", "1234500")}));
  put("ana.DBK", declaration(2014, kAna, "ANA SOUZA NOVA"));
  std::string cut = declaration(2015, "86288366757", "DAVI REIS");
  // Dropping the last 4 bytes removes the final "T9\r\n", so the file is refused and counted as
  // not converted.
  put("cortado.BAK", cut.substr(0, cut.size() - 4));
  f.h.type("<Enter><Enter><Alt-=><Esc><Wait 10><Enter>");
  const ImportCounts c = LEIA_DISCO(f.session, 3, hooks);
  EXPECT_TRUE(seen("cortado.BAK"));
  EXPECT_EQ(c.listed, 3);
  EXPECT_EQ(c.converted, 1);
  EXPECT_EQ(c.existing, 1);
  EXPECT_EQ(c.not_converted, 1);
  EXPECT_EQ(rows(9, "39053344705", "NOMECONTR", "CARLA DIAS"), 1);
  // The 14 CNPJ digits are stored in table 2 as "11.222.333/0001-81".
  EXPECT_EQ(rows(2, "39053344705", "I1_3", "11.222.333/0001-81"), 1);
  // The 2014 file leaves the existing name in place, so its "NOVA" name is not written.
  EXPECT_EQ(rows(9, kAna, "NOMECONTR", "ANA SOUZA"), 1);
  EXPECT_EQ(rows(9, "86288366757"), 0);
  EXPECT_TRUE(f.h.terminal.script_done());
}

}  // namespace
}  // namespace kx::utility::testing
