// A rule that kills the read it validates for (a form rebuilt by its own rule).
#include <gtest/gtest.h>

#include "ui/form.h"
#include "ui/harness.h"
#include "ui/keys.h"

namespace kx::ui {
namespace {

TEST(FormKill, AKillFromAValidationLeavesNothingToEndTheNextRead) {
  ScreenHarness h;
  Value a = std::string(1, ' '), b = std::string(1, ' ');
  Form first{h.frame, 0x70, 0x1F};
  first.add({2, 5, &a, "", {}, [&] {
               h.frame.kill_read();
               return true;
             }});
  first.add({3, 5, &b, "", {}, {}});
  h.type("S");  // fills the field: it is left and its rule kills the read
  EXPECT_EQ(first.read(), key::kReadKilled);
  EXPECT_FALSE(h.frame.read_killed());

  Form next{h.frame, 0x70, 0x1F};
  next.add({3, 5, &b, "", {}, {}});
  h.type("<Esc>");
  EXPECT_EQ(next.read(), key::kEsc);
  EXPECT_TRUE(h.terminal.script_done());
}

}  // namespace
}  // namespace kx::ui
