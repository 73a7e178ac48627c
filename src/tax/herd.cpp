/*
 * Checking before the sales matters when sales are negative: 5 - 8 = -3 is refused although -3 -
 * (-4) would give 1.
 */
#include "tax/herd.h"

namespace kx::tax {

std::optional<Decimal> final_stock(const HerdRow& row) {
  const Decimal after_consumption = row[0] + row[1] + row[2] - row[3];
  if (after_consumption < 0) return std::nullopt;
  const Decimal final = after_consumption - row[4];
  if (final < 0) return std::nullopt;
  return final;
}

}  // namespace kx::tax
