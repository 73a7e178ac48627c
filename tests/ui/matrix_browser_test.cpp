#include "ui/matrix_browser.h"

#include <gtest/gtest.h>

#include "ui/harness.h"
#include "ui/keys.h"

namespace kx::ui {
namespace {

// Three rows: a label and two amounts; the last row is a totals row nobody types into.
class MatrixBrowserTest : public ::testing::Test {
 protected:
  MatrixBrowserTest() {
    m.set_frozen(1);
    m.go_to(0, 1);
    m.editable = [](int row, int column) { return row < 2 && column > 0; };
    m.accepted = [this](int row, int column) {
      accepted.emplace_back(row, column);
      m.cell(2, column) = std::get<Decimal>(m.cell(0, column)) + std::get<Decimal>(m.cell(1, column));
    };
  }
  static MatrixBrowser::Cells cells() {
    return {{std::string("Jan"), Decimal(10), Decimal(0)},
            {std::string("Fev"), Decimal(20), Decimal(0)},
            {std::string("Tot"), Decimal(30), Decimal(0)}};
  }
  Decimal at(int row, int column) { return std::get<Decimal>(m.cell(row, column)); }

  ScreenHarness h;
  MatrixBrowser m{h.frame,
                  {2, 2, 8, 40},
                  {{"Mes", 3, ""}, {"A", 8, "@Ez 9,999.99"}, {"B", 8, "@Ez 9,999.99"}},
                  cells()};
  std::vector<std::pair<int, int>> accepted;
};

TEST_F(MatrixBrowserTest, CellsAreTypedThroughTheirMaskAndTheCallerFollows) {
  // Enter edits; a digit starts an edit with itself; Down after the edit moves on.
  h.type("<Enter>15<Enter><Down>7<Down><Up><Right>3,5<Enter><Tab>");
  EXPECT_EQ(m.run(), key::kTab);
  EXPECT_EQ(at(0, 1), Decimal(15));
  EXPECT_EQ(at(1, 1), Decimal(7));
  EXPECT_EQ(at(2, 2), Decimal::parse("3.5").value());
  EXPECT_EQ(at(2, 1), Decimal(22));  // the caller's total
  EXPECT_EQ(accepted, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 2}}));
  EXPECT_EQ(h.text(6, 6, 8), "   22,00");
}

TEST_F(MatrixBrowserTest, RefusedCellsAndEscKeepTheirValues) {
  // The totals row and the label column ignore typing; Esc abandons an edit.
  h.type("<Down><Down>99<Enter><Left>x<Up><Right>5<Esc><Shift-Tab>");
  EXPECT_EQ(m.run(), key::kShiftTab);
  EXPECT_EQ(at(2, 1), Decimal(30));
  EXPECT_EQ(std::get<std::string>(m.cell(2, 0)), "Tot");
  EXPECT_EQ(at(1, 1), Decimal(20));
  EXPECT_TRUE(accepted.empty());
}

TEST_F(MatrixBrowserTest, CopiedCellsArePastedOnlyIntoEditableCellsOfTheirKind) {
  Value shared;
  m.buffer = &shared;
  // 10 copied and pasted on February; the label copied is pasted nowhere.
  h.type("<Alt-M><Down><Alt-C><Left><Alt-M><Right><Alt-C><Down><Alt-C><Esc>");
  EXPECT_EQ(m.run(), key::kEsc);
  EXPECT_EQ(at(1, 1), Decimal(10));
  EXPECT_EQ(at(2, 1), Decimal(20));  // the total follows; the totals row takes no paste
  EXPECT_EQ(std::get<std::string>(shared), "Fev");
  EXPECT_EQ(accepted.size(), 1u);
}

TEST_F(MatrixBrowserTest, TheCallerSeesKeysFirstAndTheFrameRunsTheOthers) {
  int saved = 0;
  h.frame.keys().set(key::alt('W'), [&] { ++saved; });
  h.frame.keys().set(key::alt('T'), [&] { h.frame.kill_read(); });
  m.on_key = [](int k) {
    if (k == key::kEnter) return MatrixBrowser::KeyUse::taken;  // Enter opens something else
    if (k == key::f(5)) return MatrixBrowser::KeyUse::end;
    return MatrixBrowser::KeyUse::pass;
  };
  h.type("<Enter><Alt-W><F5>");
  EXPECT_EQ(m.run(), key::f(5));
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(accepted.empty());
  h.type("<Alt-T>");
  EXPECT_EQ(m.run(), key::kReadKilled);
}

TEST(MatrixWindow, FramesItsTitleAndGivesTheScreenBack) {
  ScreenHarness h;
  h.screen.write(5, 10, "underneath", 0x07);
  {
    MatrixWindow w(h.screen, {4, 5, 12, 30}, "Valores");
    EXPECT_EQ(w.inside(), (Rect{5, 6, 11, 29}));
    EXPECT_EQ(h.text(4, 5, 26), "┌────────Valores─────────┐");
    EXPECT_EQ(h.text(5, 10, 10), "          ");
  }
  EXPECT_EQ(h.text(5, 10, 10), "underneath");
}

}  // namespace
}  // namespace kx::ui
