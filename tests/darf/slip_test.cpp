/*
 * Checks make_slip for each DARF kind against the sources() fixture: three quotas of 1.000,00 and
 * SELIC at 0.80 a month for 2014 and 0.90 for 2015 up to June. Each test builds a Choice with
 * choice(), edits fields of it or of the Sources, and compares the slip's rates, amounts, dates
 * and codes, or the refusal status and message. The expected amounts are cut, not rounded, to
 * centavos.
 */
#include <gtest/gtest.h>

#include "darf/slip.h"
#include "sources.h"
#include "tax/carne_leao.h"

namespace kx::darf {
namespace {

using test::choice;
using test::cp;
using test::day;
using test::dec;
using test::sources;

Slip slip_of(const Sources& s, const Choice& c) {
  const Outcome out = make_slip(s, c);
  // EXPECT rather than ASSERT, so a refused slip fails here with its message and the test still
  // goes on with out.slip.
  EXPECT_EQ(out.status, Outcome::Status::slip) << out.message;
  return out.slip;
}

TEST(DarfQuota, InterestByPaymentMonth) {
  // Quota 1 falls due on Thursday 30/04/2015, quota 2 on Friday 29/05, quota 3 on Tuesday 30/06.
  struct Case {
    int quota;
    Date payment;
    const char *fine_rate, *interest_rate, *fine, *interest, *total;
    Date valid;
    bool outdated;
  } cases[] = {
      {1, day(30, 4, 2015), "0", "0", "0", "0", "1000.00", day(30, 4, 2015), false},
      // Four days after Friday 01/05, the first day late: 1.32 % and the 1 % of May.
      {1, day(4, 5, 2015), "1.32", "1", "13.20", "10.00", "1023.20", day(4, 5, 2015), false},
      {2, day(31, 3, 2015), "0", "0", "0", "0", "1000.00", day(31, 3, 2015), false},
      {2, day(30, 4, 2015), "0", "0", "0", "0", "1000.00", day(30, 4, 2015), false},
      {2, day(15, 5, 2015), "0", "1", "0", "10.00", "1010.00", day(29, 5, 2015), false},
      // Late from Monday 01/06: 15 days; 1 % plus May's SELIC.
      {2, day(15, 6, 2015), "4.95", "1.90", "49.50", "19.00", "1068.50", day(15, 6, 2015), false},
      // On time but in June: 1 % plus May's, valid only to the end of June.
      {3, day(15, 6, 2015), "0", "1.90", "0", "19.00", "1019.00", day(30, 6, 2015), false},
      {3, day(15, 5, 2015), "0", "1", "0", "10.00", "1010.00", day(29, 5, 2015), false},
      // July is not in the register: the notice, never a silent rate.
      {3, day(31, 8, 2015), "20", "2.80", "200.00", "28.00", "1228.00", day(31, 8, 2015), true},
  };
  // The fixture holds SELIC only up to June 2015, which the August case relies on for the notice.
  const Sources s = sources();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.quota) + " " + c.payment.dmy());
    const Slip slip = slip_of(s, choice(Kind::quota, c.quota, c.payment));
    EXPECT_EQ(slip.DF_MULTA, dec(c.fine_rate));
    EXPECT_EQ(slip.DF_JURO, dec(c.interest_rate));
    EXPECT_EQ(slip.VAL_MULTA, dec(c.fine));
    EXPECT_EQ(slip.VAL_JURO, dec(c.interest));
    EXPECT_EQ(slip.VAL_TOTAL, dec(c.total));
    EXPECT_EQ(slip.VALIDO_ATE, c.valid);
    EXPECT_EQ(slip.selic_outdated, c.outdated);
    EXPECT_EQ(slip.DF_CODIG, "0211");
    EXPECT_EQ(slip.DF_PERIODO, day(31, 12, 2014));
    // The due date is taken from DAT_VENC, indexed from zero by quota number less one.
    EXPECT_EQ(slip.DF_VCTO, s.DAT_VENC[static_cast<std::size_t>(c.quota - 1)]);
  }
}

