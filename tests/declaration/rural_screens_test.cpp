// The rural screens over a real declaration with the list editor: the months of screen 13 from
// the cash book or typed (Alt-A), a month's cash book opened with Enter, the marks of the months
// with more expenses than receipts, the result chain of screen 14, the other country's activity
// in the totals, and a deleted property taking its cash-book entries' places with it.
#include <gmock/gmock.h>

#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;

class RuralScreens : public ListsTest {
 protected:
  void SetUp() override {
    taxpayer(kTaxpayer, {{"TEMRURAL", "S"}, {"ATV_BRASIL", "S"}, {"USAPADRAO", "N"}});
    add(15, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"SO_TOTAL", "F"}});
    add(16, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"I2R_07", "1"}, {"I2R_04", "50"},
             {"I2R_01", "SITIO A"}});
  }
  void entry(const char* date, const char* value, const char* kind, const char* text,
             const char* property = "0") {
    add(19, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"DT_LC", date}, {"VALOR", value},
             {"TIPOCR", kind}, {"DESCR", text}, {"NROIMO", property}});
  }
  // The "*" beside month m on screen 13.
  std::string mark(int m) { return row(4 + m, 30, 1); }
};

TEST_F(RuralScreens, MonthsFromTheCashBookMarkedAndTyped) {
  entry("10/01/2014", "1000", "C", "VENDA JANEIRO", "1");  // 50 %: 500
  entry("05/03/2014", "800", "D", "ADUBO MARCO");
  open();
  watch();
  run(13, 102, "<Esc>");
  EXPECT_EQ(number("I3_01OR"), Decimal(500));
  EXPECT_EQ(number("I3_03OD"), Decimal(800));
  EXPECT_EQ(number("I4R_01"), Decimal(500));
  EXPECT_EQ(number("I4R_02"), Decimal(800));
  EXPECT_EQ(number("I4R_03"), Decimal(-300));
  EXPECT_EQ(mark(3), "*");
  EXPECT_EQ(mark(1), " ");
  EXPECT_TRUE(saw("* indica despesa maior que receita"));
  EXPECT_TRUE(saw(" L. Caixa "));
  // Alt-A: the months are typed now; January's receipts become 2000, March's 900 and its mark
  // goes.
  seen_.clear();
  run(13, 102, "<Alt-A>2000<Enter><Down><Down>900<Enter><Esc>");
  EXPECT_TRUE(saw("Só Totais "));
  EXPECT_TRUE(values().logical("SO_TOTAL"));
  EXPECT_EQ(number("I3_01OR"), Decimal(2000));
  EXPECT_EQ(number("I3_03OR"), Decimal(900));
  EXPECT_EQ(number("I3_03OD"), Decimal(800));
  EXPECT_EQ(number("I4R_01"), Decimal(2900));
  EXPECT_EQ(number("I4R_02"), Decimal(800));
  EXPECT_EQ(mark(3), " ");
  EXPECT_EQ(copy_field(15, "I3_01OR"), "2000.00");
  // Back to the cash book: its months again.
  run(13, 102, "<Alt-A><Esc>");
  EXPECT_FALSE(values().logical("SO_TOTAL"));
  EXPECT_EQ(number("I3_01OR"), Decimal(500));
}

TEST_F(RuralScreens, EnterOpensTheCashBookOfTheMonth) {
  entry("10/01/2014", "1000", "C", "VENDA JANEIRO");
  entry("05/03/2014", "800", "D", "ADUBO MARCO");
  entry("05/07/2014", "300", "D", "ADUBO JULHO");
  open();
  watch();
  // March's expenses: its entry's value becomes 1000.
  run(13, 102, "<Down><Down><Right><Enter><Right><Right>1000<Enter><Esc><Esc>");
  EXPECT_TRUE(saw("ADUBO MARCO"));
  EXPECT_FALSE(saw("ADUBO JULHO"));
  EXPECT_FALSE(saw("VENDA JANEIRO"));
  EXPECT_THAT(rows(19, {"VALOR"}), ElementsAre("1000.00", "1000.00", "300.00"));
  EXPECT_EQ(number("I3_03OD"), Decimal(1000));
  EXPECT_EQ(number("I4R_02"), Decimal(1300));
}

