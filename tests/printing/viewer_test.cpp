#include "printing/viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/harness.h"
#include "ui/key_script.h"

namespace kx::printing {
namespace {

using print::Pitch;
using print::StreamLine;
using print::StreamPage;

// What the screen showed before each key: the status line, the first page row, and all of it.
struct Seen {
  std::string status, first_row, screen;
  bool shows(std::string_view text) const { return screen.find(text) != std::string::npos; }
};

class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest() {
    h.terminal.on_key = [this](const ui::Event&) {
      seen.push_back({h.text(ui::kStatusRow), h.text(0), h.terminal.dump()});
    };
  }

  ui::ScreenHarness h;
  std::vector<Seen> seen;
};

// Page 1: 30 lines; page 2: a condensed line of 135 columns, column c holding the letter of its
// block of ten ("a" for 1-10, "b" for 11-20, ...); page 3: one line.
std::vector<StreamPage> fixture() {
  StreamPage first;
  for (int i = 1; i <= 30; ++i) first.push_back({"p1 line " + std::to_string(i), Pitch::normal});
  std::string wide;
  for (int c = 0; c < 135; ++c) wide += static_cast<char>('a' + c / 10);
  return {first, {{wide, Pitch::condensed}, {"normal", Pitch::normal}}, {{"p3", Pitch::normal}}};
}

std::string from(int column) {  // the wide line as shown from `column` (1-based)
  std::string wide;
  for (int c = column - 1; c < 135 && wide.size() < 80; ++c) wide += static_cast<char>('a' + c / 10);
  return wide + std::string(80 - wide.size(), ' ');
}

std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

TEST_F(ViewerTest, KeysMoveThroughPagesLinesAndColumnsThenTheOperatorIsAsked) {
  constexpr const char* kQuestion = "Imprime as páginas mostradas?";
  struct Step {
    const char* status;  // what the screen shows...
    std::string first_row;
    const char* keys;    // ...before these keys
  };
  const Step steps[] = {
      {"Página 1 de 3   Linhas 1-25 de 30   Colunas 1-10 de 10", padded("p1 line 1"), "<Down>"},
      {"Página 1 de 3   Linhas 2-26 de 30", padded("p1 line 2"), "<Down><Down><Down><Down><Down><Down>"},
      {"Página 1 de 3   Linhas 6-30 de 30", padded("p1 line 6"), "<Up>"},  // the last line stops it
      {"Página 1 de 3   Linhas 5-29 de 30", padded("p1 line 5"), "<Right>"},
      {"Linhas 5-29 de 30   Colunas 1-10 de 10", padded("p1 line 5"), "<PgDn>"},  // nothing wider
      {"Página 2 de 3   Linhas 1-2 de 2   Colunas 1-80 de 135", from(1), "<Right>"},
      {"Página 2 de 3   Linhas 1-2 de 2   Colunas 11-90 de 135", from(11),
       "<Right><Right><Right><Right><Right>"},
      {"Colunas 56-135 de 135", from(56), "<End>"},  // the widest line's end stops it
      {"Página 3 de 3   Linhas 1-1 de 1   Colunas 1-2 de 2", padded("p3"), "<Home>"},
      {"Página 1 de 3   Linhas 1-25 de 30   Colunas 1-10 de 10", padded("p1 line 1"), "<PgUp>"},
      {"Página 1 de 3   Linhas 1-25 de 30", padded("p1 line 1"), "<End><PgUp>"},
      {"Página 2 de 3   Linhas 1-2 de 2   Colunas 1-80 de 135", from(1), "<Esc>"},
  };
  std::string script;
  for (const Step& s : steps) script += s.keys;
  h.type(script + "S");
  EXPECT_TRUE(view_pages(h.messages, fixture()));
  EXPECT_TRUE(h.terminal.script_done());

  std::size_t at = 0;  // one snapshot per key
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    ASSERT_LT(at, seen.size());
    EXPECT_NE(seen[at].status.find(s.status), std::string::npos) << seen[at].status;
    EXPECT_EQ(seen[at].first_row, s.first_row);
    EXPECT_FALSE(seen[at].shows(kQuestion));
    at += ui::parse_key_script(s.keys).size();
  }
  ASSERT_EQ(at + 1, seen.size());
  EXPECT_TRUE(seen[at].shows(kQuestion));  // asked after Esc, over the page shown last
  EXPECT_EQ(seen[at].first_row, from(1));
}

TEST_F(ViewerTest, TheAnswerSaysWhetherToPrint) {
  struct Case {
    const char* keys;
    bool print;
  } cases[] = {{"<Esc>S", true}, {"<Esc>N", false}, {"<PgDn><Esc><Right><Enter>", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    h.type(c.keys);
    EXPECT_EQ(view_pages(h.messages, fixture()), c.print);
    EXPECT_TRUE(h.terminal.script_done());
    EXPECT_EQ(h.frame.window_count(), 1);  // the viewer is closed
  }
}

TEST_F(ViewerTest, NoPagesIsNothingToPrint) {
  h.type("<Enter>");
  EXPECT_FALSE(view_pages(h.messages, {}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].shows("Nada para imprimir!!"));
}

}  // namespace
}  // namespace kx::printing
