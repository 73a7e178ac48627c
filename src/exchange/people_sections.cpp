// contribuinte, dependentes, alimentandos, conjuge, herdeiros, espolio and saida.
#include "exchange/sections.h"

namespace kx::exchange {

void write_taxpayer(Writing&) {}
void write_people(Writing&) {}
void write_heirs(Writing&) {}
void write_estate(Writing&) {}
void write_departure(Writing&) {}
std::vector<SectionTable> people_tables() { return {}; }

}  // namespace kx::exchange
