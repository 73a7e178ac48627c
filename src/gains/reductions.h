// The reductions of the gain on real estate: the percentage reduction for acquisitions before
// 1989 and the fractions FR1 and FR2 that discount the gain month by month since 1996.
#pragma once

#include "base/date.h"
#include "base/decimal.h"

namespace kx::gains {

// FPER_RED for one acquisition year: 100 before 1970, 5 points less each year up to 1988,
// 0 from 1989 on.
int percentage_reduction(int acquisition_year);

// DIF_MESES: the months from `from` to `to`, both months counted; a start on or before
// 31/12/1995 counts from 01/01/1996. Negative when `to` lies in an earlier month.
int months_between(Date to, Date from);

// CALC_RED: the FR1 and FR2 fractions of an acquisition for a sale. `valid` is false when a
// fraction came out negative (the acquisition lies after the sale month); both are then 0.
struct Fractions {
  Decimal FR1, FR2;
  bool valid = true;
};
Fractions reduction_fractions(Date acquisition, Date sale);

}  // namespace kx::gains
