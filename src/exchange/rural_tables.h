// The attribute tables of atividadeRural, for asset_tables().
#pragma once

#include <vector>

#include "exchange/attributes.h"

namespace kx::exchange {

std::vector<SectionTable> rural_tables();

}  // namespace kx::exchange
