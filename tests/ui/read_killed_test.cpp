// A read killed by a rule of its own field (the form must be built again) leaves no key behind.
#include <gtest/gtest.h>

#include "ui/form.h"
#include "ui/harness.h"
#include "ui/keys.h"

namespace kx::ui {
namespace {

TEST(ReadKilledByARule, TheNextReadReadsTheKeysTyped) {
  ScreenHarness h;
  Value a = std::string(3, ' ');
  bool kill = true;
  Form form{h.frame, 0x70, 0x1F};
  form.add({2, 5, &a, "", {}, [&] {
              if (kill) h.frame.kill_read();
              return true;
            }});
  h.type("x<Enter>yz<Enter>");
  EXPECT_EQ(form.read(), key::kReadKilled);
  kill = false;
  EXPECT_EQ(form.read(), key::kEnter);
  EXPECT_EQ(std::get<std::string>(a), "yz ");
}

}  // namespace
}  // namespace kx::ui
