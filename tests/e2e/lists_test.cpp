// The item lists in the real program inside tmux: an income row typed in the titular's company
// income list and saved into the folder, and a row typed and then lost with the program, brought
// back by the restore.
#include <gtest/gtest.h>

#include <string>

#include "tmux.h"

namespace {

using kx::e2e::kaprix_on;
using kx::e2e::run;
using kx::e2e::Tmux;
using kx::e2e::TmuxTest;

constexpr const char* kCpf = "11144477735";

std::string kaprix(const std::string& args) {
  return run(std::string("'") + KX_KAPRIX + "' " + args + " 2>&1");
}

// A new taxpayer, then screen 1 with the cursor on the new row of the company income list, and
// a row typed there: the source's name, its income and tax withheld, its CNPJ.
void type_income_row(Tmux& t) {
  t.keys("M-i");
  ASSERT_TRUE(t.wait_for("F1=Nome", 10000)) << t.screen();
  t.keys(kCpf);
  ASSERT_TRUE(t.wait_for("Inclui?")) << t.screen();
  t.keys("s");
  ASSERT_TRUE(t.wait_for("Identificação F6")) << t.screen();
  t.keys("Escape");
  kx::system_clock().sleep_ms(500);  // Esc stands alone: not the prefix of the next key
  t.keys("F1");
  ASSERT_TRUE(t.wait_for("Fonte pagadora")) << t.screen();
  // Filling the decimals ends the amount's edit, as Enter does.
  t.keys("'EMPRESA ABC' Enter Right 50000 Enter Right Right 4321,09");
  ASSERT_TRUE(t.wait_for("4.321,09")) << t.screen();
  t.keys("Right Right Right 11222333000181 Enter");
  ASSERT_TRUE(t.wait_for("11.222.333/0001-81")) << t.screen();  // stored formatted
  // The screen's totals follow the list.
  ASSERT_TRUE(t.wait_for("50.000,00")) << t.screen();
}

std::string income_rows(const std::string& folder) {
  return run(std::string("'") + KX_KXDBF + "' dump '" + folder + "/IMP0215.DBF' 2>&1");
}

TEST_F(TmuxTest, AnIncomeRowTypedInTheListIsSavedAndComputed) {
  kx::os::testing::TempFolder tmp;
  kx::e2e::install(tmp);
  Tmux t(kaprix_on(tmp, "list.sh"), 80, 27);
  type_income_row(t);
  t.keys("M-t");  // leaves the declaration saving it
  ASSERT_TRUE(t.wait_for("F1=Nome", 10000)) << t.screen();

  const std::string folder = tmp / "Kaprix";
  const std::string rows = income_rows(folder);
  EXPECT_NE(rows.find(std::string(kCpf) + ",J,EMPRESA ABC,"), std::string::npos) << rows;
  EXPECT_NE(rows.find(",50000.00,"), std::string::npos) << rows;
  EXPECT_NE(rows.find("11.222.333/0001-81"), std::string::npos) << rows;
  const std::string lines = kaprix("calc --folder '" + folder + "' " + kCpf);
  EXPECT_NE(lines.find("I13_01=50000.00\n"), std::string::npos) << lines;
}

TEST_F(TmuxTest, ARowTypedBeforeTheProgramWasKilledIsRestored) {
  kx::os::testing::TempFolder tmp;
  kx::e2e::install(tmp);
  {
    Tmux t(kaprix_on(tmp, "list.sh"), 80, 27);
    t.keep_when_ended();
    type_income_row(t);
    run("kill -KILL " + t.pane("#{pane_pid}"));
    ASSERT_TRUE(t.wait_for_pane("#{pane_dead}", "1"));
  }
  Tmux t(kaprix_on(tmp, "list.sh"), 80, 27);
  t.keys("M-i");
  ASSERT_TRUE(t.wait_for("F1=Nome", 10000)) << t.screen();
  t.keys(kCpf);
  // The taxpayer was never saved into the folder: it is new there, and its copies are offered.
  ASSERT_TRUE(t.wait_for("Inclui?")) << t.screen();
  t.keys("s");
  ASSERT_TRUE(t.wait_for("Deseja recuperar as últimas informações trabalhadas?", 10000))
      << t.screen();
  t.keys("s");
  ASSERT_TRUE(t.wait_for("Identificação F6", 10000)) << t.screen();
  t.keys("Escape");
  kx::system_clock().sleep_ms(500);
  t.keys("F1");
  ASSERT_TRUE(t.wait_for("EMPRESA ABC")) << t.screen();
  EXPECT_TRUE(t.wait_for("50.000,00")) << t.screen();
  t.keys("M-t");
  ASSERT_TRUE(t.wait_for("F1=Nome", 10000)) << t.screen();
  const std::string rows = income_rows(tmp / "Kaprix");
  EXPECT_NE(rows.find(std::string(kCpf) + ",J,EMPRESA ABC,"), std::string::npos) << rows;
}

}  // namespace
