// What the screen shows for a CP850 byte: its glyph in code page 850 (the control bytes draw as
// ☺, ►, ↑, ...), and the stand-ins for a terminal that cannot show it (a locale that is not
// UTF-8): the terminal's line-drawing set for boxes, blocks and arrows, plain ASCII otherwise.
#pragma once

namespace kx::ui {

char32_t glyph(unsigned char byte);

struct PlainGlyph {
  // The letter of the line-drawing set (terminfo acsc: 'q' a horizontal line, 'l' an upper left
  // corner, ...); 0 when the set has no such glyph.
  char line_drawing = 0;
  // Plain ASCII: "+", "-" and "|" for boxes, "#" for blocks, an accented letter's plain letter.
  char ascii = ' ';
};
PlainGlyph plain_glyph(unsigned char byte);

}  // namespace kx::ui
