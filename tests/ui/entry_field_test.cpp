/*
 * Drives EntryField through scripted keystrokes on a ScreenHarness and checks two things: the
 * value it writes back into the Value, and the characters it leaves on screen from row 5, column
 * 10. Each test builds a field over a Value holding a string, Decimal, Date or bool, and queues
 * key names or paste events on the harness terminal. It then calls read, which consumes that
 * script and returns the key that ended the edit. Case tables pair a picture, a starting value and
 * a script with the stored and shown results, so template, numeric, paste and exit-key handling
 * are each checked under several pictures.
 */
#include "ui/entry_field.h"

#include <gtest/gtest.h>

#include "base/cp850.h"
#include "ui/harness.h"
#include "ui/keys.h"

namespace kx::ui {
namespace {

// One harness serves every case of a test, so each edit reads from the same terminal queue and
// draws over the same screen cells as the case before it.
class EntryFieldTest : public ::testing::Test {
 protected:
  ScreenHarness h;
  // Reads `var` through `picture` with `script`; returns the exit key.
  int edit(Value& var, std::string_view picture, std::string_view script) {
    // Row 5, column 10 must match the coordinates that every h.text and cursor_col check reads
    // back.
    EntryField f(h.screen, 5, 10, var, picture, 0x70, 0x1F);
    h.type(script);
    int k = f.read(&h.frame.keys(), &h.frame);
    // Keys still queued here mean the field ended before the script ran out; picture and script
    // are printed to find the case.
    EXPECT_TRUE(h.terminal.script_done()) << picture << " " << script;
    return k;
  }
};

TEST_F(EntryFieldTest, TemplatesFillPlaceholdersAndStoreWithoutInsertedLiterals) {
  struct Case {
    const char* picture;
    const char* start;
    const char* script;
    const char* stored;
    const char* shown;
  } cases[] = {
      {"@R 999.999.999-99", "           ", "111a44477735", "11144477735", "111.444.777-35"},
      {"@R 99999-999", "        ", "01310<Left><Left><Left>9<Enter>", "01910   ", "01910-   "},
      {"@!", "    ", "ab<Enter>", "AB  ", "AB  "},
      {"@R !!!!!-!", "      ", "ab12cd", "AB12CD", "AB12C-D"},
      {"", "abcde", "<End><Backspace>X<Home><Del><Enter>", "bcX  ", "bcX  "},
      {"@K", "antigo", "x<Enter>", "x     ", "x     "},
      {"", "antigo", "x<Enter>", "xntigo", "xntigo"},                 // without K: overwrite
      {"", "abcd", "<Ins>x<Enter>", "xabc", "xabc"},                   // insert
      {"", "abc", "<Right>Z<Enter>", "aZc", "aZc"},
  };
  // With @R the template's literals are drawn but not stored. For 111a44477735 the letter is
  // refused, the screen shows 111.444.777-35 and the variable keeps only the eleven digits.
  for (const auto& c : cases) {
    Value v = std::string(c.start);
    edit(v, c.picture, c.script);
    EXPECT_EQ(std::get<std::string>(v), c.stored) << c.picture << " " << c.script;
    // Only as many cells as the expected text holds are read, starting at the field's first
    // column.
    EXPECT_EQ(h.text(5, 10, static_cast<int>(std::string(c.shown).size())), c.shown) << c.picture;
  }
}

TEST_F(EntryFieldTest, NumbersClearOnTheFirstKeyAndJumpToTheDecimals) {
  struct Case {
    const char* picture;
    const char* start;
    const char* script;
    const char* stored;
    const char* shown;
  } cases[] = {
      {"@E 999,999.99", "12.5", "1234,5<Enter>", "1234.5", "  1.234,50"},
      {"@E 999,999.99", "12.5", "7.25", "7.25", "      7,25"},  // the last decimal ends it
      {"@E 999,999.99", "12.5", "-3<Enter>", "-3", "     -3,00"},
      {"@E 999,999.99", "12.5", "<End>9", "12.59", "     12,59"},  // a cursor key first keeps
      {"999", "5", "x42<Enter>", "42", " 42"},                               // letters are refused
      {"@ 9", "1", "3", "3", "3"},
  };
  // @E shows a comma as the decimal mark and dots between thousands, while the Decimal keeps a
  // point. Typing 1234,5 stores 1234.5 and shows 1.234,50 right-aligned in ten cells.
  for (const auto& c : cases) {
    Value v = *Decimal::parse(c.start);
    edit(v, c.picture, c.script);
    EXPECT_EQ(std::get<Decimal>(v), *Decimal::parse(c.stored)) << c.picture << " " << c.script;
    EXPECT_EQ(h.text(5, 10, static_cast<int>(std::string(c.shown).size())), c.shown) << c.script;
  }
}

TEST_F(EntryFieldTest, ExitKeysAndEsc) {
  Value v = std::string("abc");
  EXPECT_EQ(edit(v, "", "x<Esc>"), key::kEsc);
  EXPECT_EQ(std::get<std::string>(v), "abc");  // Esc keeps the variable
  // The expected code comes from the key name between the angle brackets, so it matches the
  // script's own spelling; v is reused, so each edit starts from the value the previous one left.
  for (const char* k : {"<Up>", "<Down>", "<PgDn>", "<PgUp>", "<Ctrl-Enter>", "<Tab>", "<Shift-Tab>"}) {
    EXPECT_EQ(edit(v, "", k), *key::from_name(std::string_view(k).substr(1, std::string_view(k).size() - 2))) << k;
  }
  // Eight digits fill an @D field in day, month, year order, so 30042015 reads as 30 April 2015
  // with no Enter typed.
  Value d = Date{};
  edit(d, "@D", "30042015");  // typed past the end: ends as Enter
  EXPECT_EQ(std::get<Date>(d), *Date::from_ymd(2015, 4, 30));
  Value yes = false;
  edit(yes, "", "s");
  EXPECT_TRUE(std::get<bool>(yes));
}

// @S5 shows five of the twenty cells. The on_key hook runs as g is delivered, before the field
// handles it: the view then starts at c, and the cursor sits on the blank at column 14, four cells
// into the field.
TEST_F(EntryFieldTest, ScrollsSidewaysInANarrowField) {
  Value v = std::string(20, ' ');
  EntryField f(h.screen, 5, 10, v, "@S5", 0x70, 0x1F);
  EXPECT_EQ(f.shown_width(), 5);
  h.type("abcdefg");
  h.terminal.on_key = [&](const Event& e) {
    if (e.code == 'g') {
      EXPECT_EQ(h.text(5, 10, 5), "cdef ");  // the view follows the cursor
      EXPECT_EQ(h.cursor_col(), 14);
    }
  };
  h.type("<Enter>");
  f.read();
  // The stored string keeps its full twenty characters: seven typed and thirteen trailing blanks.
  EXPECT_EQ(std::get<std::string>(v), "abcdefg" + std::string(13, ' '));
  EXPECT_EQ(h.text(5, 10, 6), "abcde ");  // shown from the start again, never past its width
}

// Pasted text is typed, never acted on: control characters and what the template refuses are
// left out, typing stops when the field is full, and only a key ends the edit.
TEST_F(EntryFieldTest, PastedTextIsTypedUntilTheFieldIsFullAndNeverEndsTheEdit) {
  // Each paste is converted from UTF-8 to CP850 before it is fed. In the plain case the carriage
  // return, escape and tab bytes are dropped and S[Ax overwrites abcdef from the start, giving
  // S[Axef; in the @! case the three cells fill with JOÃ and the rest is dropped.
  struct Case {
    const char* picture;
    Value start;
    std::string_view paste;  // UTF-8
    Value stored;
  } cases[] = {
      {"@R 999.999.999-99", std::string(11, ' '), "123.456.789-09\r\n", std::string("12345678909")},
      {"", std::string("abcdef"), "S\r\x1b[A\x1bx\t", std::string("S[Axef")},
      {"@!", std::string(3, ' '), "joão da silva", std::string(cp850::from_utf8("JOÃ"))},
      {"@E 999,999.99", *Decimal::parse("12.5"), "1.234,56", *Decimal::parse("1234.56")},
      {"@D", Date{}, "01/02/2015<F1>", *Date::from_ymd(2015, 2, 1)},
  };
  // F1 is bound so that the <F1> text inside the date paste would count as an action if it were
  // ever acted on; actions must stay at zero.
  KeyScope scope(h.frame.keys());
  int actions = 0;
  scope.set(key::f(1), [&] { ++actions; });
  for (const auto& c : cases) {
    Value v = c.start;
    h.terminal.feed(Event::paste(cp850::from_utf8(c.paste)));
    // Only the queued Enter ends each edit, even when the paste fills the field or carries a
    // carriage return.
    EXPECT_EQ(edit(v, c.picture, "<Enter>"), key::kEnter) << c.picture;
    EXPECT_EQ(v, c.stored) << c.picture;
  }
  EXPECT_EQ(actions, 0);
}

// F2 runs its bound action while the field is reading without ending the edit; the Enter that
// follows ends it.
TEST_F(EntryFieldTest, BoundKeysRunInsideTheField) {
  Value v = std::string("abc");
  int calls = 0;
  KeyScope scope(h.frame.keys());
  scope.set(key::f(2), [&] { ++calls; });
  edit(v, "", "<F2><Enter>");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kx::ui
