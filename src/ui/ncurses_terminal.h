// The real terminal: output through ncursesw, input read raw and decoded by our key decoder.
//
// Output: CP850 cells shown in 16 colours (bright backgrounds where the terminal has 16
// colours), the palette changed where the terminal can. Under a UTF-8 locale every glyph is
// shown; under any other locale a character the locale cannot show is drawn with the terminal's
// line-drawing set (boxes, blocks, arrows) or as plain ASCII (an accented letter as its letter).
//
// Input: ncurses' own key decoding is off; every key, click and paste comes through
// ui::KeyDecoder whatever TERM says, the key strings of TERM's terminfo entry added to it. The
// escape wait is 25 ms, or ESCDELAY when that is longer. Mouse and paste reporting are on while
// the terminal lives (ui::TerminalModes). The terminal runs raw: Ctrl-C, Ctrl-S and Ctrl-Q are
// keys. A resize redraws everything; while the terminal is smaller than 27 x 80 it shows a notice
// and takes no keys.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "base/clock.h"
#include "ui/terminal.h"
#include "ui/terminal_input.h"
#include "ui/terminal_modes.h"

struct screen;  // ncurses

namespace kx::ui {

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal (stdin/stdout) until destroyed; throws std::runtime_error when the
  // terminal cannot be opened.
  explicit NcursesTerminal(Clock& clock);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void draw(int row, int col, std::span<const Cell> cells) override;
  void set_cursor(int row, int col, bool visible) override;
  void present() override;
  std::optional<Event> read(int64_t timeout_ms) override;
  void discard_input() override;
  void tone(int hz, int ms) override;
  void set_palette(int index, Rgb rgb) override;
  // Written out with OSC 52; read with wl-paste or xclip where a display has them.
  void set_clipboard(std::string_view text) override;
  std::optional<std::string> clipboard() override;

  // The bytes the last event read came from (empty for a paste).
  const std::string& last_bytes() const { return last_bytes_; }

 private:
  struct Shown {  // what ncurses draws for a CP850 byte
    wchar_t ch = L' ';
    unsigned int attrs = 0;
  };
  bool large_enough() const;
  void show_size_notice();
  void resized();
  short pair_for(unsigned char attr);
  void choose_glyphs(bool utf8);
  void add_terminal_keys();

  Clock& clock_;
  ::screen* screen_ = nullptr;  // the ncurses SCREEN
  bool small_ = false;
  bool colours16_ = false;
  std::map<int, short> pairs_;
  short next_pair_ = 1;
  int64_t last_bell_ms_ = -1000;
  std::array<Shown, 256> shown_;
  std::unique_ptr<TerminalInput> input_;
  std::unique_ptr<TerminalModes> modes_;
  std::string last_bytes_;
};

}  // namespace kx::ui
