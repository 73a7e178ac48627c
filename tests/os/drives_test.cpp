/*
 * Checks that DriveMap::from_environment reads HOME and the KAPRIX_DRIVES list, and that
 * linux_path turns drive-letter paths into Linux ones.
 */
#include "os/drives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kx::os {
namespace {

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Keeping the old value in an optional lets the destructor tell an unset variable from an
    // empty one.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DriveMap, ComesFromHomeAndKaprixDrivesIgnoringMalformedEntries) {
  ScopedEnv home("HOME", "/home/ana");
  // Entries are split on ';' and trimmed, and letters are upper-cased; x, 1=/um, F= and G:/g are
  // dropped.
  ScopedEnv drives("KAPRIX_DRIVES", " d=/mnt/dados ; E=/srv/e;x;1=/um;F=;G:/g");
  const DriveMap map = DriveMap::from_environment();
  EXPECT_EQ(map.home, "/home/ana");
  EXPECT_EQ(map.drives, (std::map<char, std::string>{{'D', "/mnt/dados"}, {'E', "/srv/e"}}));
  EXPECT_EQ(linux_path("d:\\Clientes\\2015", map), "/mnt/dados/Clientes/2015");
  // An unmapped letter falls back to the home folder.
  EXPECT_EQ(linux_path("G:\\IR", map), "/home/ana/IR");
}

}  // namespace
}  // namespace kx::os
