// What a cost part's date and a share movement's quantity may be, as the lists of a sale check
// them.
#include <gtest/gtest.h>

#include "base/cp850.h"
#include "fixture.h"
#include "gains/compute.h"
#include "gains/cost.h"

namespace kx::gains::test {
namespace {

TEST(PartDate, AgainstTheSaleMonthAndTheAcquisition) {
  Sale s = sale(AssetKind::RealEstate, day(10, 5, 1980), day(15, 6, 2014), "300000", "100000");
  s.PARCOMPRA = "S";
  const std::string after = cp850::from_utf8("Data invalida. Posterior ao mes da venda");
  const std::string before = cp850::from_utf8("Data informada errada. Menor que a lançada como aquisição!");
  struct Case {
    Date part;
    bool first, refused;
    std::string said;
  } cases[] = {
      {day(30, 6, 2014), false, false, ""},     // the sale's month
      {day(1, 7, 2014), false, true, after},
      {day(1, 1, 2015), false, true, after},    // a later year, an earlier month
      {day(9, 5, 1980), true, false, before},   // the first part, a day before the acquisition
      {day(9, 5, 1980), false, false, ""},      // a later part may be older
      {day(10, 5, 1980), true, false, ""},
      {Date(), true, false, ""},
  };
  for (const Case& c : cases) {
    const PartDateCheck check = check_part_date(s, c.part, c.first);
    EXPECT_EQ(check.refused, c.refused) << c.part.dmy();
    EXPECT_EQ(check.lines, c.said.empty() ? std::vector<std::string>{} : std::vector{c.said})
        << c.part.dmy();
  }
  s.PARCOMPRA = "N";  // a single cost's date is the acquisition's own
  EXPECT_TRUE(check_part_date(s, day(9, 5, 1980), true).lines.empty());
}

TEST(SharesHeld, TheMovementsUpToTheDay) {
  const std::vector<CostRow> moves = {movement(Movement::Balance, day(2, 1, 2014), "100"),
                                      movement(Movement::Acquisition, day(10, 3, 2014), "50"),
                                      movement(Movement::Sale, day(20, 3, 2014), "30"),
                                      movement(Movement::Acquisition, Date(), "5")};
  struct Case {
    Date on;
    const char* held;
  } cases[] = {{day(1, 1, 2014), "5"},   // only the undated movement
               {day(2, 1, 2014), "105"}, {day(10, 3, 2014), "155"},
               {day(31, 12, 2014), "125"}, {Date(), "125"}};
  for (const Case& c : cases) EXPECT_EQ(shares_held(moves, c.on), dec(c.held)) << c.on.dmy();
}

// An acquisition in parts of which no part was entered yet costs its single cost, as part 0:
// 300000 - 100000 = 200000 of gain, not the whole sale value.
TEST(PartsNotEntered, TheSingleCostIsPartZero) {
  Sale s = sale(AssetKind::RealEstate, day(10, 5, 1995), day(15, 6, 2014), "300000", "100000");
  s.PARCOMPRA = "S";
  std::vector<Notice> notices;
  const ComputedSale c = compute_sale(s, Holder{kHolder}, notices);
  EXPECT_EQ(c.cost.total, dec("100000"));
  EXPECT_EQ(c.sale.CUS_ATUAL, dec("100000"));
  ASSERT_EQ(c.sale.costs.size(), 1u);
  EXPECT_EQ(c.sale.costs[0].VALOR_CUST, dec("100000"));
  EXPECT_EQ(c.sale.costs[0].DATA_CUST, day(10, 5, 1995));
}

}  // namespace
}  // namespace kx::gains::test
