// The rural part of the benchmark declarations: a cash book of 500 entries over 5 properties in
// Brazil (shares, land tax) and one property abroad.
#pragma once

#include "tax/input.h"

namespace kx::bench {

inline void add_rural_load(tax::Declaration& d) {
  d.registry.TEMRURAL = "S";
  tax::RuralActivity brazil;
  for (int p = 0; p < 5; ++p) brazil.properties.push_back({Decimal(50 + 10 * p), {}, {}, {}, {}});
  for (int i = 0; i < 500; ++i)
    brazil.cash_book.push_back({*Date::from_ymd(2014, i % 12 + 1, i % 28 + 1),
                                Decimal::raw(100000 + 37 * i, 2), i % 6, i % 3 ? "D" : "C",
                                i % 50 ? "N" : "S"});
  tax::RuralActivity abroad;
  abroad.ATV_BRASIL = "N";
  abroad.properties.push_back({Decimal(100), {}, Decimal(50000), Decimal(20000), "3.1"_dec});
  d.rural = {brazil, abroad};
}

}  // namespace kx::bench
