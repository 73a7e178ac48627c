// Until the variable-income, rural and capital-gain steps land: steps that convert nothing.
#include "exchange/dec_import_state.h"

namespace kx::exchange::dec {

void convert_variable_income(State&) {}
void convert_rural(State&) {}
void convert_gains(State&) {}

}  // namespace kx::exchange::dec
