#include "utility/whole_copy.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>

#include "../os/child.h"
#include "../os/temp_folder.h"
#include "os/folder.h"
#include "os/path.h"

namespace kx::utility {
namespace {

constexpr int kFiles = 20;

std::string name(int n) { return "IMP" + std::to_string(100 + n).substr(1) + "15.DBF"; }
std::string index_name(int n) { return "imp" + std::to_string(100 + n).substr(1) + "15.cdx"; }

void write(const std::string& path, const std::string& bytes) { std::ofstream(path) << bytes; }
std::string read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Folders {
  os::testing::TempFolder tmp;
  std::string from = tmp / "from", to = tmp / "to";
  Folders() {
    os::create_folders(from);
    os::create_folders(to);
    for (int n = 1; n <= kFiles; ++n) {
      write(from + "/" + name(n), "new " + std::to_string(n));
      // The target's files spelt in lower case: the copy replaces them, never adds a second.
      write(to + "/" + os::name_of(index_name(n)).substr(0, 7) + ".dbf", "old " + std::to_string(n));
      write(to + "/" + index_name(n), "index");
    }
  }
  FolderCopy copy() const {
    FolderCopy c{to, {}, {}};
    for (int n = 1; n <= kFiles; ++n) {
      c.files.push_back({from + "/" + name(n), name(n)});
      c.stale.push_back(index_name(n));
    }
    return c;
  }
  // "old" or "new" when every table is that one and the index files match; "mixed" otherwise.
  std::string state() const {
    int olds = 0, news = 0;
    for (int n = 1; n <= kFiles; ++n) {
      const auto file = os::find_nocase(to + "/" + name(n));
      const std::string bytes = file ? read(*file) : "";
      olds += bytes == "old " + std::to_string(n);
      news += bytes == "new " + std::to_string(n);
    }
    const int names = static_cast<int>(os::list_folder(to, "*").size());
    const int indexes = static_cast<int>(os::list_folder(to, "*.cdx").size());
    if (olds == kFiles && indexes == kFiles && names == 2 * kFiles) return "old";
    if (news == kFiles && indexes == 0 && names == kFiles) return "new";
    return "mixed";
  }
};

TEST(WholeCopy, ReplacesTargetsInAnyCaseAndRemovesStaleFiles) {
  Folders f;
  ASSERT_EQ(f.state(), "old");
  copy_whole(f.copy());
  EXPECT_EQ(f.state(), "new");
  EXPECT_FALSE(finish_copy(f.to));
}

// Killed at every step, the target holds all its old files or, once the next copy or start
// finishes what the journal names, all the new ones: never some of each.
TEST(WholeCopy, AKilledCopyLeavesTheTargetOldOrNew) {
  bool completed = false;
  for (int k = 1; !completed; ++k) {
    Folders f;
    os::testing::Child child([&](const os::testing::Channel& channel) {
      int step = 0;
      copy_whole(f.copy(), [&] {
        if (++step == k) ::raise(SIGKILL);
      });
      channel.send('D');
      return 0;
    });
    completed = child.channel().receive() == 'D';
    child.wait();
    const std::string killed = f.state();
    const bool finished = finish_copy(f.to);
    const std::string after = f.state();
    EXPECT_NE(after, "mixed") << "killed at step " << k;
    // Before the journal nothing changed; after it the copy is completed.
    EXPECT_EQ(after, finished || completed ? "new" : "old") << "killed at step " << k;
    if (killed == "old") {
      EXPECT_EQ(after, finished ? "new" : "old");
    }
    ASSERT_LT(k, 100);
  }
}

}  // namespace
}  // namespace kx::utility
