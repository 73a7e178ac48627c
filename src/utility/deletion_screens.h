// The deletion command (command 16): EXCLUI and the recovery DES_DELETA over the current work
// folder, whose registry is open in slot 9.
#pragma once

#include <string_view>

#include "entry/session.h"

namespace kx::utility {

// Mode 1 deletes whole declarations, 2 their rural activity, 3 recovers deleted ones.
void EXCLUI(entry::Session& s, int mode, std::string_view title);

// Recovers the declarations of the current folder's recovery store; false when there was none
// or the operator declined.
bool DES_DELETA(entry::Session& s);

}  // namespace kx::utility
