// Synthetic variable income: the typed cells of the matrices (market results, a loss carried in
// January, withholdings, tax paid) of the titular and sometimes of a dependant; the computed rows
// come with the first recomputation.
#include "base/text.h"
#include "declaration/synthetic.h"

namespace kx::declaration {

namespace {

constexpr int kVariableIncome = 7, kDependants = 3;

// A matrix row of `person` (blank: the titular) with `count` random months of amounts in
// lo..hi reais.
RowValues& matrix_row(Random& random, SyntheticDeclaration& d, const std::string& person,
                      const std::string& market, int row, int count, int64_t lo, int64_t hi) {
  RowValues& values = d.rows[kVariableIncome].emplace_back(RowValues{{"CPF", d.cpf},
                                                                     {"CPF_DEPE", person},
                                                                     {"TIPO_BEM", Decimal(4)},
                                                                     {"BEM_NRO", Decimal()},
                                                                     {"RVAR_NRO", Decimal(row)},
                                                                     {"DAY_TRADE", market}});
  for (int i = 0; i < count; ++i)
    values.push_back({"REC_MES" + text::strzero(static_cast<int>(random.between(1, 12)), 2),
                      random.money(0, hi - lo) + Decimal(lo)});
  return values;
}

void person(Random& random, SyntheticDeclaration& d, const std::string& cpf) {
  matrix_row(random, d, cpf, "1", 1, static_cast<int>(random.between(2, 8)), -6000, 9000);
  if (random.chance(30)) matrix_row(random, d, cpf, "1", 9, 2, -3000, 3000);
  if (random.chance(25))  // a loss carried from last year
    matrix_row(random, d, cpf, "1", 15, 0, 0, 0).push_back({"REC_MES01", random.money(100, 5000)});
  if (random.chance(50)) matrix_row(random, d, cpf, "1", 28, 2, 10, 900);
  if (random.chance(30)) {
    matrix_row(random, d, cpf, "2", 1, static_cast<int>(random.between(1, 6)), -2000, 4000);
    matrix_row(random, d, cpf, "2", 21, 2, 1, 40);
  }
  if (random.chance(20)) {
    matrix_row(random, d, cpf, "3", 1, static_cast<int>(random.between(1, 6)), -1000, 3000);
    matrix_row(random, d, cpf, "3", 6, 1, 10, 300);
  }
}

}  // namespace

void synthetic_variable_income(Random& random, SyntheticDeclaration& d) {
  person(random, d, "");
  for (const RowValues& dependant : d.rows[kDependants]) {
    if (!random.chance(30)) continue;
    for (const NamedValue& v : dependant)
      if (v.name == "CPFDEPEN") person(random, d, std::get<std::string>(v.value));
    break;
  }
}

}  // namespace kx::declaration
