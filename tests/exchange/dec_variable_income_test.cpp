// Records 40 and 42 into the monthly statement rows of table 7.
#include <gtest/gtest.h>

#include "dec_steps_fixture.h"

namespace kx::exchange::dec {
namespace {

using namespace testing::steps;

constexpr int kGains = 7;
const std::string kDependant = "98765432100";

bool variable_income(const ImportRow& row) { return row.number("TIPO_BEM") == Decimal(4); }

std::vector<ImportRow> statement_rows(const Imported& in) {
  return in.rows(kGains, variable_income);
}

// The statement row of a person, market and line; fails the test when there is not exactly one.
ImportRow statement(const Imported& in, const std::string& person, std::string_view market,
                    int line) {
  const auto rows = in.rows(kGains, [&](const ImportRow& row) {
    return variable_income(row) && row.text("CPF_DEPE") == person &&
           row.text("DAY_TRADE") == market && row.number("RVAR_NRO") == Decimal(line);
  });
  EXPECT_EQ(rows.size(), 1u) << "market " << market << " line " << line << " of '" << person << "'";
  return rows.empty() ? ImportRow(kGains) : rows.front();
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A record 40 (or 42) of a month with values at their positions; a dependant's when `person`
// is given (flag and CPF at 620-631 of record 40, 97-108 of record 42).
std::string monthly(std::string_view type, int month, const Placed& values,
                    const std::string& person = "") {
  std::string l = line(type, {{14, two_digits(month)}});
  for (const auto& [at, text] : values) put(l, at, text);
  if (!person.empty()) put(l, type == "40" ? 620 : 97, "S" + person);
  return l;
}

Decimal money(std::string_view value) { return *Decimal::parse(value); }

TEST(DecVariableIncome, EveryValueOfAJanuaryRecordGoesToItsStatementLineOnce) {
  struct Case {
    int position;
    std::string value;
    std::string_view market;
    int line;
  };
  const Case cases[] = {
      {16, "-100.00", "1", 1},    // common line 1, a loss
      {172, "13.00", "1", 13},    // common line 13
      {185, "-21.00", "2", 1},    // day-trade line 1
      {341, "213.00", "2", 13},   // day-trade line 13
      {354, "214.00", "2", 21},   // day-trade line 14: the month's tax withheld
      {367, "114.00", "1", 28},   // common line 14: tax paid
      {380, "115.00", "1", 24},   // common line 15: tax withheld in the month
      {393, "1500.00", "1", 15},  // January: loss to carry, common
      {406, "300.00", "2", 15},   // January: loss to carry, day trade
      {419, "7.00", "2", 22},     // January: day-trade tax withheld before
      {594, "8.00", "1", 25},     // January: tax withheld before
  };
  Placed values;
  for (const Case& c : cases) values.emplace_back(c.position, cents(c.value));
  const Imported in = imported(file(2015, {monthly("40", 1, values)}), ImportMode::whole);
  for (const Case& c : cases)
    EXPECT_EQ(statement(in, "", c.market, c.line).number("REC_MES01"), money(c.value))
        << "position " << c.position;
  EXPECT_EQ(statement_rows(in).size(), std::size(cases));
}

TEST(DecVariableIncome, EachPersonHasItsOwnRowsWithTheMonthsInTheirColumns) {
  const std::string holder_january = monthly("40", 1, {{16, cents("10.00")}});
  const std::string holder_march = monthly("40", 3, {{16, cents("30.00")}, {354, cents("3.00")}});
  const std::string dependant_june = monthly("40", 6, {{16, cents("60.00")}}, kDependant);
  const std::string holder_december = monthly("40", 12, {{16, cents("-120.00")}});
  // The holder's records around the dependant's still make one row per line.
  const Imported in =
      imported(file(2015, {holder_january, holder_march, dependant_june, holder_december}),
               ImportMode::whole);

  const ImportRow holder = statement(in, "", "1", 1);
  EXPECT_EQ(holder.number("REC_MES01"), money("10.00"));
  EXPECT_EQ(holder.number("REC_MES03"), money("30.00"));
  EXPECT_EQ(holder.number("REC_MES06"), Decimal(0));
  EXPECT_EQ(holder.number("REC_MES12"), money("-120.00"));
  EXPECT_EQ(holder.text("CPF"), kTaxpayer);
  EXPECT_EQ(statement(in, "", "2", 21).number("REC_MES03"), money("3.00"));

  const ImportRow dependant = statement(in, kDependant, "1", 1);
  EXPECT_EQ(dependant.number("REC_MES06"), money("60.00"));
  EXPECT_EQ(dependant.number("REC_MES01"), Decimal(0));
  // Lines whose twelve months are all 0 give no row.
  EXPECT_EQ(statement_rows(in).size(), 3u);
}

TEST(DecVariableIncome, AFileOfTheYearOnlyCarriesDecembersLossesOfEachPerson) {
  const Imported in =
      imported(file(2014, {monthly("40", 11, {{393, cents("999.00")}}),
                           monthly("40", 12, {{16, cents("50.00")}, {393, cents("1500.00")}}),
                           monthly("40", 12, {{406, cents("300.00")}}, kDependant),
                           monthly("42", 12, {{29, cents("40.00")}}, kDependant)}),
               ImportMode::whole);
  EXPECT_EQ(statement(in, "", "1", 15).number("REC_MES01"), money("1500.00"));
  EXPECT_EQ(statement(in, kDependant, "2", 15).number("REC_MES01"), money("300.00"));
  EXPECT_EQ(statement(in, kDependant, "3", 2).number("REC_MES01"), money("40.00"));
  EXPECT_EQ(statement_rows(in).size(), 3u);
}

TEST(DecVariableIncome, FundsKeepTheirResultAndTaxPaidRowsEvenWhenZero) {
  const Imported in =
      imported(file(2015, {monthly("42", 1, {{16, cents("-500.00")}, {29, cents("200.00")}}),
                           monthly("42", 2, {{16, cents("800.00")}, {84, cents("60.00")}}),
                           monthly("42", 1, {}, kDependant)}),
               ImportMode::whole);
  const ImportRow result = statement(in, "", "3", 1);
  EXPECT_EQ(result.number("REC_MES01"), money("-500.00"));
  EXPECT_EQ(result.number("REC_MES02"), money("800.00"));
  EXPECT_EQ(statement(in, "", "3", 6).number("REC_MES02"), money("60.00"));
  EXPECT_EQ(statement(in, "", "3", 2).number("REC_MES01"), money("200.00"));
  EXPECT_EQ(statement(in, kDependant, "3", 1).number("REC_MES01"), Decimal(0));
  EXPECT_EQ(statement(in, kDependant, "3", 6).number("REC_MES01"), Decimal(0));
  EXPECT_EQ(statement_rows(in).size(), 5u);
}

// The taxpayer's rows of table 7 before: a common line, a fund line and a sale.
TaxpayerRows earlier_rows() {
  TaxpayerRows old;
  const auto statement_row = [](std::string_view market, int line) {
    return old_row(kGains, [&](ImportRow& row) {
      row.set("TIPO_BEM", Decimal(4));
      row.set("DAY_TRADE", market);
      row.set("RVAR_NRO", Decimal(line));
      row.set("REC_MES05", Decimal(77));
    });
  };
  old[kGains] = {statement_row("1", 9), statement_row("3", 1),
                 old_row(kGains, [](ImportRow& row) { row.set("TIPO_BEM", Decimal(1)); })};
  return old;
}

TEST(DecVariableIncome, TheFilesStatementReplacesTheTaxpayersAndAgainChangesNothing) {
  const std::string bytes = file(
      2015, {monthly("40", 2, {{16, cents("20.00")}}), monthly("42", 2, {{16, cents("5.00")}})});
  const Imported once = imported(bytes, ImportMode::whole, earlier_rows());
  // The old lines are gone, and so is the sale: the file holds the whole declaration.
  EXPECT_TRUE(once.rows(kGains, [](const ImportRow& r) { return !variable_income(r); }).empty());
  EXPECT_EQ(statement(once, "", "1", 1).number("REC_MES02"), money("20.00"));
  EXPECT_EQ(statement(once, "", "3", 1).number("REC_MES05"), Decimal(0));
  EXPECT_EQ(statement_rows(once).size(), 3u);

  const Imported twice = imported(bytes, ImportMode::whole, once.after);
  EXPECT_EQ(twice.after[kGains], once.after[kGains]);
}

TEST(DecVariableIncome, AFileWithFundsOnlyReplacesTheFundsOnly) {
  const Imported in = imported(file(2015, {monthly("42", 2, {{16, cents("5.00")}})}),
                               ImportMode::whole, earlier_rows());
  EXPECT_EQ(statement(in, "", "1", 9).number("REC_MES05"), Decimal(77));
  EXPECT_EQ(statement(in, "", "3", 1).number("REC_MES02"), money("5.00"));
  EXPECT_EQ(statement(in, "", "3", 1).number("REC_MES05"), Decimal(0));
}

TEST(DecVariableIncome, AMonthOutsideTheYearIsToldAndLeftOut) {
  const Imported in =
      imported(file(2015, {monthly("40", 13, {{16, cents("20.00")}})}), ImportMode::whole);
  EXPECT_TRUE(statement_rows(in).empty());
  ASSERT_EQ(in.notices().size(), 1u);
  EXPECT_TRUE(in.notices()[0].starts_with("linha 3, registro 40:")) << in.notices()[0];
}

TEST(DecVariableIncome, AValueThatDoesNotFitItsFieldRefusesTheFile) {
  // 13 digits in cents: 99,999,999,999.99, beyond N(12,2); a signed one with 12 digits as well.
  for (const std::string value : {"9999999999999", "-999999999999"}) {
    const Refusal refusal = refused(
        file(2015, {monthly("40", 1, {}), monthly("40", 2, {{16, value}})}), ImportMode::whole);
    EXPECT_EQ(refusal.line, 4);
    EXPECT_EQ(refusal.type, "40");
    EXPECT_NE(refusal.reason.find("REC_MES02"), std::string::npos) << refusal.reason;
  }
}

}  // namespace
}  // namespace kx::exchange::dec
