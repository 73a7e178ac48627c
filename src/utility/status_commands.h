// The status commands: the adjustment list of every taxpayer's status, fee, time and receipt
// numbers (list 52), the status codes (list 29 on STATUS) and the status that locks a
// declaration against changes (MUDA_ESTATUS 1..3).
#pragma once

#include <optional>

#include "entry/session.h"

namespace kx::utility {

// MUDA_ESTATUS(1): list 52 over the registry (slot 9, open); F1, F2 and F3 order it by name, CPF
// and status. MUDA_ESTATUS(2): list 29 over STATUS, whose rows are added, changed and deleted.
void MUDA_ESTATUS(entry::Session& s, int n);

// MUDA_ESTATUS(3): the locking status typed, starting from `current`; nullopt after Esc. The
// caller stores it.
std::optional<int> locking_status(entry::Session& s, int current);

}  // namespace kx::utility
