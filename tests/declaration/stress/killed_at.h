// Work run in a child process that kills itself with SIGKILL at one of its steps.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "../../os/child.h"

namespace kx::declaration::testing {

// Runs `work` in a child process whose steps (counted by the hook `work` installs) kill it at
// step k; true when the work ran to its end.
inline bool survived(const std::function<void(const std::function<void()>& hook)>& work, int k) {
  os::testing::Child child([&](const os::testing::Channel& channel) {
    int step = 0;
    work([&] {
      if (++step == k) ::raise(SIGKILL);
    });
    channel.send('D');
    return 0;
  });
  const bool completed = child.channel().receive() == 'D';
  const int status = child.wait();
  EXPECT_TRUE(status == -1 || status == 0) << status;
  return completed;
}

}  // namespace kx::declaration::testing
