// The key decoder over a long stream of terminal input, beside a plain copy of the same bytes in
// the same run: keys of every kind with mouse reports, and a paste, each at three sizes, so that
// bytes per second staying level shows decoding linear in the bytes. The stream is fed in reads
// of 4 KiB and drained at one instant: every event must come out without the escape wait.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "ui/key_decoder.h"

namespace {

using kx::ui::KeyDecoder;

// Keys in the forms of several terminals, mouse reports and typed characters; 24 events.
constexpr std::string_view kKeys =
    "\x1b[A\x1bOB\x1b[1~\x1b[4~\x1b[5;5~\x1b[Z\x7f\r\x1bOP\x1b[21~\x1b[[A\x1b[1;3P\x1b[25~"
    "\x1b\x1bOP\x1bi\x1b[11^\x1b[13;5u\xc3\xa7" "a\x1b[<0;11;4M\x1b[<64;5;5M\x1b[M +$\x03\x1b[1;5C";
constexpr int kKeysEvents = 24;

std::string key_stream(std::size_t size, int& events) {
  std::string out;
  events = 0;
  while (out.size() < size) {
    out += kKeys;
    events += kKeysEvents;
  }
  return out;
}

std::string paste_stream(std::size_t size) {
  std::string text;
  while (text.size() < size) text += "Rua das Acácias, 123 - São João\r\x1b[A S\r";
  return "\x1b[200~" + text.substr(0, size) + "\x1b[201~";
}

// Decodes `bytes` in reads of 4 KiB at one instant; the number of events.
int decode(const std::string& bytes) {
  KeyDecoder decoder;
  int events = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 4096) {
    decoder.feed(std::string_view(bytes).substr(at, 4096), 0);
    while (auto d = decoder.next(0)) events += d->event ? 1 : 0;
  }
  return events;
}

void BM_Copy(benchmark::State& state, const std::string& bytes) {
  std::string copy(bytes.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_CopyKeys(benchmark::State& state) {
  int events = 0;
  BM_Copy(state, key_stream(static_cast<std::size_t>(state.range(0)), events));
}

void BM_DecodeKeys(benchmark::State& state) {
  int expected = 0;
  const std::string bytes = key_stream(static_cast<std::size_t>(state.range(0)), expected);
  for (auto _ : state) {
    if (decode(bytes) != expected) state.SkipWithError("an event was missing or waited");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_CopyPaste(benchmark::State& state) {
  BM_Copy(state, paste_stream(static_cast<std::size_t>(state.range(0))));
}

void BM_DecodePaste(benchmark::State& state) {
  const std::string bytes = paste_stream(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    if (decode(bytes) != 1) state.SkipWithError("the paste did not come whole");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

constexpr int64_t kSizes[] = {64 << 10, 1 << 20, 4 << 20};

BENCHMARK(BM_CopyKeys)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);
BENCHMARK(BM_DecodeKeys)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);
BENCHMARK(BM_CopyPaste)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);
BENCHMARK(BM_DecodePaste)->Arg(kSizes[0])->Arg(kSizes[1])->Arg(kSizes[2]);

}  // namespace
