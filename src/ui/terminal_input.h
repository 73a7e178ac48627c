// The terminal's raw input: the bytes of standard input read as they come and decoded by the
// key decoder, with the waits of the caller and of the decoder (the escape wait) kept by polling,
// never by sleeping. A change of the terminal's size (SIGWINCH) ends a wait too.
//
// When the terminal goes away (the end of its input), the program ends as a hang-up ends it.
#pragma once

#include <cstdint>
#include <optional>

#include "base/clock.h"
#include "ui/key_decoder.h"

namespace kx::ui {

class TerminalInput {
 public:
  // One at a time: it owns SIGWINCH while it lives.
  TerminalInput(Clock& clock, KeyDecoder::Settings settings);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  KeyDecoder& decoder() { return decoder_; }
  // The next stretch of input, waiting until `deadline_ms` (monotonic; negative: without limit;
  // a deadline already past still takes what was typed). nullopt at the deadline, or when the
  // terminal's size changed (then resized() is true once).
  std::optional<KeyDecoder::Decoded> next(int64_t deadline_ms);
  bool resized();
  // Drops what was typed ahead.
  void discard();

 private:
  // Reads what standard input holds; false when nothing came within `wait_ms`.
  bool read_input(int wait_ms);

  Clock& clock_;
  KeyDecoder decoder_;
  int resize_pipe_[2] = {-1, -1};
  bool resized_ = false;
};

}  // namespace kx::ui
