/*
 * Runs compute_sale end to end: from a Sale and a Holder it returns a ComputedSale holding the
 * rewritten sale (cost rows, reductions, factors, taxable and exempt amounts, monthly instalments)
 * beside figures, cost and deferral summaries, and it appends to the caller's notices rows that it
 * still computes. run hides the notices where a test ignores them, and expect_figures compares the
 * seven figures that every sale ends with. Cases cover real estate reduced by acquisition date,
 * parts purchases, reinvestment, exemptions, swaps, other kinds and shares, instalments,
 * earlier-year sales, cash sales and bad rows.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "base/cp850.h"
#include "gains/compute.h"
#include "gains/months.h"

namespace kx::gains {
namespace {

using test::day;
using test::dec;
using test::holder;
using test::movement;
using test::part;

// The notices are discarded; tests that check them call compute_sale themselves.
ComputedSale run(const Sale& s, const Holder& h = holder()) {
  std::vector<Notice> notices;
  return compute_sale(s, h, notices);
}

// The figures every sale ends with.
struct Expected {
  const char* GANHO;
  const char* REDUCAO;
  const char* FATOR1;
  const char* FATOR2;
  const char* GAN_TRIV;
  const char* VAL_NAOTRI;
  const char* VAL_IMPOSV;
};

// GANHO is read from the figures summary and the other six from the rewritten sale; each expected
// string goes through dec before comparison.
void expect_figures(const ComputedSale& c, const Expected& e, const char* name) {
  EXPECT_EQ(c.figures.GANHO, dec(e.GANHO)) << name;
  EXPECT_EQ(c.sale.REDUCAO, dec(e.REDUCAO)) << name;
  EXPECT_EQ(c.sale.FATOR1, dec(e.FATOR1)) << name;
  EXPECT_EQ(c.sale.FATOR2, dec(e.FATOR2)) << name;
  EXPECT_EQ(c.sale.GAN_TRIV, dec(e.GAN_TRIV)) << name;
  EXPECT_EQ(c.sale.VAL_NAOTRI, dec(e.VAL_NAOTRI)) << name;
  EXPECT_EQ(c.sale.VAL_IMPOSV, dec(e.VAL_IMPOSV)) << name;
}

// Every real estate sale here is sold on 15/06/2014, the date that the FR1 and FR2 month counts in
// the comments assume.
Sale real_estate(Date bought, const char* value, const char* cost) {
  return test::sale(AssetKind::RealEstate, bought, day(15, 6, 2014), value, cost);
}

// A single cost always becomes one cost row with the sale's CUS_ATUAL, its acquisition date and a
// 100 % share, including the loss, whose figures are all zero.
TEST(RealEstate, ReductionsOfASingleCost) {
  struct Case {
    const char* name;
    Sale sale;
    Expected e;
  } cases[] = {
      // Bought in 1969: 100 % reduction, nothing taxed, the whole gain exempt.
      {"1969", real_estate(day(1, 6, 1969), "500000", "100000"),
       {"400000", "400000", "0", "0", "0", "400000", "0"}},
      // 1980: 45 % of 400.000 = 180.000. FR1 0.50927262: 400.000 x FR1 = 203.709,04, x 0,55 =
      // 112.039,97. After FR1: 400.000 - 180.000 - 112.039,97 = 107.960,03; FR2 0.30223338 of it
      // = 32.629,12; taxable 75.330,91, tax 15 % = 11.299,63; exempt 400.000 - 75.330,91.
      {"1980", real_estate(day(10, 5, 1980), "500000", "100000"),
       {"400000", "180000", "112039.97", "32629.12", "75330.91", "324669.09", "11299.63"}},
      // 1989: no percentage reduction; 400.000 x 0.50927262 = 203.709,04; (400.000 - 203.709,04)
      // x 0.30223338 = 59.325,68; taxable 136.965,28, tax 20.544,79.
      {"1989", real_estate(day(10, 5, 1989), "500000", "100000"),
       {"400000", "0", "203709.04", "59325.68", "136965.28", "263034.72", "20544.79"}},
      // After 2005 with brokerage: 300.000 - 200.000 - 10.000 = 90.000; FR2 over 84 months
      // 0.25434086 -> 22.890,67; taxable 67.109,33, tax 10.066,39.
      {"2007 with brokerage",
       [] {
         // Acquired 20/04/2007 and sold 01/03/2014, so FR2 counts 84 months; the 10.000 of
         // VAL_CORR is subtracted from the gain with the cost.
         Sale s = test::sale(AssetKind::RealEstate, day(20, 4, 2007), day(1, 3, 2014), "300000",
                             "200000");
         s.VAL_CORR = 10000;
         return s;
       }(),
       {"90000", "0", "0", "22890.67", "67109.33", "22890.67", "10066.39"}},
      // A loss is no gain: everything 0.
      {"loss", real_estate(day(1, 1, 2010), "100000", "150000"), {"0", "0", "0", "0", "0", "0", "0"}},
  };
  for (const auto& c : cases) {
    const ComputedSale out = run(c.sale);
    expect_figures(out, c.e, c.name);
    ASSERT_EQ(out.sale.costs.size(), 1u) << c.name;
    EXPECT_EQ(out.sale.costs[0].VALOR_CUST, c.sale.CUS_ATUAL) << c.name;
    EXPECT_EQ(out.sale.costs[0].DATA_CUST, c.sale.DATA_ADQ) << c.name;
    EXPECT_EQ(out.sale.costs[0].PER_CUST, dec("100")) << c.name;
  }
}

TEST(RealEstate, AcquisitionInParts) {
  // Sold for 300.000 on 15/06/2014; parts of 60.000 (1985: 20 %) and 40.000 (2008), gain 200.000.
  Sale s = real_estate(day(1, 1, 1985), "300000", "0");
  s.PARCOMPRA = "S";
  s.costs = {part(1, day(1, 1, 1985), "60000"), part(2, day(1, 1, 2008), "40000")};
  const ComputedSale out = run(s);
  // Part 1: 60 % share; reduction 60 % x 200.000 x 20 % = 24.000; its gain 120.000:
  // FR1 120.000 x 0.50927262 = 61.112,71 -> x 0,8 = 48.890,16;
  // FR2 (120.000 - 61.112,71) x 0.30223338 = 17.797,70 -> x 0,8 = 14.238,16.
  // Part 2: 40 %, gain 80.000, FR2 over 78 months 0.23854436 -> 19.083,54.
  // After reduction 176.000; after FR1 127.109,84; after FR2 127.109,84 - 33.321,70 = 93.788,14.
  expect_figures(out, {"200000", "24000", "48890.16", "33321.70", "93788.14", "106211.86", "14068.22"},
                 "parts");
  EXPECT_EQ(out.sale.CUS_ATUAL, dec("100000"));
  const CostRow& first = out.sale.costs[0];
  // The 1985 part gets (1989 - 1985) x 5 = 20 % of percentage reduction, and the 2008 part gets
  // none.
  EXPECT_EQ(first.PER_RED, 20);
  EXPECT_EQ(first.PER_CUST, dec("60"));
  EXPECT_EQ(first.VALOR_REDU, dec("24000"));
  // CUST_UNI is the part's share of the gain: 60 % of 200.000 = 120.000.
  EXPECT_EQ(first.CUST_UNI, dec("120000"));
  EXPECT_EQ(first.RESUL_2, dec("48890.16"));
  EXPECT_EQ(first.RESUL_3, dec("14238.16"));
  EXPECT_EQ(out.sale.costs[1].PER_RED, 0);
  EXPECT_EQ(out.sale.costs[1].PER_RED2, dec("0.23854436"));
  EXPECT_EQ(out.sale.costs[1].RESUL_3, dec("19083.54"));
  // The rates shown: 48.890,16 / 176.000 and 33.321,70 / 127.109,84.
  EXPECT_EQ(out.figures.FR1_rate.round(6), dec("0.277785"));
  EXPECT_EQ(out.figures.FR2_rate.round(6), dec("0.262149"));
}

// A first part dated before the acquisition gets no percentage reduction, and its single notice
// carries the same line that check_part_date gives for that date.
TEST(RealEstate, AFirstPartBeforeTheAcquisitionHasNoReduction) {
  Sale s = real_estate(day(1, 1, 1985), "300000", "0");
  s.PARCOMPRA = "S";
  s.costs = {part(1, day(1, 1, 1980), "60000")};
  std::vector<Notice> notices;
  const ComputedSale out = compute_sale(s, holder(), notices);
  EXPECT_EQ(out.sale.costs[0].PER_RED, 0);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].lines[0], cp850::from_utf8("Data informada errada. Menor que a lançada como aquisição!"));
}

TEST(RealEstate, ReinvestmentExemptsItsShareOfTheGainAfterReductions) {
  // The 1980 sale above with 300.000 of its 500.000 reinvested: 60 % of 75.330,91 = 45.198,54;
  // taxable 30.132,37, tax 4.519,85; exempt 400.000 - 30.132,37.
  Sale s = real_estate(day(10, 5, 1980), "500000", "100000");
  // PERART31 is VAL_PARTE over the sale value: 300.000 / 500.000 = 60 %.
  s.USA_ART31 = "S";
  s.VAL_PARTE = 300000;
  const ComputedSale out = run(s);
  EXPECT_EQ(out.sale.PERART31, dec("60"));
  EXPECT_EQ(out.figures.NREDUPROP, dec("45198.54"));
  expect_figures(out, {"400000", "180000", "112039.97", "32629.12", "30132.37", "369867.63", "4519.85"},
                 "reinvested");
  // All of it reinvested: nothing taxed.
  s.VAL_PARTE = 500000;
  EXPECT_EQ(run(s).sale.GAN_TRIV, Decimal());
  // Abroad: no reinvestment.
  Holder abroad = holder();
  abroad.EXTERIOR = true;
  EXPECT_EQ(run(s, abroad).sale.PERART31, Decimal());
}

TEST(RealEstate, ExemptionsTakeTheWholeGain) {
  // The sale value is exactly the 35.000,00 limit, so PEQ_VALOR "S" exempts the whole 15.000 gain,
  // while FR2 is still computed and shown.
  Sale small = real_estate(day(1, 1, 2010), "35000", "20000");
  small.PEQ_VALOR = "S";
  // 15.000 exempt; FR2 does not matter.
  expect_figures(run(small), {"15000", "0", "0", "2579.10", "0", "15000", "0"}, "small value");
  Sale single = real_estate(day(1, 1, 2010), "440000", "240000");
  // USU_440 "N" at exactly 440.000,00 exempts the whole 200.000 gain and is kept as stored.
  single.USU_440 = "N";
  const ComputedSale out = run(single);
  EXPECT_EQ(out.sale.GAN_TRIV, Decimal());
  EXPECT_EQ(out.sale.VAL_NAOTRI, dec("200000"));
  EXPECT_EQ(out.sale.USU_440, "N");
  // A centavo above the limit: the stored answer no longer counts.
  single.VAL_ALI = dec("440000.01");
  EXPECT_GT(run(single).sale.VAL_IMPOSV, Decimal());
  EXPECT_EQ(run(single).sale.USU_440, "S");
}

// The swap share is the balance over balance plus cost, 100.000 / 400.000, and the swap cost
// 300.000 x 0.25; the gain is the balance less that cost.
TEST(RealEstate, SwapWithBalancePayment) {
  // Cost 300.000, balance received 100.000: share 100.000 / 400.000 = 0.25, swap cost 75.000;
  // gain 25.000; FR2 over 54 months 0.17194030 = 4.298,50; taxable 20.701,50, tax 3.105,22.
  Sale s = test::sale(AssetKind::RealEstate, day(1, 1, 2010), day(15, 6, 2014), "100000", "300000");
  // This operation name selects the swap computation.
  s.NATUOPER = "Permuta com recebimento torna";
  const ComputedSale out = run(s);
  EXPECT_EQ(out.cost.swap_share, dec("0.25"));
  EXPECT_EQ(out.cost.CUS_TORNA, dec("75000"));
  expect_figures(out, {"25000", "0", "0", "4298.50", "20701.50", "4298.50", "3105.22"}, "swap");
}

// Other kinds and participations get no reductions or factors: the gain, 50.000 - 30.000 - 1.000 =
// 19.000, is taxed at 15 %, or at 20 % for participation 3 (3.800).
TEST(OtherKinds, GainTaxedAtTheRateOfTheKind) {
  struct Case {
    const char* name;
    AssetKind kind;
    int participation;
    const char* value;
    const char* PEQ_VALOR;
    Expected e;
  } cases[] = {
      // 50.000 - (30.000 + 1.000) = 19.000 at 15 %.
      {"other goods", AssetKind::OtherGoods, 0, "50000", "", {"19000", "0", "0", "0", "19000", "0", "2850"}},
      {"other goods, small value", AssetKind::OtherGoods, 0, "35000", "S",
       {"4000", "0", "0", "0", "0", "4000", "0"}},
      {"shares pay 15 %", AssetKind::Participation, 1, "50000", "", {"19000", "0", "0", "0", "19000", "0", "2850"}},
      {"quotas pay 15 %", AssetKind::Participation, 2, "50000", "", {"19000", "0", "0", "0", "19000", "0", "2850"}},
      {"funds pay 20 %", AssetKind::Participation, 3, "50000", "", {"19000", "0", "0", "0", "19000", "0", "3800"}},
      // A stored "S" above the shares' limit counts for nothing.
      {"shares at 25.000", AssetKind::Participation, 1, "25000", "S", {"0", "0", "0", "0", "0", "0", "0"}},
  };
  for (const auto& c : cases) {
    Sale s = test::sale(c.kind, day(1, 1, 2010), day(15, 6, 2014), c.value, "30000");
    s.TIPOPART = c.participation;
    s.VAL_CORR = 1000;
    s.PEQ_VALOR = c.PEQ_VALOR;
    expect_figures(run(s), c.e, c.name);
  }
}

// The sale is built with empty dates and cost 0; both come from the movements.
TEST(OtherKinds, SharesAtTheirAverageCost) {
  // 1.000 held for 10.000, 500 bought for 7.000: average 17.000 / 1.500 = 11,333333; the 600
  // sold cost 17.000 / 1.500 x 600 = 6.800; 25.000 - 6.800 = 18.200 at 15 %.
  Sale s = test::sale(AssetKind::Participation, Date(), Date(), "25000", "0");
  s.TIPOPART = 1;
  // The rows are given out of date order; the results show them sorted by date, with the balance
  // first.
  s.costs = {movement(Movement::Acquisition, day(10, 3, 2014), "500", "7000"),
             movement(Movement::Balance, day(31, 12, 2013), "1000", "10000"),
             movement(Movement::Sale, day(20, 8, 2014), "600")};
  const ComputedSale out = run(s);
  EXPECT_EQ(out.sale.CUS_ATUAL, dec("6800"));
  // DATA_ALI is taken from the sale movement's date.
  EXPECT_EQ(out.sale.DATA_ALI, day(20, 8, 2014));
  EXPECT_EQ(out.sale.costs[0].TIPO_OPER, static_cast<int>(Movement::Balance));
  // The average after each row: 10.000 / 1.000 = 10, then 17.000 / 1.500 = 11.333333, kept by the
  // sale row, whose balance is 1.500 - 600 = 900; REC_MES[7] is August, as the months are counted
  // from 0.
  EXPECT_EQ(out.sale.costs[0].CM_PONDER, dec("10"));
  EXPECT_EQ(out.sale.costs[1].CM_PONDER, dec("11.333333"));
  EXPECT_EQ(out.sale.costs[2].CM_PONDER, dec("11.333333"));
  EXPECT_EQ(out.sale.costs[2].SALDO_ACAO, dec("900"));
  expect_figures(out, {"18200", "0", "0", "0", "18200", "0", "2730"}, "shares");
  // The month of the sale movement holds the cash sale.
  EXPECT_EQ(out.sale.REC_MES[7], dec("25000"));
}

// PER_TRI is the taxable share of the value, 40.000 / 100.000 = 40 %. The months are counted from
// 0, so index 4 is May and index 8 September: 30.000 x 0,40 = 12.000 taxed, 1.800 due; 20.000 x
// 0,40 = 8.000, 1.200 due.
TEST(Instalments, EachMonthTaxedAtTheTaxablePercentage) {
  // 100.000 - 60.000 = 40.000 taxable: 40 % of each amount received.
  Sale s = test::sale(AssetKind::OtherGoods, day(1, 1, 2010), day(10, 5, 2014), "100000", "60000");
  s.VEN_PRAZO = "S";
  s.REC_MES[4] = 30000;
  s.REC_MES[8] = 20000;
  s.IMP_PAG[4] = 1800;
  // Day 31 in September raises the single notice checked below.
  s.DIA_REC[8] = 31;  // September has 30 days
  std::vector<Notice> notices;
  const ComputedSale out = compute_sale(s, holder(), notices);
  EXPECT_EQ(out.sale.PER_TRI, dec("40"));
  EXPECT_EQ(out.sale.VAL_TRI[4], dec("12000"));
  EXPECT_EQ(out.sale.IMP_DEV[4], dec("1800"));
  EXPECT_EQ(out.sale.VAL_TRI[8], dec("8000"));
  EXPECT_EQ(out.sale.IMP_DEV[8], dec("1200"));
  EXPECT_EQ(out.sale.VAL_TRIBU, dec("20000"));
  EXPECT_EQ(out.sale.GAN_TRIP, dec("20000"));
  EXPECT_EQ(out.sale.VAL_IMPOSP, dec("3000"));
  // VAL_RECOL totals what was received, 30.000 + 20.000, and IMPPAGO totals IMP_PAG.
  EXPECT_EQ(out.sale.VAL_RECOL, dec("50000"));
  EXPECT_EQ(out.sale.IMPPAGO, dec("1800"));
  // Nothing deferred from before; what remains: 100.000 - 50.000 and 6.000 - 3.000.
  EXPECT_EQ(out.sale.VAL_ANTE, dec("100000"));
  EXPECT_EQ(out.sale.VAL_DIFE, Decimal());
  EXPECT_EQ(out.sale.IMP_DIFE, Decimal());
  // The deferral is what remains: 100.000 - 50.000 received, and 40.000 x 15 % = 6.000 of tax less
  // the 3.000 due.
  EXPECT_EQ(out.deferral.value, dec("50000"));
  EXPECT_EQ(out.deferral.tax, dec("3000"));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].lines[0], cp850::from_utf8("Atenção. Dia errado para pagamento"));

  // The received total becomes 100.000,01, above the sale value; the notices are cleared first
  // because compute_sale appends, and the day notice comes first again.
  s.REC_MES[10] = dec("50000.01");  // more than the sale value in all
  notices.clear();
  compute_sale(s, holder(), notices);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].lines[0], cp850::from_utf8("Atenção! O Valor recebido nas parcelas foi maior que "));
}

// day_fits_month takes no year, so 29 February always fits and 30 does not; day 32 fits no month.
TEST(Instalments, DaysOfEachMonth) {
  struct Case {
    int day, month;
    bool fits;
  } cases[] = {{29, 2, true}, {30, 2, false}, {30, 4, true}, {31, 4, false},
               {31, 7, true}, {31, 8, true},  {31, 11, false}, {32, 1, false}};
  for (const auto& c : cases) EXPECT_EQ(day_fits_month(c.day, c.month), c.fits) << c.day << "/" << c.month;
}

TEST(EarlierYear, TheInstalmentsReceivedNow) {
  // 40 % taxable: of 20.000 received the cost is 60 % = 12.000, gain 8.000, tax 1.200; each
  // month 10.000 x 40 / 100 = 4.000 taxable, 600 due. Total 50.000: its tax
  // 50.000 x 0,40 x 0,15 = 3.000. Deferred from before 35.000 (typed, kept): its tax
  // 35.000 x 0,40 x 0,15 = 2.100; remaining 35.000 - 20.000 = 15.000 and 2.100 - 1.200 = 900.
  Sale s = test::sale(AssetKind::RealEstate, day(1, 1, 2000), day(10, 10, 2012), "80000", "0");
  make_earlier_year(s);
  s.PER_TRI = 40;
  s.VAL_ANTE = 50000;
  s.VAL_DIFE = 35000;
  s.REC_MES[2] = 10000;
  s.REC_MES[6] = 10000;
  const ComputedSale out = run(s);
  expect_figures(out, {"8000", "0", "0", "0", "8000", "0", "1200"}, "earlier year");
  // CUS_ATUAL is rewritten to the cost of what was received now: 60 % of 20.000 = 12.000.
  EXPECT_EQ(out.sale.CUS_ATUAL, dec("12000"));
  EXPECT_EQ(out.sale.PER_TRI, dec("40"));
  EXPECT_EQ(out.sale.VAL_TRI[2], dec("4000"));
  EXPECT_EQ(out.sale.IMP_DEV[6], dec("600"));
  EXPECT_EQ(out.sale.VAL_IMPOSP, dec("1200"));
  // IMP_ANTE is the tax of the whole VAL_ANTE, 50.000 x 0,40 x 0,15 = 3.000, not of the amounts
  // received this year.
  EXPECT_EQ(out.sale.IMP_ANTE, dec("3000"));
  EXPECT_EQ(out.sale.VAL_ANTE, dec("50000"));
  EXPECT_EQ(out.sale.VAL_DIFE, dec("35000"));
  EXPECT_EQ(out.sale.IMP_DIFE, dec("2100"));
  EXPECT_EQ(out.deferral.value, dec("15000"));
  EXPECT_EQ(out.deferral.tax, dec("900"));
}

// A cash sale moves everything into the sale month, index 4 for May, and clears every other month,
// including amounts left from an instalment sale.
TEST(CashSale, TheSaleMonthHoldsEverything) {
  Sale s = test::sale(AssetKind::OtherGoods, day(1, 1, 2010), day(10, 5, 2014), "50000", "30000");
  s.IMPPAGO = 3000;
  s.REC_MES[0] = 999;  // left from an instalment sale
  s.DIA_REC[0] = 3;
  const ComputedSale out = run(s);
  EXPECT_EQ(out.sale.REC_MES[0], Decimal());
  EXPECT_EQ(out.sale.DIA_REC[0], 0);
  EXPECT_EQ(out.sale.REC_MES[4], dec("50000"));
  EXPECT_EQ(out.sale.VAL_TRI[4], dec("20000"));
  EXPECT_EQ(out.sale.IMP_DEV[4], dec("3000"));
  // The IMPPAGO already paid is placed in the sale month as IMP_PAG; PER_TRI is 20.000 / 50.000 =
  // 40 %.
  EXPECT_EQ(out.sale.IMP_PAG[4], dec("3000"));
  EXPECT_EQ(out.sale.VAL_RECOL, dec("50000"));
  EXPECT_EQ(out.sale.PER_TRI, dec("40"));
}

// Each bad row still returns a computed sale with its BEM_NRO, and its first notice names the
// problem; the reinvestment case is then run again to show that a VAL_PARTE above the sale value
// counts as 100 %.
TEST(BadRows, ComputedWithTheirNotices) {
  struct Case {
    const char* name;
    Sale sale;
    const char* notice;
  } cases[] = {
      {"sale after 2014",
       test::sale(AssetKind::OtherGoods, day(1, 1, 2010), day(1, 2, 2015), "50000", "30000"),
       "Atenção! O cálculo para o ganho de capital"},
      {"bought after the sale",
       test::sale(AssetKind::RealEstate, day(1, 9, 2014), day(1, 2, 2014), "500000", "30000"),
       "Confira! A data de aquisição está posterior a da alienação!"},
      {"reinvested more than the sale",
       [] {
         Sale s = real_estate(day(1, 1, 2010), "500000", "100000");
         s.USA_ART31 = "S";
         s.VAL_PARTE = 600000;
         return s;
       }(),
       "O valor não pode ser maior do que o da alienação!"},
      {"cost parts above the sale's range",
       [] {
         Sale s = real_estate(day(1, 1, 2010), "500000", "0");
         s.PARCOMPRA = "S";
         // The -999 part puts the parts outside the range the computation accepts.
         s.costs = {part(1, day(1, 1, 2010), "-999"), part(2, day(1, 1, 2011), "1000")};
         return s;
       }(),
       "Valor fora da faixa de cálculo neste ganho de capital"},
  };
  for (const auto& c : cases) {
    std::vector<Notice> notices;
    const ComputedSale out = compute_sale(c.sale, holder(), notices);
    ASSERT_FALSE(notices.empty()) << c.name;
    EXPECT_EQ(notices[0].lines[0], cp850::from_utf8(c.notice)) << c.name;
    EXPECT_EQ(out.sale.BEM_NRO, c.sale.BEM_NRO) << c.name;
  }
  // Reinvested above the sale value counts as all of it.
  EXPECT_EQ(run(cases[2].sale).sale.PERART31, dec("100"));
}

}  // namespace
}  // namespace kx::gains
