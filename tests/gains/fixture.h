// Small builders of sales for the tests.
#pragma once

#include <string>

#include "../support/values.h"
#include "gains/sale.h"

namespace kx::gains::test {

using kx::test::day;
using kx::test::dec;

inline const std::string kHolder = "11144477735";

// A sale by the holder of the given kind, bought and sold on the given dates.
inline Sale sale(AssetKind kind, Date bought, Date sold, const char* value, const char* cost) {
  Sale s;
  s.CPFALIEN = kHolder;
  s.BEM_NRO = 1;
  s.TIPO_BEM = static_cast<int>(kind);
  s.NATUOPER = "Venda";
  s.DATA_ADQ = bought;
  s.DATA_ALI = sold;
  s.VAL_ALI = dec(value);
  s.CUS_ATUAL = dec(cost);
  return s;
}

inline CostRow part(int n, Date date, const char* cost) {
  CostRow c;
  c.RVAR_NRO = n;
  c.DATA_CUST = date;
  c.VALOR_CUST = dec(cost);
  return c;
}

inline CostRow movement(Movement kind, Date date, const char* quantity, const char* cost = "0") {
  CostRow c;
  c.TIPO_OPER = static_cast<int>(kind);
  c.DATA_CUST = date;
  c.MOV_ACAO = dec(quantity);
  c.VALOR_CUST = dec(cost);
  return c;
}

inline Holder holder() {
  Holder h;
  h.CPF = kHolder;
  return h;
}

}  // namespace kx::gains::test
