// The declaration's entry screens: cells sent to the terminal per keystroke in a field and per
// field exit that recomputes the declaration, beside a full redraw of the screen; and the cost of
// a field exit with its recomputation in work folders of 100 and 10,000 taxpayers, beside the
// read() of the folder's registry (which grows with the folder while the field exit must not).
#include <benchmark/benchmark.h>

#include "editing_session.h"
#include "support.h"

namespace kx::bench {
namespace {

// Digits typed into an amount (exempt line 02): cells sent per keystroke.
void BM_CellsPerKeystroke(benchmark::State& state) {
  Editing e(100);
  if (!e.ok) return state.SkipWithError("load");
  constexpr int kDigits = 9;
  long cells = 0, keys = 0;
  for (auto _ : state) {
    long at_first = 0, at_last = 0;
    int seen = 0;
    e.h.terminal.on_key = [&](const ui::Event&) {
      ++seen;
      if (seen == 1) at_first = e.h.terminal.cells_drawn();            // before the first digit
      if (seen == kDigits + 1) at_last = e.h.terminal.cells_drawn();  // after the last
    };
    e.run(3, 31, std::string("123456789").substr(0, kDigits) + "<Esc>");
    cells += at_last - at_first;
    keys += kDigits;
  }
  state.counters["cells_per_key"] = static_cast<double>(cells) / static_cast<double>(keys);
  state.counters["full_redraw_cells"] = static_cast<double>(e.full_redraw());
}
BENCHMARK(BM_CellsPerKeystroke)->Unit(benchmark::kMillisecond);

// A tax paid typed on the computation screen: the cells the recomputation sends when the field
// is left (the lines that changed), beside a full redraw.
void BM_CellsPerFieldExit(benchmark::State& state) {
  Editing e(100);
  if (!e.ok) return state.SkipWithError("load");
  long cells = 0, exits = 0;
  int amount = 100;
  for (auto _ : state) {
    long before = 0, after = 0;
    int seen = 0;
    const std::string typed = std::to_string(amount++);
    e.h.terminal.on_key = [&](const ui::Event&) {
      ++seen;
      if (seen == static_cast<int>(typed.size()) + 2) before = e.h.terminal.cells_drawn();
      if (seen == static_cast<int>(typed.size()) + 3) after = e.h.terminal.cells_drawn();
    };
    // The first field of either model's form is its question; the second is I13_31.
    e.run(7, 71, "<Enter>" + typed + "<Enter><Esc>");
    cells += after - before;
    ++exits;
  }
  state.counters["cells_per_exit"] = static_cast<double>(cells) / static_cast<double>(exits);
  state.counters["full_redraw_cells"] = static_cast<double>(e.full_redraw());
}
BENCHMARK(BM_CellsPerFieldExit)->Unit(benchmark::kMillisecond);

// A field exit's work: the value stored into the summary's working copy and the declaration
// recomputed from its working copies.
void BM_FieldExitRecompute(benchmark::State& state) {
  Editing e(static_cast<int>(state.range(0)));
  if (!e.ok) return state.SkipWithError("load");
  declaration::OpenDeclaration& d = *e.editing.open();
  int amount = 0;
  for (auto _ : state) {
    d.values().set("I13_31", Decimal(amount++ % 1000));
    d.store_summary();
    benchmark::DoNotOptimize(d.recompute().result.I13_36);
  }
}
BENCHMARK(BM_FieldExitRecompute)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_RegistryReadBaseline)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kx::bench
