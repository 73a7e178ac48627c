#include "ui/glyphs.h"

#include <string_view>

#include "base/cp850.h"

namespace kx::ui {
namespace {

// The glyphs of the control bytes, as the screen code page draws them, and their ASCII stand-ins.
constexpr char32_t kControlGlyphs[32] = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};
// Indexed by the byte, as kControlGlyphs is: one ASCII character per control byte. The assert
// keeps both tables 32 long.
constexpr std::string_view kControlPlain = " oo******oooo***><|!PS-|^v><+-^v";
static_assert(kControlPlain.size() == 32);

// Glyphs of the line-drawing set: the acsc letter and the ASCII stand-in.
struct LineGlyph {
  char32_t glyph;
  char letter, ascii;
};
constexpr LineGlyph kLineGlyphs[] = {
    {U'─', 'q', '-'}, {U'═', 'q', '-'}, {U'│', 'x', '|'}, {U'║', 'x', '|'},
    {U'┌', 'l', '+'}, {U'╔', 'l', '+'}, {U'┐', 'k', '+'}, {U'╗', 'k', '+'},
    {U'└', 'm', '+'}, {U'╚', 'm', '+'}, {U'┘', 'j', '+'}, {U'╝', 'j', '+'},
    {U'├', 't', '+'}, {U'╠', 't', '+'}, {U'┤', 'u', '+'}, {U'╣', 'u', '+'},
    {U'┬', 'w', '+'}, {U'╦', 'w', '+'}, {U'┴', 'v', '+'}, {U'╩', 'v', '+'},
    {U'┼', 'n', '+'}, {U'╬', 'n', '+'}, {U'░', 'a', '#'}, {U'▒', 'a', '#'},
    {U'▓', 'a', '#'}, {U'█', '0', '#'}, {U'▄', '0', '#'}, {U'▀', '0', '#'},
    {U'■', '0', '#'}, {U'►', '+', '>'}, {U'→', '+', '>'}, {U'◄', ',', '<'},
    {U'←', ',', '<'}, {U'↑', '-', '^'}, {U'▲', '-', '^'}, {U'↓', '.', 'v'},
    {U'▼', '.', 'v'}, {U'♦', '`', '*'}, {U'°', 'f', 'o'}, {U'±', 'g', '+'},
};

}  // namespace

char32_t glyph(unsigned char b) {
  if (b < 32) return kControlGlyphs[b];
  if (b == 0x7F) return U'⌂';
  return cp850::to_unicode(b);
}

PlainGlyph plain_glyph(unsigned char b) {
  const char32_t g = glyph(b);
  for (const auto& line : kLineGlyphs) {
    if (line.glyph == g) return {line.letter, line.ascii};
  }
  if (b < 32) return {0, kControlPlain[b]};
  if (b == 0x7F) return {0, '^'};
  return {0, cp850::fold_ascii(std::string_view(reinterpret_cast<const char*>(&b), 1))[0]};
}

}  // namespace kx::ui
