// The import of the official program's files: a folder of 100 and 1,000 files scanned and
// imported (per file, the inverse of items per second: the same for both), one file imported
// into work folders of 100 and 10,000 taxpayers (the same cost in both), and the baseline, the
// same files' bytes read with plain read().
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "base/clock.h"
#include "declaration/work_folder.h"
#include "store/layout.h"
#include "store/workspace.h"
#include "support.h"
#include "utility/import_run.h"

namespace kx::bench {
namespace {

namespace fs = std::filesystem;

// A line of blanks with texts at their positions (from 1).
std::string line(std::string start, std::initializer_list<std::pair<std::size_t, std::string>> at) {
  for (const auto& [from, text] : at) {
    if (start.size() < from - 1 + text.size()) start.resize(from - 1 + text.size(), ' ');
    start.replace(from - 1, text.size(), text);
  }
  return start + "\r\n";
}

// A file of 2015 for `cpf` with three company sources.
std::string dec_file(const std::string& cpf, int i) {
  std::string out = line("IRPF    2015", {{165, "1234567890"}, {204, "0987654321"}});
  out += line("16", {{3, cpf}, {14, "CONTRIBUINTE " + std::to_string(i)}});
  for (const char* name : {"EMPRESA UM", "EMPRESA DOIS", "EMPRESA TRES"})
    out += line("21", {{14, "11222333000181"}, {28, name}, {88, "0000000150000"}});
  return out + "T9\r\n";
}

// RECEITA_<n>: n files of taxpayers not in any generated folder, made once.
std::string source_folder(int n) {
  const std::string folder = data_folder() + "/RECEITA_" + std::to_string(n);
  if (fs::exists(folder + "/done")) return folder;
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (int i = 0; i < n; ++i) {
    const std::string cpf = cpf_of(static_cast<uint32_t>(900000 + i));
    std::ofstream(folder + "/" + cpf + "-IRPF-A-2015-2014-ORIGI.DEC", std::ios::binary)
        << dec_file(cpf, i);
  }
  std::ofstream(folder + "/done");
  return folder;
}

// A run of imports as the command makes it: the terminal's auxiliary folder and the program
// folder in the data folder.
struct Run {
  Run() {
    settings.NUSU = "00";
    settings.ARQDEF = data_folder() + "/";
    settings.LOCTRAB = data_folder() + "/IMPORT_AUX/";
    fs::create_directories(settings.LOCTRAB);
    store::Access a = access();
    options.lookups = std::make_shared<const utility::ImportLookups>(utility::read_lookups(a));
  }
  store::Access access() { return {workspace, settings, op, system_clock(), {}}; }
  void import(const std::string& folder, const std::string& file) {
    store::Access a = access();
    if (utility::import_file(a, folder, file, options).outcome !=
        utility::ImportOutcome::converted)
      std::abort();
  }
  store::Workspace workspace;
  store::Settings settings;
  SilentOperator op;
  utility::ImportOptions options;
};

// A folder of n files scanned and imported into one work folder (after the first round, each
// file replaces its taxpayer's rows).
void BM_ImportFolder(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string source = source_folder(n);
  const std::string destination = data_folder() + "/IMPORT_FOLDER_" + std::to_string(n);
  fs::remove_all(destination);
  Run run;
  for (auto _ : state) {
    const utility::FolderScan scan = utility::scan_folder(source, exchange::dec::ImportMode::whole);
    if (static_cast<int>(scan.files.size()) != n) std::abort();
    for (const utility::FoundFile& f : scan.files) run.import(destination, source + "/" + f.file);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ImportFolder)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One file of a taxpayer of the folder imported over its rows, in folders of 100 and 10,000.
void BM_ImportOne(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const std::string destination = data_folder() + "/IMPORT_ONE_" + std::to_string(size);
  fs::remove_all(destination);
  fs::copy(generated_folder("SAVE", size), destination, fs::copy_options::recursive);
  // The copies' new times make every index file stale: each is built again once, as the
  // program's first open of a copied folder does.
  for (int n = 1; n <= store::kDeclarationTables; ++n)
    declaration::open_declaration_table(destination, n, dbf::OpenMode::shared, system_clock())
        .close();
  const std::string cpf = [&] {
    declaration::WorkFolder f(destination, declaration::WorkFolder::Use::read, system_clock());
    return f.cpfs()[static_cast<std::size_t>(size / 2)];
  }();
  const std::string file = data_folder() + "/IMPORT_ONE_" + std::to_string(size) + ".DEC";
  std::ofstream(file, std::ios::binary) << dec_file(cpf, 0);
  Run run;
  for (auto _ : state) run.import(destination, file);
}
BENCHMARK(BM_ImportOne)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the bytes of the same n files read whole with read().
void BM_ReadFilesBaseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string source = source_folder(n);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(source))
    if (e.path().extension() == ".DEC") files.push_back(e.path().string());
  int64_t bytes = 0;
  for (auto _ : state)
    for (const std::string& f : files) bytes += read_whole(f);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadFilesBaseline)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kx::bench
