// The bytes a terminal sends, decoded into events: keys by the numbers of ui/keys.h, mouse clicks
// and pastes. It knows the sequences of the common terminals whatever TERM says (xterm and its
// modifiers, VT220, rxvt, PuTTY, the Linux console, screen and tmux; see docs/keys.md), and the
// key strings of the terminal's own terminfo entry are added to them.
//
// It is pure: the back end feeds it the bytes it reads with the time they came, and asks for what
// they decode to. Nothing here sleeps: input that ends in the middle of something (a lone ESC, a
// sequence split across reads, the first byte of a UTF-8 character) waits until more bytes come
// or until deadline(); a complete sequence never waits.
//
//   - An unknown or malformed sequence is swallowed whole: none of its bytes is taken as a key.
//   - Alt arrives as an ESC before a key (ESC x, ESC ESC O P) or, under UTF-8, as a byte with the
//     high bit set that does not begin a character (the key of its low seven bits).
//   - Characters arrive in UTF-8 or in the locale's 8-bit set and become code page 850; one that
//     code page 850 lacks is refused (the back end sounds a tone).
//   - Mouse reports (SGR and X10) are clicks on the cell under the pointer in grid coordinates;
//     the wheel is Up and Down.
//   - Bracketed paste: everything between ESC [200~ and ESC [201~ is one paste event.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/event.h"

namespace kx::ui {

class KeyDecoder {
 public:
  struct Settings {
    // How long unfinished input (a lone ESC) waits for the rest before it is decided.
    int64_t escape_wait_ms = 25;
    // How long a paste may go without bytes before it is taken as ended.
    int64_t paste_idle_ms = 2000;
    // The characters of bytes 0x80-0xFF in the locale's 8-bit character set (0: not a
    // character). Without it the input is UTF-8.
    std::optional<std::array<char32_t, 128>> eight_bit;
  };

  // What a stretch of input decoded to.
  struct Decoded {
    // nullopt: swallowed (an unknown sequence, a key without a number, a mouse motion).
    std::optional<Event> event;
    // A character code page 850 lacks was typed (or pasted and left out).
    bool refused = false;
    // The bytes it came from; empty for a paste. Valid until the next feed().
    std::string_view bytes;
  };

  // Pasted text beyond this many characters is left out.
  static constexpr std::size_t kMaxPaste = std::size_t{1} << 20;

  KeyDecoder() : KeyDecoder(Settings{}) {}
  explicit KeyDecoder(Settings settings);

  // A sequence of the terminal's own for key `code`. A sequence the decoder knows keeps its
  // meaning; only what it would swallow is looked up here.
  void add(std::string_view sequence, int code);

  // Bytes read from the terminal at `now_ms` (a monotonic time).
  void feed(std::string_view bytes, int64_t now_ms);
  // The next stretch of input, or nullopt when nothing more is complete at `now_ms`.
  std::optional<Decoded> next(int64_t now_ms);
  // When unfinished input will be decided without more bytes; nullopt when nothing waits.
  std::optional<int64_t> deadline() const;
  // Drops what was typed ahead: everything complete at `now_ms`, and a paste under way when it
  // ends. An unfinished sequence is kept, so its rest is not taken as keys.
  void discard(int64_t now_ms);
  // No byte waits to be decoded and no paste is under way.
  bool idle() const { return pos_ == buffer_.size() && !pasting_ && !skipping_; }

 private:
  const std::array<char32_t, 128>* eight_bit() const {
    return settings_.eight_bit ? &*settings_.eight_bit : nullptr;
  }
  std::optional<Decoded> next_in_paste(int64_t now_ms);
  std::optional<Decoded> skip_long_sequence(bool final);
  Decoded end_paste();

  Settings settings_;
  std::vector<std::pair<std::string, int>> terminal_keys_;
  std::string buffer_;
  std::size_t pos_ = 0;  // buffer_[pos_..] is not decoded yet
  int64_t last_input_ms_ = 0;
  bool skipping_ = false;  // inside an overlong sequence, swallowed up to its final byte
  bool skipping_intermediates_ = false;  // ... and past its parameters
  bool pasting_ = false;
  bool paste_dropped_ = false;
  bool paste_refused_ = false;
  std::string paste_;
};

}  // namespace kx::ui
