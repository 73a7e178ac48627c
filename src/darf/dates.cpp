/*
 * Applies tax::due_date and tax::assumed_payment_date to the DARF's date rules, and checks a typed
 * payment date against the due date, the first late day and weekends.
 */
#include "darf/dates.h"

#include <algorithm>

#include "base/cp850.h"
#include "tax/carne_leao.h"
#include "tax/late_payment.h"

namespace kx::darf {

namespace {

constexpr int kSunday = 1, kSaturday = 7;
constexpr int kBaseYear = 2014;

// The same call as MES_ANTER, but on any date's own month and year rather than a month of 2014.
Date last_working_day_of(Date d) { return tax::due_date(d.month(), d.year(), 1); }

}  // namespace

Date ULTIMO_DIA(int month, int year) { return tax::due_date(month, year, 2); }

Date MES_ANTER(int month) { return tax::due_date(month, kBaseYear, 1); }

Date default_payment_date(Date today) { return tax::assumed_payment_date(today); }

std::optional<std::string> payment_refusal(Date due, Date first_late, Date payment) {
  // This test runs first, so a weekend date inside the window gets this message. A payment on the
  // due date or on first_late itself passes this test.
  if (payment > due && payment < first_late)
    return std::string("O dia p/ pagamento deve ser maior ou igual a "_cp) + first_late.dmy();
  if (payment.weekday() == kSunday)
    return std::string("O dia lançaado para pagamento é um Domingo"_cp);
  if (payment.weekday() == kSaturday)
    return std::string("O dia lançado para pagamento é um Sabado"_cp);
  return std::nullopt;
}

Date valid_until(Date due, Date payment, bool interest_by_month) {
  // Example: quota 2, due 30/06/2014 and paid 10/05/2014, is valid until the last working day of
  // May, because its interest changes with the month of payment.
  if (due <= payment) return payment;
  return interest_by_month ? std::min(due, last_working_day_of(payment)) : due;
}

}  // namespace kx::darf
