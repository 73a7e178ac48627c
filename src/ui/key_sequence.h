// One stretch of terminal input: which key, click or sequence the bytes at the start of a
// buffer are, by the grammar of terminal sequences (CSI and SS3 with their parameters, the forms
// of xterm, VT220, rxvt, PuTTY and the Linux console, mouse reports, characters in UTF-8 or in an
// 8-bit set), and the key number of a key. The stream around it (waits, pastes, the terminal's
// own strings) is ui::KeyDecoder's.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "ui/event.h"

namespace kx::ui::sequence {

// Modifiers as bits; kOther stands for one no key number carries (Super, Hyper).
enum Mod : int { kShift = 1, kAlt = 2, kCtrl = 4, kOther = 8 };

enum class Base { kChar, kF, kUp, kDown, kLeft, kRight, kHome, kEnd, kIns, kDel, kPgUp, kPgDn,
                  kTab, kEnter, kBackspace, kEsc };

// A key as the terminal reported it, before it gets its number.
struct Press {
  Base base = Base::kChar;
  char32_t n = 0;  // kChar: the character; kF: the function key's number
  int mods = 0;
  bool keypad = false;  // a character of the numeric keypad
};

// What the bytes at the start of the input are.
struct Parsed {
  enum class What {
    kMore,       // unfinished: wait for more bytes
    kPress,      // a key
    kCode,       // a key of the terminal's own sequences, by its number
    kEvent,      // a mouse click
    kPasteStart,
    kIgnore,     // swallowed
    kLong,       // an overlong sequence: swallow the rest as it comes
  };
  What what = What::kIgnore;
  std::size_t length = 0;
  Press press;
  int code = 0;
  Event event;
  bool intermediates = false;  // kLong: its parameters have ended
};

// The characters of bytes 0x80-0xFF in an 8-bit set (0: not a character).
using EightBitSet = std::array<char32_t, 128>;

// The stretch at the start of `in` (not empty). `final`: no more bytes will come for it, so an
// unfinished stretch is decided now. `eight_bit`: the input's 8-bit set; nullptr for UTF-8.
// `alt_allowed`: an ESC before a key makes it Alt.
Parsed parse(std::string_view in, bool final, const EightBitSet* eight_bit, bool alt_allowed = true);

// The key number of a press; 0 when it has none. `refused` is set for a character code page
// 850 lacks.
int number(const Press& p, bool& refused);

}  // namespace kx::ui::sequence
