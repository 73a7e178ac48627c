/*
 * Computes a declaration's capital gains: compute(Input) builds the Holder from stored values,
 * then sorts the sales and passes each through compute_sale before totalling the computed rows.
 * compute_sale runs fixed steps, each filling sale fields later steps read, and gathers notices
 * instead of stopping. The holder goes to record_exemption_dates after each sale, before the next
 * sale is computed.
 */
#include "gains/compute.h"

#include <algorithm>

#include "base/cp850.h"
#include "gains/months.h"

namespace kx::gains {

namespace {

void add(std::vector<Notice>& notices, int BEM_NRO, std::vector<std::string> lines) {
  if (!lines.empty()) notices.push_back({BEM_NRO, std::move(lines)});
}

// What the sale screen refuses but a stored row may hold.
void date_notices(const Sale& sale, std::vector<Notice>& notices) {
  if (sale.DATA_ALI.year() > 2014)
    add(notices, sale.BEM_NRO,
        {std::string("Atenção! O cálculo para o ganho de capital"_cp),
         std::string(" só é válido para o ano base de 2014.    "_cp)});
  if (!sale.DATA_ADQ.empty() && !sale.DATA_ALI.empty() && sale.DATA_ALI < sale.DATA_ADQ)
    add(notices, sale.BEM_NRO,
        {std::string("Confira! A data de aquisição está posterior a da alienação!"_cp)});
}

void applied_answers(Sale& sale, const Exemptions& e) {
  sale.PEQ_VALOR = e.small_value ? "S" : "N";
  // Stored inverted against its flag: a single-property exemption writes "N".
  sale.USU_440 = e.single_property ? "N" : "S";
  sale.USA_ART31 = e.reinvestment ? "S" : "N";
}

}  // namespace

ComputedSale compute_sale(Sale sale, const Holder& holder, std::vector<Notice>& notices) {
  ComputedSale out;
  try {
    date_notices(sale, notices);
    // VAL_RECOL is replaced before sale_cost and final_figures read it.
    if (sale.instalments()) sale.VAL_RECOL = received_in_year(sale);
    out.cost = sale_cost(sale, holder, notices);
    const Exemptions e = applied_exemptions(sale, holder);
    add(notices, sale.BEM_NRO, e.refusals);
    // Only a notice: the computation goes on with the larger value.
    if (e.reinvestment && sale.VAL_PARTE > sale.VAL_ALI)
      add(notices, sale.BEM_NRO,
          {std::string("O valor não pode ser maior do que o da alienação!"_cp)});
    out.figures = final_figures(sale, out.cost, e, holder);
    applied_answers(sale, e);
    sale.PER_TRI = taxable_percentage(sale);
    for (auto& lines : fill_months(sale, e.small_value)) add(notices, sale.BEM_NRO, lines);
    out.deferral = deferral(sale);
  } catch (const DecimalOverflow&) {
    add(notices, sale.BEM_NRO,
        {std::string("Valor fora da faixa de cálculo neste ganho de capital"_cp)});
  }
  out.sale = std::move(sale);
  return out;
}

Output compute(std::vector<Sale> sales, Holder holder) {
  // Stable, so sales sharing a BEM_NRO keep their input order.
  std::stable_sort(sales.begin(), sales.end(),
                   [](const Sale& a, const Sale& b) { return a.BEM_NRO < b.BEM_NRO; });
  Output out;
  std::vector<Sale> computed;
  for (Sale& sale : sales) {
    out.sales.push_back(compute_sale(std::move(sale), holder, out.notices));
    record_exemption_dates(out.sales.back().sale, holder);
    // A copy taken after record_exemption_dates, which is what declaration_totals sums.
    computed.push_back(out.sales.back().sale);
  }
  out.totals = declaration_totals(computed);
  out.ULTIMOV = holder.ULTIMOV;
  out.ULTRESI = holder.ULTRESI;
  return out;
}

Output compute(const Input& input, const std::string& CPF) {
  Holder holder;
  holder.CPF = CPF;
  holder.EXTERIOR = input.EXTERIOR == "S";
  holder.single_property = owns_single_property(input.assets);
  holder.ULTIMOV = input.ULTIMOV;
  holder.ULTRESI = input.ULTRESI;
  return compute(input.sales, holder);
}

bool owns_single_property(const std::vector<PropertyAsset>& assets) {
  const auto held = std::count_if(assets.begin(), assets.end(), [](const PropertyAsset& a) {
    return a.I7_5 >= 1 && a.I7_5 <= 19 && !a.I7_3.is_zero() && !a.I7_4.is_zero();
  });
  // Zero qualifying assets also count as a single property; an asset needs nonzero I7_3 and I7_4
  // and a code from 1 to 19.
  return held <= 1;
}

}  // namespace kx::gains
