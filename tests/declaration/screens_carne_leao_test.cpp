// Screen 2, the carnê-leão grid of one person, over a real declaration with the item-list editor
// behind its lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
namespace key = ui::key;

constexpr const char* kDependantA = "52998224725";
constexpr const char* kDependantB = "39053344705";

// The grid on the screen: January on row 8, the totals on row 20; column x (1..6) from column
// 8 + 12 (x - 1), eleven wide.
class CarneLeaoScreen : public ListsTest {
 protected:
  std::string cell(int month, int x) {
    const std::string shown = row(7 + month, 8 + 12 * (x - 1), 11);
    return std::string(text::trim(shown));
  }

  void dependants() {
    add(3, {{"CPF", kTaxpayer}, {"NRODEPEN", "1"}, {"NOMEDEPEN", "ANA"}, {"CODIDEPEN", "21"},
            {"CPFDEPEN", kDependantA}});
    add(3, {{"CPF", kTaxpayer}, {"NRODEPEN", "2"}, {"NOMEDEPEN", "BIA"}, {"CODIDEPEN", "21"},
            {"CPFDEPEN", kDependantB}});
  }
  // An income row of screen 2 with one month's amount (the total is the month's).
  void income(const std::string& type, const std::string& month, const std::string& amount,
              const std::string& dependant = "") {
    add(2, {{"CPF", kTaxpayer}, {"I1_1", type}, {"I1_11", dependant.empty() ? "S" : "N"},
            {"I1_8", dependant}, {"I1_2", "FONTE"}, {"I1_4" + month, amount}, {"I1_4", amount}});
  }
  // The grid row of a person in the grid's copy: the amounts I2_xmm named.
  std::string grid(const std::string& dependant, std::vector<std::string> amounts) {
    amounts.push_back("CPFDEPEN");
    for (const std::string& line : rows(12, amounts)) {
      const std::size_t last = line.rfind('|');
      if (line.substr(last + 1) == dependant) return line.substr(0, last);
    }
    return "no row";
  }
};

// Two dependants deduct 2 x 179.71 in March (3,000.00 of income) and nothing in April (300.00).
TEST_F(CarneLeaoScreen, ATitularWithTwoDependantsDeductsThemWhereTheIncomeReachesThem) {
  taxpayer(kTaxpayer);
  dependants();
  income("F", "03", "3000");
  income("F", "04", "300");
  open();
  EXPECT_EQ(run(2, 21, "<Esc>"), key::kEsc);
  EXPECT_EQ(grid("", {"I2_103", "I2_403", "I2_404", "I2_603", "I2_413"}),
            "3000.00|359.42|0.00|63.96|359.42");
  EXPECT_EQ(cell(3, 4), "359,42");
  EXPECT_EQ(cell(4, 4), "");
  EXPECT_EQ(cell(3, 6), "63,96");
  EXPECT_EQ(row(22, 56, 10), "    359,42");  // the dependants' total below the grid
  EXPECT_EQ(row(22, 68, 10), "31/03/2015");  // the payment the corrections assume
  EXPECT_EQ(row(23, 58, 20), "Ultima Selic 12/2015");
  EXPECT_NE(row(4).find("1)INDIVIDUAL"), std::string::npos);
  EXPECT_NE(row(2).find("Rendimento do Titular"), std::string::npos);
}

// Enter on "Pes.Física" opens the sources from individuals, Enter on a source's total its months;
// Enter on "Leão Pago" the carnê-leão paid. The grid follows each list as it closes.
TEST_F(CarneLeaoScreen, TheListsOfTheColumnsFillTheGrid) {
  taxpayer(kTaxpayer);
  open();
  run(2, 21,
      "<Enter><Left>JOAO<Enter><Right><Enter><Down><Down>2000<Enter><Esc><Esc>"
      "<Right><Right><Right><Right><Enter><Enter><Down><Down>10<Enter><Esc><Esc><Esc>");
  EXPECT_THAT(rows(2, {"I1_1", "I1_11", "I1_2", "I1_403", "I1_4"}),
              ElementsAre("F|S|JOAO|2000.00|2000.00", "I|S||10.00|10.00"));
  // 2000.00 x 7.5 % - 134.08 = 15.92.
  EXPECT_EQ(grid("", {"I2_103", "I2_503", "I2_603"}), "2000.00|10.00|15.92");
  EXPECT_EQ(cell(3, 6), "15,92");
  EXPECT_EQ(number("I13_03"), Decimal(2000));
  EXPECT_EQ(number("I13_29"), Decimal(10));
}

// Mode 2 types the grid: the due tax follows each cell, Alt-U gives a cell the total of its
// months, and Tab goes on to the official pension typed below the grid.
TEST_F(CarneLeaoScreen, TypedTotalsAndThePensionBelowTheGrid) {
  taxpayer(kTaxpayer);
  open();
  watch();
  run(2, 21,
      "<Alt-A><Enter><Down><Down>5000<Enter><Up><Up><Alt-U>600<Enter><Down>400<Enter><Esc>"
      "<Tab>120<Enter><Esc>");
  EXPECT_TRUE(saw("2)SO OS TOTAIS"));   // the box of the mode
  EXPECT_TRUE(saw("2)SÓ OS TOTAIS"));   // its title on the form
  EXPECT_EQ(copy_field(1, "CAL_AUTO"), "2");
  // 5000.00 x 27.5 % - 826.15 = 548.85; January holds the window's 1000.00.
  EXPECT_EQ(grid("", {"I2_101", "I2_103", "I2_603", "I2_113"}), "1000.00|5000.00|548.85|6000.00");
  EXPECT_EQ(number("CARNEINSS"), Decimal(120));
  EXPECT_EQ(number("I13_09"), Decimal(120));
  EXPECT_EQ(number("I13_03"), Decimal(6000));
}

