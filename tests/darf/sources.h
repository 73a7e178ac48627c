// A taxpayer's DARF sources for the tests: three quotas of 1.000,00 with the program's due dates,
// a SELIC register from January 2014 to June 2015, and nothing else to pay.
#pragma once

#include "../support/values.h"
#include "base/cp850.h"
#include "base/text.h"
#include "darf/choice.h"

namespace kx::darf::test {

using kx::test::day;
using kx::test::dec;

inline Sources sources() {
  Sources s;
  s.CPF = "11144477735";
  s.NOMECONTR = "MARIA DA SILVA";
  s.TELEFO = "1133334444";
  s.result.QTD_QUOTA = 3;
  s.result.I13_37 = dec("1000.00");
  s.result.monthly = {tax::MonthlyRow{}};
  s.DAT_VENC = {day(30, 4, 2015), day(29, 5, 2015), day(30, 6, 2015), day(31, 7, 2015),
                day(31, 8, 2015), day(30, 9, 2015), day(30, 10, 2015), day(30, 11, 2015)};
  // 0.80 every month of 2014, 0.90 every month of 2015 up to June.
  for (int m = 1; m <= 12; ++m) s.selic.push_back({2014, m, dec("0.80")});
  for (int m = 1; m <= 6; ++m) s.selic.push_back({2015, m, dec("0.90")});
  return s;
}

inline Choice choice(Kind kind, int number, Date payment) {
  Choice c;
  c.kind = kind;
  c.number = number;
  c.DF_PGTO = payment;
  return c;
}

inline std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

}  // namespace kx::darf::test
