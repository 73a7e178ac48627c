// The values of an open declaration that no table stores and the entry screens use: the answers
// and amounts of their forms (the model switch, the simulators, the direct donation, the
// consistency check's choice), the names looked up for the identification, and the results of
// the computation that the screens show without a field of their own.
#pragma once

#include "dbf/schema.h"

namespace kx::entry {

// As a layout, so that they are declaration values like the fields of the tables (a value's
// width and decimals are its field's).
const dbf::Schema& editing_layout();

}  // namespace kx::entry
