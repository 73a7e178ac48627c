/*
 * Runs EXCLUI with key scripts in three modes: 1 deletes whole declarations, 2 only the rural
 * activity, 3 recovers what was deleted. Each test compares every CPF's row count before and
 * after, and checks the messages seen on the screen.
 */
#include <gtest/gtest.h>

#include "screens_fixture.h"
#include "utility/deletion.h"
#include "utility/deletion_screens.h"

namespace kx::utility::testing {
namespace {

class DeletionScreensTest : public ScreensTest {
 protected:
  void run(int mode, const std::string& script) {
    f.h.type(script);
    // Every mode other than 1, recovery included, is given the rural title.
    EXCLUI(f.session, mode, mode == 1 ? "Exclusão de toda a declaração" : "Exclusão apenas da Atividade Rural");
    EXPECT_TRUE(f.h.terminal.script_done());
  }
};

TEST_F(DeletionScreensTest, DeleteThenRecover) {
  const int ana = all_rows(kAna), beto = all_rows(kBeto);
  // ANA is the first row by CPF: marked, confirmed.
  run(1, "<End>S<Esc>S");
  EXPECT_TRUE(seen("Elim."));
  EXPECT_TRUE(seen("Confirma a Exclusão de 1 contribuinte?"));
  EXPECT_EQ(all_rows(kAna), 0);
  EXPECT_EQ(all_rows(kBeto), beto);
  // Mode 3 takes only S, which confirms recovering the one deleted taxpayer.
  run(3, "S");
  EXPECT_TRUE(seen("Recupera   1 contribuinte"));
  EXPECT_EQ(all_rows(kAna), ana);
  EXPECT_EQ(rows(9, kAna, "IMPRE", "S"), 0);  // no longer marked for the next marking list
  // The earlier recovery emptied the store, so Enter only dismisses the message that nothing is
  // left.
  run(3, "<Enter>");
  EXPECT_TRUE(seen("Não há declaração para ser recuperada"));
}

TEST_F(DeletionScreensTest, RuralDeletionKeepsTheDeclaration) {
  run(2, "<End>S<Esc>S");
  EXPECT_EQ(rows(16, kAna), 0);
  // The registry row stays with TEMRURAL set to N, and ANA's two table 2 rows are untouched.
  EXPECT_EQ(rows(9, kAna, "TEMRURAL", "N"), 1);
  EXPECT_EQ(rows(2, kAna), 2);
}

TEST_F(DeletionScreensTest, NothingMarkedOrNotConfirmedDeletesNothing) {
  const int ana = all_rows(kAna);
  // Esc leaves the list with nothing marked. The next run marks ANA but answers N.
  run(1, "<Esc>");
  run(1, "<End>S<Esc>N");
  EXPECT_EQ(all_rows(kAna), ana);
}

TEST_F(DeletionScreensTest, ADeclarationOpenElsewhereIsAskedForAndKeptByDefault) {
  // NUSUAT 03 shows ANA as open on terminal 03. In the first run, Enter takes the default and
  // keeps her. In the second, S deletes her.
  set_registry(kAna, "NUSUAT", "03");
  const int ana = all_rows(kAna);
  run(1, "<End>S<Esc>S<Enter>");
  EXPECT_TRUE(seen("está aberta no terminal 03"));
  EXPECT_EQ(all_rows(kAna), ana);
  run(1, "<End>S<Esc>SS");
  EXPECT_EQ(all_rows(kAna), 0);
}

}  // namespace
}  // namespace kx::utility::testing
