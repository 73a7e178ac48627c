#include "os/file_map.h"

#include <gtest/gtest.h>

#include <string>

#include "os/file.h"
#include "temp_folder.h"

namespace kx::os {
namespace {

using testing::TempFolder;

// The mapping is the file's pages, not a copy taken when it was made: writes through another
// open are there at once, and covering more of a file that grew past the mapping's room maps
// it again with the new bytes.
TEST(FileMap, ShowsWritesOfOtherOpensAndGrowsWithTheFile) {
  TempFolder tmp;
  const std::string path = tmp.write("m.bin", "abcdef");
  File reader = File::open(path, File::Mode::read);
  File writer = File::open(path, File::Mode::read_write);
  FileMap map;
  ASSERT_TRUE(map.cover(reader.fd(), 6));
  writer.pwrite("XY", 2, 2);
  EXPECT_EQ(std::string(map.data(), 6), "abXYef");

  const int64_t far = int64_t{8} << 20;  // past the room left for growth
  writer.pwrite("far", 3, far);
  ASSERT_TRUE(map.cover(reader.fd(), far + 3));
  EXPECT_EQ(std::string(map.data() + far, 3), "far");
  EXPECT_EQ(std::string(map.data(), 6), "abXYef");
}

}  // namespace
}  // namespace kx::os
