// Text pasted into the item lists, as lines and pieces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx::declaration {

// The lines of a pasted text, cut at each line break (CR LF or LF); a break at the end ends the
// last line and starts none.
std::vector<std::string> pasted_lines(std::string_view text);

// A line of a note cut into pieces of `width` characters; an empty line is one empty piece.
std::vector<std::string> note_pieces(std::string_view line, std::size_t width);

}  // namespace kx::declaration
