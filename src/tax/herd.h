// The herd of a rural activity: the final stock of each kind of animal.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/decimal.h"

namespace kx::tax {

// The kinds of animal in the order of the herd's rows and of the final stocks I7_T1..I7_T5:
// the letter ending their field names and their label.
struct HerdKind {
  std::string_view letter, label;
};
inline constexpr HerdKind kHerdKinds[] = {{"B", "Bovinos e Bufalinos"},
                                          {"S", "Suínos"},
                                          {"C", "Caprinos e Ovinos"},
                                          {"A", "Asininos, Equinos e Muares"},
                                          {"V1", "Outros"}};

// The five columns of one kind: initial stock, purchases, births, consumption and losses, sales.
using HerdRow = std::array<Decimal, 5>;

// The final stock of a kind: initial + purchases + births - consumption - sales. nullopt when
// the stock goes negative after the consumption or after the sales.
std::optional<Decimal> final_stock(const HerdRow& row);

}  // namespace kx::tax
