// The consistency check of one declaration in generated folders of 100 and of 10,000 taxpayers
// (the same cost is expected: rows found by the CPF index, messages read once, notes replaced
// by CPF): the check alone, and the check with its findings stored as notes. The baseline reads
// the registry of the same folder whole with read(), which grows with the folder.
#include <benchmark/benchmark.h>

#include "base/clock.h"
#include "declaration/command_environment.h"
#include "declaration/work_folder.h"
#include "store/layout.h"
#include "support.h"
#include "utility/check_notes.h"
#include "utility/check_reading.h"
#include "utility/check_rules.h"

namespace kx::bench {
namespace {

using declaration::FolderRows;
using declaration::WorkFolder;

// Messages of 40 characters for every code, as table 54 gives them once per run.
utility::CheckMessages messages() {
  utility::CheckMessages m;
  for (const utility::CheckRule& r : utility::check_rules())
    m[r.code] = {std::string(40, 'M'), utility::Grade::error, 1};
  return m;
}

BENCHMARK(BM_RegistryReadBaseline)->Arg(100)->Arg(10000)->UseRealTime();

std::vector<utility::CheckFinding> check_one(WorkFolder& folder, const std::string& cpf,
                                             const tax::Context& context,
                                             const utility::CheckMessages& m) {
  FolderRows rows(folder, cpf);
  return utility::check_declaration(*utility::read_check_declaration(rows, context), m);
}

// One declaration read by its CPF, computed and checked.
void BM_CheckOne(benchmark::State& state) {
  WorkFolder folder(generated_folder("SAVE", static_cast<int>(state.range(0))),
                    WorkFolder::Use::read, system_clock());
  const std::vector<std::string> cpfs = folder.cpfs();
  const tax::Context context = declaration::tax_context({system_clock(), ""});
  const utility::CheckMessages m = messages();
  size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(check_one(folder, cpfs[i++ * 7919 % cpfs.size()], context, m));
}
BENCHMARK(BM_CheckOne)->Arg(100)->Arg(10000)->UseRealTime();

// The same with the findings stored as the declaration's notes (kaprix check --write).
void BM_CheckAndStoreOne(benchmark::State& state) {
  const std::string path = generated_folder("CHECK", static_cast<int>(state.range(0)));
  WorkFolder folder(path, WorkFolder::Use::read, system_clock());
  dbf::Table notes = declaration::open_declaration_table(path, utility::kNotesTable,
                                                         dbf::OpenMode::shared, system_clock());
  const std::vector<std::string> cpfs = folder.cpfs();
  const tax::Context context = declaration::tax_context({system_clock(), ""});
  const utility::CheckMessages m = messages();
  size_t i = 0;
  for (auto _ : state) {
    const std::string& cpf = cpfs[i++ * 7919 % cpfs.size()];
    const auto findings = check_one(folder, cpf, context, m);
    utility::store_check_notes(notes, cpf, {findings.begin(), findings.end()}, {5000});
  }
}
BENCHMARK(BM_CheckAndStoreOne)->Arg(100)->Arg(10000)->UseRealTime();

}  // namespace
}  // namespace kx::bench
