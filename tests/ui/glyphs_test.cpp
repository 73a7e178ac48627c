/*
 * Checks that plain_glyph gives each CP850 byte a line-drawing character and a plain ASCII
 * fallback, and that glyph maps bytes to Unicode code points.
 */
#include "ui/glyphs.h"

#include <gtest/gtest.h>

#include "base/cp850.h"

namespace kx::ui {
namespace {

TEST(Glyphs, WithoutUtf8BoxesBlocksAndArrowsTakeLineDrawingOrPlainAscii) {
  struct Case {
    char byte;
    char line_drawing, ascii;
  } cases[] = {
      {"┌"_cp[0], 'l', '+'}, {"╝"_cp[0], 'j', '+'}, {"═"_cp[0], 'q', '-'}, {"║"_cp[0], 'x', '|'},
      {"╬"_cp[0], 'n', '+'}, {"░"_cp[0], 'a', '#'}, {"█"_cp[0], '0', '#'}, {"■"_cp[0], '0', '#'},
      {16, '+', '>'},        {25, '.', 'v'},        {"ç"_cp[0], 0, 'c'},   {"Ã"_cp[0], 0, 'A'},
      {"º"_cp[0], 0, 'o'},   {'A', 0, 'A'},
  };
  for (const auto& c : cases) {
    const auto byte = static_cast<unsigned char>(c.byte);
    // A zero line_drawing in the table marks a byte that has no line-drawing form and relies on
    // its ASCII fallback alone.
    const PlainGlyph g = plain_glyph(byte);
    EXPECT_EQ(g.line_drawing, c.line_drawing) << int(byte);
    EXPECT_EQ(g.ascii, c.ascii) << int(byte);
  }
  // Sweeping all 256 byte values requires every fallback to be printable, from space up to tilde.
  for (int b = 0; b < 256; ++b) {
    const char a = plain_glyph(static_cast<unsigned char>(b)).ascii;
    EXPECT_TRUE(a >= 32 && a < 127) << b;  // never dropped, never garbled
  }
  EXPECT_EQ(glyph(1), U'☺');
  EXPECT_EQ(glyph(static_cast<unsigned char>("ç"_cp[0])), U'ç');
}

}  // namespace
}  // namespace kx::ui
