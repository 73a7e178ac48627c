// SOMA_NTRIB: the totals of all sales of a declaration for its summary and registry.
#pragma once

#include <string_view>
#include <vector>

#include "gains/sale.h"

namespace kx::gains {

struct Totals {
  Decimal I13_46, I13_48, I4_02;
  Decimal I3_04GCPVC, I3_04UNICC, I3_04REDUC;
  Decimal CUSTOANT, CUSTOANO, ENTRADGP, ISENTNAO, VALFUTUR;
};

// The summary fields among the totals that are no result line, in table order, and the member
// each names (nullptr for another name).
inline constexpr const char* kSummaryFields[] = {"I3_04GCPVC", "I3_04UNICC", "I3_04REDUC",
                                                 "VALFUTUR",   "CUSTOANT",   "CUSTOANO",
                                                 "ENTRADGP",   "ISENTNAO"};
Decimal* summary_field(Totals& totals, std::string_view name);

// The totals over computed sales (PEQ_VALOR, USU_440 and USA_ART31 as applied). I13_48 holds
// the sales' own Law 11.033 tax only: that of the variable-income months counts once, in I13_47.
Totals declaration_totals(const std::vector<Sale>& sales);

// The registry dates after a computed sale of real estate by the holder: the sale date becomes
// the last use of an exemption it used when that is empty or at least five years older.
void record_exemption_dates(const Sale& sale, Holder& holder);

}  // namespace kx::gains
