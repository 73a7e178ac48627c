// Names the operator types for files the printing writes or reads (a group, the output file of
// the printer settings, a letter): a name goes into a folder as it is, so it must not leave it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kx::print {

// Why `name` (trailing blanks ignored) cannot name a file in a folder, as a message (CP850):
// empty, longer than `longest`, or holding "/", "\", "..", ":" or a control character.
// nullopt when it can.
std::optional<std::string> name_refusal(std::string_view name, std::size_t longest);

}  // namespace kx::print
