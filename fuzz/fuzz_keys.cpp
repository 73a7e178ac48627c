// Fuzz target: the key decoder over any bytes. The first input byte chooses the character set
// (bit 0: an 8-bit Latin-1 set, else UTF-8) and the size of the pieces the rest is fed in (bits
// 1-3: 1 to 8 bytes). The decoder must not crash nor hang, must take in every byte, and must
// decode the same whether the bytes come at once or in pieces within the escape wait.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/key_decoder.h"
#include "ui/keys.h"

namespace {

using kx::ui::KeyDecoder;

constexpr int64_t kLater = 1'000'000;  // past every wait

// The events and tones of a decoder, drained at `now`, as text.
void drain(KeyDecoder& k, int64_t now, std::string& out) {
  while (auto d = k.next(now)) {
    if (d->refused) out += "<tone>";
    if (d->event) out += describe(*d->event) + "[" + d->event->text + "]";
  }
}

std::string decode(std::string_view bytes, const KeyDecoder::Settings& settings, std::size_t piece) {
  KeyDecoder k(settings);
  k.add("\x1b[N", kx::ui::key::f(2));
  k.add("\x1b[OQ", kx::ui::key::f(4));
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += piece) {
    k.feed(bytes.substr(i, piece), 0);
    drain(k, 0, out);
  }
  drain(k, kLater, out);
  if (!k.idle()) std::abort();  // a byte left undecoded
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  KeyDecoder::Settings settings;
  if (data[0] & 1) {
    settings.eight_bit.emplace();
    for (int b = 0xA0; b <= 0xFF; ++b) (*settings.eight_bit)[b - 0x80] = static_cast<char32_t>(b);
  }
  const std::size_t piece = ((data[0] >> 1) & 7) + 1;
  if (decode(bytes, settings, bytes.size() + 1) != decode(bytes, settings, piece)) std::abort();
  return 0;
}
