// The capital gains inside one declaration's computation: the same declaration with and
// without 20 sales (single costs, cost parts, share movements, instalments), in the same run.
#include <benchmark/benchmark.h>

#include "declaration/command_environment.h"
#include "sales_load.h"
#include "support.h"
#include "tax/compute.h"

namespace kx::bench {
namespace {

tax::Declaration declaration(bool with_sales) {
  tax::Declaration d;
  d.registry.CPF = "52998224725";
  tax::IncomeRow job;
  job.I1_1 = "J";
  job.I1_4 = 90000;
  job.I1_5 = 9000;
  d.income.push_back(job);
  if (with_sales) d.gains.sales = load_sales();
  return d;
}

void BM_ComputeWithoutSales(benchmark::State& state) {
  const tax::Declaration d = declaration(false);
  const tax::Context c = declaration::tax_context({system_clock(), ""});
  for (auto _ : state) benchmark::DoNotOptimize(tax::compute(d, c));
}
BENCHMARK(BM_ComputeWithoutSales);

void BM_ComputeWith20Sales(benchmark::State& state) {
  const tax::Declaration d = declaration(true);
  const tax::Context c = declaration::tax_context({system_clock(), ""});
  for (auto _ : state) benchmark::DoNotOptimize(tax::compute(d, c));
}
BENCHMARK(BM_ComputeWith20Sales);

}  // namespace
}  // namespace kx::bench
