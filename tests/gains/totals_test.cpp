/*
 * Checks how computed sales become declaration totals, how compute applies the holder's exemption
 * and reinvestment dates, and owns_single_property. The helper builds sales that already carry
 * their exempt, taxable and paid amounts, so declaration_totals is tested on its own. The compute
 * tests start from plain sales and read back each sale's tax and the dates recorded in the Output.
 * The five-year test runs compute twice, feeding the first run's ULTIMOV back into the Holder.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "gains/compute.h"

namespace kx::gains {
namespace {

using test::day;
using test::dec;
using test::holder;
using test::movement;
using test::part;

// A computed sale as the totals read it.
Sale computed(AssetKind kind, const char* value, const char* exempt, const char* taxable,
              const char* paid) {
  Sale s = test::sale(kind, day(1, 1, 2010), day(15, 6, 2014), value, "0");
  s.VAL_NAOTRI = dec(exempt);
  s.VAL_TRIBU = dec(taxable);
  s.IMPPAGO = dec(paid);
  // Receiving the whole value leaves nothing for VALFUTUR unless a test lowers VAL_RECOL, as the
  // shares' 60.000 - 60.000 below shows.
  s.VAL_RECOL = s.VAL_ALI;
  s.PEQ_VALOR = "N";
  s.USU_440 = "S";
  return s;
}

// The exempt amount goes to GCPVC when PEQ_VALOR is "S", and to UNICC for real estate with USU_440
// "N". Otherwise it goes to REDUC for real estate, whether its value is 35.000 or 35.000,01. Taxed
// other goods add nothing to any of the three.
TEST(DeclarationTotals, ExemptLineFourByKindAndLimit) {
  struct Case {
    const char* name;
    Sale sale;
    const char* GCPVC;
    const char* UNICC;
    const char* REDUC;
  } cases[] = {
      {"real estate, small value",
       [] { Sale s = computed(AssetKind::RealEstate, "35000", "5000", "0", "0"); s.PEQ_VALOR = "S"; return s; }(),
       "5000", "0", "0"},
      {"real estate up to 35.000 with reductions", computed(AssetKind::RealEstate, "35000", "700", "4300", "0"),
       "0", "0", "700"},
      {"real estate above, reductions", computed(AssetKind::RealEstate, "35000.01", "700", "4300", "0"),
       "0", "0", "700"},
      {"real estate above, single property",
       [] { Sale s = computed(AssetKind::RealEstate, "400000", "90000", "0", "0"); s.USU_440 = "N"; return s; }(),
       "0", "90000", "0"},
      {"other goods, small value",
       [] { Sale s = computed(AssetKind::OtherGoods, "30000", "3000", "0", "0"); s.PEQ_VALOR = "S"; return s; }(),
       "3000", "0", "0"},
      {"other goods above", computed(AssetKind::OtherGoods, "40000", "0", "3000", "450"), "0", "0", "0"},
  };
  // Each case is totalled alone, so one sale's amount is all that can reach the three fields.
  for (const auto& c : cases) {
    const Totals t = declaration_totals({c.sale});
    EXPECT_EQ(t.I3_04GCPVC, dec(c.GCPVC)) << c.name;
    EXPECT_EQ(t.I3_04UNICC, dec(c.UNICC)) << c.name;
    EXPECT_EQ(t.I3_04REDUC, dec(c.REDUC)) << c.name;
  }
}

TEST(DeclarationTotals, TwoSinglePropertySalesBothCount) {
  Sale holders = computed(AssetKind::RealEstate, "400000", "90000", "0", "0");
  holders.USU_440 = "N";
  Sale dependants = holders;
  // Only the dependant's CPF and exempt amount differ: 90.000 + 10.000 = 100.000 shows both sales
  // are summed, not just one.
  dependants.CPFALIEN = "22233344405";
  dependants.VAL_NAOTRI = 10000;
  EXPECT_EQ(declaration_totals({holders, dependants}).I3_04UNICC, dec("100000"));
}

TEST(DeclarationTotals, TaxedPaidReceivedAndFuture) {
  // Other goods sold for 50.000, 30.000 received, taxable 20.000, 3.000 paid, 1.000 exempt.
  Sale goods = computed(AssetKind::OtherGoods, "50000", "1000", "20000", "3000");
  goods.VAL_RECOL = 30000;
  goods.VAL_CORR = 500;
  goods.costs = {part(0, day(1, 1, 2010), "29000")};
  // Shares of kind 1 sold at once: taxable 10.000, 1.400 paid, 100 withheld.
  Sale shares = computed(AssetKind::Participation, "60000", "0", "10000", "1400");
  shares.TIPOPART = 1;
  shares.VAL_PARTE = 100;
  CostRow balance = movement(Movement::Balance, day(31, 12, 2013), "1000", "40000");
  // The 2014 acquisition's 999 reaches neither CUSTOANT nor CUSTOANO, as the sums below show.
  CostRow bought = movement(Movement::Acquisition, day(2, 2, 2014), "10", "999");
  CostRow sold = movement(Movement::Sale, day(3, 3, 2014), "100");
  sold.CM_PONDER = dec("40.5");
  shares.costs = {balance, bought, sold};
  // Shares of kind 1 in instalments: the Law 11.033 tax of the months.
  Sale instalments = computed(AssetKind::Participation, "90000", "0", "0", "0");
  instalments.TIPOPART = 1;
  instalments.VEN_PRAZO = "S";
  instalments.IMP_LEI[3] = 7;
  instalments.IMP_LEI[4] = 8;
  // Nothing received yet, so the instalments add 90.000 to VALFUTUR and nothing to ENTRADGP.
  instalments.VAL_RECOL = 0;
  // An earlier-year sale not deferred: of 25.000, 10.000 still to receive, 4.000 received.
  Sale earlier = computed(AssetKind::RealEstate, "80000", "0", "1600", "240");
  // Marked as an earlier-year sale and not deferred, it adds VAL_DIFE - VAL_RECOL = 6.000 to
  // VALFUTUR, its 4.000 received to CUSTOANT and its 240 paid to I13_46, but nothing to I4_02.
  earlier.VENDAANT = "S";
  earlier.FOIDIFE = "N";
  earlier.VAL_RECOL = 4000;
  earlier.VAL_ANTE = 25000;
  earlier.VAL_DIFE = 10000;

  const Totals t = declaration_totals({goods, shares, instalments, earlier});
  // 20.000 - 3.000 + 10.000 - (1.400 + 100); the earlier-year sale adds nothing.
  EXPECT_EQ(t.I4_02, dec("25500"));
  // 3.000 + 1.500 + 240.
  EXPECT_EQ(t.I13_46, dec("4740"));
  EXPECT_EQ(t.I13_48, dec("15"));  // the instalments' 7 + 8
  // Amounts received: goods 30.000 + shares 60.000 + instalments 0 + earlier-year 4.000.
  EXPECT_EQ(t.ENTRADGP, dec("94000"));
  // 50.000 - 30.000, 60.000 - 60.000, 90.000 - 0, then 10.000 - 4.000.
  EXPECT_EQ(t.VALFUTUR, dec("116000"));
  // (1.000 + 20.000 - 3.000) + (10.000 - 1.400).
  EXPECT_EQ(t.ISENTNAO, dec("26600"));
  // Before 2014: the goods' cost 29.000, the balance 40.000, the earlier-year receipt 4.000.
  EXPECT_EQ(t.CUSTOANT, dec("73000"));
  // In 2014: 100 shares sold at 40,50 plus the brokerage of 500.
  EXPECT_EQ(t.CUSTOANO, dec("4550"));
}

TEST(DeclarationTotals, ExemptionDatesRecordedOnceInFiveYears) {
  Sale first = test::sale(AssetKind::RealEstate, day(1, 1, 2010), day(15, 3, 2014), "400000", "200000");
  first.USU_440 = "N";
  Sale second = first;
  second.BEM_NRO = 2;
  second.DATA_ALI = day(15, 9, 2014);
  Sale dependants = first;
  dependants.BEM_NRO = 3;
  dependants.CPFALIEN = "22233344405";
  dependants.DATA_ALI = day(1, 12, 2014);

  Holder h = holder();
  h.ULTIMOV = day(10, 10, 2008);  // six years before: the rule is free again
  // Given out of order, the sales come back as first, second, dependants. The 2008 date is more
  // than five years old, so the first sale may use the exemption.
  const Output out = compute({second, dependants, first}, h);
  ASSERT_EQ(out.sales.size(), 3u);
  EXPECT_EQ(out.sales[0].sale.BEM_NRO, 1);
  EXPECT_EQ(out.sales[0].sale.VAL_IMPOSV, Decimal());
  // The second sale meets the first one's date and is taxed, with the five-year notice.
  EXPECT_GT(out.sales[1].sale.VAL_IMPOSV, Decimal());
  EXPECT_EQ(out.sales[1].sale.USU_440, "S");
  ASSERT_FALSE(out.notices.empty());
  EXPECT_EQ(out.notices[0].BEM_NRO, 2);
  // The dependant's own sale keeps its exemption and leaves the holder's date alone.
  EXPECT_EQ(out.sales[2].sale.VAL_IMPOSV, Decimal());
  // The holder's date becomes the first sale's, not the dependant's later one.
  EXPECT_EQ(out.ULTIMOV, day(15, 3, 2014));

  // Computing again from the recorded date gives the same.
  h.ULTIMOV = out.ULTIMOV;
  const Output again = compute({first, second, dependants}, h);
  EXPECT_EQ(again.ULTIMOV, day(15, 3, 2014));
  // The sale dated on the recorded date keeps its exemption, so recomputing changes neither that
  // sale nor I4_02.
  EXPECT_EQ(again.sales[0].sale.VAL_IMPOSV, Decimal());
  EXPECT_EQ(again.totals.I4_02, out.totals.I4_02);
}

TEST(DeclarationTotals, ReinvestmentDateRecorded) {
  Sale s = test::sale(AssetKind::RealEstate, day(1, 1, 2010), day(15, 3, 2014), "400000", "200000");
  s.USA_ART31 = "S";
  s.VAL_PARTE = 100000;
  Holder h = holder();
  h.ULTRESI = day(1, 1, 2009);
  // A 2009 date lets the reinvestment through and records the sale's date.
  EXPECT_EQ(compute({s}, h).ULTRESI, day(15, 3, 2014));
  h.ULTRESI = day(1, 1, 2012);  // refused: the date stays
  EXPECT_EQ(compute({s}, h).ULTRESI, day(1, 1, 2012));
}

TEST(SingleProperty, CountsRealEstateHeldAtBothDates) {
  using A = PropertyAsset;
  struct Case {
    const char* name;
    std::vector<A> assets;
    bool single;
  } cases[] = {
      {"none", {}, true},
      {"one house", {{11, 100, 100}}, true},
      {"two houses", {{11, 100, 100}, {12, 50, 50}}, false},
      {"a house and a car", {{11, 100, 100}, {21, 50, 50}}, true},
      {"a house sold in the year", {{11, 100, 100}, {12, 50, 0}}, true},
  };
  // Only the two-houses case is false. An asset numbered 21, or one whose last value is 0, does
  // not count as a second property, and no assets at all counts as single.
  for (const auto& c : cases) EXPECT_EQ(owns_single_property(c.assets), c.single) << c.name;
}

}  // namespace
}  // namespace kx::gains
