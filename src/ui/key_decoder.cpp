#include "ui/key_decoder.h"

#include <algorithm>

#include "base/cp850.h"
#include "ui/grid.h"
#include "ui/keys.h"

namespace kx::ui {
namespace {

constexpr unsigned char kEscByte = 0x1B;
constexpr unsigned char kCsi8 = 0x9B;  // the 8-bit forms of ESC [ and ESC O
constexpr unsigned char kSs38 = 0x8F;
// A sequence longer than this without its final byte is swallowed as it comes.
constexpr std::size_t kLongSequence = 32;
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr std::string_view kPasteEnd8 = "\x9b" "201~";
// The keypad's characters in application mode: ESC O j .. ESC O y.
constexpr std::string_view kKeypad = "*+,-./0123456789";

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

// The number of a key; 0 when it has none. `refused` is set for a character code page 850
// lacks.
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
    case Base::kUp: return mods == 0 ? key::kUp : 0;
    case Base::kDown: return mods == 0 ? key::kDown : 0;
    case Base::kIns: return mods == 0 ? key::kIns : 0;
    case Base::kDel: return mods == 0 ? key::kDel : 0;
    case Base::kLeft: return mods == 0 ? key::kLeft : mods == kCtrl ? key::kCtrlLeft : 0;
    case Base::kRight: return mods == 0 ? key::kRight : mods == kCtrl ? key::kCtrlRight : 0;
    case Base::kHome: return mods == 0 ? key::kHome : mods == kCtrl ? key::kCtrlHome : 0;
    case Base::kEnd: return mods == 0 ? key::kEnd : mods == kCtrl ? key::kCtrlEnd : 0;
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
  Parser(const KeyDecoder::Settings& settings, std::string_view in, bool final)
      : settings_(settings), in_(in), final_(final) {}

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
    if (settings_.eight_bit) {
      if (char32_t c = (*settings_.eight_bit)[b - 0x80]) return press(1, Base::kChar, 0, c);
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

  const KeyDecoder::Settings& settings_;
  std::string_view in_;
  bool final_;
};

}  // namespace

KeyDecoder::KeyDecoder(Settings settings) : settings_(std::move(settings)) {}

void KeyDecoder::add(std::string_view sequence, int code) {
  if (sequence.size() < 2 || static_cast<unsigned char>(sequence[0]) != kEscByte || code == 0) return;
  terminal_keys_.emplace_back(std::string(sequence), code);
}

void KeyDecoder::feed(std::string_view bytes, int64_t now_ms) {
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  buffer_.append(bytes);
  last_input_ms_ = now_ms;
}

std::optional<int64_t> KeyDecoder::deadline() const {
  if (pasting_) return last_input_ms_ + settings_.paste_idle_ms;
  if (pos_ < buffer_.size() || skipping_) return last_input_ms_ + settings_.escape_wait_ms;
  return std::nullopt;
}

std::optional<KeyDecoder::Decoded> KeyDecoder::next(int64_t now_ms) {
  const bool final = now_ms - last_input_ms_ >= settings_.escape_wait_ms;
  if (skipping_) {
    if (auto d = skip_long_sequence(final)) return d;
  }
  if (pasting_) return next_in_paste(now_ms);
  if (pos_ >= buffer_.size()) return std::nullopt;
  const std::string_view in = std::string_view(buffer_).substr(pos_);
  Parsed r = Parser(settings_, in, final).one(0, true);
  if (r.what == Parsed::What::kMore || r.what == Parsed::What::kIgnore || r.what == Parsed::What::kLong) {
    for (const auto& [sequence, code] : terminal_keys_) {
      if (in.starts_with(sequence)) {
        r = {Parsed::What::kCode, sequence.size()};
        r.code = code;
        break;
      }
      if (!final && std::string_view(sequence).starts_with(in)) r = more();
    }
  }
  if (r.what == Parsed::What::kMore) return std::nullopt;
  Decoded d;
  d.bytes = in.substr(0, r.length);
  pos_ += r.length;
  switch (r.what) {
    case Parsed::What::kPress:
      if (int code = number(r.press, d.refused)) d.event = Event::key(code);
      break;
    case Parsed::What::kCode:
      d.event = Event::key(r.code);
      break;
    case Parsed::What::kEvent:
      d.event = std::move(r.event);
      break;
    case Parsed::What::kPasteStart:
      pasting_ = true;
      paste_.clear();
      paste_refused_ = false;
      return next_in_paste(now_ms);
    case Parsed::What::kLong:
      skipping_ = true;
      skipping_intermediates_ = r.intermediates;
      break;
    case Parsed::What::kMore:
    case Parsed::What::kIgnore:
      break;
  }
  return d;
}

std::optional<KeyDecoder::Decoded> KeyDecoder::skip_long_sequence(bool final) {
  const std::size_t start = pos_;
  // As a sequence is read: parameter bytes, then intermediate bytes, then its final byte.
  while (pos_ < buffer_.size()) {
    const auto b = static_cast<unsigned char>(buffer_[pos_]);
    if (b >= 0x30 && b <= 0x3F && !skipping_intermediates_) {
      ++pos_;
      continue;
    }
    if (b >= 0x20 && b <= 0x2F) {
      skipping_intermediates_ = true;
      ++pos_;
      continue;
    }
    if (b >= 0x40 && b <= 0x7E) ++pos_;  // its final byte
    skipping_ = false;
    break;
  }
  if (final) skipping_ = false;
  if (pos_ == start) return std::nullopt;
  return Decoded{std::nullopt, false, std::string_view(buffer_).substr(start, pos_ - start)};
}

std::optional<KeyDecoder::Decoded> KeyDecoder::next_in_paste(int64_t now_ms) {
  const bool final = now_ms - last_input_ms_ >= settings_.paste_idle_ms;
  auto keep = [this](std::string_view text) {
    if (paste_.size() < kMaxPaste) paste_.append(text.substr(0, kMaxPaste - paste_.size()));
  };
  while (pos_ < buffer_.size()) {
    // A run of plain ASCII text goes in at once.
    std::size_t run = pos_;
    while (run < buffer_.size() && static_cast<unsigned char>(buffer_[run]) < 0x80 &&
           buffer_[run] != '\x1b') {
      ++run;
    }
    keep(std::string_view(buffer_).substr(pos_, run - pos_));
    pos_ = run;
    if (pos_ >= buffer_.size()) break;
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    const auto b = static_cast<unsigned char>(rest[0]);
    if (b == kEscByte || b == kCsi8) {
      const std::string_view end = b == kEscByte ? kPasteEnd : kPasteEnd8;
      if (rest.starts_with(end)) {
        pos_ += end.size();
        return end_paste();
      }
      if (end.starts_with(rest) && !final) return std::nullopt;  // the end may be arriving
    }
    if (b < 0x80) {
      keep(rest.substr(0, 1));  // a pasted ESC is text
      ++pos_;
      continue;
    }
    if (b == kCsi8 || b == kSs38) {  // control characters without a code page 850 byte
      ++pos_;
      continue;
    }
    Parsed r = Parser(settings_, rest, final).one(0, false);
    if (r.what == Parsed::What::kMore) return std::nullopt;
    const unsigned char c =
        r.what == Parsed::What::kPress && r.press.base == Base::kChar && r.press.mods == 0
            ? cp850::from_unicode(r.press.n, 0)
            : 0;
    if (c >= 0x80) keep(std::string_view(reinterpret_cast<const char*>(&c), 1));
    else paste_refused_ = true;
    pos_ += std::max<std::size_t>(r.length, 1);
  }
  if (final) return end_paste();
  return std::nullopt;
}

KeyDecoder::Decoded KeyDecoder::end_paste() {
  pasting_ = false;
  Decoded d;
  d.refused = paste_refused_;
  if (!paste_dropped_) d.event = Event::paste(std::move(paste_));
  paste_dropped_ = false;
  paste_.clear();
  return d;
}

void KeyDecoder::discard(int64_t now_ms) {
  while (next(now_ms)) {
  }
  if (pasting_) paste_dropped_ = true;
}

}  // namespace kx::ui
