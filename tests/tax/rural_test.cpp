#include <gtest/gtest.h>

#include <functional>

#include "base/cp850.h"
#include "fixture.h"
#include "tax/herd.h"
#include "tax/rural.h"

namespace kx::tax {
namespace {

using test::day;
using test::dec;

RuralActivity brazil(const char* receipts, const char* expenses, const char* losses = "0",
                     const char* option = "N") {
  RuralActivity a;
  a.SO_TOTAL = true;
  a.I3_OR[0] = dec(receipts);
  a.I3_OD[0] = dec(expenses);
  a.I4R_04 = dec(losses);
  a.OPT_20 = option;
  return a;
}

TEST(RuralChain, CompensationOptionAndExemptResult) {
  struct Case {
    const char* name;
    const char* receipts;
    const char* expenses;
    const char* losses;  // I4R_04
    const char* option;
    const char* I5_09;
    const char* I5_10;
    // expected
    const char* I4R_03;
    const char* I4R_05;
    const char* I4R_06;
    const char* I4R_07;
    const char* I5_08;
    const char* I6_10;
    const char* PREJU;
  } cases[] = {
      // 100000 - 130000 = -30000; the loss is carried: I5_08 = 0 - (-30000) = 30000, and it is
      // the loss of the year (30000 - 0).
      {"loss, no option", "100000", "130000", "0", "N", "0", "0", "-30000", "0", "20000", "0",
       "30000", "0", "30000"},
      // With the option the taxable result is 20 % of the receipts and nothing is carried; the
      // loss of the year is still -I4R_03.
      {"loss, option", "100000", "130000", "0", "S", "0", "0", "-30000", "0", "20000", "20000",
       "0", "0", "30000"},
      // 50000 against 80000 of earlier losses: 30000 still carried, 50000 compensated, nothing
      // taxable; the exempt result is 50000 + 0 - (0 + 0).
      {"partly compensated", "150000", "100000", "80000", "N", "0", "0", "50000", "50000",
       "30000", "0", "30000", "50000", "0"},
      // 90000 against 20000 of losses: all compensated, 70000 taxable; exempt 90000 - 70000.
      {"fully compensated", "200000", "110000", "20000", "N", "0", "0", "90000", "20000",
       "40000", "70000", "0", "20000", "0"},
      // The option leaves the losses: 20 % of 200000 taxable; exempt 90000 + 1000 - (500 + 40000).
      {"option drops losses", "200000", "110000", "20000", "S", "1000", "500", "90000", "0",
       "40000", "40000", "0", "50500", "0"},
      // A loss with earlier losses: carried 10000 + 5000 = 15000, of which 5000 is this year's.
      {"loss on losses", "10000", "15000", "10000", "N", "0", "0", "-5000", "0", "2000", "0",
       "15000", "0", "5000"},
      // 20 % of 100000.03 is 20000.006, kept as 20000.01.
      {"20 % to the centavo", "100000.03", "0", "0", "S", "0", "0", "100000.03", "0",
       "20000.01", "20000.01", "0", "80000.02", "0"},
      // The exempt result is never negative: 1000 + 0 - (5000 + 0).
      {"exempt not negative", "1000", "0", "0", "N", "0", "5000", "1000", "0", "200", "1000",
       "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuralActivity a = brazil(c.receipts, c.expenses, c.losses, c.option);
    a.I5_09 = dec(c.I5_09);
    a.I5_10 = dec(c.I5_10);
    const RuralOut out = compute_rural({a}, true, true, "2.6556"_dec);
    ASSERT_EQ(out.activities.size(), 1u);
    const RuralChain& r = out.activities[0].chain;
    EXPECT_EQ(r.I4R_01, dec(c.receipts));
    EXPECT_EQ(r.I4R_02, dec(c.expenses));
    EXPECT_EQ(r.I4R_03, dec(c.I4R_03));
    EXPECT_EQ(r.I4R_05, dec(c.I4R_05));
    EXPECT_EQ(r.I4R_06, dec(c.I4R_06));
    EXPECT_EQ(r.I4R_07, dec(c.I4R_07));
    EXPECT_EQ(r.I5_08, dec(c.I5_08));
    EXPECT_EQ(r.I6_10, dec(c.I6_10));
    EXPECT_EQ(out.BR.PREJU, dec(c.PREJU));
    EXPECT_EQ(out.PREJRUR, dec(c.PREJU));
    EXPECT_EQ(out.I13_07, dec(c.I4R_07));
    EXPECT_EQ(out.I3_11, dec(c.I6_10));
  }
}

TEST(RuralChain, EarlierLossesOnlyInTheCompleteModel) {
  const RuralActivity a = brazil("150000", "100000", "80000");
  // Complete: 50000 compensated, nothing taxable. Simplified: no compensation, 50000 taxable.
  const RuralOut complete = compute_rural({a}, true, true, "2.6556"_dec);
  const RuralOut simplified = compute_rural({a}, true, false, "2.6556"_dec);
  EXPECT_EQ(complete.I13_07, Decimal());
  EXPECT_EQ(complete.activities[0].chain.I5_08, "30000"_dec);
  EXPECT_EQ(simplified.I13_07, "50000"_dec);
  EXPECT_EQ(simplified.activities[0].chain.I4R_04, Decimal());
  EXPECT_EQ(simplified.activities[0].chain.I5_08, Decimal());
}

TEST(RuralChain, NothingWithoutRuralActivity) {
  const RuralOut out = compute_rural({brazil("1000", "0")}, false, true, "2.6556"_dec);
  EXPECT_TRUE(out.activities.empty());
  EXPECT_EQ(out.I13_07, Decimal());
  EXPECT_EQ(out.I3_11, Decimal());
}

RuralProperty abroad_property(const char* receipts, const char* expenses, const char* rate) {
  RuralProperty p;
  p.I2R_04 = "100"_dec;
  p.RECEXT = dec(receipts);
  p.DESEXT = dec(expenses);
  p.VALUSE = dec(rate);
  return p;
}

TEST(RuralAbroad, PropertiesInDollarsAndReais) {
  struct Case {
    const char* name;
    const char* receipts;
    const char* expenses;
    const char* rate;  // VALUSE
    const char* RESUS;
    const char* OPC20US;
    const char* OPC20RS;
  } cases[] = {
      // (10000 - 4000) / 2 = 3000; 10000 / 2 x 0.2 = 1000; 1000 x 2.6556 = 2655.60.
      {"even", "10000", "4000", "2", "3000", "1000", "2655.60"},
      // 1000 / 3 = 333.333.. -> 333.33; 1000 / 3 x 0.2 = 66.666.. -> 66.67; x 2.6556 = 177.048852
      // -> 177.05.
      {"thirds", "1000", "0", "3", "333.33", "66.67", "177.05"},
      // A loss abroad: (1000 - 2500) / 1.5 = -1000; 133.33 x 2.6556 = 354.071148.
      {"loss", "1000", "2500", "1.5", "-1000", "133.33", "354.07"},
      // No dollar rate: divisions by 0 give 0.
      {"no rate", "1000", "0", "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AbroadResult r = CALUCRO(abroad_property(c.receipts, c.expenses, c.rate), "2.6556"_dec);
    EXPECT_EQ(r.RESUS, dec(c.RESUS));
    EXPECT_EQ(r.OPC20US, dec(c.OPC20US));
    EXPECT_EQ(r.OPC20RS, dec(c.OPC20RS));
  }
}

TEST(RuralAbroad, ChainFromThePropertyTotals) {
  RuralActivity a;
  a.ATV_BRASIL = "N";
  a.properties = {abroad_property("10000", "4000", "2"), abroad_property("1000", "0", "3")};
  // NTOTUS = 3000 + 333.33 = 3333.33; NTOT20RS = 2655.60 + 177.05 = 2832.65.
  // I4R_03 = 3333.33 x 2.6556 = 8851.991148 -> 8851.99.
  const RuralOut out = compute_rural({a}, true, true, "2.6556"_dec);
  const RuralActivityOut& o = out.activities[0];
  EXPECT_EQ(o.totals.NTOTUS, "3333.33"_dec);
  EXPECT_EQ(o.totals.NTOT20US, "1066.67"_dec);
  EXPECT_EQ(o.totals.NTOT20RS, "2832.65"_dec);
  EXPECT_EQ(o.chain.I4R_01, "3333.33"_dec);
  EXPECT_EQ(o.chain.I4R_03, "8851.99"_dec);
  EXPECT_EQ(o.chain.I4R_06, "2832.65"_dec);
  EXPECT_EQ(o.chain.I4R_07, "8851.99"_dec);
  EXPECT_EQ(out.EX.TRIB, "8851.99"_dec);
  EXPECT_EQ(out.BR.TRIB, Decimal());
  // With the option abroad (OPT_20E, not OPT_20) the taxable result is the 20 % in reais.
  a.OPT_20 = "S";
  EXPECT_EQ(compute_rural({a}, true, true, "2.6556"_dec).I13_07, "8851.99"_dec);
  a.OPT_20E = "S";
  EXPECT_EQ(compute_rural({a}, true, true, "2.6556"_dec).I13_07, "2832.65"_dec);
}

TEST(RuralTotals, BothCountriesEachFromItsOwnRows) {
  RuralActivity br = brazil("100000", "60000");  // taxable 40000, exempt 0
  br.debts = {{"5000"_dec, "12000"_dec}};         // borrowed 7000
  RuralActivity ex;
  ex.ATV_BRASIL = "N";
  ex.properties = {abroad_property("10000", "4000", "2")};  // 3000 US$ -> 7966.80
  ex.debts = {{"3000"_dec, "1000"_dec}};                    // paid 2000
  const RuralOut out = compute_rural({br, ex}, true, true, "2.6556"_dec);
  EXPECT_EQ(out.BR.TRIB, "40000"_dec);
  EXPECT_EQ(out.EX.TRIB, "7966.80"_dec);
  EXPECT_EQ(out.I13_07, "47966.80"_dec);
  // d = (3000 + 5000) - (1000 + 12000) = -5000: borrowed.
  EXPECT_EQ(out.EMPRUR, "5000"_dec);
  EXPECT_EQ(out.AMORUR, Decimal());
  // Only the activity abroad: (3000) - (1000) = 2000 paid back.
  const RuralOut only_abroad = compute_rural({ex}, true, true, "2.6556"_dec);
  EXPECT_EQ(only_abroad.I13_07, "7966.80"_dec);
  EXPECT_EQ(only_abroad.AMORUR, "2000"_dec);
  EXPECT_EQ(only_abroad.EMPRUR, Decimal());
}

CashBookEntry entry(Date date, const char* value, int property, const char* kind,
                    const char* itr = "N") {
  return {date, dec(value), property, kind, itr};
}

TEST(RuralCashBook, MonthsAndLandTaxByShare) {
  RuralProperty whole, half;
  whole.I2R_04 = "100"_dec;
  half.I2R_04 = "50"_dec;
  const std::vector<RuralProperty> properties = {whole, half};
  const std::vector<CashBookEntry> book = {
      // 1000 on property 2 at 50 %: 500 in March, and its land tax.
      entry(day(10, 3, 2014), "1000", 2, "D", "S"),
      // No property: whole amount. Property 1 at 100 %.
      entry(day(11, 3, 2014), "300", 0, "C"),
      entry(day(5, 7, 2014), "2000", 1, "C"),
      // A property number of no property counts whole and names no land tax.
      entry(day(6, 7, 2014), "80", 7, "D", "S"),
      // Undated entries count in no month.
      entry(Date(), "999", 1, "C"),
      // 33.33 at 50 % is 16.665, and 0.01 more in the month makes 16.675 -> 16.68.
      entry(day(1, 12, 2014), "33.33", 2, "C"),
      entry(day(2, 12, 2014), "0.02", 2, "C"),
  };
  const CashBookTotals t = SOMA_RUR(book, properties);
  EXPECT_EQ(t.expenses[2], "500"_dec);
  EXPECT_EQ(t.receipts[2], "300"_dec);
  EXPECT_EQ(t.receipts[6], "2000"_dec);
  EXPECT_EQ(t.expenses[6], "80"_dec);
  EXPECT_EQ(t.receipts[11], "16.68"_dec);
  ASSERT_EQ(t.VALITR.size(), 2u);
  EXPECT_EQ(t.VALITR[0], Decimal());
  EXPECT_EQ(t.VALITR[1], "500"_dec);
  Decimal total;
  for (const Decimal& m : t.receipts) total += m;
  EXPECT_EQ(total, "2316.68"_dec);
  // March has more expenses than receipts; July has not.
  const auto marked = MARCA_NEG(t.receipts, t.expenses);
  EXPECT_TRUE(marked[2]);
  EXPECT_FALSE(marked[6]);
  EXPECT_FALSE(marked[0]);
}

TEST(RuralCashBook, TypedMonthsKeepTheirLandTax) {
  RuralActivity a = brazil("1000", "200");
  RuralProperty p;
  p.I2R_04 = "100"_dec;
  p.VALITR = "75"_dec;
  a.properties = {p};
  a.cash_book = {entry(day(1, 2, 2014), "5000", 1, "C"), entry(day(1, 2, 2014), "40", 1, "D", "S")};
  const RuralOut typed = compute_rural({a}, true, true, "2.6556"_dec);
  EXPECT_EQ(typed.activities[0].chain.I4R_01, "1000"_dec);
  EXPECT_EQ(typed.activities[0].VALITR[0], "75"_dec);
  a.SO_TOTAL = false;
  const RuralOut booked = compute_rural({a}, true, true, "2.6556"_dec);
  EXPECT_EQ(booked.activities[0].chain.I4R_01, "5000"_dec);
  EXPECT_EQ(booked.activities[0].chain.I4R_02, "40"_dec);
  EXPECT_EQ(booked.activities[0].I3_OR[0], Decimal());
  EXPECT_EQ(booked.activities[0].VALITR[0], "40"_dec);
}

TEST(RuralHerd, FinalStockAndNegativeRefusal) {
  struct Case {
    const char* name;
    HerdRow row;
    std::optional<Decimal> final;
  } cases[] = {
      {"10 + 0 + 2 - 15 refused", {10, 0, 2, 15, 0}, std::nullopt},
      {"10 + 5 + 2 - 3 - 4 = 10", {10, 5, 2, 3, 4}, Decimal(10)},
      {"sales to zero", {10, 0, 0, 4, 6}, Decimal(0)},
      {"sales below zero refused", {10, 0, 0, 4, 7}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(final_stock(c.row), c.final);
  }
}

// Imported rows may hold what the rural screens refuse: each is computed as it is stored, and
// what a screen would have refused gives its message.
TEST(RuralStoredRows, RefusedValuesComputedWithTheScreensWords) {
  const std::string share("Confira a participação digitada. Não pode ser mais que 100%!"_cp);
  const std::string yes_no("Informe com 'S'(Sim) ou 'N'(Não) se optará pelos 20% da receita bruta."_cp);
  const std::string herd("Atenção! Estoque Final negativo"_cp);
  auto property = [](const char* name, const char* percent) {
    RuralProperty p;
    p.I2R_01 = name;
    p.I2R_04 = dec(percent);
    return p;
  };
  struct Case {
    const char* name;
    std::function<void(RuralActivity&)> change;
    std::vector<std::vector<std::string>> notices;
    std::function<void(const RuralActivityOut&)> check;
  } cases[] = {
      // 1000 x 150 / 100 = 1500 in March, and as the property's land tax.
      {"share above 100 %",
       [&](RuralActivity& a) {
         a.properties = {property("SITIO A", "150")};
         a.cash_book = {entry(day(10, 3, 2014), "1000", 1, "D", "S")};
       },
       {{share, "SITIO A"}},
       [](const RuralActivityOut& o) {
         EXPECT_EQ(o.I3_OD[2], "1500"_dec);
         EXPECT_EQ(o.VALITR[0], "1500"_dec);
       }},
      {"share of 100 % taken",
       [&](RuralActivity& a) { a.properties = {property("SITIO A", "100")}; },
       {},
       nullptr},
      // The second of three properties is the wrong one; the others stay silent.
      {"only the property above 100 %",
       [&](RuralActivity& a) {
         a.properties = {property("A", "50"), property("B", "100.01"), property("C", "100")};
       },
       {{share, "B"}},
       nullptr},
      // An answer other than S or N is no option: 10000 - 4000 taxable, not 20 % of 10000.
      {"option answer neither S nor N",
       [](RuralActivity& a) { a.OPT_20 = "X"; },
       {{yes_no}},
       [](const RuralActivityOut& o) { EXPECT_EQ(o.chain.I4R_07, "6000"_dec); }},
      {"option never answered", [](RuralActivity& a) { a.OPT_20 = ""; }, {}, nullptr},
      // The option abroad is not asked in Brazil.
      {"other country's option", [](RuralActivity& a) { a.OPT_20E = "X"; }, {}, nullptr},
      // Cattle 10 + 0 + 2 - 15 goes below zero: stock 0; swine 5 + 1 + 0 - 0 - 6 closes at 0
      // and goats 4 + 0 + 3 - 1 - 2 at 4; others 1 - 2 after the sales.
      {"herd that does not close",
       [](RuralActivity& a) {
         a.herd[0] = {10, 0, 2, 15, 0};
         a.herd[1] = {5, 1, 0, 0, 6};
         a.herd[2] = {4, 0, 3, 1, 2};
         a.herd[4] = {1, 0, 0, 0, 2};
       },
       {{herd, "Bovinos e Bufalinos"}, {herd, "Outros"}},
       [](const RuralActivityOut& o) {
         EXPECT_EQ(o.I7_T[0], Decimal());
         EXPECT_EQ(o.I7_T[1], Decimal());
         EXPECT_EQ(o.I7_T[2], Decimal(4));
         EXPECT_EQ(o.I7_T[4], Decimal());
       }},
      // Property numbers naming no property, an undated entry and one of another year: the
      // rules take them (whole amount, no land tax; no month; the month of its date), and no
      // screen refuses them.
      {"entries the rules take as they are",
       [&](RuralActivity& a) {
         a.properties = {property("A", "50")};
         a.cash_book = {entry(day(1, 4, 2014), "100", 9, "D", "S"),
                        entry(day(2, 4, 2014), "10", -1, "D", "S"),
                        entry(Date(), "999", 1, "C"),
                        entry(day(3, 5, 2013), "40", 1, "C")};
       },
       {},
       [](const RuralActivityOut& o) {
         EXPECT_EQ(o.I3_OD[3], "110"_dec);
         EXPECT_EQ(o.I3_OR[4], "20"_dec);
         EXPECT_EQ(o.VALITR[0], Decimal());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuralActivity a = brazil("10000", "4000");
    c.change(a);
    a.SO_TOTAL = a.cash_book.empty();
    const RuralOut out = compute_rural({a}, true, true, "2.6556"_dec);
    EXPECT_EQ(out.notices, c.notices);
    ASSERT_EQ(out.activities.size(), 1u);
    EXPECT_EQ(out.activities[0].VALITR.size(), a.properties.size());
    if (c.check) c.check(out.activities[0]);
    // Without rural activity the rows are not read, nor refused.
    EXPECT_TRUE(compute_rural({a}, false, true, "2.6556"_dec).notices.empty());
  }
}

TEST(RuralQuestions, CarriedLossAndOption) {
  EXPECT_TRUE(carried_loss_question(Decimal()).empty());
  const auto q = carried_loss_question("0.01"_dec);
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[3], std::string(" Muda mesmo assim para o simples?"_cp));
  EXPECT_EQ(option20_notice()[1],
            std::string("a perda do direito a compensação total do prejuízo!"_cp));
}

}  // namespace
}  // namespace kx::tax
