#include "tax/variable_income.h"

#include <gtest/gtest.h>

#include "base/cp850.h"
#include "fixture.h"

namespace kx::tax {
namespace {

// A typed cell: market, row, month, value.
struct Typed {
  Market market;
  int row, month;
  Decimal value;
};

PersonMatrices typed(std::initializer_list<Typed> cells, const std::string& cpf = "") {
  PersonMatrices p;
  p.CPF_DEPE = cpf;
  for (const Typed& c : cells) enter(p, c.market, c.row, c.month, c.value);
  SOMA_RENVAR(p);
  return p;
}

constexpr Market C = Market::common, D = Market::day_trade, F = Market::funds;

// An expected cell after the recomputation.
struct Cell {
  Market market;
  int row, month;
  Decimal value;
};

struct MatrixCase {
  const char* name;
  std::vector<Typed> typed;
  std::vector<Cell> expected;
};

class Matrices : public testing::TestWithParam<MatrixCase> {};

TEST_P(Matrices, ComputedCells) {
  PersonMatrices p;
  for (const Typed& c : GetParam().typed) enter(p, c.market, c.row, c.month, c.value);
  SOMA_RENVAR(p);
  for (const Cell& c : GetParam().expected)
    EXPECT_EQ(p.of(c.market).at(c.row, c.month), c.value)
        << "market " << static_cast<int>(c.market) << " row " << c.row << " month " << c.month;
}

INSTANTIATE_TEST_SUITE_P(
    VariableIncome, Matrices,
    testing::Values(
        // Jan -1000 is a loss carried into February: 3000 - 1000 = 2000 base, 15 % = 300.
        MatrixCase{"LossCarriedToNextMonth",
                   {{C, 1, 1, "-1000"_dec}, {C, 1, 2, "3000"_dec}},
                   {{C, 14, 1, "-1000"_dec}, {C, 17, 1, "-1000"_dec}, {C, 16, 1, "0"_dec},
                    {C, 15, 2, "-1000"_dec}, {C, 16, 2, "2000"_dec}, {C, 17, 2, "0"_dec},
                    {C, 18, 2, "300"_dec}, {C, 20, 2, "300"_dec}, {C, 27, 2, "300"_dec},
                    {C, 15, 3, "0"_dec}}},
        // Rows 1..13 add up in row 14; a loss of 700 carried from last year typed as +700 in
        // January: 1000 + 250 - 700 = 550, tax 82.50.
        MatrixCase{"JanuaryCarryTypedPositiveTurnsNegative",
                   {{C, 1, 1, "1000"_dec}, {C, 9, 1, "250"_dec}, {C, 15, 1, "700"_dec}},
                   {{C, 14, 1, "1250"_dec}, {C, 15, 1, "-700"_dec}, {C, 16, 1, "550"_dec},
                    {C, 18, 1, "82.50"_dec}}},
        // A loss larger than the month's gains keeps running: -500 + 200 = -300 carried on.
        MatrixCase{"LossOutlastsGains",
                   {{C, 15, 1, "-500"_dec}, {C, 1, 1, "200"_dec}, {C, 1, 3, "100"_dec}},
                   {{C, 17, 1, "-300"_dec}, {C, 15, 2, "-300"_dec}, {C, 15, 3, "-300"_dec},
                    {C, 17, 3, "-200"_dec}, {C, 15, 4, "-200"_dec}, {C, 17, 12, "-200"_dec}}},
        // Day trade: base 30 at 20 % = 6; withheld 10: 6 - 10 = -4, 4 left over (row 23) for
        // February's row 22; nothing to pay. February: 100 -> 20 - 4 = 16 to pay.
        MatrixCase{"DayTradeWithholdingCarried",
                   {{D, 1, 1, "30"_dec}, {D, 21, 1, "10"_dec}, {D, 1, 2, "100"_dec}},
                   {{D, 19, 1, "6"_dec}, {D, 23, 1, "4"_dec}, {D, 27, 1, "0"_dec},
                    {D, 26, 1, "0"_dec}, {D, 22, 2, "4"_dec}, {D, 19, 2, "20"_dec},
                    {D, 23, 2, "0"_dec}, {D, 27, 2, "16"_dec}, {D, 22, 3, "0"_dec}}},
        // Law 11.033: tax 150 against 200 withheld leaves 50 (row 26) for February's row 25;
        // February: 150 - 50 = 100 to pay. A January value of row 22/25 is typed.
        MatrixCase{"LawWithholdingCarried",
                   {{C, 1, 1, "1000"_dec}, {C, 24, 1, "200"_dec}, {C, 1, 2, "1000"_dec}},
                   {{C, 26, 1, "50"_dec}, {C, 27, 1, "0"_dec}, {C, 25, 2, "50"_dec},
                    {C, 26, 2, "0"_dec}, {C, 27, 2, "100"_dec}, {C, 25, 3, "0"_dec}}},
        // While the day-trade withholding exceeds the tax, the Law 11.033 one is carried whole:
        // tax 150, day trade withheld 200 (p = -50), Law 11.033 30 + 20 typed in January's row 25.
        MatrixCase{"BothWithholdingsLeft",
                   {{C, 1, 1, "1000"_dec}, {C, 21, 1, "200"_dec}, {C, 24, 1, "30"_dec},
                    {C, 25, 1, "20"_dec}},
                   {{C, 23, 1, "50"_dec}, {C, 26, 1, "50"_dec}, {C, 27, 1, "0"_dec},
                    {C, 22, 2, "50"_dec}, {C, 25, 2, "50"_dec}}},
        // Both markets' tax meet in the shared rows of both matrices: 150 + 20 = 170.
        MatrixCase{"MarketsShareTheTaxRows",
                   {{C, 1, 1, "1000"_dec}, {D, 1, 1, "100"_dec}},
                   {{C, 18, 1, "150"_dec}, {C, 19, 1, "20"_dec}, {C, 27, 1, "170"_dec},
                    {D, 18, 1, "150"_dec}, {D, 19, 1, "20"_dec}, {D, 27, 1, "170"_dec},
                    {D, 16, 1, "100"_dec}, {C, 16, 1, "1000"_dec}}},
        // Tax amounts rounded to centavos: 100.33 x 15 % = 15.0495; 100.33 x 20 % = 20.066.
        MatrixCase{"TaxRounded",
                   {{C, 1, 1, "100.33"_dec}, {D, 1, 1, "100.33"_dec}},
                   {{C, 18, 1, "15.05"_dec}, {C, 19, 1, "20.07"_dec}, {C, 20, 1, "35.12"_dec}}},
        // Funds: -200 in January carried to February: 500 - 200 = 300 at 20 % = 60.
        MatrixCase{"FundsLossCarried",
                   {{F, 1, 1, "-200"_dec}, {F, 1, 2, "500"_dec}},
                   {{F, 3, 1, "0"_dec}, {F, 4, 1, "-200"_dec}, {F, 2, 2, "-200"_dec},
                    {F, 3, 2, "300"_dec}, {F, 4, 2, "0"_dec}, {F, 5, 2, "60"_dec},
                    {F, 2, 3, "0"_dec}}},
        MatrixCase{"FundsJanuaryCarryTurnsNegative",
                   {{F, 2, 1, "100"_dec}, {F, 1, 1, "150"_dec}},
                   {{F, 2, 1, "-100"_dec}, {F, 3, 1, "50"_dec}, {F, 5, 1, "10"_dec}}},
        // Values typed into computed rows are replaced.
        MatrixCase{"ComputedRowsReplaced",
                   {{C, 14, 1, "999"_dec}, {C, 27, 5, "999"_dec}, {F, 5, 1, "999"_dec}},
                   {{C, 14, 1, "0"_dec}, {C, 27, 5, "0"_dec}, {F, 5, 1, "0"_dec}}}),
    [](const auto& test) { return std::string(test.param.name); });

// A change in the day-trade matrix reaches the common matrix's tax to pay at once.
TEST(VariableIncome, DayTradeChangeUpdatesCommonTaxToPay) {
  PersonMatrices p = typed({{C, 1, 3, "1000"_dec}, {D, 1, 3, "100"_dec}});
  ASSERT_EQ(p.common.at(kTaxToPay, 3), "170"_dec);
  enter(p, D, 1, 3, "600"_dec);
  SOMA_RENVAR(p);
  EXPECT_EQ(p.common.at(kTaxToPay, 3), "270"_dec);  // 150 + 600 x 20 %
  // And both are stored with it: common rows 1..28, day trade rows 1..26.
  bool common_27 = false, day_trade_27 = false;
  for (const VariableIncomeRow& row : GRAVA_RV(p)) {
    if (row.RVAR_NRO != kTaxToPay) continue;
    (row.DAY_TRADE == "1" ? common_27 : day_trade_27) = true;
    EXPECT_EQ(row.REC_MES[2], "270"_dec);
  }
  EXPECT_TRUE(common_27);
  EXPECT_FALSE(day_trade_27);
}

VariableIncomeRow stored(const std::string& market, int row, int month, Decimal value,
                         const std::string& cpf = "") {
  VariableIncomeRow r;
  r.CPF_DEPE = cpf;
  r.DAY_TRADE = market;
  r.RVAR_NRO = row;
  r.REC_MES[static_cast<std::size_t>(month - 1)] = value;
  return r;
}

TEST(VariableIncome, LoadingTakesEachRowFromItsMarket) {
  const std::vector<VariableIncomeRow> rows = {
      stored("1", 1, 1, "1000"_dec),
      stored("2", 1, 1, "50"_dec),
      stored("1", 15, 1, "-300"_dec),
      stored("1", 21, 1, "7"_dec),    // shared: the day-trade row below wins
      stored("2", 21, 1, "9"_dec),
      stored("2", 24, 1, "40"_dec),   // rows 24 and 28 only from common rows
      stored("2", 28, 1, "40"_dec),
      stored("1", 28, 1, "12"_dec),
      stored("1", 27, 1, "999"_dec),  // a stale tax to pay: recomputed
      stored("3", 9, 1, "-80"_dec),   // older funds numbering: 7..20 is row 2
      stored("3", 22, 2, "5"_dec),    // above 20 is row 6
      stored("1", 1, 1, "777"_dec, "12345678909"),  // another person
  };
  const PersonMatrices p = PRENCHE_MAT(rows, "");
  EXPECT_EQ(p.common.at(1, 1), "1000"_dec);
  EXPECT_EQ(p.day_trade.at(1, 1), "50"_dec);
  EXPECT_EQ(p.common.at(kEarlierLoss, 1), "-300"_dec);
  EXPECT_EQ(p.day_trade.at(kEarlierLoss, 1), "0"_dec);
  EXPECT_EQ(p.common.at(kDayTradeWithheld, 1), "9"_dec);
  EXPECT_EQ(p.day_trade.at(kDayTradeWithheld, 1), "9"_dec);
  EXPECT_EQ(p.common.at(kLawWithheld, 1), "0"_dec);
  EXPECT_EQ(p.common.at(kTaxPaid, 1), "12"_dec);
  // 700 x 15 % + 50 x 20 % = 105 + 10 = 115, less 9 withheld = 106.
  EXPECT_EQ(p.common.at(kTaxToPay, 1), "106"_dec);
  EXPECT_EQ(p.funds.at(kFundEarlierLoss, 1), "-80"_dec);
  EXPECT_EQ(p.funds.at(kFundTaxPaid, 2), "5"_dec);
}

TEST(VariableIncome, StoringKeepsOnlyRowsWithAMonth) {
  const PersonMatrices empty = typed({});
  EXPECT_TRUE(GRAVA_RV(empty).empty());
  const PersonMatrices funds = typed({{F, 1, 4, "100"_dec}}, "12345678909");
  std::vector<int> rows;
  for (const VariableIncomeRow& row : GRAVA_RV(funds)) {
    EXPECT_EQ(row.DAY_TRADE, "3");
    EXPECT_EQ(row.CPF_DEPE, "12345678909");
    rows.push_back(row.RVAR_NRO);
  }
  EXPECT_EQ(rows, (std::vector<int>{1, 3, 5}));  // result, base, tax; no loss anywhere
}

struct TotalsCase {
  const char* name;
  std::vector<std::vector<Typed>> persons;
  VariableIncomeTotals expected;
};

class Totals : public testing::TestWithParam<TotalsCase> {};

TEST_P(Totals, CalcGrv) {
  std::vector<PersonMatrices> persons;
  for (const auto& cells : GetParam().persons) {
    PersonMatrices p;
    for (const Typed& c : cells) enter(p, c.market, c.row, c.month, c.value);
    SOMA_RENVAR(p);
    persons.push_back(p);
  }
  const VariableIncomeTotals t = CALC_GRV(persons);
  const VariableIncomeTotals& e = GetParam().expected;
  EXPECT_EQ(t.I3_20, e.I3_20);
  EXPECT_EQ(t.I4_03, e.I4_03);
  EXPECT_EQ(t.I13_47, e.I13_47);
  EXPECT_EQ(t.LUCRRVA, e.LUCRRVA);
  EXPECT_EQ(t.PREJRVA, e.PREJRVA);
}

INSTANTIATE_TEST_SUITE_P(
    VariableIncome, Totals,
    testing::Values(
        // Carried -1000, gains of 600 in January: 400 left in December; 600 recovered (exempt).
        TotalsCase{"LossRecovered",
                   {{{C, 15, 1, "-1000"_dec}, {C, 1, 1, "600"_dec}}},
                   {"600"_dec, "0"_dec, "0"_dec, "600"_dec, "0"_dec}},
        // Gains of 2000 taxed, 300 paid: exclusive 2000 - 300.
        TotalsCase{"GainLessTaxPaid",
                   {{{C, 1, 1, "2000"_dec}, {C, 28, 1, "300"_dec}}},
                   {"0"_dec, "1700"_dec, "300"_dec, "2000"_dec, "0"_dec}},
        // A loss of 500 in February, gains of 200 in May: 300 still to compensate; no recovery
        // since nothing was carried in January.
        TotalsCase{"LossOfTheYear",
                   {{{C, 1, 2, "-500"_dec}, {C, 1, 5, "200"_dec}}},
                   {"0"_dec, "0"_dec, "0"_dec, "200"_dec, "500"_dec}},
        // A day-trade withholding of 10 typed in the common matrix and 24/28 there: once each.
        TotalsCase{"WithholdingCountsOnce",
                   {{{D, 1, 1, "1000"_dec}, {C, 21, 1, "10"_dec}, {C, 24, 1, "5"_dec},
                     {C, 28, 2, "100"_dec}}},
                   {"0"_dec, "885"_dec, "115"_dec, "1000"_dec, "0"_dec}},
        // Paid more than the gains: the exclusive line stays 0.
        TotalsCase{"ExclusiveNotBelowZero",
                   {{{C, 1, 1, "100"_dec}, {C, 28, 1, "500"_dec}}},
                   {"0"_dec, "0"_dec, "500"_dec, "100"_dec, "0"_dec}},
        // Funds: 1000 gain, 200 paid.
        TotalsCase{"Funds",
                   {{{F, 1, 1, "1000"_dec}, {F, 6, 1, "200"_dec}}},
                   {"0"_dec, "800"_dec, "200"_dec, "1000"_dec, "0"_dec}},
        // Funds: a January carry of -300, of which February's 100 recovers 100 (200 left).
        TotalsCase{"FundsLossRecovered",
                   {{{F, 2, 1, "-300"_dec}, {F, 1, 2, "100"_dec}}},
                   {"100"_dec, "0"_dec, "0"_dec, "0"_dec, "0"_dec}},
        // Titular and dependant add up: gains 1000 + 500; the dependant's carried loss of 200
        // is recovered by 500, leaving a base of 300.
        TotalsCase{"PersonsAddUp",
                   {{{C, 1, 1, "1000"_dec}},
                    {{C, 15, 1, "-200"_dec}, {C, 1, 1, "500"_dec}}},
                   {"200"_dec, "1300"_dec, "0"_dec, "1500"_dec, "0"_dec}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(VariableIncome, WholeDeclarationTitularFirst) {
  const std::vector<VariableIncomeRow> rows = {stored("1", 1, 1, "100"_dec, "12345678909"),
                                               stored("2", 1, 1, "200"_dec),
                                               stored("9", 1, 1, "300"_dec, "98765432100")};
  const VariableIncomeResult r = variable_income(rows);
  ASSERT_EQ(r.persons.size(), 2u);  // a row of no market makes no person
  EXPECT_EQ(r.persons[0].CPF_DEPE, "");
  EXPECT_EQ(r.persons[1].CPF_DEPE, "12345678909");
  EXPECT_EQ(r.totals.LUCRRVA, "300"_dec);
  EXPECT_EQ(r.totals.I4_03, "300"_dec);
}

TEST(VariableIncome, RefusedCells) {
  struct Case {
    Market market;
    int row, month;
    std::optional<std::string> refusal;
  };
  const std::string not_allowed("Não é permitido inserir valor nesse campo."_cp);
  const std::string common_only("Lance o valor do imposto pago na operação comum"_cp);
  const Case cases[] = {
      {C, 1, 1, std::nullopt},       {C, 15, 1, std::nullopt},   {C, 21, 5, std::nullopt},
      {C, 24, 5, std::nullopt},      {C, 28, 5, std::nullopt},   {C, 19, 5, ""},
      {C, 27, 5, not_allowed},       {D, 19, 1, ""},             {D, 27, 1, not_allowed},
      {D, 24, 3, common_only},       {D, 28, 3, common_only},    {D, 21, 3, std::nullopt},
      {F, 1, 7, std::nullopt},       {F, 6, 7, std::nullopt},    {F, 2, 1, std::nullopt},
      {F, 2, 2, ""},                 {F, 3, 1, ""},              {F, 5, 12, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(refused_cell(c.market, c.row, c.month), c.refusal)
        << static_cast<int>(c.market) << " row " << c.row << " month " << c.month;
}

}  // namespace
}  // namespace kx::tax
