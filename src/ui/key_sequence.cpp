#include "ui/key_sequence.h"

#include <algorithm>
#include <optional>

#include "base/cp850.h"
#include "ui/grid.h"
#include "ui/keys.h"

namespace kx::ui::sequence {
namespace {

constexpr unsigned char kEscByte = 0x1B;
constexpr unsigned char kCsi8 = 0x9B;  // the 8-bit forms of ESC [ and ESC O
constexpr unsigned char kSs38 = 0x8F;
// A sequence longer than this without its final byte is swallowed as it comes.
constexpr std::size_t kLongSequence = 32;
// The keypad's characters in application mode: ESC O j .. ESC O y.
constexpr std::string_view kKeypad = "*+,-./0123456789";

Parsed more() { return {Parsed::What::kMore}; }
Parsed ignore(std::size_t length) { return {Parsed::What::kIgnore, length}; }
Parsed press(std::size_t length, Press p) { return {Parsed::What::kPress, length, p}; }
Parsed press(std::size_t length, Base base, int mods = 0, char32_t n = 0) {
  return press(length, Press{base, n, mods});
}
Parsed long_sequence(std::size_t length, bool intermediates) {
  Parsed p{Parsed::What::kLong, length};
  p.intermediates = intermediates;
  return p;
}
Parsed click(std::size_t length, Event e) {
  Parsed p{Parsed::What::kEvent, length};
  p.event = std::move(e);
  return p;
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta, ...). Meta counts as Alt;
// the lock bits (64 Caps Lock, 128 Num Lock) are not modifiers.
int modifiers(int param) {
  if (param <= 1) return 0;
  const int m = param - 1;
  int mods = 0;
  if (m & 1) mods |= kShift;
  if (m & 2) mods |= kAlt;
  if (m & 4) mods |= kCtrl;
  if (m & 8) mods |= kAlt;
  if (m & ~(1 | 2 | 4 | 8 | 64 | 128)) mods |= kOther;
  return mods;
}

// A plain byte below 0x80 (ESC aside) as a key; nullopt for the bytes that are none.
std::optional<Press> byte_press(unsigned char b) {
  switch (b) {
    case 8: case 127: return Press{Base::kBackspace};
    case 9: return Press{Base::kTab};
    case 13: return Press{Base::kEnter};
    case kEscByte: return Press{Base::kEsc};
    default: break;
  }
  if (b >= 1 && b <= 26) return Press{Base::kChar, static_cast<char32_t>('A' + b - 1), kCtrl};
  if (b >= 32 && b < 127) return Press{Base::kChar, b};
  return std::nullopt;
}

// A key reported by its character (CSI u, xterm's CSI 27;m;c~).
std::optional<Press> character_press(int c, int mods) {
  if (c < 32 || c == 127) {
    auto p = byte_press(static_cast<unsigned char>(c));
    if (p) p->mods |= mods;
    return p;
  }
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xE000 && c <= 0xF8FF)) {
    return std::nullopt;  // not a character (the private-use codes of function keys)
  }
  if ((mods & kShift) && c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return Press{Base::kChar, static_cast<char32_t>(c), mods};
}

// The keys of VT220-style sequences ESC [ n ~; F13-F20 are Shift-F3..Shift-F10 as rxvt, PuTTY
// and VT220 keyboards send them.
std::optional<Press> tilde_press(int n) {
  switch (n) {
    case 1: case 7: return Press{Base::kHome};
    case 2: return Press{Base::kIns};
    case 3: return Press{Base::kDel};
    case 4: case 8: return Press{Base::kEnd};
    case 5: return Press{Base::kPgUp};
    case 6: return Press{Base::kPgDn};
    case 11: case 12: case 13: case 14: case 15: return Press{Base::kF, static_cast<char32_t>(n - 10)};
    case 17: case 18: case 19: case 20: case 21: return Press{Base::kF, static_cast<char32_t>(n - 11)};
    case 23: case 24: return Press{Base::kF, static_cast<char32_t>(n - 12)};
    case 25: case 26: return Press{Base::kF, static_cast<char32_t>(n - 22), kShift};
    case 28: case 29: return Press{Base::kF, static_cast<char32_t>(n - 23), kShift};
    case 31: case 32: case 33: case 34: return Press{Base::kF, static_cast<char32_t>(n - 24), kShift};
    default: return std::nullopt;
  }
}

// The cursor and function keys of CSI and SS3 final letters.
std::optional<Press> letter_press(unsigned char f) {
  switch (f) {
    case 'A': return Press{Base::kUp};
    case 'B': return Press{Base::kDown};
    case 'C': return Press{Base::kRight};
    case 'D': return Press{Base::kLeft};
    case 'H': return Press{Base::kHome};
    case 'F': return Press{Base::kEnd};
    case 'P': case 'Q': case 'R': case 'S': return Press{Base::kF, static_cast<char32_t>(f - 'P' + 1)};
    default: return std::nullopt;
  }
}

// The parameters of a sequence: numbers separated by ";" (sub-parameters after ":" are left
// out); an empty parameter is 0. Keys have at most three; size() counts them all.
class Numbers {
 public:
  explicit Numbers(std::string_view params) {
    bool sub = false;
    for (char ch : params) {
      if (ch == ';') {
        ++count_;
        sub = false;
        if (count_ < kMax) values_[count_] = 0;
      } else if (ch == ':') {
        sub = true;
      } else if (ch >= '0' && ch <= '9' && !sub && count_ < kMax) {
        values_[count_] = std::min(values_[count_] * 10 + (ch - '0'), 1'000'000);
      }
    }
    ++count_;
  }
  std::size_t size() const { return count_; }
  int operator[](std::size_t i) const { return i < kMax ? values_[i] : 0; }
  int back() const { return (*this)[count_ - 1]; }

