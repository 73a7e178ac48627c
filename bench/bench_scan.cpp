// Full scan of a table of 1,000,000 records, and walks of it by skip in record and index order
// (both also while another process appends), beside a plain read() of the same file.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "base/clock.h"
#include "support.h"

namespace kx::bench {
namespace {

constexpr uint32_t kRecords = 1'000'000;

BENCHMARK_CAPTURE(BM_ReadBaseline, people, kRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// Table::scan, touching every record.
void BM_Scan(benchmark::State& state) {
  const std::string path = people_table(kRecords);
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
  dbf::Table t = dbf::Table::open(path, {dbf::OpenMode::read_only}, system_clock());
  int64_t bytes = 0;
  for (auto _ : state) {
    uint64_t sum = 0, n = 0;
    t.scan([&](uint32_t, const dbf::RecordView& r) {
      sum += static_cast<unsigned char>(r.bytes()[1]);
      ++n;
      return true;
    });
    benchmark::DoNotOptimize(sum);
    if (n != kRecords) state.SkipWithError("scan missed records");
    bytes += size;
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond)->UseRealTime();

// go_top / skip in record order, reading one field of each record.
void BM_SkipLoop(benchmark::State& state) {
  const std::string path = people_table(kRecords);
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
  dbf::Table t = dbf::Table::open(path, {dbf::OpenMode::read_only}, system_clock());
  const dbf::Field& valor = t.field("VALOR");
  int64_t bytes = 0;
  for (auto _ : state) {
    uint64_t sum = 0;
    for (t.go_top(); !t.eof(); t.skip()) sum += t.record().raw(valor)[13];
    benchmark::DoNotOptimize(sum);
    bytes += size;
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SkipLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// go_top / skip in the order of the first index file, reading one field of each record.
void BM_SkipIndexLoop(benchmark::State& state) {
  const std::string path = people_table(kRecords);
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
  dbf::Table t = dbf::Table::open(path, {dbf::OpenMode::read_only}, system_clock());
  t.attach_indexes(people_indexes(kRecords));
  t.set_order(1);
  const dbf::Field& valor = t.field("VALOR");
  int64_t bytes = 0;
  for (auto _ : state) {
    uint64_t sum = 0, n = 0;
    for (t.go_top(); !t.eof(); t.skip(), ++n) sum += t.record().raw(valor)[13];
    benchmark::DoNotOptimize(sum);
    if (n != kRecords) state.SkipWithError("the walk missed records");
    bytes += size;
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SkipIndexLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The walk of a copy of the table and its index files while another process appends to it, one
// row at a time under the append lock (the index files updated with each row): in record order
// (argument 0) or in the order of the first index file (1). Each walk goes on to the rows
// appended meanwhile.
void BM_SkipLoopWhileAppending(benchmark::State& state) {
  namespace fs = std::filesystem;
  const int order = static_cast<int>(state.range(0));
  const std::string folder = data_folder() + "/scan_appends";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = folder + "/T.DBF";
  // The copy keeps the modification time the index files' signature holds, so that neither
  // process rebuilds them.
  const std::string original = people_table(kRecords);
  fs::copy_file(original, path);
  fs::last_write_time(path, fs::last_write_time(original));
  std::vector<dbf::IndexSpec> indexes = people_indexes(kRecords);
  for (dbf::IndexSpec& index : indexes) {
    const std::string copy = folder + "/" + fs::path(index.file).filename().string();
    fs::copy_file(index.file, copy);
    index.file = copy;
  }
  const auto size = static_cast<int64_t>(fs::file_size(path));
  int ready[2];
  if (::pipe(ready) != 0) return state.SkipWithError("pipe");
  const pid_t appender = ::fork();
  if (appender == 0) {
    dbf::Table t = dbf::Table::open(path, {dbf::OpenMode::shared}, system_clock());
    t.attach_indexes(indexes);
    if (::write(ready[1], "r", 1) != 1) ::_exit(1);
    for (uint32_t i = kRecords;; ++i) {
      t.append(people_record(t, i));
      t.unlock_record(t.recno());
    }
  }
  ::close(ready[1]);
  char r = 0;
  const bool appending = ::read(ready[0], &r, 1) == 1;  // end of file when the appender died
  ::close(ready[0]);
  if (!appending) {
    ::waitpid(appender, nullptr, 0);
    return state.SkipWithError("the appender did not start");
  }
  dbf::Table t = dbf::Table::open(path, {dbf::OpenMode::read_only}, system_clock());
  t.attach_indexes(indexes);
  t.set_order(order);
  const dbf::Field& valor = t.field("VALOR");
  int64_t bytes = 0;
  uint64_t rows = 0;
  for (auto _ : state) {
    uint64_t sum = 0;
    for (t.go_top(); !t.eof(); t.skip(), ++rows) sum += t.record().raw(valor)[13];
    benchmark::DoNotOptimize(sum);
    bytes += size;
  }
  ::kill(appender, SIGKILL);
  ::waitpid(appender, nullptr, 0);
  state.SetBytesProcessed(bytes);
  state.counters["rows_per_walk"] =
      static_cast<double>(rows) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_SkipLoopWhileAppending)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kx::bench
