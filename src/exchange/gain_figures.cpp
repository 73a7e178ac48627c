/*
 * Derives the figures the export writes for a sale from fields the computation already stored in
 * the sale row and its cost rows, without recomputing any tax. sale_figures sums the twelve
 * monthly fields and picks cash or instalment fields by VEN_PRAZO, and this-year or earlier-year
 * fields by VENDAANT. property_figures builds the real-estate chain result_1 to result_4 from the
 * sale and the sums of its cost rows. Both read only their arguments, so the item writers call
 * them again for each attribute.
 */
#include "exchange/gain_figures.h"

#include "exchange/item_writing.h"

#include <cctype>
#include <cstdio>

#include "base/text.h"
#include "ui/number_text.h"

namespace kx::exchange {

namespace {

// Adds the twelve fields that month_field names from the prefix and the months 1 through 12.
Decimal monthly_sum(const Row& sale, std::string_view prefix) {
  Decimal sum;
  for (int m = 1; m <= 12; ++m) sum += sale.number(month_field(prefix, m));
  return sum;
}

// Day and month of the last month with a day of receipt; 28/12 when no month has one.
std::string last_receipt(const Row& sale) {
  // A later month overwrites an earlier one, so the last month with a non-zero day wins. For
  // example, days in months 3 and 7 give July's day and month.
  int day = 28, month = 12;
  for (int m = 1; m <= 12; ++m) {
    const auto d = sale.number(month_field("DIA_REC", m)).to_int();
    if (d != 0) day = static_cast<int>(d), month = m;
  }
  char text[16];
  // The day is padded with a space to two columns and the month with a zero: day 5 of month 3
  // gives " 5/03/2014".
  std::snprintf(text, sizeof text, "%2d/%02d/2014", day, month);
  return text;
}

}  // namespace

bool is_instalment_sale(const Row& sale) { return sale.text("VEN_PRAZO") == "S"; }
bool is_earlier_sale(const Row& sale) { return sale.text("VENDAANT") == "S"; }

SaleFigures sale_figures(const Row& sale) {
  SaleFigures f;
  const bool earlier = is_earlier_sale(sale);
  const bool instalments = is_instalment_sale(sale);
  f.received = monthly_sum(sale, "REC_MES");
  f.gain = monthly_sum(sale, "VAL_TRI");
  f.paid = monthly_sum(sale, "IMP_PAG");
  f.due = sale.number(instalments ? "VAL_IMPOSP" : "VAL_IMPOSV");
  f.withheld = instalments ? monthly_sum(sale, "IMP_LEI") : sale.number("VAL_PARTE");
  // An earlier sale reports only IMP_ANTE and leaves tax_of_year at zero. A sale of this year
  // reports its whole due amount.
  if (earlier) f.earlier_difference = sale.number("IMP_ANTE");
  else f.tax_of_year = f.due;
  // A cash sale always counts as received. An instalment sale counts only once VAL_RECOL reaches
  // VAL_ALI, so 100000 sold with 60000 collected stays open.
  f.fully_received =
      !instalments || sale.number("VAL_ALI") - sale.number("VAL_RECOL") <= Decimal(0);
  f.last_instalment = f.fully_received ? last_receipt(sale) : " / / ";
  const Decimal value = sale.number("VAL_ALI"), earlier_value = sale.number("VAL_ANTE");
  f.sale_value = earlier ? earlier_value : value;
  // Brokerage is subtracted only for a sale of this year.
  f.net_sale_value = earlier ? earlier_value : value - sale.number("VAL_CORR");
  if (earlier) f.received_earlier = earlier_value - sale.number("VAL_DIFE");
  // For example, VAL_DIFE 10000 and PER_TRI 50 give 10000 × 50 / 100 × 0.15 = 750 before DESPREZA
  // cuts it.
  f.deferred = ui::DESPREZA(
      sale.number("VAL_DIFE") * sale.number("PER_TRI") / Decimal(100) * "0.15"_dec, 15);
  return f;
}

bool is_exchange_with_difference(std::string_view nature) {
  std::string upper(text::trim(nature));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "PERMUTA COM TORNA" and the sale form's "Permuta com recebimento torna" alike: the same
  // natures whose cost the computation takes as the exchange cost.
  return upper.starts_with("PERMUTA");
}

PropertyFigures property_figures(const Row& sale, const std::vector<const Row*>& lines) {
  PropertyFigures f;
  const Decimal value = sale.number("VAL_ALI"), cost = sale.number("CUS_ATUAL"),
                brokerage = sale.number("VAL_CORR");
  if (is_exchange_with_difference(sale.text("NATUOPER"))) {
    // Only the share value / (cost + value) of the cost counts. Value 300000 and cost 100000 give
    // a share of 0.75 and an exchange cost of 75000.
    const Decimal share = ui::DESPREZA(value / (cost + value), 10, 4);
    f.exchange_cost = cost * share;
    // plain_gain is clamped at zero, while result_1 keeps a loss and, for an exchange, leaves out
    // brokerage.
    f.plain_gain = Decimal::max(0, value - f.exchange_cost - brokerage);
    f.result_1 = value - f.exchange_cost;
  } else {
    f.plain_gain = Decimal::max(0, value - cost - brokerage);
    f.result_1 = value - cost - brokerage;
  }
  for (const Row* line : lines) {
    f.fr1 += line->number("RESUL_2");
    f.fr2 += line->number("RESUL_3");
    f.reduction += line->number("VALOR_REDU");
  }
  if (is_earlier_sale(sale)) {
    // For an earlier sale, all three results are VAL_ANTE, and the reductions of the cost rows are
    // ignored.
    f.result_2 = f.result_3 = f.result_4 = sale.number("VAL_ANTE");
  } else {
    f.result_2 = f.result_1 - f.reduction;
    f.result_3 = f.result_2 - f.fr1;
    f.result_4 = f.result_3 - f.fr2;
  }
  // Without improvements, the rates are the last cost row's fractions as percents. With
  // improvements, each rate is its reduction sum as a percent of the result it reduced.
  if (sale.text("PARCOMPRA") == "N") {
    if (!lines.empty()) {
      f.fr1_rate = lines.back()->number("PER_RED1") * Decimal(100);
      f.fr2_rate = lines.back()->number("PER_RED2") * Decimal(100);
    }
  } else {
    f.fr1_rate = f.fr1 / f.result_2 * Decimal(100);
    f.fr2_rate = f.fr2 / f.result_3 * Decimal(100);
  }
  f.proportional_reduction =
      ui::DESPREZA(f.result_4 * sale.number("PERART31") / Decimal(100), 15);
  const std::string small = sale.text("PEQ_VALOR");
  // PEQ_VALOR "S" is small. "N" is small only with a zero VAL_TRIBU. Any other value is not small.
  f.small_value = small == "S" || (small == "N" && sale.number("VAL_TRIBU").is_zero());
  return f;
}

}  // namespace kx::exchange
