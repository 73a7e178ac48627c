// Deleting and recovering, moving and changing the CPF of one declaration, in generated work
// folders of 100 and of 10,000 taxpayers: each change goes through the change journal, writes
// only the taxpayer's rows and should cost the same in both. Each benchmark undoes its change in
// the same iteration, so the folder stays as generated. The baseline reads the folder's registry
// file with plain read(), which grows with the folder.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "base/clock.h"
#include "declaration/work_folder.h"
#include "store/catalogue.h"
#include "store/operator.h"
#include "support.h"
#include "utility/change_journal.h"
#include "utility/cpf_change.h"
#include "utility/deletion.h"
#include "utility/transfer.h"

namespace kx::bench {
namespace {

namespace fs = std::filesystem;

struct Terminal {
  explicit Terminal(int n) {
    settings.NUSU = "98";
    folder = generated_folder("MOVES", n);
    other = folder + "_OUTRA";
    settings.LOCARQ = folder;
    settings.LOCTRAB = data_folder() + "/MOVES_AUX";
    fs::create_directories(settings.LOCTRAB);
    declaration::WorkFolder f(folder, declaration::WorkFolder::Use::read, system_clock());
    cpfs = f.cpfs();
  }
  ~Terminal() { workspace.close_all(); }
  store::Access access() { return {workspace, settings, op, system_clock(), {}}; }
  const std::string& cpf(size_t i) const { return cpfs[i * 7919 % cpfs.size()]; }
  void commit(const utility::Change& c, benchmark::State& state) {
    store::Access a = access();
    if (utility::commit(a, c)) state.SkipWithError("not written");
  }

  std::string folder, other;
  store::Settings settings;
  store::Workspace workspace;
  SilentOperator op;
  std::vector<std::string> cpfs;
};

void BM_ReadRegistryBaseline(benchmark::State& state) {
  const std::string file = generated_folder("MOVES", static_cast<int>(state.range(0))) + "/" +
                           store::declaration_table_name(9) + ".DBF";
  int64_t bytes = 0;
  for (auto _ : state) bytes += read_whole(file);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadRegistryBaseline)->Arg(100)->Arg(10000)->UseRealTime();

void BM_DeleteAndRecoverOne(benchmark::State& state) {
  Terminal t(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    const std::string& cpf = t.cpf(i++);
    store::Access a = t.access();
    t.commit(utility::deletion_change(a, t.folder, cpf, utility::Deletion::whole), state);
    const utility::Recovery r = utility::recovery_change(a, t.folder, cpf);
    if (!r.change) state.SkipWithError("not recoverable");
    else t.commit(*r.change, state);
  }
}
BENCHMARK(BM_DeleteAndRecoverOne)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MoveOneAndBack(benchmark::State& state) {
  Terminal t(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    const std::string& cpf = t.cpf(i++);
    store::Access a = t.access();
    t.commit(utility::transfer_change(a, t.folder, t.other, cpf, utility::TransferScope::everything, true), state);
    t.commit(utility::transfer_change(a, t.other, t.folder, cpf, utility::TransferScope::everything, true), state);
  }
}
BENCHMARK(BM_MoveOneAndBack)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangeCpfAndBack(benchmark::State& state) {
  Terminal t(static_cast<int>(state.range(0)));
  const std::string spare = "00000000191";
  size_t i = 0;
  for (auto _ : state) {
    const std::string& cpf = t.cpf(i++);
    store::Access a = t.access();
    t.commit(utility::cpf_change(a, t.folder, cpf, spare), state);
    t.commit(utility::cpf_change(a, t.folder, spare, cpf), state);
  }
}
BENCHMARK(BM_ChangeCpfAndBack)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kx::bench
