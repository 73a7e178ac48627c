/*
 * Computes the cost that a sale's gain is charged with and fills the derived columns of its cost
 * rows. sale_cost branches on the asset kind. Participations run average_cost over their share
 * movements. Other goods first make part 0 the single cost and date every part, then take either
 * the parts' sum or CUS_ATUAL, and real estate also gets each part's percentage reduction, FR
 * fractions and cost share. sale_cost writes its total back to CUS_ATUAL, and reduce_parts relies
 * on the PER_RED, PER_RED1 and PER_RED2 that sale_cost set.
 */
#include "gains/cost.h"

#include <algorithm>

#include "base/cp850.h"
#include "base/despreza.h"
#include "gains/reductions.h"

namespace kx::gains {

namespace {

const Date kPartDateFallback = *Date::from_ymd(2012, 12, 31);

// The single cost is part 0, dated at the acquisition (also for an acquisition in parts of
// which no part was entered yet); an undated part takes that date too.
void single_cost_and_dates(Sale& sale) {
  // An empty list gets one part holding CUS_ATUAL, so costs.front() here and in real_estate_parts
  // always has a row.
  if (sale.costs.empty()) sale.costs.push_back(CostRow{.VALOR_CUST = sale.CUS_ATUAL});
  // A sale bought at once in the current year keeps part 0 in step with CUS_ATUAL and DATA_ADQ on
  // every call. Parts and earlier-year sales keep what was typed.
  if (!sale.in_parts() && !sale.earlier_year()) {
    sale.costs.front().VALOR_CUST = sale.CUS_ATUAL;
    sale.costs.front().DATA_CUST = sale.DATA_ADQ;
  }
  for (CostRow& part : sale.costs)
    if (part.DATA_CUST.empty()) part.DATA_CUST = undated_part_date(sale);
}

Decimal sum_of_parts(const Sale& sale) {
  Decimal sum;
  for (const CostRow& part : sale.costs) sum += part.VALOR_CUST;
  return sum;
}

// Percentage reduction and FR fractions of each part of real estate, and its cost share.
void real_estate_parts(Sale& sale, Decimal total, const Holder& holder,
                       std::vector<Notice>& notices) {
  // Foreign holders and earlier-year sales get no percentage reduction, and PER_RED is overwritten
  // with 0 for them.
  const bool reduced = !holder.EXTERIOR && !sale.earlier_year();
  bool first = true;
  for (CostRow& part : sale.costs) {
    part.PER_RED = reduced ? percentage_reduction(part.DATA_CUST.year()) : 0;
    // Only the first row of an acquisition in parts is compared with DATA_ADQ. If it is dated
    // earlier, it loses its reduction and a notice is queued, but the row is kept, matching
    // check_part_date's non-refusing warning.
    if (first && sale.in_parts() && !sale.DATA_ADQ.empty() && part.DATA_CUST < sale.DATA_ADQ) {
      part.PER_RED = 0;
      notices.push_back({sale.BEM_NRO,
                         {std::string("Data informada errada. Menor que a lançada como aquisição!"_cp)}});
    }
    Fractions f;
    if (!holder.EXTERIOR) f = reduction_fractions(part.DATA_CUST, sale.DATA_ALI);
    if (!f.valid)
      notices.push_back({sale.BEM_NRO, {std::string("Data invalida. Posterior ao mes da venda"_cp)}});
    part.PER_RED1 = f.FR1;
    part.PER_RED2 = f.FR2;
    // Cost share in percent of the total: parts of 30000 and 70000 with a total of 100000 give 30
    // and 70.
    part.PER_CUST = despreza(part.VALOR_CUST / total * 100, 12, 6);
    first = false;
  }
  // The sale's FR1 and FR2 come from the first part; real_estate_figures uses them for an
  // acquisition at once.
  sale.FR1 = sale.costs.front().PER_RED1;
  sale.FR2 = sale.costs.front().PER_RED2;
}

// Share movements in date order: balances and acquisitions add to the quantity and the cost;
// a sale takes the average cost of what it sells. Returns the cost of the shares sold.
Decimal average_cost(Sale& sale) {
  // The stable sort keeps same-day movements in entry order, so an acquisition typed before a
  // same-day sale is counted first. It reorders sale.costs itself.
  std::stable_sort(sale.costs.begin(), sale.costs.end(),
                   [](const CostRow& a, const CostRow& b) { return a.DATA_CUST < b.DATA_CUST; });
  Decimal quantity, cost, average, sold_cost;
  for (CostRow& move : sale.costs) {
    if (move.TIPO_OPER == static_cast<int>(Movement::Sale)) {
      // A sale takes the running cost per share times the shares sold. Holding 100 shares that
      // cost 1000 and selling 40 takes 400, leaving 60 shares at 600.
      const Decimal this_cost = despreza(cost / quantity * move.MOV_ACAO, 15, 2);
      sold_cost += this_cost;
      quantity -= move.MOV_ACAO;
      cost -= this_cost;
      // DATA_ALI ends as the date of the last sale movement in date order.
      sale.DATA_ALI = move.DATA_CUST;
    } else {
      quantity += move.MOV_ACAO;
      cost += move.VALOR_CUST;
      // The average is recomputed only on additions; after a sale it carries over unchanged.
      average = (cost / quantity).round(6);
    }
    move.CM_PONDER = average;
    move.SALDO_ACAO = quantity;
    move.CMED_COEF = cost.round(4);
  }
  return sold_cost;
}

}  // namespace

Cost sale_cost(Sale& sale, const Holder& holder, std::vector<Notice>& notices) {
  Cost c;
  if (sale.kind() == AssetKind::Participation) {
    c.total = sale.costs.empty() ? sale.CUS_ATUAL : average_cost(sale);
  } else {
    single_cost_and_dates(sale);
    c.total = sale.in_parts() || sale.earlier_year() ? sum_of_parts(sale) : sale.CUS_ATUAL;
    if (sale.kind() == AssetKind::RealEstate) real_estate_parts(sale, c.total, holder, notices);
  }
  // An earlier-year sale with a taxable percentage is costed at the untaxed share of what was
  // received. PER_TRI 25 and VAL_RECOL 10000 give 0.75 × 10000 = 7500, replacing any cost computed
  // above.
  if (sale.earlier_year() && sale.PER_TRI > 0)
    c.total = despreza((Decimal(1) - sale.PER_TRI / 100) * sale.VAL_RECOL, 15, 2);
  sale.CUS_ATUAL = c.total;
  if (sale.swap() && sale.kind() == AssetKind::RealEstate) {
    // VAL_ALI 50000 against a cost of 150000 gives a share of 50000 / 200000 = 0.25 and CUS_TORNA
    // 37500, which Cost::charged then uses instead of the total.
    c.swap_share = despreza(sale.VAL_ALI / (c.total + sale.VAL_ALI), 16, 6, true);
    c.CUS_TORNA = despreza(c.total * c.swap_share, 15, 2);
  }
  return c;
}

Date undated_part_date(const Sale& sale) {
  return sale.DATA_ADQ.empty() ? kPartDateFallback : sale.DATA_ADQ;
}

PartDateCheck check_part_date(const Sale& sale, Date part, bool first) {
  if (part.empty() || sale.DATA_ALI.empty()) return {};
  // Dates are compared by month, so a part dated the 20th of the sale's month passes even when the
  // sale is on the 5th.
  auto month_of = [](Date d) { return d.year() * 12 + d.month(); };
  if (month_of(part) > month_of(sale.DATA_ALI))
    return {true, {std::string("Data invalida. Posterior ao mes da venda"_cp)}};
  if (first && sale.in_parts() && !sale.DATA_ADQ.empty() && part < sale.DATA_ADQ)
    return {false, {std::string("Data informada errada. Menor que a lançada como aquisição!"_cp)}};
  return {};
}

Decimal shares_held(const std::vector<CostRow>& moves, Date day) {
  Decimal held;
  for (const CostRow& move : moves) {
    // An empty day counts every movement; otherwise later movements are skipped, so the list need
    // not be sorted.
    if (!day.empty() && move.DATA_CUST > day) continue;
    if (move.TIPO_OPER == static_cast<int>(Movement::Sale)) held -= move.MOV_ACAO;
    else held += move.MOV_ACAO;
  }
  return held;
}

void reduce_parts(Sale& sale, Decimal total_cost, Decimal gain) {
  // The sums restart at zero, so repeated calls do not accumulate.
  sale.REDUCAO = sale.FATOR1 = sale.FATOR2 = Decimal();
  const Decimal hundred = 100;
  for (CostRow& part : sale.costs) {
    const Decimal share = Decimal::min(part.VALOR_CUST / total_cost * 100, hundred);
    part.VALOR_REDU = Decimal();
    if (part.PER_RED > 0) {
      const Decimal cost_share = total_cost.is_zero() ? hundred : despreza(share, 16, 6);
      // A part with a 40 percent share, a gain of 10000 and PER_RED 50 is reduced by 0.4 × 10000 ×
      // 0.5 = 2000.
      part.VALOR_REDU = despreza(cost_share / 100 * gain * part.PER_RED / 100, 14, 2);
    }
    const Decimal gain_share = share / 100 * gain;
    const Decimal kept = Decimal(100 - part.PER_RED) / 100;
    const Decimal fr1 = despreza(gain_share * part.PER_RED1, 14, 2);
    // FR2 applies to the part's gain share left after FR1. RESUL_2 and RESUL_3 then keep only the
    // (100 − PER_RED) share of each. For example, a gain share of 4000 with PER_RED1 0.1 gives fr1
    // = 400, and with PER_RED 50, RESUL_2 = 200.
    const Decimal fr2 = despreza((gain_share - fr1) * part.PER_RED2, 14, 2);
    part.CUST_UNI = gain_share.round(2);
    part.RESUL_2 = despreza(fr1 * kept, 14, 2);
    part.RESUL_3 = despreza(fr2 * kept, 14, 2);
    sale.REDUCAO += part.VALOR_REDU;
    sale.FATOR1 += part.RESUL_2;
    sale.FATOR2 += part.RESUL_3;
  }
}

}  // namespace kx::gains