 private:
  static constexpr std::size_t kMax = 4;
  std::array<int, kMax> values_{};
  std::size_t count_ = 0;
};

// A mouse report: button code `b` (xterm's) at 1-based column x and terminal row y.
Parsed mouse(std::size_t length, int b, int x, int y, bool pressed) {
  if (!pressed || (b & 32) || (b & 128)) return ignore(length);  // releases, motion, extra buttons
  if (b & 64) {  // the wheel
    if ((b & 3) == 0) return press(length, Base::kUp);
    if ((b & 3) == 1) return press(length, Base::kDown);
    return ignore(length);
  }
  if ((b & 3) == 3 || x < 1 || x > kCols || y < 1 || y > kTerminalRows) return ignore(length);
  return click(length, Event::click(y - 2, x - 1, (b & 3) + 1));
}
class Parser {
 public:
  Parser(std::string_view in, bool final, const EightBitSet* eight_bit)
      : in_(in), final_(final), eight_bit_(eight_bit) {}

  // One key, click or other stretch from the start of the input.
  Parsed one(std::size_t at, bool alt_allowed) const {
    const auto b = byte(at);
    if (b == kEscByte) return escape(at, alt_allowed);
    if (b == kCsi8) return csi(at, at + 1);
    if (b == kSs38) return ss3(at, at + 1);
    if (b < 0x80) {
      auto p = byte_press(b);
      return p ? press(1, *p) : ignore(1);
    }
    if (eight_bit_) {
      if (char32_t c = (*eight_bit_)[b - 0x80]) return press(1, Base::kChar, 0, c);
      return meta(b);
    }
    return utf8(at);
  }

 private:
  unsigned char byte(std::size_t at) const { return static_cast<unsigned char>(in_[at]); }
  std::size_t size() const { return in_.size(); }
  Parsed unfinished(std::size_t length) const { return final_ ? ignore(length) : more(); }

  // A byte with the high bit set as Alt with its low seven bits (8-bit meta input).
  static Parsed meta(unsigned char b) {
    auto p = byte_press(static_cast<unsigned char>(b & 0x7F));
    if (!p) return ignore(1);
    p->mods |= kAlt;
    return press(1, *p);
  }

  Parsed utf8(std::size_t at) const {
    const auto lead = byte(at);
    const std::size_t len = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                            : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (len == 0) return meta(lead);
    char32_t c = lead & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < len; ++k) {
      if (at + k >= size()) return final_ ? meta(lead) : more();
      const auto b = byte(at + k);
      // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
      const unsigned char lo = k > 1 ? 0x80 : lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
      const unsigned char hi = k > 1 ? 0xBF : lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
      if (b < lo || b > hi) return meta(lead);
      c = (c << 6) | (b & 0x3F);
    }
    return press(len, Base::kChar, 0, c);
  }

  Parsed escape(std::size_t at, bool alt_allowed) const {
    if (at + 1 >= size()) return final_ ? press(1, Base::kEsc) : more();
    const auto b = byte(at + 1);
    if (b == '[') return csi(at, at + 2);
    if (b == 'O') return ss3(at, at + 2);
    if (!alt_allowed) return press(1, Base::kEsc);
    // ESC as Alt before the key that follows.
    Parsed inner = one(at + 1, false);
    switch (inner.what) {
      case Parsed::What::kMore:
        return inner;
      case Parsed::What::kPress:
        if (inner.press.base == Base::kEsc && inner.press.mods == 0) return press(1, Base::kEsc);
        inner.press.mods |= kAlt;
        return press(1 + inner.length, inner.press);
      case Parsed::What::kEvent:
      case Parsed::What::kPasteStart:
        return press(1, Base::kEsc);  // an Esc typed just before
      case Parsed::What::kCode:
      case Parsed::What::kIgnore:
      case Parsed::What::kLong:
        inner.length += 1;
        return inner;
    }
    return ignore(1);
  }

