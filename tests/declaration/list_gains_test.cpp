// The lists of a sale: its cost parts (list 10) with the reductions computed for each, the
// movements of a share participation (list 19) with balance and average cost, and the months of
// an instalment sale (list 12) with each month's taxable share and tax, over a real declaration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;
namespace key = ui::key;

class GainListsTest : public ListsTest {
 protected:
  void SetUp() override { taxpayer(kTaxpayer); }

  void sale(int number, Fields f) {
    f.insert(f.begin(), {{"CPF", kTaxpayer}, {"CPFALIEN", kTaxpayer},
                         {"BEM_NRO", std::to_string(number)}, {"NATUOPER", "Venda"}});
    add(7, f);
  }
  void cost(int number, Fields f) {
    f.insert(f.begin(), {{"CPF", kTaxpayer}, {"BEM_NRO", std::to_string(number)}});
    add(8, f);
  }
  int costs(int number, const std::string& keys) {
    fx.h.type(keys);
    return screens.gain_costs(number);
  }
  int months(int number, const std::string& keys) {
    fx.h.type(keys);
    return screens.gain_months(number);
  }
  // The fields of sale `number` in the copy of table 7, joined by "|".
  std::string sold(int number, const std::vector<std::string>& fields) {
    std::vector<std::string> with = fields;
    with.insert(with.begin(), "BEM_NRO");
    const std::string prefix = std::to_string(number) + "|";
    for (const std::string& r : rows(7, with))
      if (r.starts_with(prefix)) return r.substr(prefix.size());
    return "no sale";
  }
  // The rows of table 8 of sale `number`.
  std::vector<std::string> parts(int number, std::vector<std::string> fields) {
    fields.insert(fields.begin(), "BEM_NRO");
    const std::string prefix = std::to_string(number) + "|";
    std::vector<std::string> out;
    for (const std::string& r : rows(8, fields))
      if (r.starts_with(prefix)) out.push_back(r.substr(prefix.size()));
    return out;
  }
  void forget() { seen_.clear(); }
};

// Real estate sold for 300000, acquired in parts: 100000 in 1980 (45 % reduction) and 100000 in
// 1995 (none). Gain 300000 - 200000 = 100000; the 1980 part holds 50 % of the cost, so its
// reduction is 50 % x 100000 x 45 % = 22500.
TEST_F(GainListsTest, CostPartsAddedGetTheirReductions) {
  sale(1, {{"TIPO_BEM", "1"}, {"DATA_ADQ", "10/05/1980"}, {"DATA_ALI", "15/06/2014"},
           {"VAL_ALI", "300000"}, {"CUS_ATUAL", "100000"}, {"PARCOMPRA", "S"},
           {"VEN_PRAZO", "N"}});
  open();
  EXPECT_EQ(costs(1, "<Down>01031995<Right>100000<Enter><Esc>"), key::kEsc);
  EXPECT_THAT(parts(1, {"RVAR_NRO", "DATA_CUST", "VALOR_CUST", "PER_RED", "PER_CUST",
                        "VALOR_REDU"}),
              ElementsAre("0|19800510|100000.00|45|50.000000|22500.00",
                          "1|19950301|100000.00|0|50.000000|0.00"));
  EXPECT_EQ(sold(1, {"CUS_ATUAL", "REDUCAO"}), "200000.00|22500.00");
}

