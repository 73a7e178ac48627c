// The income, payment and summary sections.
#include "exchange/sections.h"

namespace kx::exchange {

void write_income(Writing&) {}
void write_payments(Writing&) {}
void write_summary(Writing&) {}
std::vector<SectionTable> income_tables() { return {}; }

}  // namespace kx::exchange
