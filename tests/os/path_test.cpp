/*
 * Checks case-insensitive path lookups against a real tree in a temporary folder, where folders
 * and files differ only in case. It also checks wildcard matching and splitting a path into folder
 * and name. find_nocase only finds what exists, resolve_nocase also spells out paths still to be
 * created, and folder_presence separates a missing folder from one that cannot be looked at.
 */
#include "os/path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "temp_folder.h"

namespace kx::os {
namespace {

using testing::TempFolder;

// Two folders that differ only in case, as when a tree copied from elsewhere is merged.
class CaseTree : public ::testing::Test {
 protected:
  // Both dados and DADOS exist with different files, and both holds a.txt beside A.TXT, so each
  // lookup rule has a tie to settle.
  void SetUp() override {
    tmp.write("x/dados/imp0115.dbf");
    tmp.write("x/dados/Imp0215.Dbf");
    tmp.write("x/DADOS/only_upper.txt");
    tmp.write("x/both/a.txt");
    tmp.write("x/both/A.TXT");
    tmp.write("x/Trab/keep");
  }
  std::string at(const std::string& relative) const { return tmp / relative; }
  TempFolder tmp;
};

// When several entries match a component, find_nocase prefers the exact spelling, then tries them
// in byte order, moving past one that leads nowhere. A file used as a folder, a missing name and
// an empty path give nullopt.
TEST_F(CaseTree, FindsEachComponentWithoutRegardToCase) {
  struct Case {
    std::string query;
    std::optional<std::string> found;
  } cases[] = {
      {"x/dados/imp0115.dbf", "x/dados/imp0115.dbf"},
      {"x/Dados/IMP0115.DBF", "x/dados/imp0115.dbf"},
      // "DADOS" comes first in byte order but does not hold the file: the search goes on.
      {"x/DADOS/imp0215.DBF", "x/dados/Imp0215.Dbf"},
      {"x/dados/ONLY_UPPER.TXT", "x/DADOS/only_upper.txt"},
      {"X/dAdOs", "x/DADOS"},
      {"x/both/A.TXT", "x/both/A.TXT"},  // the exact spelling wins
      {"x/both/a.txt", "x/both/a.txt"},
      {"x/both/a.TXT", "x/both/A.TXT"},  // otherwise the first in byte order
      {"x/dados/imp0315.dbf", std::nullopt},
      {"x/dados/imp0115.dbf/inner", std::nullopt},
      {"y/dados", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::string> expected;
    if (c.found) expected = at(*c.found);
    EXPECT_EQ(find_nocase(at(c.query)), expected) << c.query;
  }
  EXPECT_EQ(find_nocase(""), std::nullopt);
}

// Components that exist take their spelling on disk; from the first missing one on, the query's
// own spelling is kept, so z/A/B comes back unchanged.
TEST_F(CaseTree, ResolvesNewFilesInsideTheFoldersThatExist) {
  struct Case {
    std::string query, resolved;
  } cases[] = {
      {"x/TRAB/KEEP", "x/Trab/keep"},
      {"x/TRAB/IMP0115.DBF", "x/Trab/IMP0115.DBF"},
      {"x/trab/Novo/TMP_0101.DBF", "x/Trab/Novo/TMP_0101.DBF"},
      {"z/A/B", "z/A/B"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_nocase(at(c.query)), at(c.resolved)) << c.query;
}

TEST_F(CaseTree, TellsFilesFromFolders) {
  struct Case {
    std::string query;
    bool file, folder;
  } cases[] = {
      {"x/DADOS/IMP0115.DBF", true, false},
      {"X/TRAB", false, true},
      {"x/trab/none", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_exists(at(c.query)), c.file) << c.query;
    EXPECT_EQ(folder_exists(at(c.query)), c.folder) << c.query;
  }
}

// Presence is unknown when a path cannot be settled: a link loop, a relative or empty path, or a
// folder that cannot be read. A file, or anything under one, is absent.
TEST_F(CaseTree, TellsAMissingFolderFromOneThatCannotBeLookedAt) {
  // The target is relative to x, so the link points at itself and any lookup through it loops.
  std::filesystem::create_symlink("loop", at("x/loop"));  // a link to itself
  struct Case {
    std::string query;
    Presence expected;
  } cases[] = {
      {at("X/TRAB"), Presence::present},
      {at("x/trab/none"), Presence::absent},
      {at("y/z"), Presence::absent},
      {at("x/dados/imp0115.dbf"), Presence::absent},  // a file is no folder
      {at("x/dados/imp0115.dbf/inner"), Presence::absent},
      {at("x/loop"), Presence::unknown},
      {at("x/loop/inner"), Presence::unknown},
      {"x/Trab", Presence::unknown},  // relative: to what?
      {"", Presence::unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(folder_presence(c.query), c.expected) << c.query;

  // Permissions are put back afterwards so the temporary folder can still be removed.
  if (::geteuid() != 0) {  // permissions do not bind the superuser
    std::filesystem::permissions(at("x/Trab"), std::filesystem::perms::none);
    EXPECT_EQ(folder_presence(at("x/Trab/none")), Presence::unknown);
    std::filesystem::permissions(at("x/Trab"), std::filesystem::perms::owner_all);
  }
}

// Patterns match the whole name: * takes any run of characters, even none or a leading dot, and ?
// exactly one. A trailing .* also matches a name with no dot, so *.* matches LEIAME.
TEST(Wildcard, MatchesWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.CDX", "imp0115.cdx", true},
      {"*.CDX", "imp0115.cdx.bak", false},
      {"*.CDX", "cdx", false},
      {"tmp_*", "TMP_0101.DBF", true},
      {"tmp_*", "xtmp_01", false},
      {"IMP??15.DBF", "imp0115.dbf", true},
      {"IMP??15.DBF", "IMP115.DBF", false},
      {"IMP??15.DBF", "IMP00115.DBF", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false},
      {"*", ".hidden", true},
      {"*.*", "LEIAME", true},
      {"LEIAME.*", "leiame", true},
      {"LEIAME.*", "LEIAME.TXT", true},
      {"LEIAME.*", "LEIAMEX", false},
      {"\xC7*", "\xE7x", false},  // only ASCII letters are folded
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// A trailing slash is ignored, the root's parent is / and a bare name's parent is the current
// folder; joining the two parts gives the path back.
TEST(PathParts, SplitsFolderAndName) {
  struct Case {
    const char* path;
    const char* parent;
    const char* name;
  } cases[] = {
      {"/a/b/IMP0115.DBF", "/a/b", "IMP0115.DBF"},
      {"/a/b/", "/a", "b"},
      {"/b", "/", "b"},
      {"b", ".", "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parent_of(c.path), c.parent) << c.path;
    EXPECT_EQ(name_of(c.path), c.name) << c.path;
  }
  EXPECT_EQ(join_path(parent_of("/a/b"), name_of("/a/b")), "/a/b");
}

}  // namespace
}  // namespace kx::os
