// The commands that copy or rename one taxpayer's rows inside the current work folder: the CPF
// change (command 30) and the part copy (command 31).
#pragma once

#include <string_view>

#include "entry/session.h"

namespace kx::utility {

// MUDA_CPF: the dialog of the current and the new CPF, the checks and the change, then back to
// the dialog until Esc.
void MUDA_CPF(entry::Session& s);

// TRANF_PARTE(n): part n of one taxpayer's declaration copied onto another.
void TRANF_PARTE(entry::Session& s, int n);

}  // namespace kx::utility