  // CSI: ESC [ (or 0x9B), parameters 0x30-0x3F, intermediates 0x20-0x2F, a final 0x40-0x7E.
  Parsed csi(std::size_t at, std::size_t start) const {
    std::size_t i = start;
    if (i >= size()) return unfinished(i - at);
    if (byte(i) == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
      if (i + 1 >= size()) return unfinished(i + 1 - at);
      const auto f = byte(i + 1);
      if (f >= 'A' && f <= 'E') return press(i + 2 - at, Base::kF, 0, f - 'A' + 1);
      return ignore(f >= 0x20 && f < 0x7F ? i + 2 - at : i + 1 - at);
    }
    if (byte(i) == 'M') return x10_mouse(at, i + 1);
    std::size_t j = i;
    while (j < size() && byte(j) >= 0x30 && byte(j) <= 0x3F) ++j;
    if (j - at > kLongSequence) return long_sequence(j - at, false);
    const std::string_view params = in_.substr(i, j - i);
    // rxvt ends a key with "$" (Shift), "^" (Ctrl) or "@" (Ctrl-Shift) after its number.
    if (j < size() && byte(j) == '$' && !params.empty()) return interpret_csi(at, params, "", '$', j + 1);
    const std::size_t mid = j;
    while (j < size() && byte(j) >= 0x20 && byte(j) <= 0x2F) ++j;
    if (j - at > kLongSequence) return long_sequence(j - at, j > mid);
    if (j >= size()) return unfinished(j - at);
    const auto f = byte(j);
    if (f < 0x40 || f > 0x7E) return ignore(j - at);  // broken off: the stray byte is not part of it
    return interpret_csi(at, params, in_.substr(mid, j - mid), f, j + 1);
  }

  Parsed interpret_csi(std::size_t at, std::string_view params, std::string_view intermediates,
                       unsigned char f, std::size_t end) const {
    const std::size_t length = end - at;
    if (!params.empty() && params[0] == '<') {  // SGR mouse: ESC [ < b ; x ; y M (press) or m
      const Numbers n(params.substr(1));
      if (n.size() != 3 || (f != 'M' && f != 'm') || !intermediates.empty()) return ignore(length);
      return mouse(length, n[0], n[1], n[2], f == 'M');
    }
    if (!intermediates.empty() || (!params.empty() && params[0] >= 0x3C)) return ignore(length);
    const Numbers n(params);
    const int mods = n.size() > 1 ? modifiers(n[1]) : 0;
    std::optional<Press> p;
    switch (f) {
      case '~':
        if (n[0] == 200) return {Parsed::What::kPasteStart, length};
        if (n[0] == 27 && n.size() == 3) {  // xterm's modifyOtherKeys: ESC [ 27 ; m ; c ~
          p = character_press(n[2], mods);
          break;
        }
        p = tilde_press(n[0]);
        if (p) p->mods |= mods;
        break;
      case '$': case '^': case '@':
        if (n.size() != 1) return ignore(length);
        p = tilde_press(n[0]);
        if (p) p->mods |= f == '$' ? kShift : f == '^' ? kCtrl : kCtrl | kShift;
        break;
      case 'u':  // ESC [ c ; m u
        p = character_press(n[0], mods);
        break;
      case 'Z':
        p = Press{Base::kTab, 0, mods | kShift};
        break;
      case 'a': case 'b': case 'c': case 'd':  // rxvt's Shift with the arrows
        p = letter_press(static_cast<unsigned char>(f - 'a' + 'A'));
        if (p) p->mods |= kShift;
        break;
      default:
        p = letter_press(f);
        if (p) p->mods |= mods;
    }
    return p ? press(length, *p) : ignore(length);
  }

  // ESC [ M b x y: each a byte of value + 32.
  Parsed x10_mouse(std::size_t at, std::size_t i) const {
    for (std::size_t k = 0; k < 3; ++k) {
      if (i + k >= size()) return unfinished(i + k - at);
      if (byte(i + k) < 32) return ignore(i + k - at);
    }
    return mouse(i + 3 - at, byte(i) - 32, byte(i + 1) - 32, byte(i + 2) - 32, true);
  }

