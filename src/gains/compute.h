// The capital gains of one declaration: every sale computed in number order, the registry
// dates threaded through them, and the declaration totals.
#pragma once

#include <vector>

#include "gains/cost.h"
#include "gains/figures.h"
#include "gains/months.h"
#include "gains/totals.h"

namespace kx::gains {

struct ComputedSale {
  Sale sale;       // with every result field
  Cost cost;
  Figures figures;
  Deferral deferral;
};

// One sale: cost, exemptions as the stored answers give them where the checks ask, figures,
// taxable percentage, months and deferral. Notices for what the screen would refuse.
ComputedSale compute_sale(Sale sale, const Holder& holder, std::vector<Notice>& notices);

struct Output {
  std::vector<ComputedSale> sales;  // in BEM_NRO order
  Totals totals;
  Date ULTIMOV, ULTRESI;
  std::vector<Notice> notices;
};
Output compute(std::vector<Sale> sales, Holder holder);

// Whether the taxpayer owns a single property: at most one asset with a code of real estate
// (1-19) holds values at the end of both years.
struct PropertyAsset {
  int I7_5 = 0;
  Decimal I7_3, I7_4;
};
bool owns_single_property(const std::vector<PropertyAsset>& assets);

// What a declaration holds for its capital gains: the sales (table 7 without variable income)
// with their cost rows (table 8), the assets (table 4) and the registry's values.
struct Input {
  std::vector<Sale> sales;
  std::vector<PropertyAsset> assets;
  std::string EXTERIOR;
  Date ULTIMOV, ULTRESI;
};
Output compute(const Input& input, const std::string& CPF);

}  // namespace kx::gains
