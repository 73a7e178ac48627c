// The PDF of printed pages: one page set (one declaration's six pages) and 1,000 of them in one
// document, beside the baseline of the same run, the same text written with write(). The pages
// per second of the two sizes show that a page set costs the same in a long document.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/cp850.h"
#include "print/pdf.h"
#include "support.h"

namespace kx::bench {
namespace {

using print::Pitch;
using print::StreamLine;
using print::StreamPage;

constexpr int kPagesPerSet = 6;

// A declaration's pages: a header, 60 lines of names and amounts in 80 columns, every fifth a
// 135-column condensed line, a double-width title.
std::vector<StreamPage> page_set(int set) {
  std::vector<StreamPage> pages(kPagesPerSet);
  for (int p = 0; p < kPagesPerSet; ++p) {
    StreamPage& page = pages[static_cast<std::size_t>(p)];
    page.push_back({std::string("DECLARAÇÃO DE AJUSTE ANUAL - EXERCÍCIO 2015"_cp)});
    page.push_back({"CONTRIBUINTE " + std::to_string(set), Pitch::double_width});
    for (int row = 2; row < 60; ++row) {
      const std::string amount = std::to_string(1000 + set * 7 + row) + ",00";
      if (row % 5 == 0)
        page.push_back({std::string("RENDIMENTO TRIBUTÁVEL RECEBIDO DE PESSOA JURÍDICA "_cp) +
                            std::string(70, ' ') + amount,
                        Pitch::condensed});
      else
        page.push_back({std::string("Fonte pagadora nº "_cp) + std::to_string(row) +
                        std::string(40, ' ') + amount});
    }
  }
  return pages;
}

std::vector<StreamPage> page_sets(int n) {
  std::vector<StreamPage> pages;
  for (int set = 0; set < n; ++set)
    for (StreamPage& page : page_set(set)) pages.push_back(std::move(page));
  return pages;
}

// The pages as the text form: lines ended by CR LF, pages by a form feed.
std::string text_of(const std::vector<StreamPage>& pages) {
  std::string out;
  for (const StreamPage& page : pages) {
    for (const StreamLine& line : page) out += line.text + "\r\n";
    out += '\f';
  }
  return out;
}

std::string output_path(const char* name) { return data_folder() + "/" + name; }

void BM_WritePdf(benchmark::State& state) {
  const std::vector<StreamPage> pages = page_sets(static_cast<int>(state.range(0)));
  const std::string path = output_path("BENCH.PDF");
  for (auto _ : state) print::write_pdf(pages, path);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pages.size()));
}
BENCHMARK(BM_WritePdf)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same pages' text written with write() into a file made afresh.
void BM_WriteTextBaseline(benchmark::State& state) {
  const std::vector<StreamPage> pages = page_sets(static_cast<int>(state.range(0)));
  const std::string text = text_of(pages);
  const std::string path = output_path("BENCH.TXT");
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      std::abort();
    ::close(fd);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pages.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WriteTextBaseline)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kx::bench
