// Group files read line by line whatever their line ends, and written back as they always were.
#include "print/group_file.h"

#include <gtest/gtest.h>

namespace kx::print {
namespace {

using Cpfs = std::vector<std::string>;

TEST(GroupFile, ReadsTheCpfOfEveryWellFormedLine) {
  struct Case {
    const char* what;
    std::string bytes;
    Cpfs cpfs;
  } cases[] = {
      {"CR LF lines", "\"12345678901\"\r\n\"10987654321\"\r\n", {"12345678901", "10987654321"}},
      // 14-byte lines: read in fixed pieces, the second CPF came out shifted by one
      {"LF lines", "\"12345678901\"\n\"10987654321\"\n\"11111111111\"\n",
       {"12345678901", "10987654321", "11111111111"}},
      {"mixed ends, last line unended", "\"12345678901\"\n\"10987654321\"\r\n\"11111111111\"",
       {"12345678901", "10987654321", "11111111111"}},
      {"blank lines and blanks around", "\r\n  \"12345678901\" \r\n\n\t\r\n\"10987654321\"\r\n",
       {"12345678901", "10987654321"}},
      {"malformed lines skipped",
       "12345678901\r\n"          // no quotes
       "\"1234567890\"\r\n"       // ten digits
       "\"123456789012\"\r\n"     // twelve digits
       "\"123.456.789\"\r\n"      // not digits
       "\"12345678901\r\n"        // unclosed
       "\"10987654321\"\r\n",
       {"10987654321"}},
      {"end-of-file byte after the last line", "\"12345678901\"\r\n\x1a", {"12345678901"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_group_file(c.bytes), c.cpfs) << c.what;
}

TEST(GroupFile, WritesFifteenByteLinesThatReadBack) {
  const Cpfs cpfs = {"12345678901", "10987654321"};
  const std::string bytes = format_group_file(cpfs);
  EXPECT_EQ(bytes, "\"12345678901\"\r\n\"10987654321\"\r\n");
  EXPECT_EQ(parse_group_file(bytes), cpfs);
  EXPECT_EQ(format_group_file({}), "");
}

}  // namespace
}  // namespace kx::print
