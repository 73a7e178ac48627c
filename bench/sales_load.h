// Twenty sales of assets for the benchmarks: real estate with a single cost or in cost parts,
// other goods, share movements, some received in instalments.
#pragma once

#include <vector>

#include "gains/sale.h"

namespace kx::bench {

// Each sale's type comes from number % 3 + 1, so types 1, 2 and 3 repeat in turn. Type 3 gets
// three share movements as its costs, other even numbers get three cost parts with PARCOMPRA "S",
// and odd numbers of types 1 and 2 keep no cost rows. For example, number 4 is type 2 and even, so
// it gets parts dated 1985, 1995 and 2005 costing 15000, 16000 and 17000.
inline gains::Sale load_sale(int number) {
  // The days built here are always real calendar days, so the result is dereferenced without a
  // check.
  const auto day = [](int d, int m, int y) { return *Date::from_ymd(y, m, d); };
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
  // Numbers 1, 5, 9, 13 and 17 are sold on instalments, each receiving 9000 + number in REC_MES[5]
  // through REC_MES[10]; number 5, for instance, gets 9005 in six months.
  if (number % 4 == 1) {
    s.VEN_PRAZO = "S";
    for (int m = 5; m < 11; ++m) s.REC_MES[m] = Decimal(9000 + number);
  }
  return s;
}

inline std::vector<gains::Sale> load_sales() {
  std::vector<gains::Sale> sales;
  // Numbers run from 1 to 20, so BEM_NRO is 1-based and unique within the list.
  for (int n = 1; n <= 20; ++n) sales.push_back(load_sale(n));
  return sales;
}

}  // namespace kx::bench
