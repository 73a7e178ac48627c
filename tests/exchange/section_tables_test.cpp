// Every field an attribute table names exists in the layout of the table it is read from.
#include <gtest/gtest.h>

#include <set>

#include "exchange/sections.h"
#include "store/layout.h"

namespace kx::exchange {
namespace {

std::vector<SectionTable> every_table() {
  std::vector<SectionTable> all = {identification_table()};
  for (auto tables : {people_tables, income_tables, summary_tables, asset_tables, gain_tables})
    for (const SectionTable& t : tables()) all.push_back(t);
  return all;
}

TEST(SectionTables, FieldsExistInTheirLayouts) {
  for (const SectionTable& t : every_table()) {
    for (const Attr& a : t.attrs) {
      if (a.computed || a.form == Form::literal) continue;
      const int table = a.from == From::summary ? 1 : a.from == From::registry ? 9 : t.table;
      ASSERT_GT(table, 0) << t.element << " " << a.name;
      EXPECT_NE(store::declaration_layout(table).find(a.source), nullptr)
          << t.element << " " << a.name << " reads " << a.source << " of table " << table;
    }
  }
}

// An attribute named twice in one element makes the document unreadable.
TEST(SectionTables, NoAttributeTwiceInAnElement) {
  for (const SectionTable& t : every_table()) {
    std::set<std::string_view> names;
    for (const Attr& a : t.attrs) EXPECT_TRUE(names.insert(a.name).second) << t.element << " " << a.name;
  }
}

}  // namespace
}  // namespace kx::exchange