TEST_F(RuralScreens, TheResultChainAfterEveryField) {
  add(18, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"I9R_2", "500"}, {"I9R_3", "2500"}});
  entry("10/01/2014", "100000", "C", "VENDA");
  entry("05/03/2014", "130000", "D", "CUSTEIO");
  open();
  watch();
  // No option: the loss of 30000 is carried.
  run(14, 103, "<Enter>N<Enter><Esc>");
  EXPECT_EQ(number("I4R_03"), Decimal(-30000));
  EXPECT_EQ(number("I4R_07"), Decimal(0));
  EXPECT_EQ(number("I5_08"), Decimal(30000));
  EXPECT_EQ(number("PREJRUR"), Decimal(30000));
  EXPECT_EQ(number("EMPRUR"), Decimal(2000));  // debts grew 2500 - 500
  // The option: 20 % of 100000 taxable, nothing carried; the values at column 63.
  run(14, 103, "<Enter>S<Enter><Esc>");
  EXPECT_TRUE(saw("A opção pelo limite dos 20% da receita bruta implica"));
  EXPECT_EQ(number("I4R_07"), Decimal(20000));
  EXPECT_EQ(number("I5_08"), Decimal(0));
  EXPECT_EQ(number("I13_07"), Decimal(20000));
  EXPECT_NE(row(4 + 9, 63, 15).find("20.000,00"), std::string::npos) << row(4 + 9);
  EXPECT_NE(row(4 + 6, 63, 15).find("-30.000,00"), std::string::npos) << row(4 + 6);
}

TEST_F(RuralScreens, TheOtherCountryCountsFromItsOwnRows) {
  // Abroad: 3000 US$ of result at 2.6556 = 7966.80, whatever the registry kept for it.
  add(15, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "N"}, {"SO_TOTAL", "T"}});
  add(16, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "N"}, {"I2R_04", "100"}, {"RECEXT", "10000"},
           {"DESEXT", "4000"}, {"VALUSE", "2"}});
  entry("10/01/2014", "1000", "C", "VENDA", "1");  // Brazil: 1000 x 50 %
  open();
  EXPECT_EQ(number("TRIB_EX"), "7966.80"_dec);
  EXPECT_EQ(number("TRIB_BR"), Decimal(500));
  EXPECT_EQ(number("I13_07"), "8466.80"_dec);
}

TEST_F(RuralScreens, ACurrencyColumnAbroadGivesThePropertysResults) {
  const std::string abroad = "71428793860";
  taxpayer(abroad, {{"TEMRURAL", "S"}, {"ATV_BRASIL", "N"}});
  add(16, {{"CPF", abroad}, {"ATV_BRASIL", "N"}, {"I2R_07", "1"}, {"VALUSE", "2"}});
  open(abroad);
  // Receipts of 1000 at 2 to the dollar: 500 US$, 20 % 100 US$ = 265.56 at 2.6556.
  fx.h.type(right(7) + "1000<Enter><Esc>");
  ListScope scope;
  lists.EDITA(34, ListArea{}, scope);
  EXPECT_THAT(rows(16, {"RESUS", "OPC20US", "OPC20RS"}), ElementsAre("500.00|100.00|265.56"));
  EXPECT_EQ(number("NTOTUS"), Decimal(500));
  EXPECT_EQ(number("NTOT20RS"), "265.56"_dec);
  EXPECT_EQ(number("I4R_03"), "1327.80"_dec);  // 500 x 2.6556
}

TEST_F(RuralScreens, ADeletedPropertyTakesItsEntriesPlaces) {
  add(16, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"I2R_07", "1"}, {"I2R_04", "100"},
           {"I2R_01", "SITIO B"}});
  add(16, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"I2R_07", "1"}, {"I2R_04", "100"},
           {"I2R_01", "SITIO C"}});
  entry("10/01/2014", "100", "D", "CERCA A", "1");
  entry("11/01/2014", "200", "D", "CERCA B", "2");
  entry("12/01/2014", "300", "D", "CERCA C", "3");
  entry("13/01/2014", "400", "D", "GERAL", "0");
  open();
  fx.h.type("<Down><Del>s<Esc>");
  ListScope scope;
  lists.EDITA(34, ListArea{}, scope);
  EXPECT_THAT(rows(16, {"I2R_01"}), ElementsAre("SITIO A", "SITIO C"));
  // B's entry names no property; C's follows it to place 2, at its own share.
  EXPECT_THAT(rows(19, {"DESCR", "NROIMO"}),
              ElementsAre("CERCA A|1", "CERCA B|0", "CERCA C|2", "GERAL|0"));
  EXPECT_EQ(number("I3_01OD"), Decimal(50 + 200 + 300 + 400));
}

}  // namespace
}  // namespace kx::declaration::testing
