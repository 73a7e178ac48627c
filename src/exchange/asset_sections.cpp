// bens, dividas, the variable-income and fund months, atividadeRural and moedaEstrangeira.
#include "exchange/sections.h"

namespace kx::exchange {

void write_assets(Writing&) {}
void write_variable_income(Writing&) {}
void write_rural(Writing&) {}
void write_foreign_currency(Writing&) {}
std::vector<SectionTable> asset_tables() { return {}; }

}  // namespace kx::exchange
