// The income, payment and summary sections.
#include "exchange/sections.h"

namespace kx::exchange {

void write_income(Writing&) {}
std::vector<SectionTable> income_tables() { return {}; }

}  // namespace kx::exchange
