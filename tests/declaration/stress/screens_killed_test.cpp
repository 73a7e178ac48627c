// A declaration edited on its screens and the process killed with SIGKILL while a key is typed:
// every field left before is in the working copies, and the restore of the next opening brings
// it back; only the field being typed is lost.
#include <signal.h>

#include "../../os/child.h"
#include "../screens_fixture.h"

namespace kx::declaration::testing {
namespace {

using ScreensKilled = ScreensTest;

TEST_F(ScreensKilled, EveryFieldLeftBeforeTheKillIsRestored) {
  taxpayer(kTaxpayer);
  // TEMRURAL (key 1), the name (keys 2-10), Enter (11), then the birth date (12...).
  const std::string keys = "<Enter>NOVO NOME<Enter>150619";
  struct Case {
    int killed_at;  // the key about to be delivered when the process dies
    const char* name;
  } cases[] = {{6, "ANA SOUSA"}, {11, "ANA SOUSA"}, {12, "NOVO NOME"}, {15, "NOVO NOME"}};
  for (const Case& c : cases) {
    os::testing::Child child([&](const os::testing::Channel&) {
      open();
      int seen = 0;
      fx.h.terminal.on_key = [&](const ui::Event&) {
        if (++seen == c.killed_at) ::raise(SIGKILL);
      };
      run(6, 61, keys);
      return 0;
    });
    EXPECT_EQ(child.wait(), -1) << c.killed_at;  // killed
    fx.globals.OPCAO_1 = kEditCommand;
    ASSERT_TRUE(editing.load(kTaxpayer, Origin::existing, true)) << c.killed_at;
    EXPECT_TRUE(editing.open()->restored());
    EXPECT_EQ(text("NOMECONTR"), c.name) << c.killed_at;
    EXPECT_TRUE(values().date("NASCIMENTO").empty()) << c.killed_at;  // being typed: lost
    ASSERT_TRUE(editing.save(1));
    editing.close_copies();
    fx.workspace.close_all();
    // The folder has the restored declaration; the next case starts from it again.
    ASSERT_TRUE(editing.load(kTaxpayer, Origin::existing, false));
    EXPECT_EQ(text("NOMECONTR"), c.name);
    values().set("NOMECONTR", std::string("ANA SOUSA"));
    ASSERT_TRUE(editing.save(1));
    editing.close_copies();
    fx.workspace.close_all();
  }
}

}  // namespace
}  // namespace kx::declaration::testing
