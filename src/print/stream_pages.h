// The printer stream of the "NAO DOS" model read back as a printer would print it: pages of
// lines, each line with its text and its pitch. The stream is what the output device writes to
// a file target (text with CR, LF, form feeds and the printer models' control bytes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx::print {

enum class Pitch { normal, condensed, double_width };  // 10 cpi, condensed, double width

struct StreamLine {
  std::string text;  // CP850, from column 1, without trailing blanks
  Pitch pitch = Pitch::normal;
  bool operator==(const StreamLine&) const = default;
};

using StreamPage = std::vector<StreamLine>;  // line n of the page is row n

// The pages of `stream`, read up to the end-of-file byte (26):
// - CR returns to column 1; what is written after it overprints: a character replaces the one
//   below it, a blank leaves it. LF moves to the next line, column 1. FF ends the page.
// - DC2 (18) selects normal print, SI (15) condensed, until changed; SO (14) double width until
//   DC4 (20) or the end of the line. A line takes the pitch in force at its first non-blank
//   character; a line without one is normal.
// - ESC and what follows it as a control sequence print nothing: after one of "&()*%" the bytes
//   up to and including the first of "@".."^" (an upper-case letter ends such a sequence), or up
//   to a control byte, whichever comes first; after any other byte, that byte alone. Other
//   control bytes print nothing.
// A page's trailing empty lines are not kept; the last page is dropped when it holds nothing but
// blanks, so a stream ending with a form feed has no empty page after it.
std::vector<StreamPage> stream_pages(std::string_view stream);

// `stream` as it is handed to the printing: without a last form feed that is followed by nothing
// but CR, LF, blanks and the end-of-file byte, so that no empty page is printed. Bytes after the
// end-of-file byte are not looked at and are kept.
std::string without_final_form_feed(std::string_view stream);

}  // namespace kx::print
