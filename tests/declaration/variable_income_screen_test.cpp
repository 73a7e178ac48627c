// Screen 9, the variable-income matrices edited as list 14, over a real declaration: typed cells
// recompute the person's matrices, each pass stores them into the copy of table 7, refused cells
// show their messages, and leaving recomputes the yearly results.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace key = ui::key;

constexpr const char* kDependant = "52998224725";

// Options 91..93: the titular's common operations, day trade and funds; 94..96 a dependant's.
class VariableIncomeScreen : public ListsTest {
 protected:
  int market(int option, const std::string& keys) {
    editor.state().DAY_TRADE = std::to_string(option <= 93 ? option - 90 : option - 93);
    editor.state().TIPO_BEM = 4;
    return run(9, option, keys);
  }
  // The stored rows of a market: row number, then the months with a value as mm:value.
  std::vector<std::string> stored(const std::string& day_trade, const std::string& person = "") {
    std::vector<std::string> fields = {"DAY_TRADE", "CPF_DEPE", "TIPO_BEM", "RVAR_NRO"};
    for (int m = 1; m <= 12; ++m) fields.push_back("REC_MES" + text::strzero(m, 2));
    std::vector<std::string> out;
    for (const std::string& line : rows(7, fields)) {
      std::vector<std::string> parts;
      std::size_t from = 0;
      for (std::size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
        parts.push_back(line.substr(from, bar - from));
      parts.push_back(line.substr(from));
      if (parts[0] != day_trade || parts[1] != person || parts[2] != "4") continue;
      std::string row = parts[3];
      for (int m = 1; m <= 12; ++m)
        if (!Decimal::parse(parts[3 + static_cast<std::size_t>(m)])->is_zero())
          row += " " + text::strzero(m, 2) + ":" + parts[3 + static_cast<std::size_t>(m)];
      out.push_back(row);
    }
    return out;
  }
};

// A loss of 1000 carried from last year typed as 1000 in January of row 15, 3000 of gains in
// February: 3000 - 1000 = 2000 at 15 % = 300 to pay. The day-trade matrix stores the shared rows.
TEST_F(VariableIncomeScreen, TypedCellsAreComputedStoredAndReachTheYearlyResults) {
  taxpayer(kTaxpayer);
  open();
  EXPECT_EQ(market(91, moves("<Down>", 14) + "1000<Enter>" + moves("<Up>", 14) +
                           "<Right>3000<Enter><Esc>"),
            key::kEsc);
  EXPECT_THAT(stored("1"), ElementsAre("1 02:3000.00", "14 02:3000.00", "15 01:-1000.00 02:-1000.00",
                                       "16 02:2000.00", "17 01:-1000.00", "18 02:300.00",
                                       "20 02:300.00", "27 02:300.00"));
  EXPECT_THAT(stored("2"), ElementsAre("18 02:300.00", "20 02:300.00"));
  EXPECT_EQ(number("I3_20"), "1000"_dec);  // all of the carried loss recovered
  EXPECT_EQ(number("I4_03"), "2000"_dec);
  EXPECT_EQ(number("LUCRRVA"), "3000"_dec);
}

// A change in the day-trade matrix after the common one was stored reaches the common matrix's
// stored tax to pay: 1000 x 15 % + 600 x 20 % = 270.
TEST_F(VariableIncomeScreen, ADayTradeChangeRewritesTheCommonTaxToPay) {
  taxpayer(kTaxpayer);
  open();
  market(92, "100<Enter><Esc>");
  market(91, "1000<Enter><Esc>");
  EXPECT_THAT(stored("1"), Contains("27 01:170.00"));
  market(92, "600<Enter><Esc>");
  EXPECT_THAT(stored("1"), Contains("27 01:270.00"));
  EXPECT_THAT(stored("2"), Contains("19 01:120.00"));
}

TEST_F(VariableIncomeScreen, ADependantsMatricesAreStoredUnderTheDependantsCpf) {
  taxpayer(kTaxpayer);
  add(3, {{"CPF", kTaxpayer}, {"NOMEDEPEN", "FILHO"}, {"CODIDEPEN", "21"},
          {"CPFDEPEN", kDependant}, {"NRODEPEN", "1"}});
  add(7, {{"CPF", kTaxpayer}, {"TIPO_BEM", "4"}, {"DAY_TRADE", "3"}, {"RVAR_NRO", "6"},
          {"REC_MES05", "8"}});  // the titular's funds: untouched
  open();
  market(96, "<Enter>500<Enter><Esc>");  // the funds of the dependant picked
  EXPECT_THAT(stored("3"), ElementsAre("6 05:8.00"));
  EXPECT_THAT(stored("3", kDependant), ElementsAre("1 01:500.00", "3 01:500.00", "5 01:100.00"));
  EXPECT_EQ(number("LUCRRVA"), "500"_dec);
}

// Cells that are not typed: a message, or silently; nothing of the typed key is stored.
TEST_F(VariableIncomeScreen, RefusedCellsAndTheirMessages) {
  struct Case {
    int option, row, month;
    const char* message;  // "" refused silently
  } cases[] = {
      {91, 27, 1, "Não é permitido inserir valor nesse campo."},
      {92, 27, 4, "Não é permitido inserir valor nesse campo."},
      {92, 24, 1, "Lance o valor do imposto pago na operação comum"},
      {92, 28, 2, "Lance o valor do imposto pago na operação comum"},
      {91, 19, 1, ""},
      {92, 19, 1, ""},
      {93, 3, 1, ""},
      {93, 2, 2, ""},
      {93, 5, 12, ""},
  };
  taxpayer(kTaxpayer);
  open();
  watch();
  for (const Case& c : cases) {
    seen_.clear();
    market(c.option, moves("<Down>", c.row - 1) + right(c.month - 1) + "7<Enter><Esc>");
    EXPECT_THAT(rows(7, {"RVAR_NRO"}), IsEmpty()) << c.option << " row " << c.row;
    if (*c.message) {
      EXPECT_TRUE(saw(c.message)) << c.option << " row " << c.row;
    } else {
      EXPECT_FALSE(saw("Não é permitido")) << c.option << " row " << c.row;
      EXPECT_FALSE(saw("Lance o valor")) << c.option << " row " << c.row;
    }
  }
}

// The cells that are typed where others are refused: funds rows 1 and 6 and January of row 2;
// the day-trade withholding in either matrix.
TEST_F(VariableIncomeScreen, AcceptedCellsBesideRefusedOnes) {
  taxpayer(kTaxpayer);
  open();
  market(93, moves("<Down>", 1) + "200<Enter>" + moves("<Down>", 4) + right(3) + "9<Enter><Esc>");
  EXPECT_THAT(stored("3"), ElementsAre("2 01:-200.00 02:-200.00 03:-200.00 04:-200.00 05:-200.00 "
                                       "06:-200.00 07:-200.00 08:-200.00 09:-200.00 10:-200.00 "
                                       "11:-200.00 12:-200.00",
                                       "4 01:-200.00 02:-200.00 03:-200.00 04:-200.00 05:-200.00 "
                                       "06:-200.00 07:-200.00 08:-200.00 09:-200.00 10:-200.00 "
                                       "11:-200.00 12:-200.00",
                                       "6 04:9.00"));
  market(91, moves("<Down>", 20) + "10<Enter><Esc>");  // day-trade withholding, common matrix
  EXPECT_EQ(number("I13_47"), "19"_dec);  // 9 + 10, once each
}

// A funds matrix typed back to zeros stores no rows: the earlier ones are deleted.
TEST_F(VariableIncomeScreen, AMatrixOfZerosDeletesItsRows) {
  taxpayer(kTaxpayer);
  add(7, {{"CPF", kTaxpayer}, {"TIPO_BEM", "4"}, {"DAY_TRADE", "3"}, {"RVAR_NRO", "1"},
          {"REC_MES01", "500"}});
  add(7, {{"CPF", kTaxpayer}, {"TIPO_BEM", "4"}, {"DAY_TRADE", "3"}, {"RVAR_NRO", "12"},
          {"REC_MES01", "50"}});  // an older numbering of row 2
  add(7, {{"CPF", kTaxpayer}, {"TIPO_BEM", "1"}, {"BEM_NRO", "1"}, {"VAL_ALI", "900"}});
  open();
  market(93, "0<Enter>" + moves("<Down>", 1) + "0<Enter><Esc>");
  EXPECT_THAT(stored("3"), IsEmpty());
  EXPECT_THAT(rows(7, {"TIPO_BEM", "VAL_ALI"}), ElementsAre("1|900.00"));  // a sale stays
}

}  // namespace
}  // namespace kx::declaration::testing
