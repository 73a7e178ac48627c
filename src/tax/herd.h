// The herd of a rural activity: the final stock of each kind of animal.
#pragma once

#include <array>
#include <optional>

#include "base/decimal.h"

namespace kx::tax {

// The five columns of one kind: initial stock, purchases, births, consumption and losses, sales.
using HerdRow = std::array<Decimal, 5>;

// The final stock of a kind: initial + purchases + births - consumption - sales. nullopt when
// the stock goes negative after the consumption or after the sales.
std::optional<Decimal> final_stock(const HerdRow& row);

}  // namespace kx::tax
