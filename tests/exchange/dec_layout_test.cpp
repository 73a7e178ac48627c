// The record-layout table held to the declaration tables it writes: every stored field exists
// there with a type that holds its reading, positions are sane and names unique.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "exchange/dec_layout.h"
#include "store/layout.h"

namespace kx::exchange::dec {
namespace {

bool applies(const Field& field, int year) {
  return field.years == Years::both || (field.years == Years::y2014) == (year == 2014);
}

TEST(DecLayout, StoredFieldsExistInTheirTablesWithATypeThatHoldsTheReading) {
  for (const RecordLayout& layout : record_layouts()) {
    for (const Field& field : layout.fields) {
      if (!field.stored()) continue;
      SCOPED_TRACE(std::string(layout.type) + " " + std::string(field.name));
      const int table = field.table ? field.table : layout.table;
      ASSERT_GE(table, 1);
      ASSERT_LE(table, store::kDeclarationTables);
      const dbf::Field* target = store::declaration_layout(table).find(field.name);
      ASSERT_NE(target, nullptr) << "not in table " << table;
      switch (field.reading) {
        case Reading::date: EXPECT_EQ(target->type, dbf::FieldType::date); break;
        case Reading::amount:
        case Reading::signed_amount:
          EXPECT_EQ(target->type, dbf::FieldType::numeric);
          EXPECT_GE(target->decimals, 2);
          break;
        case Reading::number:
          EXPECT_EQ(target->type, dbf::FieldType::numeric);
          EXPECT_GE(target->decimals, field.decimals);
          break;
        default: EXPECT_EQ(target->type, dbf::FieldType::character);
      }
    }
  }
}

TEST(DecLayout, PositionsAndNames) {
  for (const RecordLayout& layout : record_layouts()) {
    SCOPED_TRACE(std::string(layout.type));
    if (layout.skipped) {
      EXPECT_TRUE(layout.fields.empty());
    }
    for (int year : {2014, 2015}) {
      std::set<std::string_view> names;
      for (const Field& field : layout.fields) {
        SCOPED_TRACE(std::string(field.name));
        EXPECT_GE(field.from, 1);
        EXPECT_LE(field.from, field.to);
        if (field.reading == Reading::date) {
          EXPECT_EQ(field.width(), 8);
        }
        if (field.reading == Reading::flag) {
          EXPECT_EQ(static_cast<int>(field.when.size()), field.width());
        }
        if (applies(field, year)) {
          EXPECT_TRUE(names.insert(field.name).second) << "twice in " << year;
        }
      }
    }
  }
}

TEST(DecLayout, TypesAreUniqueAndInFileOrder) {
  const auto all = record_layouts();
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0].type, "header");
  EXPECT_EQ(all[1].type, "draft header");
  std::set<std::string_view> types;
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(types.insert(all[i].type).second) << all[i].type;
    EXPECT_EQ(find_layout(all[i].type), &all[i]);
    if (i > 2 && all[i].type != "T9") {
      EXPECT_LT(all[i - 1].type, all[i].type);
    }
  }
  EXPECT_EQ(all.back().type, "T9");
  EXPECT_EQ(find_layout("57"), nullptr);
}

TEST(DecLayout, FieldsOfAYear) {
  const RecordLayout& id = *find_layout("16");
  EXPECT_EQ(find_field(id, "CPF", 2014)->from, 3);
  EXPECT_EQ(find_field(id, "PROCBRASIL", 2015)->from, 455);
  EXPECT_EQ(find_field(id, "PROCBRASIL", 2014), nullptr);
  EXPECT_EQ(find_field(id, "NOSUCH", 2015), nullptr);
}

}  // namespace
}  // namespace kx::exchange::dec