// The single cost becomes part 0 of a sale without cost rows; the first part without a date takes
// the acquisition's, or 31/12/2012 without one.
TEST_F(GainListsTest, TheFirstPartIsMadeAndDated) {
  struct Case {
    const char* name;
    Fields sale;
    std::vector<Fields> parts;
    std::vector<std::string> expected;  // RVAR_NRO|DATA_CUST|VALOR_CUST
  } cases[] = {
      {"no part", {{"DATA_ADQ", "10/05/2000"}, {"CUS_ATUAL", "80000"}}, {},
       {"0|20000510|80000.00"}},
      {"undated part, no acquisition date", {{"CUS_ATUAL", "80000"}},
       {{{"RVAR_NRO", "3"}, {"VALOR_CUST", "5000"}}, {{"RVAR_NRO", "4"}, {"VALOR_CUST", "7000"}}},
       {"3|20121231|5000.00", "4||7000.00"}},
      {"dated part", {{"DATA_ADQ", "10/05/2000"}, {"CUS_ATUAL", "80000"}},
       {{{"RVAR_NRO", "1"}, {"VALOR_CUST", "5000"}, {"DATA_CUST", "01/02/2003"}}},
       {"1|20030201|5000.00"}},
  };
  int number = 0;
  for (const Case& c : cases) {
    Fields f = c.sale;
    f.insert(f.end(), {{"TIPO_BEM", "1"}, {"DATA_ALI", "15/06/2014"}, {"VAL_ALI", "90000"},
                       {"PARCOMPRA", "S"}});
    sale(++number, f);
    for (const Fields& p : c.parts) cost(number, p);
  }
  open();
  number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    costs(++number, "<Esc>");
    EXPECT_EQ(parts(number, {"RVAR_NRO", "DATA_CUST", "VALOR_CUST"}), c.expected);
  }
}

// A part's date after the month of the sale is refused; a first part before the acquisition is
// kept with a warning and gets no reduction.
TEST_F(GainListsTest, PartDatesAgainstTheSale) {
  struct Case {
    const char* typed;
    const char* kept;    // DATA_CUST
    const char* red;     // PER_RED
    const char* said;    // nullptr: nothing
  } cases[] = {
      {"01072014<Enter><Esc>", "19800510", "45", "Data invalida. Posterior ao mes da venda"},
      {"01012015<Enter><Esc>", "19800510", "45", "Data invalida. Posterior ao mes da venda"},
      {"30062014", "20140630", "0", nullptr},
      {"01011979<Enter>", "19790101", "0",
       "Data informada errada. Menor que a lançada como aquisição!"},
  };
  const int count = static_cast<int>(std::size(cases));
  for (int i = 1; i <= count; ++i) {
    sale(i, {{"TIPO_BEM", "1"}, {"DATA_ADQ", "10/05/1980"}, {"DATA_ALI", "15/06/2014"},
             {"VAL_ALI", "300000"}, {"CUS_ATUAL", "100000"}, {"PARCOMPRA", "S"}});
    cost(i, {{"RVAR_NRO", "0"}, {"VALOR_CUST", "100000"}, {"DATA_CUST", "10/05/1980"}});
  }
  open();
  watch();
  for (int i = 1; i <= count; ++i) {
    const Case& c = cases[i - 1];
    SCOPED_TRACE(c.typed);
    forget();
    costs(i, std::string(c.typed) + "<Esc>");
    EXPECT_THAT(parts(i, {"DATA_CUST", "PER_RED"}),
                ElementsAre(std::string(c.kept) + "|" + c.red));
    EXPECT_EQ(saw("Data invalida") || saw("Data informada errada"), c.said != nullptr);
    if (c.said) {
      EXPECT_TRUE(saw(c.said));
    }
  }
}

// The computed columns are refused; those of the reductions are shown for real estate only.
TEST_F(GainListsTest, ComputedColumnsAreShownNotEdited) {
  sale(1, {{"TIPO_BEM", "1"}, {"DATA_ADQ", "10/05/1980"}, {"DATA_ALI", "15/06/2014"},
           {"VAL_ALI", "300000"}, {"CUS_ATUAL", "100000"}});
  sale(2, {{"TIPO_BEM", "2"}, {"DATA_ADQ", "10/05/1980"}, {"DATA_ALI", "15/06/2014"},
           {"VAL_ALI", "300000"}, {"CUS_ATUAL", "100000"}});
  open();
  watch();
  costs(1, "<Right><Right>9<Enter><Esc>");
  EXPECT_TRUE(saw("Os valores aqui são calculados. Não pode editar."));
  EXPECT_TRUE(saw("Fração FR1"));
  EXPECT_THAT(parts(1, {"PER_RED"}), ElementsAre("45"));
  forget();
  costs(2, "<Right><Right>9<Enter><Esc>");
  EXPECT_TRUE(saw("Os valores aqui são calculados. Não pode editar."));
  EXPECT_TRUE(saw("% do custo"));
  EXPECT_FALSE(saw("Fração FR1"));
  EXPECT_FALSE(saw("%Red"));
}

