/*
 * Builds due dates from month arithmetic and weekday checks, then prices a late payment.
 * late_charge decides lateness from the due date and the terms, takes the fine from the days late
 * and the interest from selic_interest, and cuts both with despreza.
 */
#include "tax/late_payment.h"

#include "base/cp850.h"
#include "tax/rounding.h"

namespace kx::tax {

namespace {

// Weekday numbers as Date::weekday is compared here: Sunday 1, Saturday 7.
constexpr int kSunday = 1, kSaturday = 7;

// A running month count, so differences cross years: December of one year and January of the next
// differ by 1.
int month_number(int year, int month) { return year * 12 + (month - 1); }

}  // namespace

Date next_working_day(Date d) {
  Date next = d + 1;
  if (next.weekday() == kSaturday) return next + 2;
  if (next.weekday() == kSunday) return next + 1;
  return next;
}

Date due_date(int month, int year, int offset) {
  int m = month + offset;
  int y = year;
  while (m > 12) {
    m -= 12;
    ++y;
  }
  // The day before the 1st of month m is the last day of month m - 1: due_date(3, y, 2) gives m 5,
  // hence the end of April.
  Date date = *Date::from_ymd(y, m, 1) - 1;
  if (date.month() == 12 && date.day() == 31) date = date - 1;
  if (date.weekday() == kSunday) date = date - 2;
  else if (date.weekday() == kSaturday) date = date - 1;
  return date;
}

Interest selic_interest(YearMonth from, Date payment, const std::vector<SelicMonth>& selic) {
  Interest interest;
  const int start = month_number(from.year, from.month);
  const int end = month_number(payment.year(), payment.month());
  // A payment in or before the start month gets rate 0 and no SELIC month is checked.
  if (end <= start) return interest;
  interest.rate = Decimal(1);
  // Only months strictly between count: from March, paid in June, the rate is 1 + April's + May's
  // SELIC.
  for (int m = start + 1; m < end; ++m) {
    bool found = false;
    for (const auto& s : selic) {
      if (month_number(s.year, s.month) == m) {
        interest.rate += s.TJM;
        found = true;
        break;
      }
    }
    if (!found) interest.register_incomplete = true;
  }
  return interest;
}

std::string_view selic_outdated_notice() {
  return "Atenção! O cadastro da Selic esta desatualizado."_cp;
}

LateCharge late_charge(Decimal principal, Date due, Date payment,
                       const std::vector<SelicMonth>& selic, const ChargeTerms& terms) {
  LateCharge charge;
  charge.total = principal;
  // Without either date, total stays the principal and nothing is charged.
  if (due.empty() || payment.empty()) return charge;
  const Date first_late = terms.first_late.empty() ? next_working_day(due) : terms.first_late;
  const bool late = payment > due && payment >= first_late;
  if (late) {
    // Inclusive count: if the first late day is a Monday and the payment a Wednesday, that is 3
    // days and a fine of 0.99 %. The 20 % cap applies from 61 days.
    charge.days_late = payment - first_late + 1;
    charge.fine_rate = Decimal::min(Decimal(charge.days_late) * "0.33"_dec, Decimal(20));
  }
  if (late || terms.interest_on_time) {
    const Interest interest =
        selic_interest(terms.interest_from.value_or(YearMonth{due.year(), due.month()}), payment,
                       selic);
    charge.interest_rate = interest.rate;
    charge.register_incomplete = interest.register_incomplete;
  }
  charge.fine = despreza(principal * charge.fine_rate / 100, 15);
  charge.interest = despreza(principal * charge.interest_rate / 100, 15);
  charge.total = principal + charge.fine + charge.interest;
  return charge;
}

}  // namespace kx::tax