TEST(DarfQuota, FutureQuotaWithoutInterestAndEditedDates) {
  const Sources s = sources();
  Choice c = choice(Kind::quota, 3, day(15, 5, 2015));
  // Without CDARFUTU, a quota paid before its due month leaves the interest blank for the payer to
  // fill in.
  c.CDARFUTU = false;
  const Slip blank = slip_of(s, c);
  EXPECT_TRUE(blank.interest_blank);
  EXPECT_EQ(blank.VALIDO_ATE, day(30, 6, 2015));  // the payer adds the interest of the month
  c.CDARFUTU = true;
  EXPECT_FALSE(slip_of(s, c).interest_blank);
  // Quota 1 paid 29/04, before its 30/04 due date, is not blanked even without CDARFUTU.
  c.number = 1;  // the first quota carries no interest before it falls due
  c.CDARFUTU = false;
  c.DF_PGTO = day(29, 4, 2015);
  EXPECT_FALSE(slip_of(s, c).interest_blank);

  // An edited due date moves the first day late with it; an edited first day late stands.
  Choice edited = choice(Kind::quota, 1, day(5, 5, 2015));
  // A due date of 05/05 makes 06/05 the first day late, so a payment on 05/05 is on time and
  // carries nothing extra.
  edited.due = day(5, 5, 2015);
  const Slip moved = slip_of(s, edited);
  EXPECT_EQ(moved.DDATAUTIL, day(6, 5, 2015));
  EXPECT_EQ(moved.VAL_TOTAL, dec("1000.00"));
  // An empty Date removes the edited due date, and the edited first day late of 07/05 then refuses
  // a payment on 05/05.
  edited.due = Date();
  edited.first_late = day(7, 5, 2015);
  const Outcome refused = make_slip(s, edited);
  EXPECT_EQ(refused.status, Outcome::Status::payment_refused);
  EXPECT_EQ(refused.message, "O dia p/ pagamento deve ser maior ou igual a 07/05/2015");
  edited.DF_PGTO = day(7, 5, 2015);
  const Slip late = slip_of(s, edited);
  EXPECT_EQ(late.DDATAUTIL, day(7, 5, 2015));
  // 0.33 % of 1000 is 3.30 and May's 1 % is 10.00, giving 1013.30.
  EXPECT_EQ(late.VAL_TOTAL, dec("1013.30"));  // one day late and the 1 % of May
}

TEST(DarfQuota, QuotasThatDoNotExist) {
  Sources s = sources();
  // With QTD_QUOTA of 3, only quotas 1 to 3 exist, so 0 and anything above 3 are refused.
  for (int quota : {0, 4, 9, 100}) {
    const Outcome out = make_slip(s, choice(Kind::quota, quota, day(15, 5, 2015)));
    EXPECT_EQ(out.status, Outcome::Status::nothing_to_pay) << quota;
    EXPECT_EQ(out.message, cp("Essa quota não existe !!")) << quota;
  }
  // With no quotas, even quota 1 is refused.
  s.result.QTD_QUOTA = 0;  // no tax to pay
  EXPECT_EQ(make_slip(s, choice(Kind::quota, 1, day(15, 5, 2015))).status,
            Outcome::Status::nothing_to_pay);
}

TEST(DarfMonthly, LateCarneLeaoAcrossTheYearEnd) {
  // November falls due on Tuesday 30/12/2014 (the first day late is the 31st), December on
  // Friday 30/01/2015 (the first day late Monday 02/02).
  Sources s = sources();
  // monthly[0] is the holder's row; the values are placed in the due line at months 11 and 12.
  s.result.monthly[0].at(tax::kDue, 11) = dec("548.85");
  s.result.monthly[0].at(tax::kDue, 12) = dec("1000.00");
  struct Case {
    int month;
    Date payment;
    const char *fine_rate, *interest_rate, *total;
  } cases[] = {
      {11, day(30, 12, 2014), "0", "0", "548.85"},
      {11, day(31, 12, 2014), "0.33", "0", "550.66"},      // late within the due month
      {11, day(9, 1, 2015), "3.30", "1", "572.44"},        // 10 days
      {11, day(27, 2, 2015), "19.47", "1.90", "666.13"},   // 59 days; January's SELIC
      {11, day(2, 3, 2015), "20", "2.80", "673.98"},       // 62 days: the cap
      {12, day(1, 4, 2015), "19.47", "2.80", "1222.70"},   // three months on, yet 59 days
  };
  // Cut, not rounded: at 10 days, 3.30 % of 548.85 is 18.11 and 1 % is 5.4885, kept as 5.48, so
  // 548.85 + 18.11 + 5.48 = 572.44.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payment.dmy());
    const Slip slip = slip_of(s, choice(Kind::carne_leao, c.month, c.payment));
    EXPECT_EQ(slip.DF_MULTA, dec(c.fine_rate));
    EXPECT_EQ(slip.DF_JURO, dec(c.interest_rate));
    EXPECT_EQ(slip.VAL_TOTAL, dec(c.total));
    EXPECT_EQ(slip.DF_CODIG, "0190");
  }
}

