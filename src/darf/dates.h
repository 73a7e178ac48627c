// The dates of a DARF: due dates and calculation periods of the monthly taxes, the payment date
// the dialog starts with, the checks of a typed payment date and the validity of a slip.
// The working day after a date (PROX_DIA) is tax::next_working_day.
#pragma once

#include <optional>
#include <string>

#include "base/date.h"

namespace kx::darf {

// ULTIMO_DIA: the due date of a monthly tax of month m of year y, the last working day of the
// following month.
Date ULTIMO_DIA(int month, int year);

// MES_ANTER: the calculation period of month m of 2014, its last working day.
Date MES_ANTER(int month);

// The payment date the dialog starts with: the last working day of today's month.
Date default_payment_date(Date today);

// VALI_DATA of a payment date: the message refusing it (CP850), nullopt when it is accepted. A
// payment after the due date but before the first day late, and one on a weekend, are refused.
std::optional<std::string> payment_refusal(Date due, Date first_late, Date payment);

// "Valido p/ pagamento ate": the payment date of a late payment; otherwise the due date, but no
// later than the last working day of the payment's month when the interest grows with the month
// of payment (a quota after the first).
Date valid_until(Date due, Date payment, bool interest_by_month);

}  // namespace kx::darf
