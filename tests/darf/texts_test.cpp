/*
 * Checks PREENCHE, which turns a Choice and its Principal into the slip's five text lines, its
 * revenue code and its period. figures and late_filing fill only the Principal fields that the
 * lines read, and every expected line is exactly 35 characters wide. The payment date is
 * 30/06/2015 in all cases, while the period lines show 2014.
 */
#include <gtest/gtest.h>

#include "darf/texts.h"
#include "sources.h"

namespace kx::darf {
namespace {

using test::choice;
using test::day;
using test::dec;

// A principal with its figures: income (or base), cash book, deductions, paid, due, principal.
Principal figures(const char* income, const char* cash_book, const char* deductions,
                  const char* paid, const char* due, const char* principal) {
  Principal p;
  p.REND_REAL = dec(income);
  p.LCAX_REAL = dec(cash_book);
  p.DEDU_REAL = dec(deductions);
  p.IMPREC_REAL = dec(paid);
  p.IMPDEV_REAL = dec(due);
  p.IMPO_REAL = dec(principal);
  return p;
}

Principal late_filing(int months, const char* per_month, const char* maximum, const char* fine) {
  Principal p;
  p.months_late = months;
  p.VAL_TOTMUL = dec(per_month);
  p.VALMAX = dec(maximum);
  p.IMPO_REAL = dec(fine);
  return p;
}

// Carne-leão and partly paid gain or variable-income slips switch from the income lines to due,
// paid and difference lines when something was already paid. A slip with nothing left has five
// blank lines. The late-filing lines show "mes" for one month and "meses" otherwise.
TEST(DarfTexts, TheFiveLinesOfEachKind) {
  // A line with nothing on it is 35 spaces, not empty.
  const std::string blank(35, ' ');
  struct Case {
    const char* name;
    Kind kind;
    int number;
    Principal principal;
    std::array<std::string, 5> lines;
  } cases[] = {
      {"quota", Kind::quota, 2, figures("0", "0", "0", "0", "0", "1234.56"),
       {blank, blank, "Imposto devido..... R$     1.234,56", blank,
        "Pagto. da quota 2 de 3 do IRPF/2015"}},
      {"carne-leao, nothing paid", Kind::carne_leao, 5,
       figures("5000.00", "0", "189.59", "0", "548.85", "548.85"),
       {"Rendimentos....... R$      5.000,00", "Livro Caixa....... R$              ",
        "Deducoes.......... R$        189,59", "Imposto........... R$        548,85",
        "Carne Leao do mes de Maio     /2014"}},
      {"carne-leao, partly paid", Kind::carne_leao, 9,
       figures("5000.00", "300.00", "189.59", "100.00", "548.85", "448.85"),
       {blank, "Valor Devido...... R$        548,85", "V. Recolhido...... R$        100,00",
        "Diferenca......... R$        448,85", "Diferenca no C.Leao de Setembr/2014"}},
      {"carne-leao, all paid", Kind::carne_leao, 9,
       figures("5000.00", "0", "0", "548.85", "548.85", "0"), {blank, blank, blank, blank, blank}},
      {"gain, nothing paid", Kind::capital_gain, 2,
       figures("10000.00", "0", "0", "0", "1500.00", "1500.00"),
       {blank, "Base de calculo.....R$    10.000,00", "Imposto.............R$     1.500,00",
        blank, "Ganho de capital em Fevereiro/2014 "}},
      {"gain, partly paid", Kind::capital_gain, 12,
       figures("10000.00", "0", "0", "500.00", "1500.00", "1000.00"),
       {"Base de calculo.....R$    10.000,00", "Imposto.............R$     1.500,00",
        "V. Recolhido........R$       500,00", "Diferenca ..........R$     1.000,00",
        "Pago menor G. Capital Dezembro/2014"}},
      {"variable income, nothing paid", Kind::variable_income, 3,
       figures("2500.00", "0", "0", "0", "375.00", "375.00"),
       {blank, "Base de calculo.....R$     2.500,00", "Imposto.............R$       375,00",
        blank, "Ganho em R. variavel Marco    /2014"}},
      {"variable income, partly paid", Kind::variable_income, 1,
       figures("2500.00", "0", "0", "75.00", "375.00", "300.00"),
       {"Base de calculo.....R$     2.500,00", "Imposto.............R$       375,00",
        "V. Recolhido........R$        75,00", "Diferenca ..........R$       300,00",
        "Pago menor R.Variavel Janeiro /2014"}},
      {"late filing", Kind::late_filing, 1, late_filing(2, "20.00", "200.00", "165.74"),
       {"Multa maxima pelo atraso     200,00", "Multa minima pelo atraso     165,74",
        "02 meses de atraso  =         20,00", "Valor da multa........       165,74",
        "Multa pelo atraso na entrega       "}},
      {"late filing, one month", Kind::late_filing, 1,
       late_filing(1, "1500.00", "30000.00", "1500.00"),
       {"Multa maxima pelo atraso  30.000,00", "Multa minima pelo atraso     165,74",
        "01 mes   de atraso  =      1.500,00", "Valor da multa........     1.500,00",
        "Multa pelo atraso na entrega       "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument shows up as the "de 3" in the quota line.
    const Texts t = PREENCHE(choice(c.kind, c.number, day(30, 6, 2015)), c.principal, 3);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(t.DF_OUTR[i], c.lines[i]) << i + 1;
  }
}

TEST(DarfTexts, CodeAndPeriod) {
  const Principal p = figures("0", "0", "0", "0", "1.00", "1.00");
  struct Case {
    Kind kind;
    int number;
    const char* code;
    Date period;
  } cases[] = {
      {Kind::quota, 1, "0211", day(31, 12, 2014)},
      {Kind::carne_leao, 5, "0190", day(30, 5, 2014)},
      {Kind::capital_gain, 11, "4600", day(28, 11, 2014)},
      {Kind::variable_income, 12, "6015", day(30, 12, 2014)},
      {Kind::late_filing, 1, "5320", day(31, 12, 2014)},
  };
  for (const auto& c : cases) {
    // The period is the last working day of the chosen month for monthly kinds, and 31/12/2014 for
    // quota and late filing.
    const Texts t = PREENCHE(choice(c.kind, c.number, day(30, 6, 2015)), p, 1);
    EXPECT_EQ(t.DF_CODIG, c.code);
    EXPECT_EQ(t.DF_PERIODO, c.period) << c.code;
  }
  // A free slip's typed lines are cut to the slip's width.
  Choice free = choice(Kind::free, 1, day(30, 6, 2015));
  free.free.DF_OUTR[4] = std::string(40, 'x');
  // Forty typed characters are cut to the 35 the slip holds.
  EXPECT_EQ(PREENCHE(free, p, 1).DF_OUTR[4], std::string(35, 'x'));
}

}  // namespace
}  // namespace kx::darf
