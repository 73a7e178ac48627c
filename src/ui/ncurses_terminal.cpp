// Implements the Terminal interface on ncursesw. The constructor opens the screen, picks how each
// CP850 byte is drawn, builds the input decoder with the terminfo key strings and hands the
// shell's modes to TerminalModes; the destructor takes these down in reverse. draw turns cells
// into wide characters with colour pairs made on first use, and present refreshes the screen. read
// takes decoded events from TerminalInput and handles resizes itself. While the terminal is below
// the needed size, small_ makes draw, set_cursor and present do nothing and makes read drop
// events.
#define NCURSES_WIDECHAR 1
#include "ui/ncurses_terminal.h"

#include <langinfo.h>
#include <ncursesw/curses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "base/cp850.h"
#include "ui/glyphs.h"
#include "ui/keys.h"

namespace kx::ui {
namespace {

// xBase colour numbers (B = 1, G = 2, R = 4) to curses colour numbers (R = 1, G = 2, B = 4).
short curses_colour(int xbase) {
  // The xBase bright bit 8 is added on top, so xBase 9 becomes COLOR_BLUE + 8.
  static constexpr short kMap[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return static_cast<short>(kMap[xbase & 7] + (xbase & 8));
}

// Encodes whole 3-byte groups as four characters each. A tail of one or two bytes gets two or
// three characters, padded to four with '='; for example, 4 bytes give 8 characters ending in
// "==".
std::string base64(std::string_view in) {
  static constexpr char kTable[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                 static_cast<unsigned char>(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kTable[(v >> s) & 63];
  }
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += kTable[(v >> 18) & 63];
    out += kTable[(v >> 12) & 63];
    out += i + 1 < in.size() ? kTable[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Tries each ':'-separated PATH entry, with an empty entry meaning the current directory. A file
// that opens for reading counts as found.
bool on_path(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p(path);
  std::size_t start = 0;
  while (start <= p.size()) {
    auto end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string file = (dir.empty() ? "." : dir) + "/" + program;
    if (std::FILE* f = std::fopen(file.c_str(), "r")) {
      std::fclose(f);
      return true;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// A terminfo string capability, without its padding ("$<5>"); empty when the entry lacks it.
std::string capability(const char* name) {
  // tigetstr gives null for a missing capability and (char*)-1 for a name that is not a string
  // capability; both give an empty result.
  const char* s = tigetstr(const_cast<char*>(name));
  if (!s || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p; ++p) {
    // A "$<" without a closing '>' is kept as text.
    if (p[0] == '$' && p[1] == '<') {
      if (const char* end = std::strchr(p, '>')) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// The escape wait: 25 ms, or ESCDELAY (milliseconds) when it says longer.
int64_t escape_wait() {
  // An unset variable or any non-digit gives 25. Accumulation stops once the value reaches 100000,
  // so long numbers cannot overflow. ESCDELAY=100 gives 100, and ESCDELAY=10 gives 25.
  const char* env = std::getenv("ESCDELAY");
  int64_t ms = 0;
  for (const char* p = env; p && *p && ms < 100'000; ++p) {
    if (*p < '0' || *p > '9') return 25;
    ms = ms * 10 + (*p - '0');
  }
  return std::max<int64_t>(25, ms);
}

// The upper half of the locale's 8-bit character set; nullopt for UTF-8 and for a locale that
// has no characters there (C, POSIX), whose input is read as UTF-8.
std::optional<std::array<char32_t, 128>> eight_bit_set(bool utf8) {
  // Each high byte is converted on its own, and only results of at least U+00A0 are kept; the
  // other entries stay 0.
  if (utf8 || MB_CUR_MAX != 1) return std::nullopt;
  std::array<char32_t, 128> set{};
  bool any = false;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t wc = 0;
    std::mbstate_t state{};
    if (std::mbrtowc(&wc, &byte, 1, &state) == 1 && wc >= 0xA0) {
      set[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(wc);
      any = true;
    }
  }
  return any ? std::optional(set) : std::nullopt;
}

// True when the current locale can encode c.
bool locale_shows(char32_t c) {
  char out[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(out, static_cast<wchar_t>(c), &state) != static_cast<std::size_t>(-1);
}

}  // namespace

// Order matters here. The locale is set before the codeset is read and before the glyphs and the
// 8-bit set are chosen, and the shell's termios is captured before newterm and raw change it.
NcursesTerminal::NcursesTerminal(Clock& clock) : clock_(clock) {
  std::setlocale(LC_ALL, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  termios shell_mode{};
  ::tcgetattr(STDIN_FILENO, &shell_mode);
  screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) throw std::runtime_error("o terminal não pôde ser aberto (verifique TERM)");
  set_term(screen_);
  raw();
  noecho();
  nonl();
  typeahead(-1);  // input is ours: ncurses neither reads it nor stops drawing for it
  if (has_colors()) {
    start_color();
    // Without 16 colours, draw shows the bright bit as bold instead.
    colours16_ = COLORS >= 16;
  }
  choose_glyphs(utf8);
  input_ = std::make_unique<TerminalInput>(
      clock_, KeyDecoder::Settings{.escape_wait_ms = escape_wait(), .eight_bit = eight_bit_set(utf8)});
  // Needs input_ to exist already, since the key strings go into its decoder.
  add_terminal_keys();
  modes_ = std::make_unique<TerminalModes>(
      shell_mode, capability("sgr0") + capability("cnorm") + capability("rmcup"));
  small_ = !large_enough();
  if (small_) {
    std::fputs("\033[8;27;80t", stdout);  // ask an xterm-like terminal to grow
    std::fflush(stdout);
    show_size_notice();
  }
}

// The modes and the input are released before ncurses ends the screen, and the SCREEN is freed
// last.
NcursesTerminal::~NcursesTerminal() {
  modes_.reset();
  input_.reset();
  curs_set(1);
  endwin();
  delscreen(screen_);
}

// acs_map is filled only once the screen is open, which is why this runs after newterm. The glyph
// itself is used under UTF-8, for printable ASCII, or when the locale can encode it.
void NcursesTerminal::choose_glyphs(bool utf8) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const char32_t g = glyph(byte);
    Shown& shown = shown_[byte];
    if (utf8 || (g >= 0x20 && g < 0x7F) || locale_shows(g)) {
      shown = {static_cast<wchar_t>(g), 0};
      continue;
    }
    const PlainGlyph plain = plain_glyph(byte);
    // The line-drawing character is used only when the terminal's acs_map supports it; otherwise
    // the plain ASCII fallback is used.
    const chtype line = plain.line_drawing ? acs_map[static_cast<unsigned char>(plain.line_drawing)] : 0;
    if (line & A_ALTCHARSET) {
      shown = {static_cast<wchar_t>(line & A_CHARTEXT), A_ALTCHARSET};
    } else {
      shown = {static_cast<wchar_t>(plain.ascii), 0};
    }
  }
}

// The key strings of TERM's terminfo entry: kf1..kf12, then Shift (kf13..kf24), Ctrl (kf25..
// kf36) and Alt (kf49..kf60) with them, as ncurses numbers them; the cursor and editing keys.
void NcursesTerminal::add_terminal_keys() {
  KeyDecoder& decoder = input_->decoder();
  // For example, n = 26 gives base 2 and ctrl_f(2). Values of n from 37 to 48 get code 0.
  for (int n = 1; n <= 60; ++n) {
    const int base = (n - 1) % 12 + 1;
    const int code = n <= 12 ? key::f(base) : n <= 24 ? key::shift_f(base) : n <= 36 ? key::ctrl_f(base)
                   : n > 48 ? key::alt_f(base) : 0;
    decoder.add(capability(("kf" + std::to_string(n)).c_str()), code);
  }
  const std::pair<const char*, int> keys[] = {
      {"kcuu1", key::kUp},       {"kcud1", key::kDown},      {"kcub1", key::kLeft},
      {"kcuf1", key::kRight},    {"khome", key::kHome},      {"kend", key::kEnd},
      {"kich1", key::kIns},      {"kdch1", key::kDel},       {"kpp", key::kPgUp},
      {"knp", key::kPgDn},       {"kcbt", key::kShiftTab},   {"kent", key::kEnter},
      {"kLFT5", key::kCtrlLeft}, {"kRIT5", key::kCtrlRight}, {"kHOM5", key::kCtrlHome},
      {"kEND5", key::kCtrlEnd},  {"kNXT5", key::kCtrlPgDn},  {"kPRV5", key::kCtrlPgUp}};
  for (auto [name, code] : keys) decoder.add(capability(name), code);
}

bool NcursesTerminal::large_enough() const { return LINES >= kTerminalRows && COLS >= kCols; }

void NcursesTerminal::show_size_notice() {
  erase();
  const char* lines[] = {"KAPRIX precisa de um terminal de 27 linhas por 80 colunas.",
                         "Aumente a janela para continuar."};
  for (int i = 0; i < 2; ++i) {
    int len = static_cast<int>(std::string(lines[i]).size());
    mvaddstr(LINES / 2 - 1 + i, std::max(0, (COLS - len) / 2), lines[i]);
  }
  refresh();
}

// Pairs are made lazily, one for each background and foreground, keyed bg*16+fg. Without 16
// colours the bright bits are masked off first, so 0x1F and 0x17 share key 23.
short NcursesTerminal::pair_for(unsigned char attr) {
  if (!has_colors()) return 0;
  int fg = attr & 15, bg = attr >> 4;
  if (!colours16_) {
    fg &= 7;
    bg &= 7;
  }
  int key = bg * 16 + fg;
  auto it = pairs_.find(key);
  if (it != pairs_.end()) return it->second;
  // Once COLOR_PAIRS are used up, new combinations fall back to pair 0.
  if (next_pair_ >= COLOR_PAIRS) return 0;
  short p = next_pair_++;
  init_pair(p, curses_colour(fg), curses_colour(bg));
  pairs_[key] = p;
  return p;
}

// Each byte is drawn through the shown_ table made by choose_glyphs.
void NcursesTerminal::draw(int row, int col, std::span<const Cell> cells) {
  if (small_) return;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Shown& shown = shown_[cells[i].ch];
    wchar_t wc[2] = {shown.ch, L'\0'};
    attr_t a = shown.attrs;
    // Matches the masking in pair_for: a bright foreground becomes A_BOLD.
    if (!colours16_ && (cells[i].attr & 8)) a |= A_BOLD;
    cchar_t cc;
    setcchar(&cc, wc, a, pair_for(cells[i].attr), nullptr);
    mvadd_wch(row, col + static_cast<int>(i), &cc);
  }
}

void NcursesTerminal::set_cursor(int row, int col, bool visible) {
  if (small_) return;
  move(row, col);
  curs_set(visible ? 1 : 0);
}

void NcursesTerminal::present() {
  if (!small_) refresh();
}

// A failed or zero size from the kernel keeps ncurses' old size.
void NcursesTerminal::resized() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  small_ = !large_enough();
  clear();  // the terminal may have lost what it showed: everything is sent again
  if (small_) show_size_notice();
}

std::optional<Event> NcursesTerminal::read(int64_t timeout_ms) {
  // The deadline is absolute, so events dropped by the loop do not lengthen the wait.
  const int64_t deadline = timeout_ms < 0 ? -1 : clock_.monotonic_ms() + timeout_ms;
  for (;;) {
    auto decoded = input_->next(deadline);
    // Checked before the decoded result, so a resize during the wait is reported even when no key
    // came.
    if (input_->resized()) {
      resized();
      return Event::resize(LINES, COLS);
    }
    if (!decoded) return std::nullopt;
    // Refused input rings the bell.
    if (decoded->refused) tone(0, 0);
    if (!decoded->event || small_) continue;  // while the screen cannot be seen, nothing is taken
    last_bytes_ = decoded->bytes;
    return std::move(decoded->event);
  }
}

void NcursesTerminal::discard_input() { input_->discard(); }

void NcursesTerminal::tone(int, int) {
  // One bell for a burst of tones (an error sounds two pairs in a row).
  int64_t now = clock_.monotonic_ms();
  // Bells within 300 ms are dropped. last_bell_ms_ starts at -1000, so the first tone rings.
  if (now - last_bell_ms_ < 300) return;
  last_bell_ms_ = now;
  beep();
}

// Curses colour levels run from 0 to 1000: 255 gives 1000 and 128 gives 501. The COLORS check
// allows for indexes 8 to 15.
void NcursesTerminal::set_palette(int index, Rgb rgb) {
  if (!has_colors() || !can_change_color() || COLORS < 16) return;
  init_color(curses_colour(index), static_cast<short>(rgb.r * 1000 / 255), static_cast<short>(rgb.g * 1000 / 255),
             static_cast<short>(rgb.b * 1000 / 255));
}

// OSC 52 for the 'c' selection, ended by BEL. The text is converted from CP850 to UTF-8 before the
// base64.
void NcursesTerminal::set_clipboard(std::string_view text) {
  std::string seq = "\033]52;c;" + base64(cp850::to_utf8(text)) + "\a";
  std::fputs(seq.c_str(), stdout);
  std::fflush(stdout);
}

// Wayland is tried first, then X; each needs its display variable set and its tool on PATH.
std::optional<std::string> NcursesTerminal::clipboard() {
  const char* command = nullptr;
  if (std::getenv("WAYLAND_DISPLAY") && on_path("wl-paste")) command = "wl-paste -n 2>/dev/null";
  else if (std::getenv("DISPLAY") && on_path("xclip")) command = "xclip -o -selection clipboard 2>/dev/null";
  if (!command) return std::nullopt;
  std::FILE* p = ::popen(command, "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0 && out.size() < (1u << 20)) out.append(buf, n);
  if (::pclose(p) != 0) return std::nullopt;
  return cp850::from_utf8(out);
}

}  // namespace kx::ui
