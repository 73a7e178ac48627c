// Remembered paying sources, payees and descriptions: Ctrl-Enter remembers the row's entry once,
// Alt-F1, Alt-F4 and Alt-F5 open the remembered entries and Ctrl-Enter takes one back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lists_fixture.h"
#include "store/access.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RememberedTest : public ListsTest {
 protected:
  void SetUp() override { taxpayer(kTaxpayer); }
  // The rows of system table n (52, 53, 74): `fields` as rows() gives them.
  std::vector<std::string> entries(int n, const std::vector<std::string>& fields) {
    store::Access a = fx.session.access();
    EXPECT_TRUE(store::ABERTURA(a, n));
    std::vector<std::string> out;
    fx.workspace.table(n).scan([&](uint32_t, const dbf::RecordView& r) {
      std::string line;
      for (const std::string& f : fields) {
        const dbf::Field& field = *r.schema().find(f);
        if (!line.empty()) line += "|";
        line += field.type == dbf::FieldType::numeric ? r.number(field).str()
                                                      : cp850::to_utf8(text::trim(r.text(field)));
      }
      out.push_back(line);
      return true;
    });
    return out;
  }
};

// A source remembered twice is there once; its pick is a new row with its name and CNPJ.
TEST_F(RememberedTest, ASourceRememberedIsPickedBackAsANewRow) {
  add(2, {{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_2", "EMPRESA"},
          {"I1_3", "11.222.333/0001-81"}, {"I1_4", "1000"}});
  open();
  run(1, 11, "<Ctrl-Enter><Ctrl-Enter><Alt-F1><Ctrl-Enter><Esc>");
  EXPECT_THAT(entries(74, {"NOME", "CGCCPF"}), ElementsAre("EMPRESA|11.222.333/0001-81"));
  EXPECT_THAT(rows(2, {"I1_1", "I1_2", "I1_3", "I1_4"}),
              ElementsAre("J|EMPRESA|11.222.333/0001-81|1000.00",
                          "J|EMPRESA|11.222.333/0001-81|0.00"));
}

TEST_F(RememberedTest, ARowWithoutANameIsNotRemembered) {
  add(2, {{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "1000"}});
  open();
  run(1, 11, "<Ctrl-Enter><Esc>");
  EXPECT_THAT(entries(74, {"NOME"}), IsEmpty());
}

// The list of remembered sources left with Esc changes nothing.
TEST_F(RememberedTest, LeavingTheRememberedSourcesTakesNothing) {
  add(2, {{"CPF", kTaxpayer}, {"I1_1", "D"}, {"I1_11", "N"}, {"I1_2", "FONTE"}});
  open();
  run(1, 13, "<Right><Ctrl-Enter><Alt-F1><Esc><Esc>");
  EXPECT_THAT(rows(2, {"I1_2"}), ElementsAre("FONTE"));
  EXPECT_THAT(entries(74, {"NOME"}), ElementsAre("FONTE"));
}

// A payee remembered with its code goes into the new row of the payments.
TEST_F(RememberedTest, APayeeRememberedFillsTheNewRow) {
  add(6, {{"CPF", kTaxpayer}, {"I6_1", "DR JOSE"}, {"I6_2", "111.444.777-35"}, {"I6_3", "10"},
          {"I6_4", "500"}});
  open();
  run(4, 43, "<Ctrl-Enter><Down><Alt-F4><Ctrl-Enter><Esc>");
  EXPECT_THAT(entries(53, {"NOME", "CGCCPF", "CODIGO"}), ElementsAre("DR JOSE|111.444.777-35|10"));
  EXPECT_THAT(rows(6, {"I6_1", "I6_2", "I6_3", "I6_4"}),
              ElementsAre("DR JOSE|111.444.777-35|10|500.00", "DR JOSE|111.444.777-35|10|0.00"));
}

// A description with its code goes into the asset the cursor is on.
TEST_F(RememberedTest, ADescriptionRememberedFillsTheCurrentAsset) {
  add(4, {{"CPF", kTaxpayer}, {"I7_1", "1"}, {"I7_0", "10"}, {"I7_2", "CASA NA PRAIA"},
          {"I7_5", "11"}});
  add(4, {{"CPF", kTaxpayer}, {"I7_1", "2"}, {"I7_0", "20"}, {"I7_4", "300"}});
  open();
  run(5, 51, "<Ctrl-Enter><Down><Alt-F5><Ctrl-Enter><Esc>");
  EXPECT_THAT(entries(52, {"DESCRICAO", "CODIGO"}), ElementsAre("CASA NA PRAIA|11"));
  EXPECT_THAT(rows(4, {"I7_1", "I7_2", "I7_5", "I7_4"}),
              ElementsAre("1|CASA NA PRAIA|11|0.00", "2|CASA NA PRAIA|11|300.00"));
}

// Alt-F1 on the CNPJ/CPF column picks a taxpayer of the folder as a paying source.
TEST_F(RememberedTest, ATaxpayerOfTheFolderIsASource) {
  open();
  run(1, 11, "<Right><Right><Right><Right><Right><Right><Alt-F1><Enter><Esc>");
  EXPECT_THAT(rows(2, {"I1_2", "I1_3"}), ElementsAre("ANA SOUSA|111.444.777-35"));
}

// The remembered entries' own cells: the identifier checked and formatted, the payment code
// looked up.
TEST_F(RememberedTest, TheRememberedEntriesCheckTheirCells) {
  open();
  watch();
  fx.h.type("FIRMA<Enter><Right>11222333000182<Enter><Enter><Esc><Esc>");
  lists.EDITA(46, {});
  fx.h.type("JOAO<Enter><Right>11144477735<Enter><Right>10<Enter><Esc>");
  lists.EDITA(30, {});
  EXPECT_THAT(entries(74, {"NOME", "CGCCPF"}), ElementsAre("FIRMA|"));
  EXPECT_TRUE(saw("ATENÇÃO! CNPJ 11.222.333/0001-82 está incorreto."));
  EXPECT_THAT(entries(53, {"NOME", "CGCCPF", "CODIGO"}), ElementsAre("JOAO|111.444.777-35|10"));
  EXPECT_TRUE(saw("Fonoaudiólogos no exterior"));
}

}  // namespace
}  // namespace kx::declaration::testing
