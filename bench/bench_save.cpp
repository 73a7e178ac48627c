// Loading one declaration into its working copies and saving it back, in generated work folders
// of 100 and of 10,000 taxpayers: the cost is expected to be the same. The baselines read the
// folder's registry file with plain read(), which grows with the folder, and read and compute the
// same declarations through the engine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "base/clock.h"
#include "declaration/command_environment.h"
#include "declaration/open_declaration.h"
#include "declaration/tax_adapter.h"
#include "declaration/work_folder.h"
#include "tax/compute.h"
#include "store/catalogue.h"
#include "store/operator.h"
#include "support.h"

namespace kx::bench {
namespace {

namespace fs = std::filesystem;

struct Terminal {
  explicit Terminal(int n) {
    settings.NUSU = "99";
    settings.LOCARQ = generated_folder("SAVE", n);
    settings.LOCTRAB = data_folder() + "/SAVE_AUX";
    fs::create_directories(settings.LOCTRAB);
    declaration::WorkFolder folder(settings.LOCARQ, declaration::WorkFolder::Use::read,
                                   system_clock());
    cpfs = folder.cpfs();
  }
  ~Terminal() { workspace.close_all(); }
  store::Access access() { return {workspace, settings, op, system_clock(), {}}; }
  const std::string& cpf(size_t i) const { return cpfs[i * 7919 % cpfs.size()]; }

  store::Settings settings;
  store::Workspace workspace;
  SilentOperator op;
  std::vector<std::string> cpfs;
};

void BM_ReadRegistryBaseline(benchmark::State& state) {
  const std::string file = generated_folder("SAVE", static_cast<int>(state.range(0))) + "/" +
                           store::declaration_table_name(9) + ".DBF";
  int64_t bytes = 0;
  for (auto _ : state) bytes += read_whole(file);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadRegistryBaseline)->Arg(100)->Arg(10000)->UseRealTime();

// The baseline of the loads and saves: the same declarations read through the engine from the
// same folder (its tables open) and computed.
void BM_ReadAndComputeOne(benchmark::State& state) {
  Terminal t(static_cast<int>(state.range(0)));
  declaration::WorkFolder folder(t.settings.LOCARQ, declaration::WorkFolder::Use::read,
                                 system_clock());
  const tax::Context c = declaration::tax_context({system_clock(), ""});
  size_t i = 0;
  for (auto _ : state) {
    declaration::FolderRows rows(folder, t.cpf(i++));
    benchmark::DoNotOptimize(tax::compute(*declaration::read_declaration(rows), c));
  }
}
BENCHMARK(BM_ReadAndComputeOne)->Arg(100)->Arg(10000)->UseRealTime();

// One declaration loaded into working copies (and left without saving).
void BM_LoadOne(benchmark::State& state) {
  Terminal t(static_cast<int>(state.range(0)));
  declaration::OpenDeclaration d(t.access(), "BENCH");
  size_t i = 0;
  for (auto _ : state) {
    if (!d.INIC_VAR(t.cpf(i++), declaration::Origin::existing, declaration::kEditCommand))
      state.SkipWithError("load");
    d.discard();
  }
}
BENCHMARK(BM_LoadOne)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One declaration loaded and saved back (final save).
void BM_LoadAndSaveOne(benchmark::State& state) {
  Terminal t(static_cast<int>(state.range(0)));
  declaration::OpenDeclaration d(t.access(), "BENCH");
  size_t i = 0;
  for (auto _ : state) {
    if (!d.INIC_VAR(t.cpf(i++), declaration::Origin::existing, declaration::kEditCommand))
      state.SkipWithError("load");
    if (!d.SALVATUDO(declaration::SaveMode::final)) state.SkipWithError("save");
  }
}
BENCHMARK(BM_LoadAndSaveOne)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

int64_t folder_bytes(const std::string& folder) {
  int64_t bytes = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) bytes += static_cast<int64_t>(e.file_size());
  return bytes;
}

// One declaration saved over and over while it stays open (the automatic save): neither the
// time of a save nor the folder's size should grow with the number of saves.
void BM_IntermediateSaveSame(benchmark::State& state) {
  Terminal t(static_cast<int>(state.range(0)));
  declaration::OpenDeclaration d(t.access(), "BENCH");
  if (!d.INIC_VAR(t.cpf(1), declaration::Origin::existing, declaration::kEditCommand))
    state.SkipWithError("load");
  const int64_t before = folder_bytes(t.settings.LOCARQ);
  for (auto _ : state)
    if (!d.SALVATUDO(declaration::SaveMode::intermediate)) state.SkipWithError("save");
  state.counters["grown_bytes_per_save"] =
      static_cast<double>(folder_bytes(t.settings.LOCARQ) - before) /
      static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  d.discard();
}
BENCHMARK(BM_IntermediateSaveSame)->Arg(100)->Arg(10000)->Iterations(300)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kx::bench
