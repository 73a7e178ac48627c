// A group of taxpayers kept for printing: a text file of one CPF a line, in double quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx::print {

// The CPFs of a group file's bytes, in file order. Lines end with CR LF or LF alone (the last may
// have no end); blanks around a line are ignored; a line that is not "<11 digits>" in double
// quotes is skipped.
std::vector<std::string> parse_group_file(std::string_view bytes);

// The group file holding `cpfs`: each one in double quotes followed by CR LF.
std::string format_group_file(const std::vector<std::string>& cpfs);

}  // namespace kx::print
