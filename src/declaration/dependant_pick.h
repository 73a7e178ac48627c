// The pick list of the dependants' CPFs of the screens of one dependant (carnê-leão, capital
// gains, variable income).
#pragma once

#include <optional>
#include <string>

#include "declaration/open_declaration.h"
#include "entry/session.h"

namespace kx::declaration {

struct Dependant {
  std::string cpf, name;  // trimmed
};

// The dependants (relation codes below 98) in a list box at row 3, column 16: the one chosen, or
// nothing after Esc.
std::optional<Dependant> choose_dependant(entry::Session& s, OpenDeclaration& d);

}  // namespace kx::declaration
