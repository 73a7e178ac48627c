// Where a note of the pending items points: the screen and option of the declaration that the
// note's page, code and text name.
#pragma once

#include <optional>
#include <string_view>

#include "declaration/giro.h"

namespace kx::declaration {

// Screen PAGINA - 1; on the company-income screen (1) the option follows the note's code and
// text, other screens open at their usual option. nullopt for a note without a screen.
std::optional<Place> note_place(int page, int code, std::string_view text, int current_option);

}  // namespace kx::declaration
