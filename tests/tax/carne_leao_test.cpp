/*
 * Tests of the carnê-leão monthly grids that compute() builds from a Declaration and a Context
 * made with the fixture builders. Each grid row is found by the CPF it belongs to, with the empty
 * CPF for the titular, and cells are read by column kind and month, where month 13 holds the
 * year's total. The tests also check the summary lines fed from the grids, the shortfall corrected
 * with fine and SELIC interest, the fill modes, the inverse computation from the tax paid, and the
 * dollar conversion.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "tax/carne_leao.h"
#include "tax/compute.h"

namespace kx::tax {
namespace {

using test::day;
using test::dependant;
using test::monthly;
using test::payment;

// Scans the grids in order and returns the first whose CPFDEPEN matches. The empty CPF is the
// titular's grid. Throws when none matches, so a grid that was never built fails the test with the
// CPF named.
const MonthlyRow& grid_of(const Result& r, const std::string& cpf) {
  for (const auto& row : r.monthly)
    if (row.CPFDEPEN == cpf) return row;
  throw std::runtime_error("no grid for " + cpf);
}

// SELIC of 0.80 % in every month from May 2014 to February 2015.
std::vector<SelicMonth> flat_selic() {
  std::vector<SelicMonth> selic;
  // Ten months in a row: m runs from 5 to 14, and 13 and 14 wrap to January and February 2015.
  for (int m = 5; m <= 14; ++m)
    selic.push_back({m <= 12 ? 2014 : 2015, m <= 12 ? m : m - 12, "0.80"_dec});
  return selic;
}

TEST(CarneLeao, DependantsDeductOnlyInMonthsWhoseIncomeReachesThem) {
  Declaration d;
  d.dependants = {dependant(1), dependant(2)};
  d.income = {monthly("F", 3, "3000"_dec), monthly("F", 4, "300"_dec)};
  const Result r = compute(d, test::context());
  const MonthlyRow& grid = grid_of(r, "");
  EXPECT_EQ(grid.at(kDeductions, 3), "359.42"_dec);  // 2 x 179.71
  EXPECT_EQ(grid.at(kDeductions, 4), "0"_dec);       // 300 is below 359.42
  EXPECT_EQ(r.NTOTDEP, "359.42"_dec);
  // March: 3000 - 359.42 = 2640.58; 198.0435 - 134.08 = 63.9635 -> 63.96. April: exempt.
  EXPECT_EQ(grid.at(kDue, 3), "63.96"_dec);
  EXPECT_EQ(grid.at(kDue, 4), "0"_dec);
  // Month 13 is the year's column: 63.96 from March plus April's 0.
  EXPECT_EQ(grid.at(kDue, 13), "63.96"_dec);
  // April's 300 counts in the year's income even though it owed no tax.
  EXPECT_EQ(grid.at(kFromPersons, 13), "3300"_dec);
  EXPECT_EQ(r.I13_03, "3300"_dec);
}

TEST(CarneLeao, PaidOrDueAndTheCorrectedShortfall) {
  Declaration d;
  d.income = {monthly("F", 3, "2500"_dec), monthly("I", 3, "20"_dec)};
  Context c = test::context(day(15, 3, 2015));  // payment assumed on 31/03/2015
  c.selic = flat_selic();
  // Only the paid line I13_29 depends on SO_REC. The corrected shortfall in month 3 is the same
  // both ways.
  for (bool so_rec : {true, false}) {
    d.summary.SO_REC = so_rec;
    const Result r = compute(d, c);
    const MonthlyRow& grid = grid_of(r, "");
    EXPECT_EQ(r.DF_PAGTO, day(31, 3, 2015));
    // Due 187.50 - 134.08 = 53.42; paid 20.
    EXPECT_EQ(grid.at(kDue, 3), "53.42"_dec);
    EXPECT_EQ(r.I13_29, so_rec ? "20"_dec : "53.42"_dec);
    // Shortfall 33.42, due 30/04/2014, late from 01/05/2014: 335 days, fine 20 % = 6.684 -> 6.68;
    // interest 1 % + 10 months of 0.80 % = 9 % = 3.0078 -> 3.00; 33.42 + 6.68 + 3.00 = 43.10.
    EXPECT_EQ(grid.at(kCorrected, 3), "43.10"_dec);
    // March is the only month with a shortfall, so the year's column equals it.
    EXPECT_EQ(grid.at(kCorrected, 13), "43.10"_dec);
  }
}

TEST(CarneLeao, PaymentBeforeTheFirstLateDayIsThePlainShortfall) {
  Declaration d;
  d.income = {monthly("F", 11, "2500"_dec)};
  // November's tax falls due on 30/12/2014; the payment assumed in December is that very day.
  const Result r = compute(d, test::context(day(10, 12, 2014)));
  EXPECT_EQ(r.DF_PAGTO, day(30, 12, 2014));
  // Paid on the due date itself, so there is no fine and no interest: 2500 x 7.5 % - 134.08 =
  // 53.42 stays as it is.
  EXPECT_EQ(grid_of(r, "").at(kCorrected, 11), "53.42"_dec);
}

TEST(CarneLeao, DependantGridHasNoAlimonyNorDependants) {
  Declaration d;
  const std::string cpf = "11144477735";
  d.dependants = {dependant(1, 3, cpf)};
  PaymentRow alimony = payment(30, "600"_dec);
  alimony.I6_4m[5] = "600"_dec;  // June
  d.payments = {alimony};
  d.income = {monthly("F", 6, "5000"_dec), monthly("F", 6, "4000"_dec, cpf),
              monthly("P", 6, "100"_dec, cpf)};
  const Result r = compute(d, test::context());
  // Titular: alimony 600 + one dependant 179.71.
  EXPECT_EQ(grid_of(r, "").at(kDeductions, 6), "779.71"_dec);
  EXPECT_EQ(r.PENSAOM, "600"_dec);
  // Dependant: only the pension paid by carnê.
  const MonthlyRow& dep = grid_of(r, cpf);
  // The titular's 600 of alimony and the dependant deduction stay on the titular's grid. Only the
  // "P" row of 100 reaches the dependant's grid.
  EXPECT_EQ(dep.at(kDeductions, 6), "100"_dec);
  // 3900 * 0.225 - 602.96 = 274.54.
  EXPECT_EQ(dep.at(kDue, 6), "274.54"_dec);
  // The dependant's 4000 goes to I13_04, apart from the titular's 5000.
  EXPECT_EQ(r.I13_04, "4000"_dec);
  EXPECT_EQ(r.CARNEDEPEN, "100"_dec);
  EXPECT_EQ(r.I13_09, "100"_dec);
}

TEST(CarneLeao, CashBookModeUsesTheDateOfEachEntry) {
  Declaration d;
  // Fill mode 3 places each row by its DT_LC date, not by its monthly values.
  d.summary.CAL_AUTO = 3;
  IncomeRow dated = monthly("F", 1, "2500"_dec);
  // With the monthly values cleared, only the date of 12/05/2014 can put this row in May.
  dated.I1_4m = {};
  dated.DT_LC = day(12, 5, 2014);
  IncomeRow undated = monthly("F", 2, "900"_dec);
  // Kind "L" fills the cash-book column and I13_18, not the income from persons.
  IncomeRow expense = monthly("L", 1, "400"_dec);
  expense.I1_4m = {};
  expense.DT_LC = day(20, 5, 2014);
  d.income = {dated, undated, expense};
  const Result r = compute(d, test::context());
  const MonthlyRow& grid = grid_of(r, "");
  EXPECT_EQ(grid.at(kFromPersons, 5), "2500"_dec);
  EXPECT_EQ(grid.at(kFromPersons, 2), "0"_dec);  // without a date it counts nowhere
  EXPECT_EQ(grid.at(kCashBook, 5), "400"_dec);
  EXPECT_EQ(r.income[0].I1_4m[4], "2500"_dec);  // written into the row's May value
  EXPECT_EQ(r.I13_03, "2500"_dec);
  EXPECT_EQ(r.I13_18, "400"_dec);
  // 2100: 157.50 - 134.08 = 23.42.
  EXPECT_EQ(grid.at(kDue, 5), "23.42"_dec);
}

TEST(CarneLeao, TypedGridIsKeptAndItsDueRecomputed) {
  Declaration d;
  // Fill mode 2 keeps the grid as typed instead of building it from the rows.
  d.summary.CAL_AUTO = 2;
  d.summary.CARNEINSS = "120"_dec;
  MonthlyRow typed;
  typed.at(kFromPersons, 1) = "2000"_dec;
  typed.at(kDue, 1) = "999"_dec;  // stale: recomputed
  d.monthly = {typed};
  d.income = {monthly("F", 1, "7000"_dec)};  // rows do not feed a typed grid
  const Result r = compute(d, test::context());
  // 2000 x 7.5 % - 134.08 = 15.92: the due uses the typed 2000 alone, and the CARNEINSS of 120
  // does not lower it.
  EXPECT_EQ(grid_of(r, "").at(kDue, 1), "15.92"_dec);
  EXPECT_EQ(r.I13_03, "2000"_dec);
  EXPECT_EQ(r.CARNEINSS, "120"_dec);
}

TEST(CarneLeao, FillModeOutsideOneToFourIsOne) {
  // 0, 5 and -1 are each mapped to 1. The valid modes 1 to 4 pass through unchanged.
  for (int stored : {0, 5, -1}) EXPECT_EQ(fill_mode(stored), 1);
  for (int stored : {1, 2, 3, 4}) EXPECT_EQ(fill_mode(stored), stored);
}

TEST(CarneLeao, InverseComputationFindsTheGross) {
  TaxConstants k;
  struct Case {
    const char* paid;
    const char* deductions;
    const char* gross;
    const char* paid_after;
  } cases[] = {
      {"0", "0", "1787.73", "0"},        // 134.08 / 0.075 = 1787.7333...
      {"0", "500", "2287.73", "0"},      // the deductions on top
      {"100", "0", "2900.20", "100"},    // 15 %: (100 + 335.03) / 0.15
      {"1000", "0", "6640.55", "1000"},  // 27.5 %: (1000 + 826.15) / 0.275
  };
  for (const auto& c : cases) {
    const InverseMonth found = inverse_month(Decimal::parse(c.paid).value(),
                                             Decimal::parse(c.deductions).value(), k);
    // Gross values are cut to the centavo, e.g. 1787.7333 becomes 1787.73. The paid amount comes
    // back unchanged.
    EXPECT_EQ(found.gross, Decimal::parse(c.gross).value()) << c.paid;
    EXPECT_EQ(found.paid, Decimal::parse(c.paid_after).value()) << c.paid;
  }
}

// Mode 4 on a typed grid row: the income from persons is the gross found less the income from
// abroad, never below 0.
TEST(CarneLeao, InverseComputationOnAGridMonth) {
  TaxConstants k;
  struct Case {
    const char* abroad;
    const char* cash_book;
    const char* deductions;
    const char* paid;
    const char* persons;
  } cases[] = {
      {"0", "0", "0", "0", "1787.73"},
      {"300", "100", "200", "0", "1787.73"},  // 1787.73 + 300 of deductions - 300 from abroad
      {"5000", "0", "0", "0", "0"},           // abroad alone is more than the gross
      {"0", "0", "0", "100", "2900.20"},
  };
  for (const auto& c : cases) {
    MonthlyRow row;
    // This value is overwritten, so a stale figure cannot leak into the result.
    row.at(kFromPersons, 7) = "12345"_dec;  // replaced
    row.at(kFromAbroad, 7) = Decimal::parse(c.abroad).value();
    row.at(kCashBook, 7) = Decimal::parse(c.cash_book).value();
    row.at(kDeductions, 7) = Decimal::parse(c.deductions).value();
    row.at(kPaid, 7) = Decimal::parse(c.paid).value();
    inverse_grid_month(row, 7, k);
    EXPECT_EQ(row.at(kFromPersons, 7), Decimal::parse(c.persons).value()) << c.abroad;
    EXPECT_EQ(row.at(kPaid, 7), Decimal::parse(c.paid).value()) << c.abroad;
    // Only month 7 is rewritten. Month 6 keeps its default zero.
    EXPECT_EQ(row.at(kFromPersons, 6), Decimal()) << "other months stay";
  }
}

TEST(CarneLeao, DollarConversionAtTheMonthsRate) {
  TaxConstants k;
  // 2422.40 gives exactly 1000.00, so January's rate is 2.4224. The other two lines use December's
  // and March's rates.
  EXPECT_EQ(to_dollars("2422.40"_dec, 1, k), "1000.00"_dec);
  EXPECT_EQ(to_reais("100"_dec, 12, k), "265.62"_dec);
  EXPECT_EQ(to_dollars("100"_dec, 3, k), "44.18"_dec);  // 44.189...: cut
}

}  // namespace
}  // namespace kx::tax
