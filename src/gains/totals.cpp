/*
 * Adds computed sales into one Totals. declaration_totals passes each sale in turn through four
 * accumulators: costs, exempt parts, taxed and paid tax, and future and exempt values. Each of
 * them adds into the same Totals. summary_field maps a summary field name to its member.
 * record_exemption_dates moves a Holder's last exemption dates forward after a real-estate sale.
 */
#include "gains/totals.h"

#include "base/despreza.h"

namespace kx::gains {

namespace {

constexpr int kBaseYear = 2014;
const Decimal kSmallValueLimit = 35000;

// The cost a cost record takes out of the patrimony: a share balance its cost, an acquisition
// nothing, a share sale its quantity at the average cost; a cost part its value.
Decimal leaving_cost(const Sale& sale, const CostRow& row) {
  // Cost parts of real estate and other goods leave with their whole value.
  if (sale.kind() != AssetKind::Participation) return row.VALOR_CUST;
  switch (static_cast<Movement>(row.TIPO_OPER)) {
    case Movement::Balance: return row.VALOR_CUST;
    // A share sale leaves at its quantity times the weighted average cost after the movement.
    case Movement::Sale: return despreza(row.MOV_ACAO * row.CM_PONDER, 15, 2);
    default: return Decimal();
  }
}

void costs(const Sale& sale, Totals& t) {
  if (sale.earlier_year()) {
    // An earlier-year sale adds its VAL_RECOL and ignores its cost rows.
    t.CUSTOANT += sale.VAL_RECOL;
  } else {
    for (const CostRow& row : sale.costs)
      (row.DATA_CUST.year() == kBaseYear ? t.CUSTOANO : t.CUSTOANT) += leaving_cost(sale, row);
  }
  t.CUSTOANO += sale.VAL_CORR;
}

void exempt_parts(const Sale& sale, Totals& t) {
  const bool small = sale.PEQ_VALOR == "S";
  if (sale.kind() == AssetKind::RealEstate) {
    // Real estate up to 35000 goes to I3_04GCPVC with the small-value answer and to I3_04REDUC
    // without it. Above 35000 only current-year sales without that answer count, split on USU_440
    // being "N".
    if (sale.VAL_ALI <= kSmallValueLimit)
      (small ? t.I3_04GCPVC : t.I3_04REDUC) += sale.VAL_NAOTRI;
    else if (!sale.earlier_year() && !small)
      (sale.USU_440 == "N" ? t.I3_04UNICC : t.I3_04REDUC) += sale.VAL_NAOTRI;
  } else if (sale.VAL_ALI <= kSmallValueLimit && small) {
    t.I3_04GCPVC += sale.VAL_NAOTRI;
  }
}

void taxed_and_paid(const Sale& sale, Totals& t) {
  t.ENTRADGP += sale.VAL_RECOL;
  if (sale.shares() && !sale.instalments()) {
    const Decimal paid = sale.IMPPAGO + sale.VAL_PARTE;
    // The condition compares VAL_TRIBU with IMPPAGO alone, while the amount added also subtracts
    // VAL_PARTE.
    if (sale.VAL_TRIBU - sale.IMPPAGO > 0) t.I4_02 += sale.VAL_TRIBU - paid;
    t.I13_46 += paid;
  } else {
    // The due amount is clamped at zero; earlier-year sales add nothing to I4_02.
    if (!sale.earlier_year()) t.I4_02 += Decimal::max(sale.VAL_TRIBU - sale.IMPPAGO, 0);
    t.I13_46 += sale.IMPPAGO;
  }
  // Instalment share sales add all twelve months of Law 11.033 tax.
  if (sale.shares() && sale.instalments())
    for (Decimal withheld : sale.IMP_LEI) t.I13_48 += withheld;
}

void future_and_exempt(const Sale& sale, Totals& t) {
  if (!sale.earlier_year()) {
    // Clamped at zero, so a sale that received more than its value adds nothing.
    t.VALFUTUR += Decimal::max(sale.VAL_ALI - sale.VAL_RECOL, 0);
    t.ISENTNAO += sale.VAL_NAOTRI + sale.VAL_TRIBU - sale.IMPPAGO;
  } else if (sale.FOIDIFE == "N") {
    t.VALFUTUR += sale.VAL_DIFE - sale.VAL_RECOL;
  }
}

bool may_record(Date last, Date sale) {
  // Example: a last use in 2010 allows a sale in 2015 but not in 2014. An empty sale date never
  // records.
  return !sale.empty() && (last.empty() || sale.year() >= last.year() + 5);
}

}  // namespace

Totals declaration_totals(const std::vector<Sale>& sales) {
  Totals t;
  for (const Sale& sale : sales) {
    costs(sale, t);
    exempt_parts(sale, t);
    taxed_and_paid(sale, t);
    future_and_exempt(sale, t);
  }
  return t;
}

Decimal* summary_field(Totals& t, std::string_view name) {
  const std::pair<std::string_view, Decimal*> members[] = {
      {"I3_04GCPVC", &t.I3_04GCPVC}, {"I3_04UNICC", &t.I3_04UNICC}, {"I3_04REDUC", &t.I3_04REDUC},
      {"VALFUTUR", &t.VALFUTUR},     {"CUSTOANT", &t.CUSTOANT},     {"CUSTOANO", &t.CUSTOANO},
      {"ENTRADGP", &t.ENTRADGP},     {"ISENTNAO", &t.ISENTNAO}};
  for (const auto& [field, member] : members)
    if (field == name) return member;
  return nullptr;
}

void record_exemption_dates(const Sale& sale, Holder& holder) {
  if (sale.kind() != AssetKind::RealEstate) return;
  // An empty CPFALIEN counts as the holder's own sale.
  if (!sale.CPFALIEN.empty() && sale.CPFALIEN != holder.CPF) return;
  if (sale.USA_ART31 == "S" && may_record(holder.ULTRESI, sale.DATA_ALI))
    holder.ULTRESI = sale.DATA_ALI;
  if (sale.USU_440 == "N" && may_record(holder.ULTIMOV, sale.DATA_ALI))
    holder.ULTIMOV = sale.DATA_ALI;
}

}  // namespace kx::gains
