/*
 * Computes the reductions of a real-estate gain. percentage_reduction works from the acquisition
 * year, and months_between counts calendar months, both ends included, from 1996 on.
 * reduction_fractions picks FR1, FR2 or both by the sale date and turns each month count into a
 * fraction with the monthly rate 1.006 or 1.0035. A sale from 14/10/2005 through 30/11/2005 uses
 * FR1 alone. A later sale of an acquisition made in 2005 or before splits the period at
 * 30/11/2005.
 */
#include "gains/reductions.h"

#include "base/despreza.h"

namespace kx::gains {

namespace {

const Date kFirstCountedDay = *Date::from_ymd(1996, 1, 1);
const Date kLastUncountedDay = *Date::from_ymd(1995, 12, 31);
const Date kFirstFR1Sale = *Date::from_ymd(2005, 10, 14);
const Date kLastFR1Day = *Date::from_ymd(2005, 11, 30);
const Date kFirstFR2Day = *Date::from_ymd(2005, 12, 1);

// 1 - 1 / rate^months. Beyond a billion the quotient no longer shows at 8 decimals.
Decimal fraction(Decimal rate, int months) {
  Decimal power = 1;
  // The loop stops once power reaches a billion. Example: rate 1.0035 over 2 months gives power
  // 1.00701225 and a fraction of about 0.006963.
  for (int i = 0; i < months && power < 1000000000; ++i) power *= rate;
  if (months < 0)
    for (int i = 0; i > months && power > Decimal::raw(1, 9); --i) power /= rate;
  return Decimal(1) - Decimal(1) / power;
}

}  // namespace

int percentage_reduction(int acquisition_year) {
  if (acquisition_year > 1988) return 0;
  if (acquisition_year < 1970) return 100;
  // Example: 1980 gives (1989 - 1980) * 5 = 45.
  return (1989 - acquisition_year) * 5;
}

int months_between(Date to, Date from) {
  // Any start on or before 31/12/1995 is moved to the first counted day.
  if (from <= kLastUncountedDay) from = kFirstCountedDay;
  const int years = to.year() - from.year();
  // Example: from October 2005 to February 2006, 12 * 1 + (2 - 10 + 1) = 5, counting October
  // through February.
  return 12 * (years > 0 ? years : 0) + (to.month() - from.month() + 1);
}

Fractions reduction_fractions(Date acquisition, Date sale) {
  const Decimal monthly_fr1 = "1.006"_dec, monthly_fr2 = "1.0035"_dec;
  Fractions f;
  if (sale < kFirstFR1Sale) {
    f.FR2 = despreza(fraction(monthly_fr2, months_between(sale, acquisition)), 16, 6);
  } else if (sale <= kLastFR1Day) {
    f.FR1 = despreza(fraction(monthly_fr1, months_between(sale, acquisition)), 16, 6);
  } else if (acquisition.year() > 2005) {
    f.FR2 = despreza(fraction(monthly_fr2, months_between(sale, acquisition)), 16, 6, true);
  } else {
    // FR1 runs from the acquisition to November 2005, and FR2 from December 2005 to the sale
    // month.
    f.FR1 = despreza(fraction(monthly_fr1, months_between(kLastFR1Day, acquisition)), 16, 6, true);
    f.FR2 = despreza(fraction(monthly_fr2, months_between(sale, kFirstFR2Day)), 16, 6, true);
  }
  // A single negative fraction zeroes both fractions and clears `valid`.
  if (f.FR1.negative() || f.FR2.negative()) return {Decimal(), Decimal(), false};
  return f;
}

}  // namespace kx::gains
