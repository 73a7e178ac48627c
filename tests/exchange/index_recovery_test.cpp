/*
 * Checks that recover_index walks a data folder of CPF-named subfolders, keeps or rebuilds the
 * identifier copy inside each declaration file, gathers those copies into a fresh index file and
 * counts the outcomes in a Recovery. summary() turns those counts into report lines. Each test
 * builds the tree in a TempFolder and runs the recovery with a lookup from CPF to registry row and
 * a fixed clock. It then checks the counts, the files left on disk and the summary text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../os/temp_folder.h"
#include "base/cp850.h"
#include "exchange/handover.h"
#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::row;
using testing::well_formed;

// Takes string_views so that plain literals and _cp ones can share one brace list when compared
// with summary().
std::vector<std::string> lines(std::initializer_list<std::string_view> texts) {
  return {texts.begin(), texts.end()};
}

// Fixed clock passed to recover_index; the repaired file's dataUltimoAcesso must show exactly this
// time, day first.
const DateTime kNow{*Date::from_ymd(2026, 12, 14), 10, 20, 30};

// A declaration that already holds its copiaIdentificador; the nome KEPT shows that recovery
// copies this element into the index as found instead of rebuilding it from the lookup.
std::string file_with_copy(const std::string& formatted) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<classe><contribuinte/>"
         "<copiaIdentificador cpf=\"" + formatted + "\" nome=\"KEPT\"/></classe>";
}
// The same file with no copy, which recovery must either rebuild from the lookup or leave
// untouched.
const std::string kWithoutCopy = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<classe><contribuinte/></classe>";

// Counting the fixture: folders 111…, 222…, 333…, 444…, 555… and 666… make 6. Recovered are 111
// and 222 (registered) plus 666 (unregistered), so 3. 333 and 444 hold no XML, so 2 are empty. 555
// has no copy and no lookup row, so 1 is unrepairable. 777… is a plain file, abc is not a CPF, and
// the old index is a file, so none of these count.
TEST(IndexRecovery, ListsEveryCpfFolderRepairsWhatItCanAndCountsTheRest) {
  os::testing::TempFolder data;
  data.write("11111111111/11111111111.xml", file_with_copy("111.111.111-11"));  // good
  data.write("22222222222/22222222222.xml", kWithoutCopy);                       // repairable
  std::filesystem::create_directories(data / "33333333333");                     // empty
  data.write("44444444444/notes.txt", "kept");                                   // no file
  data.write("55555555555/55555555555.xml", kWithoutCopy);                       // unknown CPF
  // The upper-case extension is still found, and the copy already inside makes this folder
  // recovered even without a lookup row.
  data.write("66666666666/66666666666.XML", file_with_copy("666.666.666-66"));   // unknown, good
  data.write("77777777777", "a plain file");
  data.write("abc/abc.xml", file_with_copy("000.000.000-00"));
  data.write("IDDECLARACOES.XML", "<classe>lost</classe>");

  // Only 111 and 222 are registered; RETIFICA "S" on 222 becomes declaracaoRetificadora="1" in the
  // rebuilt copy.
  const TaxpayerLookup lookup = [](std::string_view cpf) -> std::optional<Row> {
    if (cpf == "11111111111") return row(9, {{"CPF", std::string(cpf)}, {"NOMECONTR", std::string("ANA")}});
    if (cpf == "22222222222")
      return row(9, {{"CPF", std::string(cpf)}, {"NOMECONTR", std::string("MARIA")},
                     {"RETIFICA", std::string("S")}});
    return std::nullopt;
  };
  // Collects the progress lines the recovery reports through its callback.
  std::vector<std::string> shown;
  const Recovery r =
      recover_index(data.path(), lookup, kNow, [&](const std::string& s) { shown.push_back(s); });

  EXPECT_EQ(r.folders, 6);
  EXPECT_EQ(r.recovered, 3);
  EXPECT_EQ(r.registered, 2);
  EXPECT_EQ(r.unregistered, 1);
  EXPECT_EQ(r.empty, 2);
  EXPECT_EQ(r.unreadable, 0);
  EXPECT_EQ(r.unrepairable, 1);
  EXPECT_EQ(r.messages, std::vector<std::string>{std::string(
                            "O contribuinte não foi localizado em nenhuma das pastas indicadas. "
                            "Impossível recuperar o CPF 555.555.555-55"_cp)});
  EXPECT_EQ(shown.front(), "Recuperando o CPF 111.111.111-11 ANA...");
  // 666 has no lookup row, so no name sits between the CPF and the dots.
  EXPECT_EQ(shown.back(), "Recuperando o CPF 666.666.666-66 ...........");

  // 333 held nothing and is removed; 444 counts as empty too, but it keeps its other file.
  EXPECT_FALSE(std::filesystem::exists(data / "33333333333"));
  EXPECT_EQ(data.read("44444444444/notes.txt"), "kept");
  EXPECT_EQ(data.read("11111111111/11111111111.xml"), file_with_copy("111.111.111-11"));
  // Files that cannot be repaired are left as they were found.
  EXPECT_EQ(data.read("55555555555/55555555555.xml"), kWithoutCopy);

  const std::string repaired = data.read("22222222222/22222222222.xml");
  EXPECT_TRUE(well_formed(repaired));
  // The rebuilt element goes where the closing </classe> (9 characters) was, with its attributes
  // in name order: cpf formatted, dataUltimoAcesso from kNow, declaracaoRetificadora from
  // RETIFICA.
  EXPECT_TRUE(repaired.starts_with(kWithoutCopy.substr(0, kWithoutCopy.size() - 9) +
                                   "<copiaIdentificador cpf=\"222.222.222-22\" dataUltimoAcesso="
                                   "\"14/12/2026 10:20:30\" declaracaoRetificadora=\"1\""))
      << repaired;
  EXPECT_NE(repaired.find(R"( nome="MARIA" )"), std::string::npos);
  EXPECT_NE(repaired.find(R"( tipoDeclaracaoAES="A" )"), std::string::npos);
  EXPECT_TRUE(repaired.ends_with(R"( versaoBeta="N"/></classe>)"));

  // An index already present under the upper-case name is overwritten in place, not joined by a
  // second, lower-case file.
  EXPECT_FALSE(std::filesystem::exists(data / "iddeclaracoes.xml"));
  const std::string index = data.read("IDDECLARACOES.XML");
  EXPECT_TRUE(well_formed(index));
  const std::string root =
      R"(<classe xmlns="http://www.serpro.gov.br/irpf" classeJava="serpro.ppgd.irpf.ColecaoIdDeclaracao" )"
      R"(tipoItens="serpro.ppgd.irpf.IdentificadorDeclaracao">)";
  // item2 is the repaired copy after its 19-character tag name; dropping the trailing 9-character
  // </classe> leaves the attributes ending in "/>", so each index item is a copy element renamed,
  // in folder order 111, 222, 666.
  const std::string item2 = repaired.substr(repaired.find("<copiaIdentificador") + 19);
  EXPECT_EQ(index, root + R"(<item cpf="111.111.111-11" nome="KEPT"/><item)" +
                       item2.substr(0, item2.size() - 9) +
                       R"(<item cpf="666.666.666-66" nome="KEPT"/></classe>)");

  // Lines for zero counts are left out, so no line for unreadable files appears here.
  EXPECT_EQ(r.summary(), lines({
                             "    Do total de 6 pastas foram:",
                             "    Recuperadas 3 declarações"_cp,
                             " sendo 2 com o CPF no KAPRIX",
                             "     e 1 com o CPF não encontrado"_cp,
                             "Não recuperadas 3 sendo:"_cp,
                             "   Pasta Vazia  2 sem arquivo XML",
                             "   Sem o CPF    1 para reparar",
                         }));
}

// Broken XML counts as unreadable, and the index is still written, well formed, under the
// lower-case name when none existed.
TEST(IndexRecovery, AFileThatCannotBeReadIsCountedAsDefective) {
  os::testing::TempFolder data;
  data.write("11111111111/11111111111.xml", "<classe><copiaIdentificador cpf=\"1></classe>");
  const Recovery r = recover_index(data.path(), {}, kNow);
  EXPECT_EQ(r.unreadable, 1);
  EXPECT_EQ(r.summary(), lines({"    Do total de 1 pastas foram:",
                                                   "Não recuperadas 1 sendo:"_cp,
                                                   "   Arquivo XML  1 com defeito"}));
  EXPECT_TRUE(well_formed(data.read("iddeclaracoes.xml")));
}

// abc is not a CPF folder, so no folder is counted, summary() returns no lines and no index file
// is created.
TEST(IndexRecovery, NothingToRecoverWritesNothing) {
  os::testing::TempFolder data;
  data.write("abc/abc.xml", "x");
  const Recovery r = recover_index(data.path(), {}, kNow);
  EXPECT_EQ(r.folders, 0);
  EXPECT_TRUE(r.summary().empty());
  EXPECT_FALSE(std::filesystem::exists(data / "iddeclaracoes.xml"));
}

// When registered or unregistered equals recovered, the two-line breakdown collapses into a single
// line.
TEST(IndexRecovery, TheSummaryNamesHowManyWereRegistered) {
  struct Case {
    int recovered, registered, unregistered;
    const char* line;
  };
  for (const Case& c : {Case{2, 2, 0, " Todas com o CPF cadastrado no Kaprix"},
                        Case{2, 0, 2, "  Nenhuma com o CPF cadastrado no Kaprix"}}) {
    Recovery r;
    // folders equals recovered so that no line for unrecovered folders is expected.
    r.folders = c.recovered;
    r.recovered = c.recovered;
    r.registered = c.registered;
    r.unregistered = c.unregistered;
    EXPECT_EQ(r.summary(), lines({"    Do total de 2 pastas foram:",
                                                     "    Recuperadas 2 declarações"_cp, c.line}));
  }
}

}  // namespace
}  // namespace kx::exchange
