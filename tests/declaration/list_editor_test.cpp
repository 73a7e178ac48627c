#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;

class ListEditorTest : public ListsTest {
 protected:
  void SetUp() override {
    taxpayer(kTaxpayer);
    open();
  }
};

TEST_F(ListEditorTest, AnEmptyListTakesItsFirstRowAndTheComputationFollows) {
  const int k = run(1, 11, "EMPRESA X<Enter><Right>1000<Enter><Esc>");
  EXPECT_EQ(k, ui::key::kEsc);
  EXPECT_THAT(rows(2, {"CPF", "I1_1", "I1_11", "I1_2", "I1_4"}),
              ElementsAre(kTaxpayer + "|J|S|EMPRESA X|1000.00"));
  EXPECT_EQ(number("I13_01"), Decimal(1000));
}

TEST_F(ListEditorTest, EscOnTheNewRowStoresNothing) {
  run(1, 11, "EMPRESA X<Esc><Esc>");
  EXPECT_TRUE(rows(2, {"I1_2"}).empty());
}

}  // namespace
}  // namespace kx::declaration::testing
