// The fixed data of each kind of DARF.
#pragma once

#include <string_view>

#include "darf/choice.h"

namespace kx::darf {

struct KindData {
  Kind kind;
  std::string_view DF_CODIG;        // revenue code; a free slip's is typed
  std::string_view nothing_to_pay;  // CP850: the message when there is nothing to pay
};

const KindData& kind_data(Kind kind);

// "Esse dependente não tem rendimentos!" (CP850): a dependant's carnê-leão without a grid.
std::string_view no_dependant_income();

}  // namespace kx::darf
