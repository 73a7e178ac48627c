// The capital gains inside one declaration's computation: the same declaration with and
// without 20 sales (single costs, cost parts, share movements, instalments), in the same run.
#include <benchmark/benchmark.h>

#include "declaration/command_environment.h"
#include "support.h"
#include "tax/compute.h"

namespace kx::bench {
namespace {

Date day(int d, int m, int y) { return *Date::from_ymd(y, m, d); }

gains::Sale sale(int number) {
  gains::Sale s;
  s.BEM_NRO = number;
  s.TIPO_BEM = number % 3 + 1;
  s.TIPOPART = number % 3 + 1;
  s.NATUOPER = "Venda";
  s.DATA_ADQ = day(10, 5, 1975 + number);
  s.DATA_ALI = day(15, number % 12 + 1, 2014);
  s.VAL_ALI = Decimal(100000 + 7000 * number);
  s.CUS_ATUAL = Decimal(40000 + 1000 * number);
  if (s.TIPO_BEM == 3) {
    auto move = [](gains::Movement kind, Date date, int64_t quantity, int64_t cost) {
      gains::CostRow c;
      c.TIPO_OPER = static_cast<int>(kind);
      c.DATA_CUST = date;
      c.MOV_ACAO = quantity;
      c.VALOR_CUST = cost;
      return c;
    };
    s.costs = {move(gains::Movement::Balance, day(31, 12, 2013), 1000, 10000),
               move(gains::Movement::Acquisition, day(10, 3, 2014), 500, 7000),
               move(gains::Movement::Sale, day(20, 8, 2014), 600, 0)};
  } else if (number % 2 == 0) {
    s.PARCOMPRA = "S";
    for (int p = 0; p < 3; ++p) {
      gains::CostRow c;
      c.RVAR_NRO = p + 1;
      c.DATA_CUST = day(1, 1, 1985 + 10 * p);
      c.VALOR_CUST = Decimal(15000 + 1000 * p);
      s.costs.push_back(c);
    }
  }
  if (number % 4 == 1) {
    s.VEN_PRAZO = "S";
    for (int m = 5; m < 11; ++m) s.REC_MES[m] = Decimal(9000 + number);
  }
  return s;
}

tax::Declaration declaration(bool with_sales) {
  tax::Declaration d;
  d.registry.CPF = "52998224725";
  tax::IncomeRow job;
  job.I1_1 = "J";
  job.I1_4 = 90000;
  job.I1_5 = 9000;
  d.income.push_back(job);
  if (with_sales)
    for (int n = 1; n <= 20; ++n) d.gains.sales.push_back(sale(n));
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
