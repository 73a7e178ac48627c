// The terminal's reports switched on for the life of the program: mouse clicks (the SGR form,
// mode 1006, over the X10 one, mode 1000), bracketed paste (mode 2004) and xterm's
// modifyOtherKeys (so that xterm and tmux report Ctrl-Enter). They are switched off again at
// every end: the destructor (a normal end, or an exception unwinding), and a signal that ends the
// program (hang-up, interrupt, termination, a crash), whose handler also puts back the
// terminal's settings of before the program and lets the signal take its course.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace kx::ui {

class TerminalModes {
 public:
  static constexpr std::string_view kOn = "\033[?1000h\033[?1006h\033[?2004h\033[>4;1m";
  static constexpr std::string_view kOff = "\033[>4m\033[?2004l\033[?1006l\033[?1000l";

  // `shell_mode`: the terminal's settings before the program; `restore`: what else a signal's
  // end writes to leave the terminal as it was (the alternate screen left, the cursor shown).
  // One at a time.
  TerminalModes(const termios& shell_mode, std::string restore);
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

 private:
  std::string end_text_;  // kOff and `restore`, written by the signal handler
};

}  // namespace kx::ui
