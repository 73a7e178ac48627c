// The operating system's message for an error, as the print layer shows it.
#pragma once

#include <string>

namespace kx::print {

// The message for errno `code` in CP850; "erro de gravação" when the failure has no system
// cause (0).
std::string system_message(int code);

}  // namespace kx::print
