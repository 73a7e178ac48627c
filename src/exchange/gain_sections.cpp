// ganhosDeCapital.
#include "exchange/sections.h"

namespace kx::exchange {

void write_capital_gains(Writing&) {}
std::vector<SectionTable> gain_tables() { return {}; }

}  // namespace kx::exchange
