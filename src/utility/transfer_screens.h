// The transfer of declarations between work folders (command 22, after its folder dialog): the
// three choices, the marking, the question for taxpayers the destination has, the walk with its
// progress and Esc, and the question of switching to the destination.
#pragma once

#include <functional>
#include <string>

#include "entry/session.h"

namespace kx::utility {

// Makes a folder (CP850 as typed) current, adding it to the folder list when missing; false when
// it could not.
using SwitchFolder = std::function<bool(const std::string& folder)>;

// Carries the declarations from `origin` to `destination` (CP850 folders as the dialog took
// them). The folder that was current stays so unless the operator switches to the destination.
// False when the folders were refused (told): the dialog asks again.
bool transfer_declarations(entry::Session& s, const std::string& origin,
                           const std::string& destination, const SwitchFolder& switch_folder);

}  // namespace kx::utility
