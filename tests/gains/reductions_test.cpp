#include <gtest/gtest.h>

#include "fixture.h"
#include "gains/reductions.h"

namespace kx::gains {
namespace {

using test::day;
using test::dec;

TEST(PercentageReduction, FivePointsAYearFrom1970To1988) {
  struct Case {
    int year, percent;
  } cases[] = {
      {1950, 100}, {1969, 100},  // before 1970: all of it
      {1970, 95},                // (1989 - 1970) x 5
      {1980, 45},                // (1989 - 1980) x 5
      {1988, 5},   {1989, 0}, {2014, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(percentage_reduction(c.year), c.percent) << c.year;
}

TEST(MonthsBetween, BothMonthsCountedAndStartNotBefore1996) {
  struct Case {
    Date to, from;
    int months;
  } cases[] = {
      // 12 x 9 + (11 - 1 + 1): the FR1 period of any acquisition up to 1995.
      {day(30, 11, 2005), day(10, 5, 1990), 119},
      {day(30, 11, 2005), day(30, 12, 1995), 119},
      // On 31/12/1995 itself the count starts in 1996 too: 119, not 12 x 10 + (11 - 12 + 1) = 120.
      {day(30, 11, 2005), day(31, 12, 1995), 119},
      {day(30, 11, 2005), day(1, 1, 1996), 119},
      {day(30, 11, 2005), day(2, 2, 1996), 118},
      // 12 x 9 + (6 - 12 + 1): FR2 from 01/12/2005 to a sale in June 2014.
      {day(15, 6, 2014), day(1, 12, 2005), 103},
      {day(15, 6, 2014), day(1, 6, 2014), 1},
      {day(15, 4, 2014), day(1, 6, 2014), -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(months_between(c.to, c.from), c.months) << c.to.dmy() << " " << c.from.dmy();
}

TEST(ReductionFractions, ByTheSaleDateAgainst2005) {
  struct Case {
    const char* name;
    Date bought, sold;
    const char* FR1;
    const char* FR2;
  } cases[] = {
      // Sale before 14/10/2005: FR2 only at 0.35 % a month, cut to 6 decimals.
      // 1 - 1/1.0035^68 = 0.2114697..
      {"before 14/10/2005", day(1, 3, 2000), day(13, 10, 2005), "0", "0.211469"},
      // From 14/10/2005 to 30/11/2005: FR1 only at 0.60 %: 1 - 1/1.006^10 = 0.0580664..
      {"on 14/10/2005", day(10, 1, 2005), day(14, 10, 2005), "0.058066", "0"},
      // 1 - 1/1.006^69 = 0.3381804..
      {"on 30/11/2005", day(1, 3, 2000), day(30, 11, 2005), "0.338180", "0"},
      // After 2005, acquired before 1996: FR1 over 119 months, FR2 over 103, 8 decimals rounded:
      // 1 - 1/1.006^119 = 0.509272617.., 1 - 1/1.0035^103 = 0.302233378..
      {"10/05/1990", day(10, 5, 1990), day(15, 6, 2014), "0.50927262", "0.30223338"},
      {"31/12/1995", day(31, 12, 1995), day(15, 6, 2014), "0.50927262", "0.30223338"},
      {"01/01/1996", day(1, 1, 1996), day(15, 6, 2014), "0.50927262", "0.30223338"},
      // December 2005 falls after the FR1 period: 0 months of it; FR2 from 01/12/2005, 100 months.
      {"15/12/2005", day(15, 12, 2005), day(1, 3, 2014), "0", "0.29488116"},
      // Acquired after 2005: FR2 from the acquisition, 12 x 7 + (3 - 4 + 1) = 84 months.
      {"after 2005", day(20, 4, 2007), day(1, 3, 2014), "0", "0.25434086"},
  };
  for (const auto& c : cases) {
    const Fractions f = reduction_fractions(c.bought, c.sold);
    EXPECT_TRUE(f.valid) << c.name;
    EXPECT_EQ(f.FR1, dec(c.FR1)) << c.name;
    EXPECT_EQ(f.FR2, dec(c.FR2)) << c.name;
  }
}

TEST(ReductionFractions, AnAcquisitionAfterTheSaleMonthGivesNone) {
  // 12 x 0 + (3 - 6 + 1) = -2 months: a negative fraction.
  const Fractions f = reduction_fractions(day(10, 6, 2014), day(20, 3, 2014));
  EXPECT_FALSE(f.valid);
  EXPECT_EQ(f.FR1, Decimal());
  EXPECT_EQ(f.FR2, Decimal());
}

TEST(ReductionFractions, AFarSaleDateStaysInRange) {
  const Fractions f = reduction_fractions(day(1, 1, 2007), day(1, 1, 9999));
  EXPECT_EQ(f.FR2, Decimal(1));
}

}  // namespace
}  // namespace kx::gains