  // SS3: ESC O (or 0x8F), optional parameters, a final letter.
  Parsed ss3(std::size_t at, std::size_t start) const {
    const bool seven_bit = start == at + 2;
    std::size_t j = start;
    while (j < size() && ((byte(j) >= '0' && byte(j) <= '9') || byte(j) == ';')) ++j;
    if (j - at > kLongSequence) return long_sequence(j - at, false);
    if (j >= size()) {
      if (!final_) return more();
      // ESC O and nothing more is Alt-O.
      return j == start && seven_bit ? press(2, Base::kChar, kAlt, 'O') : ignore(j - at);
    }
    const auto f = byte(j);
    if (f < 0x40 || f > 0x7E) {
      if (j == start && seven_bit) return press(2, Base::kChar, kAlt, 'O');
      return ignore(j - at);
    }
    const std::size_t length = j + 1 - at;
    const Numbers n(in_.substr(start, j - start));
    const int mods = j > start ? modifiers(n.back()) : 0;
    std::optional<Press> p = letter_press(f);
    if (f >= 'a' && f <= 'd') {  // rxvt's Ctrl with the arrows
      p = letter_press(static_cast<unsigned char>(f - 'a' + 'A'));
      p->mods = kCtrl;
    } else if (f == 'M') {
      p = Press{Base::kEnter};
    } else if (f >= 'j' && f <= 'y') {
      p = Press{Base::kChar, static_cast<char32_t>(kKeypad[f - 'j']), 0, true};
    } else if (f == 'X') {
      p = Press{Base::kChar, '=', 0, true};
    }
    if (!p) return ignore(length);
    p->mods |= mods;
    return press(length, *p);
  }

  std::string_view in_;
  bool final_;
  const EightBitSet* eight_bit_;
};


}  // namespace

Parsed parse(std::string_view in, bool final, const EightBitSet* eight_bit, bool alt_allowed) {
  return Parser(in, final, eight_bit).one(0, alt_allowed);
}

int number(const Press& p, bool& refused) {
  if (p.mods & kOther) return 0;
  const int mods = p.mods & ~kShift;  // Shift with a key of no shifted number is the key
  switch (p.base) {
    case Base::kF: {
      const int n = static_cast<int>(p.n);
      if (n < 1 || n > 12) return 0;
      switch (p.mods) {
        case 0: return key::f(n);
        case kShift: return key::shift_f(n);
        case kCtrl: return key::ctrl_f(n);
        case kAlt: return key::alt_f(n);
        default: return 0;
      }
    }
    case Base::kUp: return mods == 0 ? key::kUp : mods == kAlt ? key::kAltUp : 0;
    case Base::kDown: return mods == 0 ? key::kDown : mods == kAlt ? key::kAltDown : 0;
    case Base::kIns: return mods == 0 ? key::kIns : 0;
    case Base::kDel: return mods == 0 ? key::kDel : 0;
    case Base::kLeft: return mods == 0 ? key::kLeft : mods == kCtrl ? key::kCtrlLeft : 0;
    case Base::kRight: return mods == 0 ? key::kRight : mods == kCtrl ? key::kCtrlRight : 0;
    case Base::kHome: return mods == 0 ? key::kHome : mods == kCtrl ? key::kCtrlHome : 0;
    case Base::kEnd:
      return mods == 0 ? key::kEnd : mods == kCtrl ? key::kCtrlEnd : mods == kAlt ? key::kAltEnd : 0;
    case Base::kPgUp: return mods == 0 ? key::kPgUp : mods == kCtrl ? key::kCtrlPgUp : 0;
    case Base::kPgDn: return mods == 0 ? key::kPgDn : mods == kCtrl ? key::kCtrlPgDn : 0;
    case Base::kTab: return p.mods == 0 ? key::kTab : p.mods == kShift ? key::kShiftTab : 0;
    case Base::kEnter: return mods == 0 ? key::kEnter : mods == kCtrl ? key::kCtrlEnter : 0;
    case Base::kBackspace:
      return mods == 0 ? key::kBackspace : mods == kCtrl ? key::kCtrlBackspace : 0;
    case Base::kEsc: return mods == 0 ? key::kEsc : 0;
    case Base::kChar: break;
  }
  const char32_t c = p.n;
  const bool ascii = c < 128;
  if (mods == 0) {
    const unsigned char b = cp850::from_unicode(c, 0);
    if (b < 32 || b == 127) {
      refused = c >= 0xA0;  // C1 control characters are no characters at all
      return 0;
    }
    return b;
  }
  if (mods == kCtrl) {
    if (ascii && c >= 'a' && c <= 'z') return key::ctrl(static_cast<char>(c - 'a' + 'A'));
    if (ascii && c >= 'A' && c <= 'Z') return key::ctrl(static_cast<char>(c));
    return 0;
  }
  if (mods == kAlt) {
    if (c == '=') return key::kAltEquals;
    if (c == '-') return p.keypad ? key::kAltPadMinus : key::kAltMinus;
    if (c == '+') return key::kAltPadPlus;
    if (ascii && c >= '0') return key::alt(static_cast<char>(c));
  }
  return 0;
}

}  // namespace kx::ui::sequence
