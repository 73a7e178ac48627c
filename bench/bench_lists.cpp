// The item-list editor: the time and cells sent per movement key in a list of 10 rows, of 1,000
// rows, and of 10 rows among 1,000 other rows of the same working copy (the list's filter keeps
// only its own); and the cost of adding a row (the copy committed and the declaration
// recomputed) in work folders of 100 and 10,000 taxpayers, beside the read() of the folder's
// registry, which grows with the folder while adding a row must not.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "declaration/copy_change.h"
#include "editing_session.h"
#include "support.h"

namespace kx::bench {
namespace {

// The income rows of the open declaration: `own` rows of the titular's company income (list 1)
// and `others` of the dependants' (list 2).
void income_rows(Editing& e, int own, int others) {
  dbf::Table& t = e.editing.open()->copy(2);
  for (t.go_top(); !t.eof(); t.skip(1)) t.delete_record();
  for (int i = 0; i < own + others; ++i) {
    t.append_blank();
    t.set_text("CPF", e.editing.open()->cpf());
    t.set_text("I1_1", i < own ? "J" : "D");
    t.set_text("I1_11", i < own ? "S" : "N");
    t.set_text("I1_2", "FONTE " + std::to_string(i));
    t.set_number("I1_4", Decimal(1000 + i));
    t.commit();
  }
  declaration::checkpoint(t);
}

// The processor time of this thread, in seconds.
double cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Down, PgDn, Up and PgUp in turn through list 1, `keys` of them per iteration.
void BM_ListMove(benchmark::State& state) {
  Editing e(100);
  if (!e.ok) return state.SkipWithError("load");
  const int own = static_cast<int>(state.range(0)), others = static_cast<int>(state.range(1));
  income_rows(e, own, others);
  constexpr int kKeys = 400;
  std::string script;
  for (int i = 0; i < kKeys / 4; ++i) script += i % 2 ? "<PgDn><Down><Up><PgUp>" : "<Down><PgDn><PgUp><Up>";
  script += "<Esc>";
  double seconds = 0;
  long cells = 0;
  for (auto _ : state) {
    double first = 0, last = 0;
    long at_first = 0, at_last = 0;
    int seen = 0;
    e.h.terminal.on_key = [&](const ui::Event&) {
      ++seen;
      if (seen == 1) {
        first = cpu_seconds();
        at_first = e.h.terminal.cells_drawn();
      }
      if (seen == kKeys + 1) {
        last = cpu_seconds();
        at_last = e.h.terminal.cells_drawn();
      }
    };
    e.run(1, 11, script);
    seconds += last - first;
    cells += at_last - at_first;
  }
  const double keys = static_cast<double>(state.iterations()) * kKeys;
  state.counters["cpu_us_per_key"] = seconds * 1e6 / keys;
  state.counters["cells_per_key"] = static_cast<double>(cells) / keys;
}
BENCHMARK(BM_ListMove)
    ->ArgNames({"rows", "other_rows"})
    ->Args({10, 0})
    ->Args({1000, 0})
    ->Args({10, 990})
    ->Unit(benchmark::kMillisecond);

// A row typed on the new line of list 1: appended, committed to the copy, the declaration
// recomputed and the list shown again. The row is removed outside the timing.
void BM_AddRow(benchmark::State& state) {
  Editing e(static_cast<int>(state.range(0)));
  if (!e.ok) return state.SkipWithError("load");
  income_rows(e, 5, 0);
  dbf::Table& t = e.editing.open()->copy(2);
  for (auto _ : state) {
    e.run(1, 11, "<Ctrl-PgDn><Down>NOVA FONTE<Enter><Esc>");
    state.PauseTiming();
    t.go_to(t.record_count());
    t.delete_record();
    declaration::checkpoint(t);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddRow)->ArgName("taxpayers")->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_RegistryReadBaseline)->ArgName("taxpayers")->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kx::bench
