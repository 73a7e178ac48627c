// The declaration's entry screens: cells sent to the terminal per keystroke in a field and per
// field exit that recomputes the declaration, beside a full redraw of the screen; and the cost of
// a field exit with its recomputation in work folders of 100 and 10,000 taxpayers, beside the
// read() of the folder's registry (which grows with the folder while the field exit must not).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "declaration/editing.h"
#include "declaration/editor.h"
#include "declaration/screens.h"
#include "declaration/work_folder.h"
#include "entry/screen_operator.h"
#include "store/catalogue.h"
#include "support.h"
#include "ui/harness.h"

namespace kx::bench {
namespace {

namespace fs = std::filesystem;

// One declaration of a generated folder of n taxpayers open for editing on a screen harness.
struct Editing {
  explicit Editing(int n) {
    h.frame.QZBASELSETUP();
    globals.NUSU = "98";
    globals.LOCARQ = generated_folder("SAVE", n) + "/";
    globals.LOCTRAB = data_folder() + "/SCREENS_AUX/";
    globals.ARQDEF = globals.LOCARQ;
    fs::remove_all(globals.LOCTRAB);  // nothing of an earlier run is left to restore
    fs::create_directories(globals.LOCTRAB);
    declaration::WorkFolder folder(globals.LOCARQ, declaration::WorkFolder::Use::read,
                                   system_clock());
    globals.OPCAO_1 = declaration::kEditCommand;
    ok = editing.load(folder.cpfs().front(), declaration::Origin::existing, false);
  }
  ~Editing() {
    editing.discard();
    workspace.close_all();
  }
  // Screen `screen` at option `sub` fed `keys`.
  void run(int screen, int sub, const std::string& keys) {
    editor.state().TELA = screen;
    editor.state().OPCIR_1 = sub;
    h.type(keys);
    screens.run(screen, sub);
  }
  long full_redraw() {
    const long before = h.terminal.cells_drawn();
    h.screen.invalidate();
    h.screen.flush();
    return h.terminal.cells_drawn() - before;
  }

  ui::ScreenHarness h;
  store::Globals globals;
  store::Workspace workspace;
  entry::ScreenOperator op{h.messages};
  entry::Session session{h.clock,    h.screen, h.colours, h.frame, h.windows,
                         h.messages, globals,  workspace, op,      {}};
  declaration::FolderEditing editing{session, {}};
  declaration::DeclarationEditor editor{session, editing};
  declaration::DeclarationScreens screens{session, editor, [this] { return editing.open(); }};
  bool ok = false;
};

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

// The baseline: the folder's registry read with read(); it grows with the folder.
void BM_RegistryReadBaseline(benchmark::State& state) {
  const std::string file = generated_folder("SAVE", static_cast<int>(state.range(0))) + "/" +
                           store::declaration_table_name(9) + ".DBF";
  int64_t bytes = 0;
  for (auto _ : state) bytes += read_whole(file);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RegistryReadBaseline)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kx::bench