TEST(DarfMonthly, WhoseCarneLeao) {
  Sources s = sources();
  tax::MonthlyRow dependant;
  dependant.CPFDEPEN = "52998224725";
  dependant.at(tax::kDue, 3) = dec("80.00");
  s.result.monthly.push_back(dependant);
  s.dependants = {tax::Dependant{"JOAO DA SILVA", "52998224725"}};

  // The holder's row is empty for March, so without a dependant there is nothing to pay.
  Choice c = choice(Kind::carne_leao, 3, day(30, 4, 2014));
  EXPECT_EQ(make_slip(s, c).message, cp("Não há carnê Leão a pagar nesse mês."));
  // The dependant's row is found by CPFDEPEN and the name comes from the dependants list, while
  // the phone is still the holder's.
  c.dependant = "52998224725";
  const Slip slip = slip_of(s, c);
  EXPECT_EQ(slip.CPF, "52998224725");
  EXPECT_EQ(slip.NOME, "JOAO DA SILVA");
  EXPECT_EQ(slip.TELEFO, "1133334444");
  EXPECT_EQ(slip.IMPO_REAL, dec("80.00"));
  // A CPF with no monthly row and no entry in the list gets its own message.
  c.dependant = "39053344705";
  EXPECT_EQ(make_slip(s, c).message, cp("Esse dependente não tem rendimentos!"));
}

TEST(DarfMonthly, GainsAndVariableIncomeOfTheMonth) {
  Sources s = sources();
  gains::ComputedSale instalments, cash;
  // The sale arrays are indexed from zero, so index 4 is month 5 for the capital-gain slip below.
  instalments.sale.VAL_TRI[4] = dec("1000.00");
  instalments.sale.IMP_DEV[4] = dec("150.00");
  instalments.sale.IMP_PAG[4] = dec("50.00");
  cash.sale.VAL_TRI[4] = dec("2000.00");
  cash.sale.IMP_DEV[4] = dec("300.00");
  s.result.gains.sales = {instalments, cash};
  tax::PersonMatrices holder, dependant;
  // Matrix columns are indexed by the month itself, so column 3 is March for the variable-income
  // slip.
  holder.common.at(tax::kBase, 3) = dec("2000.00");
  holder.day_trade.at(tax::kBase, 3) = dec("500.00");
  holder.common.at(tax::kTaxToPay, 3) = dec("350.00");
  dependant.common.at(tax::kTaxToPay, 3) = dec("20.00");
  s.result.variable_income.persons = {holder, dependant};

  const Slip gain = slip_of(s, choice(Kind::capital_gain, 5, day(30, 6, 2014)));
  // What is still owed on each sale: (150 - 50) + 300 = 400; the base line sums VAL_TRI: 1000 +
  // 2000 = 3000.
  EXPECT_EQ(gain.IMPO_REAL, dec("400.00"));
  EXPECT_EQ(gain.DF_CODIG, "4600");
  EXPECT_EQ(gain.DF_PERIODO, day(30, 5, 2014));
  EXPECT_EQ(gain.DF_VCTO, day(30, 6, 2014));
  EXPECT_EQ(gain.DF_OUTR[0], "Base de calculo.....R$     3.000,00");
  const Slip variable = slip_of(s, choice(Kind::variable_income, 3, day(30, 4, 2014)));
  // The tax is summed over both persons (350 + 20), while the base, 2000 common plus 500 day
  // trade, is the holder's only.
  EXPECT_EQ(variable.IMPO_REAL, dec("370.00"));  // every person's
  EXPECT_EQ(variable.DF_CODIG, "6015");
  EXPECT_EQ(variable.DF_OUTR[1], "Base de calculo.....R$     2.500,00");

  struct Case {
    Kind kind;
    int month;
    const char* message;
  } nothing[] = {
      {Kind::capital_gain, 4, "Não há Ganho de Capital a pagar nesse mês."},
      {Kind::variable_income, 4, "Não há Imposto do Ganho em Renda Variável a pagar nesse mês."},
      {Kind::carne_leao, 13, "Não há carnê Leão a pagar nesse mês."},
  };
  for (const auto& c : nothing) {
    const Outcome out = make_slip(s, choice(c.kind, c.month, day(30, 6, 2014)));
    EXPECT_EQ(out.status, Outcome::Status::nothing_to_pay) << c.message;
    EXPECT_EQ(out.message, cp(c.message));
  }
}

