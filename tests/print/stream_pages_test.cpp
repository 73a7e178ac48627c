// The printer stream read back as pages, and the stream handed to the printing.
#include "print/stream_pages.h"

#include <gtest/gtest.h>

#include "base/cp850.h"

namespace kx::print {
namespace {

using namespace std::string_literals;
using Pages = std::vector<StreamPage>;

// One-letter names for the pitches keep each expected line and its pitch short in the tables
// below.
constexpr Pitch N = Pitch::normal;
constexpr Pitch C = Pitch::condensed;
constexpr Pitch D = Pitch::double_width;

// Each expected value is a list of pages, and each page a list of lines without trailing blanks.
// For example, in "ABC\rX Z\r    D" CR returns to column 1. X replaces A, the blank leaves B, Z
// replaces C, and D lands at column 5, giving "XBZ D". A last page holding only blanks after the
// final form feed is not kept.
TEST(StreamPages, LinesPagesAndTheirEnd) {
  struct Case {
    const char* what;
    std::string stream;
    Pages pages;
  } cases[] = {
      {"rows and columns", "TITULO\r\n\r\n   A  B   \r\n", {{{"TITULO"}, {""}, {"   A  B"}}}},
      {"LF alone starts the next line at column 1", "AB\nCD", {{{"AB"}, {"CD"}}}},
      {"overprint: a character replaces, a blank leaves", "ABC\rX Z\r    D\r\n",
       {{{"XBZ D"}}}},
      // the device's move back to row 0 (form feed + CR) and down again (CR LF)
      {"form feed starts a page", "P1\r\n\f\r\r\n\r\nP2",
       {{{"P1"}}, {{""}, {""}, {"P2"}}}},
      {"a blank page between two kept", "P1\f\r\f\rP3", {{{"P1"}}, {}, {{"P3"}}}},
      {"final form feed and blanks print no page", "P1\r\n\f\r  \r\n \r\x1a", {{{"P1"}}}},
      {"only the page after the last form feed is dropped", "P1\f\f\r", {{{"P1"}}, {}}},
      {"nothing after byte 26", "A\x1a" "B\fC", {{{"A"}}}},
      {"empty stream", "", {}},
      {"blanks only", "   \r\n  \r", {}},
      {"blanks and a form feed: one blank sheet", "   \r\n  \f\r", {{}}},
      {"CP850 text kept", std::string("Cópia Nº 1"_cp), {{{std::string("Cópia Nº 1"_cp)}}}},
      {"other control bytes print nothing", "A\x07" "B\0C\tD\x7f"s, {{{"ABCD"}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(stream_pages(c.stream), c.pages) << c.what;
}

// SI condenses until DC2, and SO widens until DC4 or the line ends. A line takes the pitch in
// force at its first printed character. In the fifth case, A is printed after SI, so "     AB" is
// condensed, even though DC2 comes before B.
TEST(StreamPages, PitchOfEachLine) {
  struct Case {
    const char* what;
    std::string stream;
    StreamPage page;
  } cases[] = {
      {"condensed holds until normal",
       "\x0f" "REDUZIDO\r\nSEGUE\r\n\x12NORMAL", {{"REDUZIDO", C}, {"SEGUE", C}, {"NORMAL", N}}},
      {"double width until DC4", "\x0eLARGO\x14\r\nDEPOIS", {{"LARGO", D}, {"DEPOIS", N}}},
      {"double width ends with its line", "\x0eLARGO\r\nDEPOIS", {{"LARGO", D}, {"DEPOIS", N}}},
      {"double width over condensed, condensed after",
       "\x0f\x0eLARGO\r\nREDUZIDO", {{"LARGO", D}, {"REDUZIDO", C}}},
      {"the pitch at the first character counts",
       "   \x0f  A\x12" "B\r\n\x0f  \x12X", {{"     AB", C}, {"  X", N}}},
      {"a line with no text is normal", "\x0f\r\nA", {{"", N}, {"A", C}}},
  };
  for (const Case& c : cases) EXPECT_EQ(stream_pages(c.stream), Pages{c.page}) << c.what;
}

// Escape sequences are consumed without printing. The s suffix keeps the NUL parameters in the
// literals. Sequences opened by "(" or "&" run to their upper-case letter, or stop at a control
// byte. Sequences cut short by the end of the stream print nothing.
TEST(StreamPages, EscapeSequencesPrintNothing) {
  struct Case {
    const char* what;
    std::string stream;
    StreamPage page;
  } cases[] = {
      {"escape and one byte", "\x1b" "MX\x1b" "EY", {{"XY"}}},
      {"command with one parameter", "\x1b" "W1X\x1b-\x01Y\x1b!\x00Z"s, {{"XYZ", D}}},
      {"page length in lines and in inches", "\x1b" "C\x42X\x1b" "C\x00\x0bY"s, {{"XY"}}},
      {"double width ends with ESC W 0", "\x1b" "W1X\x1b" "W0\r\nY", {{"X", D}, {"Y", N}}},
      {"parameterized, to its upper-case letter", "\x1b(s16.66HX\x1b&l1o2AY", {{"XY"}}},
      {"parameterized, cut by a control byte", "\x1b(s16\r\nX", {{""}, {"X"}}},
      {"ESC SI condenses", "\x1b\x0fX", {{"X", C}}},
      {"ESC SO widens", "\x1b\x0eX\r\nY", {{"X", D}, {"Y", N}}},
      {"parameter cut by the end", "A\x1bW", {{"A"}}},
      {"escape at the end", "A\x1b", {{"A"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(stream_pages(c.stream), Pages{c.page}) << c.what;
}

// Only a form feed followed by nothing but blanks, CR, LF or byte 26 is removed. Bytes after byte
// 26 are not looked at: in P1 FF SUB FF, the form feed removed is the one before byte 26, and the
// trailing one is passed on.
TEST(StreamPages, HandOffDropsTheFinalFormFeedOnly) {
  struct Case {
    std::string stream;
    std::string handed;
  } cases[] = {
      // the byte before the last is CR here: looking only there missed every such feed
      {"P1\r\n\f\r\x1a", "P1\r\n\r\x1a"},
      {"P1\f\r  \r\n\x1a", "P1\r  \r\n\x1a"},
      {"P1\f\r", "P1\r"},
      {"P1\f\f\r", "P1\f\r"},
      {"P1\f\rP2\r\n\x1a", "P1\f\rP2\r\n\x1a"},
      {"P1\r\n\x1a", "P1\r\n\x1a"},
      {"P1\f\x1a\f", "P1\x1a\f"},
      {"\f", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(without_final_form_feed(c.stream), c.handed) << c.stream;
}

}  // namespace
}  // namespace kx::print