// Mode 4: a deduction or a paid tax typed gives the month's income.
TEST_F(CarneLeaoScreen, TheInverseComputationFindsTheIncome) {
  taxpayer(kTaxpayer, {}, {{"CAL_AUTO", "4"}});
  open();
  run(2, 21, "<Right><Right><Right>200<Enter><Down><Right>100<Enter><Esc>");
  // January: nothing paid, 200.00 deducted: 1787.73 + 200.00, tax 0. February: 100.00 paid
  // gives (100 + 335.03) / 15 %.
  EXPECT_EQ(grid("", {"I2_101", "I2_401", "I2_601", "I2_102", "I2_502", "I2_602"}),
            "1987.73|200.00|0.00|2900.20|100.00|100.00");
  EXPECT_EQ(cell(1, 1), "1.987,73");
}

TEST_F(CarneLeaoScreen, AltNChoosesBetweenPaidAndTheLargerOfPaidAndDue) {
  taxpayer(kTaxpayer);
  income("F", "03", "2500");
  income("I", "03", "20");
  open();
  EXPECT_EQ(number("I13_29"), Decimal(20));
  watch();
  run(2, 21, "<Alt-N><Enter><Esc>");
  EXPECT_TRUE(saw("SOMA DOS MAIORES VALORES"));
  EXPECT_TRUE(saw("L. DEVIDO *"));
  EXPECT_EQ(copy_field(1, "SO_REC"), "F");
  EXPECT_EQ(number("I13_29"), Decimal::parse("53.42").value());
}

// Mode 3: dated receipts in their list, its CPF checked; income from abroad only in mode 1.
TEST_F(CarneLeaoScreen, TheCashBookTakesDatedEntries) {
  taxpayer(kTaxpayer, {}, {{"CAL_AUTO", "3"}});
  open();
  watch();
  run(2, 21,
      "<Right><Enter><Enter><Left><Enter>12052014<Right>CONSULTA<Enter><Right>2500<Enter>"
      "<Right>12345678900<Enter><Enter><Esc><Enter>11144477735<Enter><Esc><Esc>");
  EXPECT_TRUE(saw("Rendimentos do exterior deve ser preenchido"));
  EXPECT_THAT(rows(2, {"I1_1", "TIPOCR", "DT_LC", "I1_2", "I1_3", "I1_4"}),
              ElementsAre("F|C|20140512|CONSULTA|111.444.777-35|2500.00"));
  EXPECT_EQ(grid("", {"I2_105", "I2_605"}), "2500.00|53.42");
  // The entry's amount is also its month's value in its row.
  EXPECT_THAT(rows(2, {"I1_404", "I1_405", "I1_406"}), ElementsAre("0.00|2500.00|0.00"));
}

// A dependant's grid holds his own pension only: the titular's alimony and the deduction of the
// dependants are the titular's.
TEST_F(CarneLeaoScreen, ADependantsGridHasNoAlimonyNorDependants) {
  taxpayer(kTaxpayer);
  dependants();
  add(6, {{"CPF", kTaxpayer}, {"I6_1", "EX"}, {"I6_3", "30"}, {"I6_4", "600"}, {"I6_406", "600"}});
  income("F", "06", "5000");
  income("F", "06", "4000", kDependantB);
  income("P", "06", "100", kDependantB);
  open();
  watch();
  run(2, 22, "<Down><Enter><Esc>");
  EXPECT_TRUE(saw("390.533.447-05"));
  EXPECT_TRUE(saw("BIA"));
  EXPECT_TRUE(saw("Previd"));
  // 3900.00 x 22.5 % - 602.96 = 274.54.
  EXPECT_EQ(grid(kDependantB, {"I2_106", "I2_406", "I2_606"}), "4000.00|100.00|274.54");
  EXPECT_EQ(grid("", {"I2_406"}), "959.42");  // 600.00 + 2 x 179.71
  EXPECT_EQ(number("I13_04"), Decimal(4000));
}

TEST_F(CarneLeaoScreen, TheFirstOpeningGivesThePersonARow) {
  taxpayer(kTaxpayer);
  dependants();
  open();
  // A dependant without a CPF has no grid: the titular's is the one without a CPF.
  dbf::Table& people = editing.open()->copy(3);
  people.append_blank();
  people.set_text("CPF", kTaxpayer);
  people.set_text("NOMEDEPEN", "CAIO");
  people.set_number("CODIDEPEN", Decimal(21));
  people.commit();
  EXPECT_EQ(run(2, 22, "<Down><Down><Enter>"), key::kEsc);
  EXPECT_TRUE(rows(12, {"CPFDEPEN"}).empty());
  run(2, 22, "<Enter><Esc>");
  run(2, 21, "<Esc>");
  EXPECT_THAT(rows(12, {"CPFDEPEN"}), UnorderedElementsAre(kDependantA, ""));
  EXPECT_EQ(run(2, 22, "<Esc>"), key::kEsc);  // no dependant chosen
  EXPECT_EQ(rows(12, {"CPFDEPEN"}).size(), 2u);
}

}  // namespace
}  // namespace kx::declaration::testing