// Shares: a balance of 100 for 1000, 100 bought for 3000 (average (1000 + 3000) / 200 = 20), 50
// sold on 20/05/2014 at that average: the sale's cost is 50 x 20 = 1000 and its date the
// movement's.
TEST_F(GainListsTest, MovementsGiveBalanceAverageCostAndTheSale) {
  sale(1, {{"TIPO_BEM", "3"}, {"TIPOPART", "1"}, {"VAL_ALI", "2000"}});
  open();
  costs(1, "02012014<Right>1<Right>100<Enter><Right>1000<Enter>"
           "<Down><Left><Left><Left>10032014<Right>2<Right>100<Enter><Right>3000<Enter>"
           "<Down><Left><Left><Left>20052014<Right>3<Right>50<Enter><Esc>");
  EXPECT_THAT(parts(1, {"RVAR_NRO", "TIPO_OPER", "MOV_ACAO", "SALDO_ACAO", "CM_PONDER", "LOTE",
                        "TIPO_ACAO"}),
              ElementsAre("1|1|100|100|10.000000|Ações|1", "2|2|100|200|20.000000|Ações|1",
                          "3|3|50|150|20.000000|Ações|1"));
  EXPECT_EQ(sold(1, {"CUS_ATUAL", "DATA_ALI"}), "1000.00|20140520");
}

// The operation is 1 to 3; a sale sells no more than the shares held on its date.
TEST_F(GainListsTest, MovementsRefused) {
  sale(1, {{"TIPO_BEM", "3"}, {"TIPOPART", "2"}, {"VAL_ALI", "2000"}});
  cost(1, {{"RVAR_NRO", "1"}, {"TIPO_OPER", "1"}, {"MOV_ACAO", "100"}, {"VALOR_CUST", "1000"},
           {"DATA_CUST", "02/01/2014"}});
  cost(1, {{"RVAR_NRO", "2"}, {"TIPO_OPER", "2"}, {"MOV_ACAO", "100"}, {"VALOR_CUST", "3000"},
           {"DATA_CUST", "10/03/2014"}});
  cost(1, {{"RVAR_NRO", "3"}, {"TIPO_OPER", "3"}, {"DATA_CUST", "01/03/2014"}});
  struct Case {
    const char* keys;
    std::vector<std::string> kept;  // TIPO_OPER|MOV_ACAO of the three rows
    const char* said;
  } cases[] = {
      // Sold on 01/03, before the purchase of 10/03: 100 held.
      {"<Down><Down><Right><Right>150<Enter><Enter><Esc>", {"1|100", "2|100", "3|0"},
       "o saldo nessa data: 100."},
      {"<Down><Down><Right><Right>100<Enter>", {"1|100", "2|100", "3|100"}, nullptr},
      {"<Right>4<Enter><Esc>", {"1|100", "2|100", "3|100"}, " 3 - Venda"},
      // The purchase of 10/03 made a sale: 100 - 100 held on 10/03.
      {"<Down><Right>3<Enter><Esc>", {"1|100", "2|100", "3|100"}, "A quantidade vendida"},
  };
  open();
  watch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    forget();
    costs(1, std::string(c.keys) + "<Esc>");
    EXPECT_EQ(parts(1, {"TIPO_OPER", "MOV_ACAO"}), c.kept);
    if (c.said) {
      EXPECT_TRUE(saw(c.said));
    } else {
      EXPECT_FALSE(saw("Atenção"));
    }
  }
}

