/*
 * Tests direct_donation_limit on lists of payment rows built by a local helper. The limit is the
 * lesser of 3 % and 6 % of the tax due, less what the incentive codes already took, and it can go
 * negative. Codes such as 38 and 45 leave it untouched.
 */
#include "tax/donation.h"

#include <gtest/gtest.h>

namespace kx::tax {
namespace {

// Dereferences the parse result, so each literal here must be a valid decimal.
PaymentRow payment(int code, const char* paid, const char* not_deductible = "0") {
  PaymentRow p;
  p.I6_3 = code;
  p.I6_4 = *Decimal::parse(paid);
  p.I6_5 = *Decimal::parse(not_deductible);
  return p;
}

TEST(DirectDonationLimit, SixPercentCountsTheDirectGiftsAlreadyMade) {
  struct Case {
    const char* tax_due;
    std::vector<PaymentRow> payments;
    const char* limit;
  } cases[] = {
      {"10000.00", {}, "300.00"},                                    // 3 % is the smaller
      {"10000.00", {payment(40, "400.00")}, "200.00"},               // 6 % less incentives
      {"10000.00", {payment(40, "400.00"), payment(39, "100.00")}, "100.00"},  // 600-400-100
      {"10000.00", {payment(39, "300.00")}, "0.00"},                 // the 3 % is used up
      {"10000.00", {payment(44, "500.00", "100.00")}, "200.00"},     // paid less not deductible
      {"10000.00", {payment(41, "700.00")}, "-100.00"},              // nothing to give
      {"1234.56", {}, "37.03"},                                      // 37.0368 cut
      {"10000.00", {payment(38, "900.00"), payment(45, "900.00")}, "300.00"},  // other codes
  };
  // Every case uses default TaxConstants. The failure message names the tax and the number of
  // payments, because the cases share most tax values.
  for (const Case& c : cases) {
    EXPECT_EQ(direct_donation_limit(c.payments, *Decimal::parse(c.tax_due), TaxConstants{}),
              *Decimal::parse(c.limit))
        << c.tax_due << " with " << c.payments.size() << " payments";
  }
}

}  // namespace
}  // namespace kx::tax
