/*
 * Tests CopyChange, which wraps edits to working copy 2 in a change journal. The journal file
 * exists from the start of a change. A commit keeps the edits and removes the journal. Leaving the
 * scope without a commit rolls the copy back. A change whose process never finished is undone by
 * undo_unfinished_change the next time the copies are opened. The fixture seeds three rows named
 * A, B and C, and change() edits them in three ways so that any rollback can be seen.
 */
#include "declaration/copy_change.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "declaration/working_copies.h"
#include "lists_fixture.h"
#include "os/path.h"
#include "store/layout.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;

class CopyChangeTest : public ListsTest {
 protected:
  void SetUp() override {
    taxpayer(kTaxpayer);
    // Each seeded row belongs to one taxpayer with I1_1 "J" and I1_11 "S", so only I1_2 tells the
    // rows apart.
    for (const char* name : {"A", "B", "C"})
      add(2, {{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_2", name}});
    open();
  }
  // Changes every kind of thing a change does: a row rewritten, one deleted, one added.
  void change() {
    dbf::Table& t = copy();
    t.go_to(1);
    t.set_text("I1_2", "X");
    t.commit();
    t.go_to(2);
    t.delete_record();
    t.append_blank();
    t.set_text("CPF", kTaxpayer);
    t.set_text("I1_2", "NEW");
    t.commit();
  }
  dbf::Table& copy() { return editing.open()->copy(2); }
  std::string journal() { return editing.open()->change_journal(); }
};

TEST_F(CopyChangeTest, ACommittedChangeStaysAndLeavesNoJournal) {
  {
    CopyChange c(*editing.open(), {2});
    // The journal is written when the change begins, before any edit reaches the copy.
    EXPECT_TRUE(os::find_nocase(journal()));
    change();
    c.commit();
  }
  EXPECT_FALSE(os::find_nocase(journal()));
  // Row 1 was renamed to X, row 2 (B) was deleted and so is not listed, and the appended row reads
  // NEW.
  EXPECT_THAT(rows(2, {"I1_2"}), ElementsAre("X", "C", "NEW"));
}

TEST_F(CopyChangeTest, AChangeLeftHalfDoneInTheProcessIsUndone) {
  try {
    CopyChange c(*editing.open(), {2});
    change();
    // The throw unwinds c without a commit, so its destructor must restore the A, B, C rows and
    // remove the journal.
    throw std::runtime_error("disk full");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(os::find_nocase(journal()));
  EXPECT_THAT(rows(2, {"I1_2"}), ElementsAre("A", "B", "C"));
}

TEST_F(CopyChangeTest, AChangeAKilledProcessLeftIsUndoneAtTheNextOpening) {
  // Never ends, as if the process died during it; the static pointer keeps it reachable.
  [[maybe_unused]] static CopyChange* const left = new CopyChange(*editing.open(), {2});
  change();
  checkpoint(copy());
  // The journal path is read while the editing state is still open, since the copies are closed
  // before the undo runs.
  const std::string j = journal();
  // All working-copy slots are closed, as they would be in a fresh process, before the undo reads
  // the files.
  fx.workspace.close_range(store::kFirstWorkingCopy, store::kLastWorkingCopy);
  undo_unfinished_change(fx.globals.LOCTRAB, fx.globals.NUSU, fx.h.clock);
  EXPECT_FALSE(os::find_nocase(j));
  // The copy is reopened straight from its file rather than through editing, so the check sees
  // what the undo left on disk.
  dbf::Table t = open_copy(copy_stem(fx.globals.LOCTRAB, 2, fx.globals.NUSU), 2, fx.h.clock);
  std::vector<std::string> names;
  for (t.go_top(); !t.eof(); t.skip(1)) names.emplace_back(text::trim(t.get_text("I1_2")));
  EXPECT_THAT(names, ElementsAre("A", "B", "C"));
  // An empty result from check() means the restored table passed its own consistency check.
  EXPECT_TRUE(t.check().empty());
}

}  // namespace
}  // namespace kx::declaration::testing
