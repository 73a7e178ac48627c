// The declaration pages of generated work folders, as `kaprix print` makes them: each declaration
// read by its CPF, its pages printed on one device. 1 and 1,000 declarations into one stream and
// one PDF (the same cost per declaration is expected); the text form written into a print file,
// in pages per second beside write() of the same bytes; one declaration's pages in a folder of
// 100 and of 10,000 taxpayers (the same cost is expected).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "declaration/command_environment.h"
#include "declaration/work_folder.h"
#include "exchange/export_input.h"
#include "print/device.h"
#include "print/device_sink.h"
#include "print/folha.h"
#include "print/pdf.h"
#include "print/stream_pages.h"
#include "printing/declaration_reading.h"
#include "printing/taxpayer_pages.h"
#include "support.h"

namespace kx::bench {
namespace {

using declaration::FolderRows;
using declaration::WorkFolder;

struct MemorySink : print::ByteSink {
  std::string bytes;
  void write(std::string_view b) override { bytes.append(b); }
  void close() override {}
};

// A run over folders of generated declarations: the pages of a list of CPFs on one device.
class Run {
 public:
  explicit Run(int folder_size)
      : folder_(generated_folder("PRINT", folder_size), WorkFolder::Use::read, system_clock()),
        context_(declaration::tax_context({system_clock(), ""})),
        cpfs_(folder_.cpfs()) {}

  const std::vector<std::string>& cpfs() const { return cpfs_; }

  // The pages of `count` declarations, from the `first`-th CPF on, into `sink`.
  void print(print::ByteSink& sink, std::size_t first, std::size_t count) {
    print::Device device(sink);
    print::Page page(device, print::declaration_style("NAO DOS", kNaoDos, 0));
    printing::RunChoices c;
    c.QUECON = count == 1 ? 1 : 2;
    for (std::size_t i = 0; i < count; ++i) {
      FolderRows rows(folder_, cpfs_[(first + i) % cpfs_.size()]);
      printing::print_taxpayer(page, *printing::read_declaration_print(rows, context_, references_),
                               c, [] { return false; });
    }
  }

 private:
  static inline const print::ControlStrings kNaoDos = {"\x12", "\x0f", "\x1b" "A", "\x0e", "\x14"};
  WorkFolder folder_;
  tax::Context context_;
  exchange::References references_;
  std::vector<std::string> cpfs_;
};

std::string output_path(const char* name) { return data_folder() + "/" + name; }

// 1 and 1,000 declarations of a folder of 1,000 into one stream, read as pages, and one PDF.
void BM_PrintPdf(benchmark::State& state) {
  Run run(1000);
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::string path = output_path("PRINT.PDF");
  std::size_t first = 0, pages = 0;
  for (auto _ : state) {
    MemorySink sink;
    run.print(sink, first, count);
    const std::vector<print::StreamPage> printed = print::stream_pages(sink.bytes);
    print::write_pdf(printed, path);
    pages += printed.size();
    first += count;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintPdf)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same without the PDF: the pages of the stream only.
void BM_PrintStream(benchmark::State& state) {
  Run run(1000);
  const auto count = static_cast<std::size_t>(state.range(0));
  std::size_t first = 0;
  for (auto _ : state) {
    MemorySink sink;
    run.print(sink, first, count);
    benchmark::DoNotOptimize(print::stream_pages(sink.bytes));
    first += count;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_PrintStream)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text form of 1,000 declarations written into a print file; items are pages.
void BM_PrintTextFile(benchmark::State& state) {
  Run run(1000);
  MemorySink probe;
  run.print(probe, 0, 1000);
  const auto pages = static_cast<int64_t>(print::stream_pages(probe.bytes).size());
  const std::string path = output_path("PRINT.TXT");
  for (auto _ : state) {
    print::FileSink file(path);
    run.print(file, 0, 1000);
    file.close();
  }
  state.SetItemsProcessed(state.iterations() * pages);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(probe.bytes.size()));
}
BENCHMARK(BM_PrintTextFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same bytes written with write() into a file made afresh; items are pages.
void BM_WriteTextBaseline(benchmark::State& state) {
  Run run(1000);
  MemorySink probe;
  run.print(probe, 0, 1000);
  const auto pages = static_cast<int64_t>(print::stream_pages(probe.bytes).size());
  const std::string path = output_path("PRINT_BASELINE.TXT");
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(fd, probe.bytes.data(), probe.bytes.size()));
    ::close(fd);
  }
  state.SetItemsProcessed(state.iterations() * pages);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(probe.bytes.size()));
}
BENCHMARK(BM_WriteTextBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// One declaration read by its CPF and printed, in folders of 100 and 10,000 taxpayers.
void BM_PrintOneInFolder(benchmark::State& state) {
  Run run(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    MemorySink sink;
    run.print(sink, i++ * 7919 % run.cpfs().size(), 1);
    benchmark::DoNotOptimize(sink.bytes);
  }
}
BENCHMARK(BM_PrintOneInFolder)->Arg(100)->Arg(10000)->UseRealTime();

}  // namespace
}  // namespace kx::bench
