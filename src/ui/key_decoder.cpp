/*
 * Keeps unread terminal bytes in buffer_, with pos_ at the first undecoded byte. next() hands the
 * input at pos_ to sequence::parse, falls back on the terminfo keys from add(), and moves pos_ on.
 * Two modes carry state between calls: skipping_ swallows an overlong sequence through
 * skip_long_sequence, and pasting_ routes bytes through next_in_paste. The paste lasts until its
 * end marker or idle timeout, when end_paste emits the collected text. feed() compacts the buffer,
 * so views from earlier calls must not be used after it.
 */
#include "ui/key_decoder.h"

#include <algorithm>

#include "base/cp850.h"
#include "ui/key_sequence.h"

namespace kx::ui {
namespace {

using sequence::Base;
using sequence::Parsed;

constexpr unsigned char kEscByte = 0x1B;
constexpr unsigned char kCsi8 = 0x9B;  // the 8-bit forms of ESC [ and ESC O
constexpr unsigned char kSs38 = 0x8F;
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr std::string_view kPasteEnd8 = "\x9b" "201~";

}  // namespace

KeyDecoder::KeyDecoder(Settings settings) : settings_(std::move(settings)) {}

void KeyDecoder::add(std::string_view sequence, int code) {
  // A sequence that does not start with ESC, a bare ESC, or code 0 is dropped silently.
  if (sequence.size() < 2 || static_cast<unsigned char>(sequence[0]) != kEscByte || code == 0) return;
  terminal_keys_.emplace_back(std::string(sequence), code);
}

void KeyDecoder::feed(std::string_view bytes, int64_t now_ms) {
  if (pos_ > 0) {
    // Erasing the decoded prefix moves the buffer's contents, which is why Decoded::bytes lasts
    // only until the next feed().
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
  // Decided by the time since the last feed. With escape_wait_ms 25, a lone ESC fed at 100 is
  // still unfinished at 120 and final from 125.
  const bool final = now_ms - last_input_ms_ >= settings_.escape_wait_ms;
  if (skipping_) {
    // When none of the long sequence's rest has arrived yet, this falls through and parses the
    // remaining input normally.
    if (auto d = skip_long_sequence(final)) return d;
  }
  if (pasting_) return next_in_paste(now_ms);
  if (pos_ >= buffer_.size()) return std::nullopt;
  const std::string_view in = std::string_view(buffer_).substr(pos_);
  Parsed r = sequence::parse(in, final, eight_bit());
  if (r.what == Parsed::What::kMore || r.what == Parsed::What::kIgnore || r.what == Parsed::What::kLong) {
    // Only sequences the built-in parser would wait on or swallow are looked up here. The first
    // matching entry in add() order wins.
    for (const auto& [sequence, code] : terminal_keys_) {
      if (in.starts_with(sequence)) {
        r = {Parsed::What::kCode, sequence.size()};
        r.code = code;
        break;
      }
      // Input that is a prefix of a terminal key waits for more bytes, unless the time is up.
      if (!final && std::string_view(sequence).starts_with(in)) r = {Parsed::What::kMore};
    }
  }
  if (r.what == Parsed::What::kMore) return std::nullopt;
  Decoded d;
  d.bytes = in.substr(0, r.length);
  pos_ += r.length;
  switch (r.what) {
    case Parsed::What::kPress:
      if (int code = sequence::number(r.press, d.refused)) d.event = Event::key(code);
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
      // The start marker's bytes are consumed and the paste is read on at once. The result is the
      // finished paste or nothing.
      return next_in_paste(now_ms);
    case Parsed::What::kLong:
      skipping_ = true;
      // The bytes up to the length limit are consumed now. The rest of the sequence goes through
      // skip_long_sequence on later calls.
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
    // Any other byte ends the sequence without being consumed, so it is decoded normally next.
    if (b >= 0x40 && b <= 0x7E) ++pos_;  // its final byte
    skipping_ = false;
    break;
  }
  // Once the wait is over, skipping stops even if no final byte came.
  if (final) skipping_ = false;
  if (pos_ == start) return std::nullopt;
  return Decoded{std::nullopt, false, std::string_view(buffer_).substr(start, pos_ - start)};
}

std::optional<KeyDecoder::Decoded> KeyDecoder::next_in_paste(int64_t now_ms) {
  const bool final = now_ms - last_input_ms_ >= settings_.paste_idle_ms;
  auto keep = [this](std::string_view text) {
    // Text past kMaxPaste is cut off, but its bytes are still consumed.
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
      // A partial end marker at the end of the buffer waits for its rest until the paste idles
      // out.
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
    // Only a high byte gets here: a UTF-8 or 8-bit character. It is kept only when it maps to a
    // code page 850 byte of 0x80 or above; otherwise the paste is marked refused.
    Parsed r = sequence::parse(rest, final, eight_bit(), false);
    if (r.what == Parsed::What::kMore) return std::nullopt;
    const unsigned char c =
        r.what == Parsed::What::kPress && r.press.base == Base::kChar && r.press.mods == 0
            ? cp850::from_unicode(r.press.n, 0)
            : 0;
    if (c >= 0x80) keep(std::string_view(reinterpret_cast<const char*>(&c), 1));
    else paste_refused_ = true;
    // At least one byte is consumed, so a zero-length result cannot stall the loop.
    pos_ += std::max<std::size_t>(r.length, 1);
  }
  if (final) return end_paste();
  return std::nullopt;
}

KeyDecoder::Decoded KeyDecoder::end_paste() {
  pasting_ = false;
  Decoded d;
  d.refused = paste_refused_;
  // A paste marked by discard() still reports refused, but brings no event.
  if (!paste_dropped_) d.event = Event::paste(std::move(paste_));
  paste_dropped_ = false;
  paste_.clear();
  return d;
}

void KeyDecoder::discard(int64_t now_ms) {
  // Calls next() until nothing complete is left. An unfinished sequence stays in the buffer.
  while (next(now_ms)) {
  }
  if (pasting_) paste_dropped_ = true;
}

}  // namespace kx::ui