// The fine is 1 % of I13_23 per month late since 30/04/2015, limited to 20 % of the tax. The floor
// of 165,74 overrides that limit, so 500.00 over 40 months gives 200.00 per month, capped at
// 100.00, and still 165.74. For 33333.33, both 2333.3331 and 6666.666 are cut to centavos.
TEST(DarfLateFiling, FineBetweenItsMinimumAndMaximum) {
  // Due with the first quota, Thursday 30/04/2015: 1 % of the tax due a month, at least 165,74,
  // at most 20 % of the tax due.
  struct Case {
    const char* tax_due;
    Date payment;
    int months;
    const char *per_month, *maximum, *fine;
  } cases[] = {
      {"1000.00", day(30, 6, 2015), 2, "20.00", "200.00", "165.74"},
      {"100000.00", day(31, 7, 2015), 3, "3000.00", "20000.00", "3000.00"},
      {"100000.00", day(31, 5, 2017), 25, "25000.00", "20000.00", "20000.00"},
      {"50000.00", day(15, 1, 2016), 9, "4500.00", "10000.00", "4500.00"},  // a later year
      {"33333.33", day(30, 11, 2015), 7, "2333.33", "6666.66", "2333.33"},  // cut to centavos
      {"500.00", day(31, 8, 2018), 40, "200.00", "100.00", "165.74"},      // never below 165,74
      {"0", day(30, 6, 2015), 2, "0", "0", "165.74"},
  };
  Sources s = sources();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payment.dmy());
    s.result.I13_23 = dec(c.tax_due);
    const Slip slip = slip_of(s, choice(Kind::late_filing, 1, c.payment));
    EXPECT_EQ(slip.VAL_TOTMUL, dec(c.per_month));
    EXPECT_EQ(slip.VALMAX, dec(c.maximum));
    EXPECT_EQ(slip.IMPO_REAL, dec(c.fine));
    EXPECT_EQ(slip.VAL_TOTAL, dec(c.fine));
    // A late-filing slip carries no fine or interest rate of its own; the whole amount is the
    // principal.
    EXPECT_EQ(slip.DF_MULTA, dec("0"));
    EXPECT_EQ(slip.DF_JURO, dec("0"));
    // The third text line begins with the two-digit month count.
    EXPECT_EQ(slip.DF_OUTR[2].substr(0, 2), text::strzero(c.months, 2));
    EXPECT_EQ(slip.DF_CODIG, "5320");
    EXPECT_EQ(slip.DF_VCTO, day(30, 4, 2015));
  }
  // Paid on the due date itself means no months late, so nothing is owed.
  const Outcome on_time = make_slip(s, choice(Kind::late_filing, 1, day(30, 4, 2015)));
  EXPECT_EQ(on_time.status, Outcome::Status::nothing_to_pay);
}

TEST(DarfFree, TypedValuesAndTheMinimumTotal) {
  const Sources s = sources();
  Choice c = choice(Kind::free, 1, day(15, 5, 2015));
  c.due = day(29, 5, 2015);
  c.free.DF_CODIG = "1234";
  c.free.DF_PERIODO = day(31, 3, 2015);
  c.free.DF_OUTR[0] = "Parcela do acordo";
  struct Case {
    const char* principal;
    bool below;
  } cases[] = {{"9.99", true}, {"10.00", false}};
  for (const auto& k : cases) {
    c.free.IMPO_REAL = dec(k.principal);
    const Slip slip = slip_of(s, c);
    EXPECT_EQ(slip.VAL_TOTAL, dec(k.principal));
    EXPECT_EQ(slip.below_minimum(), k.below) << k.principal;
    EXPECT_EQ(slip_notices(slip).size(), k.below ? 1u : 0u) << k.principal;
  }
  const Slip typed = slip_of(s, c);
  EXPECT_EQ(typed.DF_CODIG, "1234");
  EXPECT_EQ(typed.DF_PERIODO, day(31, 3, 2015));
  // Typed lines are padded with spaces to the slip's 35-character width.
  EXPECT_EQ(typed.DF_OUTR[0], "Parcela do acordo                  ");

  // Paid late within its due month (Wednesday 27/05, paid Friday): two days of fine and no
  // interest; a typed rate replaces the interest.
  c.DF_PGTO = day(29, 5, 2015);
  c.due = day(27, 5, 2015);
  const Slip late = slip_of(s, c);
  // Two days at 0.33 % of 10.00 give 0.066, cut to 0.06, so the total is 10.06.
  EXPECT_EQ(late.DF_MULTA, dec("0.66"));
  EXPECT_EQ(late.DF_JURO, dec("0"));
  EXPECT_EQ(late.VAL_TOTAL, dec("10.06"));
  c.free.DF_JURO = dec("2.5");
  const Slip rate = slip_of(s, c);
  // The typed 2.5 % replaces the computed interest: 0.25 on 10.00, so the total is 10.31.
  EXPECT_EQ(rate.VAL_JURO, dec("0.25"));
  EXPECT_EQ(rate.VAL_TOTAL, dec("10.31"));
  c.free.IMPO_REAL = dec("0");
  EXPECT_EQ(make_slip(s, c).message, cp("Não há valor principal a pagar nesse DARF."));
}

}  // namespace
}  // namespace kx::darf
