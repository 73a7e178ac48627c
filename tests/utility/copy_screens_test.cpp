/*
 * Drives the CPF change and part copy screens with typed key scripts on the shared screens
 * fixture, then checks the messages seen and the row counts of each CPF. Each test types its whole
 * script before the call and expects it fully used, so keys left over or missing make the test
 * fail.
 */
#include <gtest/gtest.h>

#include "screens_fixture.h"
#include "utility/copy_screens.h"

namespace kx::utility::testing {
namespace {

class CopyScreensTest : public ScreensTest {};

TEST_F(CopyScreensTest, CpfChange) {
  // ANA's row count before anything. The refused change must leave it as is, and the accepted
  // change must move all of it to the new CPF.
  const int ana = all_rows(kAna);
  // Into a registered CPF: refused, back to the dialog; then into a new one; Esc ends.
  f.h.type(std::string(kAna) + kBeto + "<Enter><Esc>");
  MUDA_CPF(f.session);
  EXPECT_TRUE(f.h.terminal.script_done());
  EXPECT_TRUE(seen("CPF novo já  existente. Não é possível a troca"));
  EXPECT_EQ(all_rows(kAna), ana);
  f.h.type(std::string(kAna) + "39053344705<Enter><Esc>");
  MUDA_CPF(f.session);
  EXPECT_TRUE(f.h.terminal.script_done());
  EXPECT_TRUE(seen("Pronto. CPF Trocado!"));
  EXPECT_EQ(all_rows(kAna), 0);
  EXPECT_EQ(all_rows("39053344705"), ana);
}

TEST_F(CopyScreensTest, PartCopyReplacesTheSameKind) {
  // The origin is ANA and the destination BETO, and S and N answer the dialog before Enter. The
  // copy of mode 4 must then leave BETO with exactly one J row and one L row in table 2.
  f.h.type(std::string(kAna) + kBeto + "SN<Enter>");
  TRANF_PARTE(f.session, 4);
  EXPECT_TRUE(f.h.terminal.script_done());
  EXPECT_TRUE(seen("Copia apenas os rendimentos Recebido de P. Jurídica."));
  EXPECT_TRUE(seen("Dados  transferidos"));
  EXPECT_EQ(rows(2, kBeto, "I1_1", "J"), 1);
  EXPECT_EQ(rows(2, kBeto, "I1_1", "L"), 1);
}

TEST_F(CopyScreensTest, PartCopyOfNothingSaysSo) {
  f.h.type(std::string(kAna) + kBeto + "SS<Enter><Enter>");
  TRANF_PARTE(f.session, 5);
  EXPECT_TRUE(f.h.terminal.script_done());
  EXPECT_TRUE(seen("Sem pagamentos para copiar!"));
  EXPECT_TRUE(seen("Dados não transferidos"));
}

TEST_F(CopyScreensTest, PartCopyOntoTheSameCpfIsRefused) {
  // Origin and destination are both ANA. Enter dismisses the refusal and Esc leaves the dialog.
  f.h.type(std::string(kAna) + kAna + "<Enter><Esc>");
  TRANF_PARTE(f.session, 2);
  EXPECT_TRUE(f.h.terminal.script_done());
  EXPECT_TRUE(seen("CPF original e destino são o mesmo."));
}

}  // namespace
}  // namespace kx::utility::testing
