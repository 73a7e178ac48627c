// The variable-income part of the speed declaration: twelve months of typed cells in the three
// markets (results, a loss carried in January, withholdings, tax paid) for the titular and for a
// dependant.
#pragma once

#include <string>

#include "tax/input.h"

namespace kx::bench {

inline void add_variable_income_load(tax::Declaration& d, const std::string& dependant) {
  auto row = [&](const std::string& person, const char* market, int n, int64_t base) {
    tax::VariableIncomeRow r{person, n, market, {}};
    for (int m = 0; m < 12; ++m)
      r.REC_MES[static_cast<std::size_t>(m)] = Decimal::raw((base * (m % 5 - 2) + 37 * m) * 100 + m, 2);
    d.variable_income.push_back(r);
  };
  for (const std::string& person : {std::string(), dependant}) {
    for (int n = 1; n <= 13; ++n) row(person, "1", n, 100 * n);
    for (int n = 1; n <= 13; ++n) row(person, "2", n, 70 * n);
    row(person, "1", 15, 500);
    row(person, "2", 21, 3);
    row(person, "1", 24, 2);
    row(person, "1", 28, 40);
    row(person, "3", 1, 900);
    row(person, "3", 2, 100);
    row(person, "3", 6, 30);
  }
}

}  // namespace kx::bench
