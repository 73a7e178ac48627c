/*
 * Checks where a note of the declaration leads: first a table of note_place cases, then the notes
 * list (table 11) edited with typed keys. NotesTest's SetUp gives the taxpayer two notes, one
 * without a page and one with page 5 and code 46, and opens the declaration before each notes()
 * call.
 */
#include <gtest/gtest.h>

#include "declaration/note_place.h"
#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

// Pages 0 and 1 give no place. On page 2 the code or text picks an option of screen 1. Code 30
// keeps a current option of 14 but falls back to 11 when the current one is 41.
TEST(NotePlace, TheNotesPageAndOnTheCompanyIncomeScreenItsCodeAndText) {
  struct Case {
    int page, code;
    const char* text;
    int current;
    // The expected screen and option, nullopt when the note leads nowhere.
    std::optional<Place> place;
  } cases[] = {
      {0, 15, "", 41, std::nullopt},  // no page
      {1, 15, "", 41, std::nullopt},
      {5, 15, "Dependente sem nome", 11, Place{4, 41}},
      {12, 3, "", 11, Place{11, 62}},
      {2, 26, "Rendimento do Titular", 13, Place{1, 11}},
      {2, 81, "Rendimento Acumulado", 11, Place{1, 12}},
      {2, 88, "Rendimento de Dependente", 11, Place{1, 13}},
      {2, 84, "Fonte sem CNPJ", 13, Place{1, 11}},
      {2, 45, "", 11, Place{1, 13}},
      {2, 42, "", 11, Place{1, 13}},
      {2, 75, "", 11, Place{1, 12}},
      {2, 89, "Depende", 13, Place{1, 11}},
      {2, 30, "", 14, Place{1, 14}},  // any other code keeps the option
      {2, 30, "", 41, Place{1, 11}},  // unless it is not one of the screen's
  };
  for (const Case& c : cases) {
    // Page, code and text are streamed so a failing row can be told apart.
    EXPECT_EQ(note_place(c.page, c.code, c.text, c.current), c.place)
        << c.page << " " << c.code << " " << c.text;
  }
}

class NotesTest : public ListsTest {
 protected:
  void SetUp() override {
    taxpayer(kTaxpayer);
    // This note has no PAGINA, so Ctrl-Enter on it leaves the cursor in place.
    add(11, {{"CPF", kTaxpayer}, {"OBSERV", "Nota sem pagina"}});
    add(11, {{"CPF", kTaxpayer}, {"OBSERV", "Dependente sem CPF"}, {"CODERR", "46"},
             {"PAGINA", "5"}});
    open();
  }
  // Queues the keys in the harness, then runs list 11 in a fixed rectangle with the pending flag,
  // returning the key that ended the edit.
  int notes(bool pending, const std::string& keys) {
    ListScope scope;
    scope.pending = pending;
    fx.h.type(keys);
    return lists.EDITA(11, {ui::Rect{7, 9, 22, 70}, false, scope});
  }
};

TEST_F(NotesTest, CtrlEnterInPendingItemsModeGoesWhereTheNotePoints) {
  // A note without a page stays; the next one asks for its screen and ends the list.
  EXPECT_EQ(notes(true, "<Ctrl-Enter><Down><Ctrl-Enter>"), ui::key::kReadKilled);
  EXPECT_TRUE(editor.screen_asked());
}

TEST_F(NotesTest, CtrlEnterOutsideItDoesNotMove) {
  // Outside pending mode Ctrl-Enter on the paged note is ignored, so only Esc ends the list and no
  // screen is asked for.
  EXPECT_EQ(notes(false, "<Down><Ctrl-Enter><Esc>"), ui::key::kEsc);
  EXPECT_FALSE(editor.screen_asked());
}

}  // namespace
}  // namespace kx::declaration::testing
