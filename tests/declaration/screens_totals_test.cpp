// The totals lines of the assets and debts on screens 5, 22 and 23: the three totals at their
// places, and the "2013 Original" total in the attention colour when a declaration that does not
// rectify declares other values for 31/12/2013.
#include "screen5_fixture.h"
#include "ui/colour.h"

namespace kx::declaration::testing {
namespace {

namespace key = ui::key;

using ScreenTotals = Screen5Test;

struct Line {
  int row;
  const char* original;  // the 15 characters from column 20 (a zero total shows "0.00" at 31)
  const char* earlier;   // 14 from column 48
  const char* later;     // 14 from column 65
  bool attention;        // the "2013 Original" total in CORATEN
};

TEST_F(ScreenTotals, TotalsAtTheirPlacesAndTheOriginalTotalInTheAttentionColour) {
  const Line assets{12, "        900,00 ", "      1.000,00", "      1.200,00", true};
  const Line debts{21, "           0.00", "        500,00", "        400,00", true};
  const Line assets_rectifying{12, "        900,00 ", "      1.000,00", "      1.200,00", false};
  const Line debts_rectifying{21, "               ", "        500,00", "        400,00", false};
  // The asset's "2013 Original" value differs from its 31/12/2013 value; the debt has none.
  struct Case {
    int screen, sub;
    const char* RETIFICA;
    std::vector<Line> lines;
  } cases[] = {
      {5, 51, "N", {assets, debts}},
      {5, 51, "", {assets, debts}},
      {5, 51, "S", {assets_rectifying, debts_rectifying}},
      {23, 52, "N", {{23, "        900,00 ", "      1.000,00", "      1.200,00", true}}},
      {23, 53, "N", {{23, "           0.00", "        500,00", "        400,00", true}}},
  };
  add(4, {{"CPF", kTaxpayer}, {"I7_0", "10"}, {"I7_2", "CASA"}, {"I7_3", "1000"}, {"I7_4", "1200"},
          {"I7_9", "900"}});
  add(5, {{"CPF", kTaxpayer}, {"I8_0", "10"}, {"I8_2", "EMPRESTIMO"}, {"I8_3", "500"},
          {"I8_4", "400"}});
  const unsigned char attention = ui::standard_colour(fx.h.colours.CORATEN);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sub) + " RETIFICA " + c.RETIFICA);
    taxpayer(kTaxpayer, {{"RETIFICA", c.RETIFICA}});
    open();
    EXPECT_EQ(run(c.screen, c.sub, "<Esc>"), key::kEsc);
    for (const Line& l : c.lines) {
      SCOPED_TRACE(l.row);
      EXPECT_EQ(row(l.row, 20, 15), l.original);
      EXPECT_EQ(row(l.row, 48, 14), l.earlier);
      EXPECT_EQ(row(l.row, 65, 14), l.later);
      EXPECT_EQ(fx.h.attr(l.row, 31) == attention, l.attention);
      EXPECT_NE(fx.h.attr(l.row, 60), attention);
    }
    close();
  }
}

// Equal totals, or the zoom screen without a totals line: nothing in the attention colour.
TEST_F(ScreenTotals, NothingInTheAttentionColourWhereTheTotalsAgreeOrAreNotShown) {
  add(4, {{"CPF", kTaxpayer}, {"I7_0", "10"}, {"I7_2", "CASA"}, {"I7_3", "1000"},
          {"I7_9", "1000"}});
  add(5, {{"CPF", kTaxpayer}, {"I8_0", "10"}, {"I8_2", "EMPRESTIMO"}, {"I8_3", "500"},
          {"I8_6", "500"}});
  const unsigned char attention = ui::standard_colour(fx.h.colours.CORATEN);
  taxpayer(kTaxpayer);
  open();
  EXPECT_EQ(run(5, 51, "<Esc>"), key::kEsc);
  for (int r : {12, 21})
    for (int c = 20; c < 80; ++c) EXPECT_NE(fx.h.attr(r, c), attention) << r << "," << c;
  close();

  // The zooms, whose list fills the window: totals that differ are not drawn over it.
  add(4, {{"CPF", kTaxpayer}, {"I7_0", "20"}, {"I7_2", "CARRO"}, {"I7_3", "700"}});
  add(5, {{"CPF", kTaxpayer}, {"I8_0", "20"}, {"I8_2", "FINANCIAMENTO"}, {"I8_3", "300"}});
  screens.set_list_editor([](int, const ListArea&) { return key::kEsc; });
  for (int sub : {54, 55}) {
    taxpayer(kTaxpayer);
    open();
    EXPECT_EQ(run(22, sub, "<Esc>"), key::kEsc);
    for (int r = 2; r <= 23; ++r)
      for (int c = 20; c < 40; ++c)
        EXPECT_NE(fx.h.attr(r, c), attention) << sub << ": " << r << "," << c;
    close();
  }
}

}  // namespace
}  // namespace kx::declaration::testing