// Other goods sold for 100000 in instalments, cost 60000: taxable percentage 40 %. January
// receives 10000 (taxable 4000, tax 600), February 20000 on day 15 (8000, 1200).
TEST_F(GainListsTest, InstalmentsAreTaxedAndSummed) {
  sale(1, {{"TIPO_BEM", "2"}, {"DATA_ADQ", "10/05/2010"}, {"DATA_ALI", "15/01/2014"},
           {"VAL_ALI", "100000"}, {"CUS_ATUAL", "60000"}, {"VEN_PRAZO", "S"}});
  open();
  watch();
  EXPECT_EQ(months(1, "10000<Enter><Down>20000<Enter><Left>15<Esc>"), key::kEsc);
  EXPECT_EQ(sold(1, {"REC_MES01", "VAL_TRI01", "IMP_DEV01", "REC_MES02", "VAL_TRI02",
                     "IMP_DEV02", "DIA_REC02"}),
            "10000.00|4000.00|600.00|20000.00|8000.00|1200.00|15");
  EXPECT_EQ(sold(1, {"VAL_RECOL", "VAL_TRIBU", "VAL_IMPOSP", "GAN_TRIP"}),
            "30000.00|12000.00|1800.00|12000.00");
  for (const char* total : {"12.000,00", "1.800,00", "30.000,00"}) EXPECT_TRUE(saw(total)) << total;
  EXPECT_FALSE(saw("IR Lei 11033"));
}

// Alt-U on an amount opens the monthly window, whose total becomes the amount (1000 + 500 received
// in February, 40 % of it taxable); on the day it does nothing.
TEST_F(GainListsTest, TheMonthlyWindowGivesAnAmount) {
  sale(1, {{"TIPO_BEM", "2"}, {"DATA_ADQ", "10/05/2010"}, {"DATA_ALI", "15/01/2014"},
           {"VAL_ALI", "100000"}, {"CUS_ATUAL", "60000"}, {"VEN_PRAZO", "S"}});
  open();
  EXPECT_EQ(months(1, "<Down><Alt-U>1000<Enter><Down>500<Enter><Esc><Left><Alt-U><Esc>"),
            key::kEsc);
  EXPECT_EQ(sold(1, {"REC_MES02", "VAL_TRI02", "DIA_REC02", "VAL_RECOL"}),
            "1500.00|600.00|0|1500.00");
}

TEST_F(GainListsTest, DaysMustFitTheirMonth) {
  struct Case {
    int month;
    const char* day;
    const char* kept;
  } cases[] = {{2, "30", "0"}, {2, "29", "29"}, {4, "31", "0"},
               {1, "31", "31"}, {6, "30", "30"}, {12, "31", "31"}};
  sale(1, {{"TIPO_BEM", "2"}, {"DATA_ALI", "15/01/2014"}, {"VAL_ALI", "100000"},
           {"CUS_ATUAL", "60000"}, {"VEN_PRAZO", "S"}});
  open();
  watch();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + c.day);
    forget();
    const bool refused = std::string(c.kept) == "0";
    months(1, moves("<Down>", c.month - 1) + "<Left>" + c.day + (refused ? "<Enter>" : "") +
                  "<Esc>");
    EXPECT_EQ(sold(1, {"DIA_REC" + text::strzero(c.month, 2)}), c.kept);
    EXPECT_EQ(saw("Atenção. Dia errado para pagamento"), refused);
  }
}

