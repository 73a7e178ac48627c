/*
 * Adds asset sales to a synthetic declaration: one sale row per asset in table 7 and, for some
 * assets, related rows in table 8 that share its BEM_NRO. synthetic_sales draws one to three
 * makers, possibly the same one more than once, and passes each the running sale number. sale_row
 * and cost_row supply the common fields, and each maker appends its own fields and rows. Real
 * estate can add cost parts and instalments, while shares always add an opening balance and a sale
 * movement.
 */
#include "declaration/synthetic_gains.h"

#include "base/cp850.h"
#include "base/text.h"

namespace kx::declaration {

namespace {

constexpr int kSales = 7, kCosts = 8;

// Days stop at 28, so every month of any year yields a valid date and the dereference holds.
Date day(Random& random, int year) {
  const int month = static_cast<int>(random.between(1, 12));
  return *Date::from_ymd(year, month, static_cast<int>(random.between(1, 28)));
}

// The fields every sale shares. CPFALIEN repeats the titular's CPF, and NEW is always true here.
RowValues sale_row(const SyntheticDeclaration& d, int number, int kind, Date bought, Date sold,
                   Decimal value, Decimal cost) {
  return {{"CPF", d.cpf},          {"CPFALIEN", d.cpf},  {"BEM_NRO", number},
          {"TIPO_BEM", kind},      {"NATUOPER", std::string("Venda")},
          {"DATA_ADQ", bought},    {"DATA_ALI", sold},   {"VAL_ALI", value},
          {"CUS_ATUAL", cost},     {"NEW", true}};
}

RowValues cost_row(const SyntheticDeclaration& d, int sale, int part, Date date, Decimal cost) {
  return {{"CPF", d.cpf}, {"BEM_NRO", sale}, {"RVAR_NRO", part}, {"DATA_CUST", date},
          {"VALOR_CUST", cost}};
}

// Received in two to six months from the sale's month on, the rest left for later years.
void instalments(Random& random, RowValues& row, Date sold, Decimal value) {
  row.push_back({"VEN_PRAZO", std::string("S")});
  // each is value over months + 1, which leaves one share for later: 100000 over 2 months gives
  // 33333.33 each.
  const int months = static_cast<int>(random.between(2, 6));
  const Decimal each = (value / (months + 1)).cut(2);
  // Months stop at December: a sale in October with 6 months records only months 10, 11 and 12.
  for (int m = sold.month(); m < sold.month() + months && m <= 12; ++m) {
    row.push_back({"REC_MES" + text::strzero(m, 2), each});
    row.push_back({"DIA_REC" + text::strzero(m, 2), static_cast<int>(random.between(1, 28))});
  }
}

void real_estate(Random& random, SyntheticDeclaration& d, int number) {
  const Date bought = day(random, static_cast<int>(random.between(1975, 2012)));
  const Date sold = day(random, 2014);
  // The sale is in 2014 for the cost plus up to 300000, so value never falls below cost.
  const Decimal cost = random.money(60000, 400000);
  const Decimal value = cost + random.money(0, 300000);
  RowValues row = sale_row(d, number, 1, bought, sold, value, cost);
  row.push_back({"ESPC_BEM", cp850::upper(cp850::from_utf8("Apartamento residencial"))});
  // In 30% of cases the cost is split into 2..4 equal parts, dated in consecutive years from the
  // purchase year and linked to the sale by number.
  if (random.chance(30)) {
    row.push_back({"PARCOMPRA", std::string("S")});
    const int parts = static_cast<int>(random.between(2, 4));
    for (int p = 1; p <= parts; ++p)
      d.rows[kCosts].push_back(cost_row(d, number, p,
                                        day(random, bought.year() + p - 1), cost / parts));
  }
  if (random.chance(30)) instalments(random, row, sold, value);
  d.rows[kSales].push_back(row);
}

void other_goods(Random& random, SyntheticDeclaration& d, int number) {
  const Date bought = day(random, static_cast<int>(random.between(2005, 2013)));
  const Decimal cost = random.money(10000, 80000);
  RowValues row = sale_row(d, number, 2, bought, day(random, 2014), cost + random.money(0, 40000),
                           cost);
  row.push_back({"ESPC_BEM", cp850::upper(cp850::from_utf8("Veículo automóvel"))});
  d.rows[kSales].push_back(row);
}

void shares(Random& random, SyntheticDeclaration& d, int number) {
  // Quantities are whole hundreds, and sold is drawn up to held: held 1200 allows 100..1200. The
  // sale row itself has no dates and zero cost.
  const int64_t held = random.between(1, 50) * 100;
  const Decimal price = random.money(5, 60);
  const int64_t sold = random.between(1, held / 100) * 100;
  RowValues row = sale_row(d, number, 3, Date(), Date(), price * sold + random.money(0, 20000),
                           Decimal());
  row.push_back({"TIPOPART", static_cast<int>(random.between(1, 3))});
  d.rows[kSales].push_back(row);
  // Table 8 gets an opening balance on 2013-12-31 worth price times held with TIPO_OPER 1. It then
  // gets a 2014 movement of the sold quantity with TIPO_OPER 3.
  RowValues balance = cost_row(d, number, 1, *Date::from_ymd(2013, 12, 31), price * held);
  balance.push_back({"TIPO_OPER", 1});
  balance.push_back({"MOV_ACAO", Decimal(held)});
  RowValues sale = cost_row(d, number, 2, day(random, 2014), Decimal());
  sale.push_back({"TIPO_OPER", 3});
  sale.push_back({"MOV_ACAO", Decimal(sold)});
  d.rows[kCosts].push_back(balance);
  d.rows[kCosts].push_back(sale);
}

}  // namespace

void synthetic_sales(Random& random, SyntheticDeclaration& d) {
  using Maker = void (*)(Random&, SyntheticDeclaration&, int);
  static const std::vector<Maker> makers = {real_estate, other_goods, shares};
  const int count = static_cast<int>(random.between(1, 3));
  // number runs from 1 and is the BEM_NRO that ties each sale to its table 8 rows.
  for (int number = 1; number <= count; ++number) random.pick(makers)(random, d, number);
}

}  // namespace kx::declaration
