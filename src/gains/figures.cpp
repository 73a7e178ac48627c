/*
 * Computes a sale's gain and splits it into exempt and taxable parts with their tax. final_figures
 * first sets PERART31 from the reinvested value, then takes one of three paths. Earlier-year sales
 * tax the instalments received, real estate applies reduce_parts and the FR factors, and other
 * goods take the whole gain. Each path writes GAN_TRIV, VAL_NAOTRI and VAL_IMPOSV onto the sale
 * and its intermediate steps into Figures. It expects the Cost from sale_cost and the Exemptions
 * from applied_exemptions for the same sale.
 */
#include "gains/figures.h"

#include "base/despreza.h"

namespace kx::gains {

namespace {

Decimal cut(Decimal x) { return despreza(x, 15, 2); }

Decimal tax_on(const Sale& sale, Decimal taxable) {
  // Zero or negative taxable amounts give no tax.
  return taxable > 0 ? cut(taxable * gain_tax_rate(sale)) : Decimal();
}

// The part of a gain that the reinvestment exempts.
Decimal reinvested_share(const Sale& sale, Decimal gain) {
  // A full reinvestment returns the gain as it is, without the cut.
  if (sale.PERART31 == 100) return gain;
  if (sale.PERART31 > 0) return cut(gain * sale.PERART31 / 100);
  return Decimal();
}

// Rule 10: the instalments received in the year from an earlier-year sale.
void earlier_year_figures(Sale& sale, Figures& f) {
  const Decimal received = sale.VAL_RECOL;
  // The gain is the taxed share of the receipts: 10000 received with PER_TRI 25 gives a cost of
  // 7500 and a gain of 2500.
  const Decimal cost = cut((Decimal(1) - sale.PER_TRI / 100) * received);
  f.GANHO = received - cost;
  f.after_reduction = f.after_FR1 = f.after_FR2 = f.GANHO;
  f.NREDUPROP = sale.kind() == AssetKind::RealEstate ? reinvested_share(sale, f.GANHO) : Decimal();
  sale.GAN_TRIV = f.GANHO - f.NREDUPROP;
  sale.VAL_IMPOSV = tax_on(sale, sale.GAN_TRIV);
  sale.VAL_NAOTRI = f.NREDUPROP;
  if (sale.GAN_TRIV <= 0) sale.GAN_TRIV = sale.VAL_IMPOSV = Decimal();
}

void real_estate_figures(Sale& sale, const Cost& cost, const Exemptions& e, Figures& f) {
  // The gain uses charged(), so a swap cost replaces the total, while reduce_parts below still
  // splits by cost.total.
  f.GANHO = Decimal::max(sale.VAL_ALI - cost.charged() - sale.VAL_CORR, 0);
  reduce_parts(sale, cost.total, f.GANHO);
  f.after_reduction = f.GANHO - sale.REDUCAO;
  if (!sale.FR1.is_zero())
    f.FR1_rate = sale.in_parts() ? sale.FATOR1 / f.after_reduction : sale.FR1;
  f.after_FR1 = f.after_reduction - sale.FATOR1;
  if (sale.in_parts()) {
    f.FR2_rate = sale.FATOR2 / f.after_FR1;
  } else {
    f.FR2_rate = sale.FR2;
    // A single acquisition recomputes FATOR2 on what remains after FR1, overwriting the sum
    // reduce_parts left.
    sale.FATOR2 = cut(f.after_FR1 * sale.FR2);
  }
  f.after_FR2 = f.after_FR1 - sale.FATOR2;
  f.NREDUPROP = reinvested_share(sale, f.after_FR2);
  // A value exemption makes the whole gain non-taxable.
  if (e.small_value || e.single_property) {
    sale.GAN_TRIV = Decimal();
    sale.VAL_NAOTRI = f.GANHO;
  } else {
    sale.VAL_NAOTRI = f.GANHO > 0 ? sale.REDUCAO + sale.FATOR1 + sale.FATOR2 + f.NREDUPROP
                                  : Decimal();
    sale.GAN_TRIV = f.after_FR2 - f.NREDUPROP;
    // A cash sale's non-taxed value is the gain less its taxable part, never below zero.
    if (!sale.instalments()) sale.VAL_NAOTRI = Decimal::max(f.GANHO - sale.GAN_TRIV, 0);
  }
  sale.VAL_IMPOSV = tax_on(sale, sale.GAN_TRIV);
  if (sale.GAN_TRIV <= 0) sale.GAN_TRIV = Decimal();
  // Bought at once before 1970: the whole gain is reduced.
  if (!sale.in_parts() && sale.costs.front().PER_RED == 100) {
    sale.VAL_IMPOSV = sale.GAN_TRIV = Decimal();
    sale.VAL_NAOTRI = f.GANHO;
  }
}

void other_figures(Sale& sale, const Cost& cost, const Exemptions& e, Figures& f) {
  f.GANHO = Decimal::max(sale.VAL_ALI - (cost.total + sale.VAL_CORR), 0);
  f.after_reduction = f.after_FR1 = f.after_FR2 = f.GANHO;
  sale.REDUCAO = sale.FATOR1 = sale.FATOR2 = Decimal();
  sale.GAN_TRIV = e.small_value ? Decimal() : f.GANHO;
  sale.VAL_NAOTRI = e.small_value ? f.GANHO : Decimal();
  sale.VAL_IMPOSV = tax_on(sale, sale.GAN_TRIV);
}

}  // namespace

Figures final_figures(Sale& sale, const Cost& cost, const Exemptions& e, const Holder& holder) {
  Figures f;
  sale.PERART31 = Decimal();
  if (e.reinvestment && !holder.EXTERIOR)
    sale.PERART31 = Decimal::min(sale.VAL_PARTE / sale.VAL_ALI * 100, 100).round(6);
  if (sale.earlier_year())
    earlier_year_figures(sale, f);
  else if (sale.kind() == AssetKind::RealEstate)
    real_estate_figures(sale, cost, e, f);
  else
    other_figures(sale, cost, e, f);
  // For shares, VAL_PARTE is taken off the tax due.
  f.tax_after_withheld = sale.VAL_IMPOSV - (sale.shares() ? sale.VAL_PARTE : Decimal());
  return f;
}

Decimal gain_tax_rate(const Sale& sale) {
  const bool fund = sale.kind() == AssetKind::Participation &&
                    sale.TIPOPART == static_cast<int>(ParticipationKind::InvestmentFund);
  // Investment funds are taxed at 20 percent, every other sale at 15.
  return fund ? "0.20"_dec : "0.15"_dec;
}

}  // namespace kx::gains
