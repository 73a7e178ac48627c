// The cost of a sale (FCALGAN, FCUS_TOT): the single cost or the sum of the cost parts, the
// average cost of share movements, the cost of a swap with balance payment, and for real estate
// the reductions of each cost part.
#pragma once

#include <string>
#include <vector>

#include "gains/sale.h"

namespace kx::gains {

struct Notice {
  int BEM_NRO = 0;
  std::vector<std::string> lines;  // CP850, as the screen shows them
};

struct Cost {
  Decimal total;        // cost of the sale: single, the parts' sum or the shares sold
  Decimal swap_share;   // VAL_ALI / (CUS_ATUAL + VAL_ALI) of a swap with balance payment
  Decimal CUS_TORNA;    // the swap cost, which then stands for the cost
  Decimal charged() const { return swap_share.is_zero() ? total : CUS_TORNA; }
};

// Fills the cost parts (single cost as part 0, dates, reductions, fractions, shares, average
// cost) and CUS_ATUAL, and returns the cost the gain is charged with.
Cost sale_cost(Sale& sale, const Holder& holder, std::vector<Notice>& notices);

// The reductions of each cost part of real estate for the gain before reductions: VALOR_REDU,
// CUST_UNI, RESUL_2, RESUL_3, and their sums REDUCAO, FATOR1 and FATOR2 on the sale.
void reduce_parts(Sale& sale, Decimal total_cost, Decimal gain);

// The date an undated cost part takes: the acquisition's, 31/12/2012 without one.
Date undated_part_date(const Sale& sale);

// A cost part's date as typed: refused when it lies in a month after the sale's; the first part of an acquisition in parts dated before the acquisition is
// kept with a warning (it gets no percentage reduction).
struct PartDateCheck {
  bool refused = false;
  std::vector<std::string> lines;
};
PartDateCheck check_part_date(const Sale& sale, Date part, bool first);

// The shares held on `day` after the movements `moves` dated on or before it (all of them for a
// movement not dated yet): what a sale on that day may sell.
Decimal shares_held(const std::vector<CostRow>& moves, Date day);

}  // namespace kx::gains