// More received than the sale value (an earlier year's sale: than its deferred value) is told
// and kept.
TEST_F(GainListsTest, ReceivedAboveTheSaleValueIsTold) {
  struct Case {
    const char* name;
    Fields sale;
    const char* received;
    bool told;
  } cases[] = {
      {"above the sale value", {{"VAL_ALI", "100000"}}, "100001", true},
      {"the sale value", {{"VAL_ALI", "100000"}}, "100000", false},
      {"above the deferred value",
       {{"VAL_ALI", "100000"}, {"VENDAANT", "S"}, {"VAL_ANTE", "9000"}, {"VAL_DIFE", "5000"},
        {"PER_TRI", "40"},
        {"DATA_ALI", "15/01/2012"}},
       "5001", true},
  };
  int number = 0;
  for (const Case& c : cases) {
    Fields f = {{"TIPO_BEM", "2"}, {"DATA_ALI", "15/01/2014"}, {"CUS_ATUAL", "60000"},
                {"VEN_PRAZO", "S"}};
    for (const auto& field : c.sale) {
      auto same = std::find_if(f.begin(), f.end(), [&](auto& x) { return x.first == field.first; });
      if (same != f.end()) same->second = field.second;
      else f.push_back(field);
    }
    sale(++number, f);
  }
  open();
  watch();
  number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forget();
    months(++number, std::string(c.received) + "<Enter>" + (c.told ? "<Enter>" : "") + "<Esc>");
    EXPECT_EQ(sold(number, {"REC_MES01"}), Decimal::parse(c.received)->with_scale(2).str());
    EXPECT_EQ(saw("Atenção! O Valor recebido nas parcelas foi maior que"), c.told);
    EXPECT_EQ(saw("nos rendimentos de PF/PJ."), c.told);
  }
}

// Shares of kind 1 have the Law 11.033 column; its months sum into VAL_PARTE.
TEST_F(GainListsTest, SharesHaveTheLaw11033Column) {
  sale(1, {{"TIPO_BEM", "3"}, {"TIPOPART", "1"}, {"DATA_ALI", "15/01/2014"},
           {"VAL_ALI", "100000"}, {"CUS_ATUAL", "60000"}, {"VEN_PRAZO", "S"}});
  cost(1, {{"RVAR_NRO", "1"}, {"TIPO_OPER", "1"}, {"MOV_ACAO", "100"}, {"VALOR_CUST", "60000"},
           {"DATA_CUST", "02/01/2014"}});
  cost(1, {{"RVAR_NRO", "2"}, {"TIPO_OPER", "3"}, {"MOV_ACAO", "100"}, {"DATA_CUST", "15/01/2014"}});
  open();
  watch();
  months(1, "<Right>30<Enter><Down>20<Enter><Right>5<Enter><Esc>");
  EXPECT_TRUE(saw("IR Lei 11033"));
  EXPECT_EQ(sold(1, {"IMP_LEI01", "IMP_LEI02", "VAL_PARTE", "IMP_PAG02", "IMPPAGO"}),
            "30.00|20.00|50.00|5.00|5.00");
}

// The taxable share and tax are computed, the totals row is not typed, and a cash sale has no
// grid to type (its month is the sale's).
TEST_F(GainListsTest, ComputedMonthsAndCashSalesAreNotTyped) {
  sale(1, {{"TIPO_BEM", "2"}, {"DATA_ALI", "15/01/2014"}, {"VAL_ALI", "100000"},
           {"CUS_ATUAL", "60000"}, {"VEN_PRAZO", "S"}});
  sale(2, {{"TIPO_BEM", "2"}, {"DATA_ALI", "15/03/2014"}, {"VAL_ALI", "100000"},
           {"CUS_ATUAL", "60000"}, {"VEN_PRAZO", "N"}});
  open();
  watch();
  months(1, "<Left><Left><Left>9<Enter>" + moves("<Down>", 12) + "<Right><Right><Right>9<Esc>");
  EXPECT_TRUE(saw("Os valores aqui são calculados. Não pode editar."));
  EXPECT_EQ(sold(1, {"VAL_TRI01", "VAL_RECOL"}), "0.00|0.00");
  EXPECT_EQ(months(2, ""), key::kEsc);
  EXPECT_EQ(sold(2, {"REC_MES01", "REC_MES03", "VAL_RECOL"}), "0.00|100000.00|100000.00");
}

}  // namespace
}  // namespace kx::declaration::testing
