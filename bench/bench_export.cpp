// The hand-over to the official program on a generated work folder of 1,000 taxpayers: 1 and
// 1,000 declarations read by their CPF, computed, written as files and put in the index once;
// the hand-over alone (files and index) of prepared declarations; and the baseline, the same
// bytes written with plain write(). Per-declaration time is the inverse of items per second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "base/clock.h"
#include "declaration/command_environment.h"
#include "declaration/work_folder.h"
#include "exchange/handover.h"
#include "support.h"

namespace kx::bench {
namespace {

namespace fs = std::filesystem;
using declaration::FolderRows;
using declaration::WorkFolder;

constexpr int kFolderSize = 1000;

std::string fresh_data_folder() {
  const std::string data = data_folder() + "/EXPORT_DATA";
  fs::remove_all(data);
  fs::create_directories(data);
  return data;
}

std::vector<exchange::HandOver> prepared(WorkFolder& folder, int n) {
  const tax::Context context = declaration::tax_context({system_clock(), ""});
  static const exchange::References none;
  std::vector<exchange::HandOver> out;
  const std::vector<std::string> cpfs = folder.cpfs();
  for (int i = 0; i < n; ++i) {
    FolderRows rows(folder, cpfs[static_cast<std::size_t>(i)]);
    out.push_back(exchange::prepare_hand_over(
        *exchange::read_export_input(rows, context, none, system_clock().now())));
  }
  return out;
}

// The whole export of n declarations, as export --all does it.
void BM_Export(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  WorkFolder folder(generated_folder("CALC", kFolderSize), WorkFolder::Use::read, system_clock());
  const std::string data = fresh_data_folder();
  for (auto _ : state)
    exchange::hand_over(data, prepared(folder, n), system_clock().now());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Export)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One declaration read by its CPF, computed and written into bytes, in folders of 100 and
// 10,000 taxpayers: the same cost in both.
void BM_PrepareOne(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  WorkFolder folder(generated_folder("CALC", size), WorkFolder::Use::read, system_clock());
  const tax::Context context = declaration::tax_context({system_clock(), ""});
  static const exchange::References none;
  const std::string cpf = folder.cpfs()[static_cast<std::size_t>(size / 2)];
  for (auto _ : state) {
    FolderRows rows(folder, cpf);
    benchmark::DoNotOptimize(exchange::prepare_hand_over(
        *exchange::read_export_input(rows, context, none, system_clock().now())));
  }
}
BENCHMARK(BM_PrepareOne)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The files and the index only, of declarations prepared beforehand.
void BM_HandOverFiles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  WorkFolder folder(generated_folder("CALC", kFolderSize), WorkFolder::Use::read, system_clock());
  const std::vector<exchange::HandOver> ready = prepared(folder, n);
  const std::string data = fresh_data_folder();
  for (auto _ : state) exchange::hand_over(data, ready, system_clock().now());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HandOverFiles)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same declaration files and an index of their size written with write().
void BM_WriteBaseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  WorkFolder folder(generated_folder("CALC", kFolderSize), WorkFolder::Use::read, system_clock());
  const std::vector<exchange::HandOver> ready = prepared(folder, n);
  std::string index;
  for (const auto& d : ready) index += "<item" + d.identification;
  const std::string data = fresh_data_folder();
  const auto write_file = [](const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      std::abort();
    ::close(fd);
  };
  for (const auto& d : ready) fs::create_directories(data + "/" + d.cpf);
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& d : ready) write_file(exchange::declaration_path(data, d.cpf), d.file);
    write_file(data + "/iddeclaracoes.xml", index);
    for (const auto& d : ready) bytes += static_cast<int64_t>(d.file.size());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteBaseline)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kx::bench
