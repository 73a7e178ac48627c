/*
 * Checks that hand_over_one and hand_over write each declaration's XML into a folder named by its
 * CPF under the data folder and keep one item per CPF in iddeclaracoes.xml. Each test works in its
 * own TempFolder at a fixed time and reads back what was written. Failures on the index raise
 * HandoverError after the declaration file is written, a folder that cannot be made stops only its
 * own declaration, and VEJAERRO's messages are matched to system error codes.
 */
#include "exchange/handover.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <filesystem>

#include "../os/temp_folder.h"
#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::well_formed;

// A fixed time keeps the written files independent of the clock.
const DateTime kNow{*Date::from_ymd(2026, 12, 14), 10, 20, 30};

HandOver declaration_of(const std::string& cpf_digits, const std::string& name) {
  ExportInput in = input({{"CPF", cpf_digits}, {"NOMECONTR", name}});
  in.cpf = cpf_digits;
  return prepare_hand_over(in);
}

int occurrences(const std::string& s, const std::string& part) {
  int n = 0;
  // The search resumes one byte after each match, so overlapping matches count too.
  for (auto at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

TEST(HandOver, WritesTheFileInItsFolderAndTheItemOnceInTheIndex) {
  os::testing::TempFolder data;
  const HandOver first = declaration_of("12345678909", "ANA");
  hand_over_one(data.path(), first, kNow);
  // The same CPF again under a new name: the index must keep a single item holding only the newer
  // name; the closing quote in the ANA search keeps "ANA MARIA" from matching it.
  hand_over_one(data.path(), declaration_of("12345678909", "ANA MARIA"), kNow);

  const std::string file = data.read("12345678909/12345678909.xml");
  EXPECT_TRUE(well_formed(file));
  EXPECT_NE(file.find(R"( nome="ANA MARIA")"), std::string::npos);
  EXPECT_TRUE(file.ends_with(R"(versaoBeta="N"/></classe>)"));
  const std::string index = data.read("iddeclaracoes.xml");
  EXPECT_TRUE(well_formed(index));
  EXPECT_EQ(occurrences(index, R"(<item cpf="123.456.789-09")"), 1);
  EXPECT_NE(index.find(R"( nome="ANA MARIA")"), std::string::npos);
  EXPECT_EQ(index.find(R"( nome="ANA")"), std::string::npos);
}

TEST(HandOver, FindsTheIndexAndTheFileWithoutRegardToCase) {
  os::testing::TempFolder data;
  // Upper-case names already there are the ones written to: no lower-case twin appears, and the
  // new item follows the old one.
  data.write("IDDECLARACOES.XML", R"(<classe><item cpf="111.111.111-11"/></classe>)");
  data.write("12345678909/12345678909.XML", "old");
  hand_over_one(data.path(), declaration_of("12345678909", "ANA"), kNow);
  EXPECT_FALSE(std::filesystem::exists(data / "iddeclaracoes.xml"));
  EXPECT_FALSE(std::filesystem::exists(data / "12345678909/12345678909.xml"));
  EXPECT_TRUE(well_formed(data.read("12345678909/12345678909.XML")));
  const std::string index = data.read("IDDECLARACOES.XML");
  EXPECT_TRUE(index.starts_with(R"(<classe><item cpf="111.111.111-11"/><item cpf="123.456.789-09")"))
      << index;
}

TEST(HandOver, ABatchWritesEveryFileThenTheIndexOnce) {
  os::testing::TempFolder data;
  const auto outcome = hand_over(
      data.path(), {declaration_of("11111111111", "A"), declaration_of("22222222222", "B")}, kNow);
  EXPECT_EQ(outcome, (std::vector<std::vector<std::string>>{{}, {}}));
  const std::string index = data.read("iddeclaracoes.xml");
  EXPECT_TRUE(well_formed(index));
  EXPECT_EQ(occurrences(index, "<item "), 2);
  // Items follow the order of the batch.
  EXPECT_LT(index.find(R"(cpf="111.111.111-11")"), index.find(R"(cpf="222.222.222-22")"));
  EXPECT_TRUE(std::filesystem::exists(data / "22222222222/22222222222.xml"));
}

TEST(HandOver, AFolderThatCannotBeMadeStopsThatDeclarationOnly) {
  os::testing::TempFolder data;
  // A plain file holds the folder's name, so only the first declaration fails: its outcome is the
  // three kFolderFailed lines followed by the path, and it is left out of the index while the
  // second is written and indexed.
  data.write("11111111111", "a plain file where the folder goes");
  const auto outcome = hand_over(
      data.path(), {declaration_of("11111111111", "A"), declaration_of("22222222222", "B")}, kNow);
  ASSERT_EQ(outcome.size(), 2u);
  EXPECT_EQ(outcome[0], (std::vector<std::string>{std::string(kFolderFailed[0]),
                                                  std::string(kFolderFailed[1]),
                                                  std::string(kFolderFailed[2]), data / "11111111111"}));
  EXPECT_TRUE(outcome[1].empty());
  const std::string index = data.read("iddeclaracoes.xml");
  EXPECT_EQ(index.find("111.111.111-11"), std::string::npos);
  EXPECT_NE(index.find("222.222.222-22"), std::string::npos);
}

TEST(HandOver, AnUnreadableIndexIsLeftAsItWasAfterTheFileIsWritten) {
  os::testing::TempFolder data;
  // A truncated index makes hand_over_one throw with kUnreadableIndex alone; the index keeps its
  // bytes, and the declaration file, written before, stays.
  data.write("iddeclaracoes.xml", "<classe><item cpf=\"1\"");
  try {
    hand_over_one(data.path(), declaration_of("12345678909", "ANA"), kNow);
    FAIL() << "no error";
  } catch (const HandoverError& e) {
    EXPECT_EQ(e.lines(), std::vector<std::string>{std::string(kUnreadableIndex)});
  }
  EXPECT_EQ(data.read("iddeclaracoes.xml"), "<classe><item cpf=\"1\"");
  EXPECT_TRUE(std::filesystem::exists(data / "12345678909/12345678909.xml"));
}

TEST(HandOver, AnIndexThatCannotBeReplacedGivesItsFileError) {
  os::testing::TempFolder data;
  // A directory with content under the index's name cannot be replaced; the single error line is
  // the numbered one, and the directory stays.
  std::filesystem::create_directories(data / "iddeclaracoes.xml/in the way");
  try {
    hand_over_one(data.path(), declaration_of("12345678909", "ANA"), kNow);
    FAIL() << "no error";
  } catch (const HandoverError& e) {
    ASSERT_EQ(e.lines().size(), 1u);
    EXPECT_TRUE(e.lines()[0].starts_with("Erro nro: ")) << e.lines()[0];
  }
  EXPECT_TRUE(std::filesystem::is_directory(data / "iddeclaracoes.xml/in the way"));
  EXPECT_TRUE(std::filesystem::exists(data / "12345678909/12345678909.xml"));
}

TEST(HandOver, FileErrorsByTheirSystemCode) {
  // Only ENOENT names the path, EROFS reads as EACCES, and a code without a message of its own
  // gives "Erro nro:" with its number.
  const std::pair<int, std::string> cases[] = {
      {ENOENT, "Erro! Arquivo /d/x.xml não encontrado"},
      {ENOTDIR, "Erro! Caminho não encontrado"},
      {EMFILE, "Erro! Muitos arquivos abertos. Confira o Config e Autoexec."},
      {EACCES, "Erro! Acesso negado. Outro terminal usando? "},
      {EROFS, "Erro! Acesso negado. Outro terminal usando? "},
      {ENOSPC, "Problemas na gravação da Declaração."},
      {EISDIR, "Erro nro:  21"},
  };
  // VEJAERRO's text is CP850, converted to UTF-8 to compare with these literals.
  for (const auto& [code, message] : cases)
    EXPECT_EQ(cp850::to_utf8(VEJAERRO(code, "/d/x.xml")), message) << code;
}

}  // namespace
}  // namespace kx::exchange
