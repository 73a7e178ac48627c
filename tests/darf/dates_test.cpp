#include <gtest/gtest.h>

#include "darf/dates.h"
#include "sources.h"

namespace kx::darf {
namespace {

using test::cp;
using test::day;

TEST(DarfDates, MonthlyDueDatesAndPeriods) {
  struct Case {
    int month;
    Date due, period;
  } cases[] = {
      {1, day(28, 2, 2014), day(31, 1, 2014)},
      {4, day(30, 5, 2014), day(30, 4, 2014)},    // 31/05 a Saturday
      {5, day(30, 6, 2014), day(30, 5, 2014)},    // period: 31/05 a Saturday
      {9, day(31, 10, 2014), day(30, 9, 2014)},
      {11, day(30, 12, 2014), day(28, 11, 2014)},  // 31/12 no working day; 30/11 a Sunday
      {12, day(30, 1, 2015), day(30, 12, 2014)},   // 31/01/2015 a Saturday
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ULTIMO_DIA(c.month, 2014), c.due) << c.month;
    EXPECT_EQ(MES_ANTER(c.month), c.period) << c.month;
  }
}

TEST(DarfDates, DefaultPaymentDateIsTheLastWorkingDayOfTodaysMonth) {
  struct Case {
    Date today, payment;
  } cases[] = {
      {day(10, 1, 2015), day(30, 1, 2015)},
      {day(16, 5, 2015), day(29, 5, 2015)},    // 31/05 a Sunday
      {day(14, 12, 2026), day(30, 12, 2026)},  // 31/12 no working day
  };
  for (const auto& c : cases) EXPECT_EQ(default_payment_date(c.today), c.payment) << c.today.dmy();
}

TEST(DarfDates, PaymentDateChecks) {
  // Due Friday 29/05/2015; the first day late Monday 01/06, or as edited.
  struct Case {
    Date first_late, payment;
    const char* refusal;  // UTF-8; empty: accepted
  } cases[] = {
      {day(1, 6, 2015), day(29, 5, 2015), ""},
      {day(1, 6, 2015), day(1, 6, 2015), ""},
      {day(1, 6, 2015), day(16, 5, 2015), "O dia lançado para pagamento é um Sabado"},
      {day(1, 6, 2015), day(17, 5, 2015), "O dia lançaado para pagamento é um Domingo"},
      // The weekend after the due date comes before the first day late.
      {day(1, 6, 2015), day(30, 5, 2015),
       "O dia p/ pagamento deve ser maior ou igual a 01/06/2015"},
      {day(3, 6, 2015), day(2, 6, 2015),
       "O dia p/ pagamento deve ser maior ou igual a 03/06/2015"},
      {day(3, 6, 2015), day(3, 6, 2015), ""},
  };
  for (const auto& c : cases) {
    const auto refusal = payment_refusal(day(29, 5, 2015), c.first_late, c.payment);
    EXPECT_EQ(refusal.value_or(""), cp(c.refusal)) << c.payment.dmy();
  }
}

TEST(DarfDates, ValidUntil) {
  struct Case {
    Date due, payment;
    bool interest_by_month;
    Date valid;
  } cases[] = {
      {day(30, 6, 2015), day(15, 5, 2015), false, day(30, 6, 2015)},  // early: the due date
      {day(30, 6, 2015), day(15, 5, 2015), true, day(29, 5, 2015)},   // but not past May's end
      {day(29, 5, 2015), day(15, 5, 2015), true, day(29, 5, 2015)},
      {day(29, 5, 2015), day(15, 6, 2015), true, day(15, 6, 2015)},   // late: the payment date
      {day(29, 5, 2015), day(29, 5, 2015), false, day(29, 5, 2015)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(valid_until(c.due, c.payment, c.interest_by_month), c.valid) << c.payment.dmy();
}

}  // namespace
}  // namespace kx::darf
