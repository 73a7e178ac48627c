#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;

class ListEditorTest : public ListsTest {
 protected:
  void SetUp() override {
    taxpayer(kTaxpayer);
    open();
  }
};

// A declaration with rows before it is opened.
class ListRowsTest : public ListsTest {
 protected:
  void SetUp() override { taxpayer(kTaxpayer); }
  void income(const std::vector<std::string>& sources) {
    for (const std::string& name : sources)
      add(2, {{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_2", name}});
  }
  // Assets: item and line numbers.
  void assets(const std::vector<std::pair<int, int>>& rows) {
    for (auto [item, line] : rows)
      add(4, {{"CPF", kTaxpayer}, {"I7_1", std::to_string(item)}, {"I7_0", std::to_string(line)},
              {"I7_2", "BEM " + std::to_string(item)}});
  }
};

TEST_F(ListRowsTest, DelAsksAndDeletesTheCurrentRow) {
  income({"A", "B", "C"});
  open();
  watch();
  run(1, 11, "<Down><Del>n<Del>s<Esc>");
  EXPECT_THAT(rows(2, {"I1_2"}), ElementsAre("A", "C"));
  EXPECT_TRUE(saw("Confirma a Exclusão dessa linha?"));
}

TEST_F(ListRowsTest, InsertBeforeMovesTheFollowingRowsDown) {
  income({"A", "B"});
  add(2, {{"CPF", kTaxpayer}, {"I1_1", "D"}, {"I1_11", "N"}, {"I1_2", "DEP"}});
  open();
  run(1, 11, "<Down><Ins>sNOVA<Enter><Esc>");
  // The rows of other lists of the table move with them, in the table's order.
  EXPECT_THAT(rows(2, {"I1_1", "I1_2"}), ElementsAre("J|A", "J|NOVA", "J|B", "D|DEP"));
}

TEST_F(ListRowsTest, RenumberingLeavesItemsZeroAndNumbersTheRest) {
  assets({{1, 10}, {0, 20}, {5, 30}, {7, 40}});
  open();
  watch();
  run(5, 51, "<Alt-R>s<Esc>");
  EXPECT_THAT(rows(4, {"I7_1", "I7_0"}), ElementsAre("1|10", "0|20", "2|30", "3|40"));
  EXPECT_TRUE(saw("Reorganiza os nros dos Bens/dividas após esse Item?"));
}

TEST_F(ListRowsTest, RenumberingOnAnotherColumnOnlyTells) {
  assets({{0, 10}, {5, 20}});
  open();
  watch();
  run(5, 51, "<Alt-R>s<Enter><Right><Alt-R><Enter><Esc>");
  EXPECT_TRUE(saw("Só é possível reorganizar a partir de um item diferente de Zero"));
  EXPECT_TRUE(saw("Posicione o cursor sobre a coluna Item ou Linha"));
  EXPECT_THAT(rows(4, {"I7_1"}), ElementsAre("0", "5"));
}

TEST_F(ListRowsTest, InsertAfterNumbersTheNewLineAndMovesTheFollowingOnes) {
  assets({{1, 10}, {2, 20}, {3, 30}});
  open();
  run(5, 51, "<Ins>s<Esc>");
  EXPECT_THAT(rows(4, {"I7_1", "I7_0"}), ElementsAre("1|10", "2|21", "3|31", "0|11"));
}

TEST_F(ListRowsTest, ACellCopiedIsPastedIntoAnotherRow) {
  income({"A", "B"});
  open();
  run(1, 11, "<Alt-M><Down><Alt-C><Esc>");
  EXPECT_THAT(rows(2, {"I1_2"}), ElementsAre("A", "A"));
}

TEST_F(ListEditorTest, AnEmptyListTakesItsFirstRowAndTheComputationFollows) {
  const int k = run(1, 11, "EMPRESA X<Enter><Right>1000<Enter><Esc>");
  EXPECT_EQ(k, ui::key::kEsc);
  EXPECT_THAT(rows(2, {"CPF", "I1_1", "I1_11", "I1_2", "I1_4"}),
              ElementsAre(kTaxpayer + "|J|S|EMPRESA X|1000.00"));
  EXPECT_EQ(number("I13_01"), Decimal(1000));
}

TEST_F(ListEditorTest, EscOnTheNewRowStoresNothing) {
  run(1, 11, "EMPRESA X<Esc><Esc>");
  EXPECT_TRUE(rows(2, {"I1_2"}).empty());
}

TEST_F(ListEditorTest, AltWSavesAndTheListGoesOn) {
  ui::KeyScope keys(fx.h.frame.keys());
  keys.set(ui::key::alt('W'), [this] { ASSERT_TRUE(editing.save(0)); });
  run(1, 11, "EMPRESA X<Enter><Alt-W><Down>EMPRESA Y<Enter><Esc>");
  EXPECT_THAT(rows(2, {"I1_2"}), ElementsAre("EMPRESA X", "EMPRESA Y"));
}

// Alt-B on the new row of list 1 picks a bank from the bank table: a new row gets its name and
// CNPJ. Alt-S, the calculator, is not there yet and says so.
TEST_F(ListEditorTest, AltBMakesAPickedBankTheRowsSource) {
  watch();
  run(1, 11, "<Alt-B><Down><Enter><Alt-S><Enter><Esc>");
  EXPECT_TRUE(saw("Nome do Banco"));
  EXPECT_TRUE(saw("Função ainda não disponível nesta versão."));
  const std::vector<std::string> r = rows(2, {"I1_1", "I1_11", "I1_2", "I1_3"});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].substr(0, r[0].rfind('|')), "J|S|Banco Citibank S.A.");
  EXPECT_NE(r[0].back(), '|');  // the bank's CNPJ
}

// What the computation gives a row (here an accumulated income's own tax) replaces a stale value
// stored in it: 10000 over 5 months is 2000 a month, 7.5 % less 134.08 a month.
TEST_F(ListRowsTest, TheComputationWritesARowsOwnTaxIntoIt) {
  add(2, {{"CPF", kTaxpayer}, {"I1_1", "A"}, {"I1_11", "S"}, {"I1_2", "INSS"}, {"TIPOCR", "N"},
          {"I1_4", "10000"}, {"I1_21", "5"}, {"I1_20", "5"}});
  open();
  screens.calc();
  EXPECT_THAT(rows(2, {"I1_20"}), ElementsAre("79.60"));
}

}  // namespace
}  // namespace kx::declaration::testing
