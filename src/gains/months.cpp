/*
 * Fills the twelve monthly columns of a sale, their totals and the deferral figures. fill_months
 * picks either the instalment grid or the cash sale. In the grid, each receipt in REC_MES is taxed
 * by PER_TRI through instalment. For a cash sale, every month column is cleared and the sale's
 * figures go into its own month. It needs GAN_TRIV, VAL_IMPOSV, PER_TRI and VAL_PARTE already
 * computed, and deferral then reads the VAL_RECOL and VAL_IMPOSP it leaves.
 */
#include "gains/months.h"

#include "base/cp850.h"
#include "base/despreza.h"

namespace kx::gains {

namespace {

Decimal cut(Decimal x) { return despreza(x, 15, 2); }

Decimal sum(const Months& months) {
  Decimal total;
  for (Decimal m : months) total += m;
  return total;
}

void instalment_months(Sale& sale, bool small_value) {
  for (int m = 0; m < 12; ++m) {
    const Instalment i = instalment(sale, sale.REC_MES[m], small_value);
    sale.VAL_TRI[m] = i.taxable;
    sale.IMP_DEV[m] = i.tax;
  }
  sale.VAL_RECOL = sum(sale.REC_MES);
  sale.IMPPAGO = sum(sale.IMP_PAG);
  // For shares, the tax taken at source is the sum of IMP_LEI.
  if (sale.shares()) sale.VAL_PARTE = sum(sale.IMP_LEI);
}

void cash_month(Sale& sale) {
  // Every column is cleared, so no grid entry typed before survives a switch to a cash sale.
  sale.REC_MES = sale.VAL_TRI = sale.IMP_DEV = sale.IMP_PAG = sale.IMP_LEI = Months{};
  sale.DIA_REC = {};
  if (!sale.DATA_ALI.empty()) {
    // DATA_ALI's month is 1-based; the arrays are 0-based.
    const int m = sale.DATA_ALI.month() - 1;
    sale.REC_MES[m] = sale.VAL_ALI;
    sale.VAL_TRI[m] = Decimal::max(sale.GAN_TRIV, 0);
    sale.IMP_DEV[m] = sale.VAL_IMPOSV;
    sale.IMP_PAG[m] = sale.IMPPAGO;
    if (sale.shares()) sale.IMP_LEI[m] = sale.VAL_PARTE;
  }
  sale.VAL_RECOL = sale.VAL_ALI;
}

}  // namespace

Decimal taxable_percentage(const Sale& sale) {
  if (sale.earlier_year()) return sale.PER_TRI;
  const Decimal net = sale.VAL_ALI - sale.VAL_CORR;
  if (sale.GAN_TRIV <= 0 || net <= 0) return Decimal();
  // GAN_TRIV 25000 with VAL_ALI 105000 and VAL_CORR 5000 gives 25000 / 100000 × 100 = 25.
  return despreza(sale.GAN_TRIV / net * 100, 16, 6, true);
}

Instalment instalment(const Sale& sale, Decimal received, bool small_value) {
  if (small_value) return {};
  // Receiving 10000 at PER_TRI 25 gives 250000, then 2500 taxable after dividing by 100, and a tax
  // of 375 at 15 percent.
  const Decimal taxable = cut(cut(received * sale.PER_TRI) / 100);
  return {taxable, cut(taxable * gain_tax_rate(sale))};
}

bool day_fits_month(int day, int month) {
  // Any day up to 29 passes, including 0 for a receipt without a day.
  if (day <= 29) return true;
  if (day == 30) return month != 2;
  if (day == 31) return month == 1 || month == 3 || month == 5 || month == 7 || month == 8 ||
                        month == 10 || month == 12;
  return false;
}

Decimal received_in_year(const Sale& sale) { return sum(sale.REC_MES); }

std::vector<std::string> received_above_value(const Sale& sale) {
  // An earlier-year sale is compared with its deferred value, a sale of the year with its sale
  // value.
  const Decimal limit = sale.earlier_year() ? sale.VAL_DIFE : sale.VAL_ALI;
  if (received_in_year(sale) <= limit) return {};
  return {std::string("Atenção! O Valor recebido nas parcelas foi maior que "_cp),
          std::string("o declarado inicialmente. Se esses valores estão com  "_cp),
          std::string("juros/multa e eles não devem ser lançados aqui e sim"_cp),
          std::string("nos rendimentos de PF/PJ. "_cp)};
}

std::vector<std::vector<std::string>> fill_months(Sale& sale, bool small_value) {
  std::vector<std::vector<std::string>> notices;
  if (sale.instalments()) {
    instalment_months(sale, small_value);
    sale.GAN_TRIP = sum(sale.VAL_TRI);
    for (int m = 0; m < 12; ++m)
      if (!day_fits_month(sale.DIA_REC[m], m + 1))
        notices.push_back({std::string("Atenção. Dia errado para pagamento"_cp)});
    if (auto above = received_above_value(sale); !above.empty()) notices.push_back(std::move(above));
  } else {
    cash_month(sale);
    sale.GAN_TRIP = Decimal();
  }
  sale.VAL_TRIBU = sum(sale.VAL_TRI);
  sale.VAL_IMPOSP = sum(sale.IMP_DEV);
  return notices;
}

Deferral deferral(Sale& sale) {
  if (sale.earlier_year()) {
    // Earlier-year taxes use a fixed 15 percent rather than gain_tax_rate.
    auto tax_of = [&](Decimal value) { return cut(value * sale.PER_TRI / 100 * "0.15"_dec); };
    sale.IMP_ANTE = tax_of(sale.VAL_ANTE);
    sale.IMP_DIFE = tax_of(sale.VAL_DIFE);
    return {sale.VAL_DIFE - sale.VAL_RECOL, sale.IMP_DIFE - sale.VAL_IMPOSP};
  }
  sale.VAL_ANTE = sale.VAL_ALI;
  // For shares, VAL_PARTE already withheld is subtracted, as in final_figures.
  sale.IMP_ANTE = sale.VAL_IMPOSV - (sale.shares() ? sale.VAL_PARTE : Decimal());
  sale.VAL_DIFE = Decimal();
  sale.IMP_DIFE = Decimal();
  return {sale.VAL_ANTE - sale.VAL_RECOL, sale.IMP_ANTE - sale.VAL_IMPOSP};
}

}  // namespace kx::gains
