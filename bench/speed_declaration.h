// The speed declaration: a generated taxpayer given twelve months of variable income in the
// three markets for the titular and a dependant, a rural cash book of 500 entries over 5
// properties and 20 sales (cost parts, share movements, instalments), stored in a copy of a
// generated folder so that its rows are found through the CPF indexes as any other's.
#pragma once

#include <string>

#include "tax/input.h"

namespace kx::bench {

// The variable income, rural activity and sales of the speed declaration added to `d`.
void add_speed_load(tax::Declaration& d);

// The same taxpayer without them: what the speed declaration is measured beside.
void remove_speed_load(tax::Declaration& d);

// generated_folder("CALC", n) copied to SPEED_<n> with the speed declaration added for the
// first taxpayer of the folder (made the first time and reused after).
struct SpeedFolder {
  std::string path, cpf;
};
SpeedFolder speed_folder(int n);

}  // namespace kx::bench
