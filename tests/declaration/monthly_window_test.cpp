// The monthly window of an amount, opened from the lists and from the screens' fields, over a
// real declaration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "declaration/monthly_amounts.h"
#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;
namespace key = ui::key;

class MonthlyWindowTest : public ListsTest {
 protected:
  void income_row(const Fields& months = {}) {
    Fields row{{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_2", "EMPRESA"}};
    row.insert(row.end(), months.begin(), months.end());
    add(2, row);
  }
  void asset(const std::string& value) {
    add(4, {{"CPF", kTaxpayer}, {"I7_0", "10"}, {"I7_1", "1"}, {"I7_2", "CASA"}, {"I7_4", value}});
  }
};

// Reais typed give the month's dollars and dollars typed the month's reais; a month already typed
// keeps its reais (converting it back from its cut dollars would take a centavo off).
TEST_F(MonthlyWindowTest, EachMonthIsConvertedAtItsRateAndTheTotalIsTheReais) {
  taxpayer(kTaxpayer);
  income_row();
  open();
  watch();
  run(1, 11, "<Right><Alt-U>1000<Enter><Down><Right>100<Enter><Esc><Esc>");
  EXPECT_TRUE(saw("Valores Mensais - Alt B busca valor"));
  EXPECT_TRUE(saw("412,81"));  // 1000 / 2.4224, cut
  EXPECT_THAT(rows(2, {"I1_401", "I1_402", "I1_403", "I1_4"}),
              ElementsAre("1000.00|233.34|0.00|1233.34"));  // 100 x 2.3334
  EXPECT_EQ(number("I13_01"), Decimal::parse("1233.34").value());
}

TEST_F(MonthlyWindowTest, ADomesticEmployeesSlipGivesTheEmployersPart) {
  taxpayer(kTaxpayer);
  add(6, {{"CPF", kTaxpayer}, {"I6_1", "MARIA"}, {"I6_3", "50"}});
  open();
  watch();
  // The slip's total in January; a value typed as the employer's part is only told off.
  run(4, 43, "<Right><Right><Right><Right><Alt-U>1000<Enter><Right>50<Enter><Enter><Esc><Esc>");
  EXPECT_TRUE(saw("Total GPS"));
  EXPECT_TRUE(saw("Digite o valor na outra coluna GPS"));
  EXPECT_THAT(rows(6, {"I6_401", "I6_402", "I6_4"}), ElementsAre("1000.00|0.00|600.00"));
}

// Opening the window on a value and leaving it changes nothing; a month typed makes the months'
// total the value. Asset values start empty on December; Alt-B copies the value into a month.
TEST_F(MonthlyWindowTest, AValueChangesOnlyWhenAMonthWasEdited) {
  taxpayer(kTaxpayer);
  asset("5000");
  open();
  run(5, 51, "<Right><Right><Right><Alt-U><Esc><Esc>");
  EXPECT_THAT(rows(4, {"I7_4"}), ElementsAre("5000.00"));
  run(5, 51, "<Right><Right><Right><Alt-U>3000<Enter><Esc><Esc>");
  EXPECT_THAT(rows(4, {"I7_4"}), ElementsAre("3000.00"));
  run(5, 51, "<Right><Right><Right><Alt-U><Alt-B><Up><Alt-B><Esc><Esc>");
  EXPECT_THAT(rows(4, {"I7_4"}), ElementsAre("6000.00"));
}

// A maintenance expense's monthly value is the total of the months typed.
TEST_F(MonthlyWindowTest, AnExpenseTakesTheTotalOfItsMonths) {
  taxpayer(kTaxpayer);
  add(10, {{"CPF", kTaxpayer}, {"DESCRITEM", "CASA"}, {"VALODESP", "80"}});
  open();
  fx.h.type("<Right><Right><Alt-U><Esc><Esc>");
  lists.EDITA(15, ListArea{{3, 1, 22, 78}});
  EXPECT_THAT(rows(10, {"VALODESP"}), ElementsAre("80.00"));
  fx.h.type("<Right><Right><Alt-U>100<Enter><Down>50<Enter><Esc><Esc>");
  lists.EDITA(15, ListArea{{3, 1, 22, 78}});
  EXPECT_THAT(rows(10, {"VALODESP"}), ElementsAre("150.00"));
}

// In a final estate declaration the months after the court decision stay 0.
TEST_F(MonthlyWindowTest, AFinalEstateStopsAtTheMonthOfTheDecision) {
  taxpayer(kTaxpayer, {},
           {{"DECFINAL", "S"}, {"DATAPARTI", "15/06/2014"}, {"DATADECIS", "15/06/2014"}});
  income_row({{"I1_401", "100"}, {"I1_408", "200"}, {"I1_4", "300"}});
  open();
  watch();
  run(1, 11,
      "<Right><Alt-U><Enter>50<Enter><Down><Down><Down><Down><Down><Down><Down>9<Enter><Esc><Esc>");
  EXPECT_TRUE(saw("ou pagamentos é o mês 6"));
  EXPECT_THAT(rows(2, {"I1_401", "I1_408", "I1_4"}), ElementsAre("50.00|0.00|50.00"));
}

// Enter on a total of the screen-2 lists (and Alt-U there) opens the window of its row.
TEST_F(MonthlyWindowTest, TheTotalOfAScreen2ListIsItsMonths) {
  taxpayer(kTaxpayer);
  open();
  ListScope paid;
  paid.type = "I";
  paid.titular = "S";
  fx.h.type("<Enter>10<Enter><Down>20<Enter><Esc><Alt-U><Down><Down>30<Enter><Esc><Esc>");
  EXPECT_EQ(lists.EDITA(24, {ui::Rect{0, 0, -1, -1}, false, paid}), key::kEsc);
  EXPECT_THAT(rows(2, {"I1_1", "I1_11", "I1_401", "I1_402", "I1_403", "I1_4"}),
              ElementsAre("I|S|10.00|20.00|30.00|60.00"));
  EXPECT_EQ(number("I13_29"), Decimal(60));  // the carnê-leão paid
}

TEST_F(MonthlyWindowTest, AFieldOfAScreenTakesTheTotalOfItsMonths) {
  taxpayer(kTaxpayer);
  open();
  run(3, 31, "<Alt-U>100<Enter><Down>200,5<Enter><Esc><Enter><Esc>");
  EXPECT_EQ(number("I3_02"), Decimal::parse("300.50").value());
  EXPECT_EQ(copy_field(1, "I3_02"), "300.50");
}

TEST_F(MonthlyWindowTest, TheDollarConverterGivesTheReais) {
  taxpayer(kTaxpayer);
  open();
  // December: 100 dollars are 265.62 reais; typed reais give their dollars.
  fx.h.type("<Enter><Enter>100<Enter><Esc>");
  EXPECT_EQ(dollar_converter(fx.session, Decimal(), 12), Decimal::parse("265.62").value());
  watch();
  fx.h.type("<Enter>2422,40<Enter><Esc>");
  EXPECT_EQ(dollar_converter(fx.session, Decimal(), 1), Decimal::parse("2422.40").value());
  EXPECT_TRUE(saw("1.000,00"));
}

TEST_F(MonthlyWindowTest, TheComplementaryTaxPointsToTheConverterOfTheCalculation) {
  taxpayer(kTaxpayer, {{"USAPADRAO", "N"}});
  open();
  watch();
  run(7, 71, "<Down><Alt-U><Enter><Esc>");
  EXPECT_TRUE(saw("Tecle antes CTRL ENTER para acionar o conversor mensal do DOLAR"));
  EXPECT_FALSE(saw("Valores Mensais"));
}

}  // namespace
}  // namespace kx::declaration::testing
