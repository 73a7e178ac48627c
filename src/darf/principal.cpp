/*
 * BUS_IMPO finds a DARF's principal. It checks the quota or month number, sets the due date and
 * the first late day (edited or derived), then fills the amount from the source for the kind. The
 * monthly kinds subtract tax paid from tax due through owed, the late-filing fine comes from the
 * months late, and a quota or free slip takes its amount directly. When there is nothing to pay,
 * nothing_to_pay carries the kind's message.
 */
#include "darf/principal.h"

#include "base/despreza.h"
#include "darf/dates.h"
#include "darf/kinds.h"
#include "tax/carne_leao.h"
#include "tax/late_payment.h"

namespace kx::darf {

namespace {

constexpr int kBaseYear = 2014;
const Decimal kMinimumFine = "165.74"_dec;

// Width 15 with two decimals leaves 15 - 4 - 1 = 10 integer digits for a positive amount and 9 for
// a negative one.
Decimal cut(Decimal x) { return despreza(x, 15); }

// The principal due less paid, with its figures; nothing to pay when it is not above 0.
void owed(Principal& p, Decimal base, Decimal due, Decimal paid, Kind kind) {
  p.REND_REAL = base;
  p.IMPDEV_REAL = due;
  p.IMPREC_REAL = paid;
  // An overpayment floors at 0: due 300,00 and paid 350,00 gives 0 and the no-payment message, not
  // a credit.
  p.IMPO_REAL = Decimal::max(due - paid, 0);
  if (p.IMPO_REAL.is_zero()) p.nothing_to_pay = kind_data(kind).nothing_to_pay;
}

void carne_leao(Principal& p, const Sources& s, const Choice& c) {
  const tax::MonthlyRow* row = nullptr;
  for (const tax::MonthlyRow& r : s.result.monthly)
    if (r.CPFDEPEN == c.dependant) row = &r;
  if (!row) {
    p.nothing_to_pay = no_dependant_income();
    return;
  }
  const int m = c.number;
  owed(p, row->at(tax::kFromPersons, m) + row->at(tax::kFromAbroad, m),
       row->at(tax::kDue, m), row->at(tax::kPaid, m), c.kind);
  p.LCAX_REAL = row->at(tax::kCashBook, m);
  p.DEDU_REAL = row->at(tax::kDeductions, m);
}

void capital_gain(Principal& p, const Sources& s, const Choice& c) {
  // The sale arrays are indexed from 0, so month m reads element m - 1, while the matrices' at()
  // takes the month number itself.
  const auto m = static_cast<std::size_t>(c.number - 1);
  Decimal base, due, paid;
  for (const gains::ComputedSale& sale : s.result.gains.sales) {
    base += sale.sale.VAL_TRI[m];
    due += sale.sale.IMP_DEV[m];
    paid += sale.sale.IMP_PAG[m];
  }
  owed(p, base, due, paid, c.kind);
}

void variable_income(Principal& p, const Sources& s, const Choice& c) {
  const int m = c.number;
  Decimal base, due, paid;
  for (const tax::PersonMatrices& person : s.result.variable_income.persons) {
    base += person.common.at(tax::kBase, m) + person.day_trade.at(tax::kBase, m);
    due += person.common.at(tax::kTaxToPay, m);
    paid += person.common.at(tax::kTaxPaid, m);
  }
  owed(p, base, due, paid, c.kind);
}

// 1 % of the tax due for each month from the due date's to the payment's, across years as
// within one; at least 165,74 and otherwise at most 20 % of the tax due.
void late_filing(Principal& p, const Sources& s, const Choice& c) {
  const Date pay = c.DF_PGTO, due = p.DF_VCTO;
  if (!pay.empty() && pay > due)
    p.months_late = (pay.year() - due.year()) * 12 + pay.month() - due.month();
  p.IMPDEV_REAL = s.result.I13_23;
  p.VALMAX = cut(p.IMPDEV_REAL * "0.20"_dec);
  p.VAL_TOTMUL = cut(p.IMPDEV_REAL * Decimal(p.months_late) / 100);
  if (p.months_late < 1) {
    p.nothing_to_pay = kind_data(c.kind).nothing_to_pay;
    return;
  }
  // Example with 3 months late: tax due 10.000,00 gives min(300,00; 2.000,00) = 300,00. Tax due
  // 500,00 gives 15,00, which is raised to 165,74, so the floor wins over the 20 % cap.
  p.IMPO_REAL = Decimal::max(kMinimumFine, Decimal::min(p.VAL_TOTMUL, p.VALMAX));
}

Date kind_due_date(const Sources& s, const Choice& c) {
  switch (c.kind) {
    case Kind::quota: return s.DAT_VENC[static_cast<std::size_t>(c.number - 1)];
    case Kind::late_filing: return s.DAT_VENC[0];
    case Kind::free: return Date();
    default: return ULTIMO_DIA(c.number, kBaseYear);
  }
}

bool known_number(const Sources& s, const Choice& c) {
  switch (c.kind) {
    case Kind::quota: return c.number >= 1 && c.number <= 8 && c.number <= s.result.QTD_QUOTA;
    case Kind::late_filing:
    case Kind::free: return true;
    default: return c.number >= 1 && c.number <= 12;
  }
}

}  // namespace

Principal BUS_IMPO(const Sources& s, const Choice& c) {
  Principal p;
  if (!known_number(s, c)) {
    p.nothing_to_pay = kind_data(c.kind).nothing_to_pay;
    return p;
  }
  p.DF_VCTO = c.due.empty() ? kind_due_date(s, c) : c.due;
  p.DDATAUTIL = c.first_late.empty() ? tax::next_working_day(p.DF_VCTO) : c.first_late;
  switch (c.kind) {
    case Kind::quota: p.IMPO_REAL = s.result.I13_37; break;
    case Kind::carne_leao: carne_leao(p, s, c); break;
    case Kind::capital_gain: capital_gain(p, s, c); break;
    case Kind::variable_income: variable_income(p, s, c); break;
    case Kind::late_filing: late_filing(p, s, c); break;
    case Kind::free:
      p.IMPO_REAL = c.free.IMPO_REAL;
      // A zero or negative typed amount sets the message but keeps IMPO_REAL as typed.
      if (p.IMPO_REAL <= 0) p.nothing_to_pay = kind_data(c.kind).nothing_to_pay;
      break;
  }
  return p;
}

}  // namespace kx::darf
