/*
 * Checks how an XML index of items keyed by CPF is rewritten on export, rejected when unreadable,
 * rebuilt from bare items, and how a copiaIdentificador element is read from and written into a
 * document. Each updated_index case feeds an old index (or none), the kNew batch and the kSaved
 * time, compares the exact text, checks it with the fixture's well_formed, then exports again to
 * prove the CPF is not duplicated.
 */
#include "exchange/index_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::well_formed;

// The item every update case inserts; its CPF also appears in old indexes, in comments and as
// another item's name, to test what counts as a match.
const IndexItem kNew{"123.456.789-09", R"(<item cpf="123.456.789-09" nome="NEW"/>)"};
// Shows up in the output only when there is no old index, as the new root's dataHoraSalvamento
// attribute.
constexpr const char* kSaved = "14/12/2026 10:20:30";

// Restarts the search one character past each hit, so overlapping matches count: "aaa" with "aa"
// gives 2.
int occurrences(const std::string& s, const std::string& part) {
  int n = 0;
  for (auto at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

struct Update {
  const char* what;
  // nullopt stands for an index that does not exist yet.
  std::optional<std::string> old;
  std::string expected;
};

// The expected texts show that a matching item is removed whole (attributes split over lines,
// children, its indentation and newline), and the new one is put just before the root's end tag. A
// self-closed root is opened, and anything after the first root end is dropped. Single-quoted
// attributes, comments, BOM, UTF-8 and references are kept untouched.
TEST(IndexUpdate, PutsTheItemOnceAndKeepsEverythingElse) {
  const std::vector<Update> cases = {
      {"missing", std::nullopt,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
       R"(<classe xmlns="http://www.serpro.gov.br/irpf" classeJava="serpro.ppgd.irpf.DeclaracaoIRPF" )"
       R"(dataHoraSalvamento="14/12/2026 10:20:30"><item cpf="123.456.789-09" nome="NEW"/></classe>)"},
      {"empty list closed on itself",
       R"(<classe xmlns="u" classeJava="serpro.ppgd.irpf.ColecaoIdDeclaracao" tipoItens="serpro.ppgd.irpf.IdentificadorDeclaracao"/>)",
       R"(<classe xmlns="u" classeJava="serpro.ppgd.irpf.ColecaoIdDeclaracao" tipoItens="serpro.ppgd.irpf.IdentificadorDeclaracao">)"
       R"(<item cpf="123.456.789-09" nome="NEW"/></classe>)"},
      {"pretty-printed, CPF in the middle on two lines",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<classe a=\"1\">\n"
       "  <item cpf=\"111.111.111-11\" nome=\"A\"/>\n"
       "  <item\n     cpf=\"123.456.789-09\" nome=\"OLD\"/>\n"
       "  <item cpf=\"222.222.222-22\" nome=\"B\"></item>\n</classe>\n",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<classe a=\"1\">\n"
       "  <item cpf=\"111.111.111-11\" nome=\"A\"/>\n"
       "  <item cpf=\"222.222.222-22\" nome=\"B\"></item>\n"
       "<item cpf=\"123.456.789-09\" nome=\"NEW\"/></classe>"},
      {"CPF already there, with children",
       R"(<classe><item cpf="123.456.789-09"><x y="1"/></item><item cpf="1"/></classe>)",
       R"(<classe><item cpf="1"/><item cpf="123.456.789-09" nome="NEW"/></classe>)"},
      {"the CPF as another item's name, in single quotes",
       R"(<classe><item nome='123.456.789-09' cpf='999.999.999-99'/></classe>)",
       R"(<classe><item nome='123.456.789-09' cpf='999.999.999-99'/><item cpf="123.456.789-09" nome="NEW"/></classe>)"},
      {"comments, text after the root's end",
       "\xEF\xBB\xBF<!-- a --><classe><!-- <item cpf='123.456.789-09'/> --></classe>"
       R"(<item cpf="123.456.789-09"/></classe>)",
       "\xEF\xBB\xBF<!-- a --><classe><!-- <item cpf='123.456.789-09'/> -->"
       R"(<item cpf="123.456.789-09" nome="NEW"/></classe>)"},
      {"UTF-8 names and references kept",
       "<classe><item cpf=\"2\" nome=\"JOS\xC3\x89 &amp; M&#xE3;E\"/></classe>",
       "<classe><item cpf=\"2\" nome=\"JOS\xC3\x89 &amp; M&#xE3;E\"/>"
       R"(<item cpf="123.456.789-09" nome="NEW"/></classe>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The view points into c.old, which outlives the call.
    const std::optional<std::string_view> old =
        c.old ? std::optional<std::string_view>(*c.old) : std::nullopt;
    const std::string index = updated_index(old, {kNew}, kSaved);
    EXPECT_EQ(index, c.expected);
    EXPECT_TRUE(well_formed(index));
    // Exported again: still once.
    EXPECT_EQ(occurrences(updated_index(index, {kNew}, kSaved), "cpf=\"123.456.789-09\""), 1);
  }
}

// Both 111 entries collapse to the last one (n="3"). The old 222 item is replaced. The untouched
// cpf="3" item stays first, and the new items follow in the order of each CPF's last entry in the
// batch.
TEST(IndexUpdate, ABatchPutsEveryItemInOnePassTheLastOfACpfWinning) {
  const std::vector<IndexItem> batch = {
      {"111.111.111-11", R"(<item cpf="111.111.111-11" n="1"/>)"},
      {"222.222.222-22", R"(<item cpf="222.222.222-22" n="2"/>)"},
      {"111.111.111-11", R"(<item cpf="111.111.111-11" n="3"/>)"},
  };
  EXPECT_EQ(updated_index(R"(<classe><item cpf="222.222.222-22" n="0"/><item cpf="3"/></classe>)",
                          batch, kSaved),
            R"(<classe><item cpf="3"/><item cpf="222.222.222-22" n="2"/>)"
            R"(<item cpf="111.111.111-11" n="3"/></classe>)");
}

// Each input breaks a different rule: missing or mismatched ends, wrong root, duplicate or
// unspaced attributes, a non-UTF-8 declaration, DOCTYPE, a control byte, an undefined entity, a
// raw '<' in a value, a lone non-UTF-8 byte, '--' in a comment, ']]>' in text, a blank before the
// declaration, and nesting too deep.
TEST(IndexUpdate, AnIndexThatIsNotAWellFormedListIsUnreadable) {
  std::string deep;
  // Together with classe this nests 71 elements, which must exceed the reader's depth bound.
  for (int i = 0; i < 70; ++i) deep += "<a>";
  for (int i = 0; i < 70; ++i) deep += "</a>";
  const std::vector<std::string> bad = {
      "",
      "garbage",
      "<classe>",
      "<classe><item cpf=\"1\"/>",
      "<other/>",
      "<classe><item cpf=\"1\"></classe>",
      "<classe a=\"1\" a=\"2\"/>",
      "<classe a=\"1\"b=\"2\"/>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><classe/>",
      "<!DOCTYPE classe><classe/>",
      "<classe>\x01</classe>",
      "<classe>&nbsp;</classe>",
      "<classe><item cpf=\"a<b\"/></classe>",
      "<classe><item nome=\"JOS\xC9\"/></classe>",
      "<classe><!-- a -- b --></classe>",
      "<classe>]]></classe>",
      " <?xml version=\"1.0\"?><classe/>",
      "<classe>" + deep + "</classe>",
  };
  for (const auto& old : bad) {
    SCOPED_TRACE(old);
    EXPECT_THROW(updated_index(old, {kNew}, kSaved), UnreadableIndex);
  }
}

TEST(IndexUpdate, TheRecoveredIndexListsItsItemsInTheCollectionRoot) {
  // The items are concatenated inside a fresh collection root, with no XML declaration and no save
  // time.
  const std::string index = rebuilt_index({R"(<item cpf="1"/>)", R"(<item cpf="2"/>)"});
  EXPECT_EQ(index,
            R"(<classe xmlns="http://www.serpro.gov.br/irpf" classeJava="serpro.ppgd.irpf.ColecaoIdDeclaracao" )"
            R"(tipoItens="serpro.ppgd.irpf.IdentificadorDeclaracao"><item cpf="1"/><item cpf="2"/></classe>)");
  EXPECT_TRUE(well_formed(index));
}

// The returned copy starts right after the element name and ends at its own "/>", skipping the
// "/>" inside a quoted value. A name that continues past copiaIdentificador does not match.
// Writing goes before the final root end, drops the trailing CRLF, and gives nullopt when the root
// is never closed.
TEST(IdentificationCopy, IsFoundAfterBlanksAndWrittenOverTheFinalRootEnd) {
  EXPECT_EQ(identification_copy("<classe><a/><copiaIdentificador\n cpf=\"1\" x=\"/>\"/></classe>"),
            "\n cpf=\"1\" x=\"/>\"/>");
  EXPECT_EQ(identification_copy("<classe><copiaIdentificadorX cpf=\"1\"/></classe>"),
            std::nullopt);
  EXPECT_EQ(with_identification_copy("<classe><a/></classe>\r\n", "<copiaIdentificador cpf=\"1\"/>"),
            "<classe><a/><copiaIdentificador cpf=\"1\"/></classe>");
  EXPECT_EQ(with_identification_copy("<classe><a/>", "<copiaIdentificador/>"), std::nullopt);
}

}  // namespace
}  // namespace kx::exchange
