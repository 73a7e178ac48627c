// The fee rates of the letters and the idle time of the editing clock (VAL_DECL), with the hint
// line of each field (MENS_VAL).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/decimal.h"
#include "dbf/schema.h"
#include "entry/session.h"

namespace kx::utility {

struct Fees {
  Decimal VAL_SEG;   // per minute
  Decimal VAL_BYTE;  // per KByte
  Decimal VAL_MIN;   // the least charged
  int TEMP_DES = 0;  // minutes without a key before the clock stops
};

// The hint line of field n (1..4).
std::string_view MENS_VAL(int n);

// Why `value` cannot be stored in the numeric `field` (too many digits before the point or a
// negative value where none fits), in the operator's words; empty when it fits.
std::string field_refusal(const dbf::Field& field, const Decimal& value);

// The dialog "Valor a cobrar" over `current`; the values it holds when it ends, which the caller
// stores in the shared settings record. Each rate is refused while it does not fit its stored
// field.
Fees VAL_DECL(entry::Session& s, const Fees& current);

}  // namespace kx::utility
