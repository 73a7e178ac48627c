// The record-layout table held to the declaration tables it writes: every stored field exists
// there with a type that holds its reading, positions are sane and names unique.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "exchange/dec_layout.h"
#include "store/layout.h"

namespace kx::exchange::dec {
namespace {

// Numbers the file holds with more decimals than their field: the reduction of record 68 is a
// whole percent written with six decimals.
bool whole_in_table(std::string_view type, std::string_view name) {
  // Only this pair of record type and field name is exempt; every other number field must keep at
  // least its file decimals in its column.
  return type == "68" && name == "PER_RED";
}

// A field takes part in a year's name check only when read_in finds that year among its years, so
// one name may appear on fields of disjoint years.
bool applies(const Field& field, int year) { return read_in(field.years, year); }

TEST(DecLayout, StoredFieldsExistInTheirTablesWithATypeThatHoldsTheReading) {
  for (const RecordLayout& layout : record_layouts()) {
    for (const Field& field : layout.fields) {
      // A field that is not stored has no column to be checked against.
      if (!field.stored()) continue;
      SCOPED_TRACE(std::string(layout.type) + " " + std::string(field.name));
      // A nonzero field.table sends the field to another declaration table than its record's; zero
      // falls back to layout.table.
      const int table = field.table ? field.table : layout.table;
      ASSERT_GE(table, 1);
      ASSERT_LE(table, store::kDeclarationTables);
      // ASSERT rather than EXPECT, since the type checks below dereference target.
      const dbf::Field* target = store::declaration_layout(table).find(field.name);
      ASSERT_NE(target, nullptr) << "not in table " << table;
      switch (field.reading) {
        case Reading::date: EXPECT_EQ(target->type, dbf::FieldType::date); break;
        // Amounts come from the file in cents, so their numeric column needs at least two decimals
        // to hold them.
        case Reading::amount:
        case Reading::signed_amount:
          EXPECT_EQ(target->type, dbf::FieldType::numeric);
          EXPECT_GE(target->decimals, 2);
          break;
        case Reading::number:
          EXPECT_EQ(target->type, dbf::FieldType::numeric);
          if (!whole_in_table(layout.type, field.name)) {
            EXPECT_GE(target->decimals, field.decimals);
          }
          break;
        // Text, flags and every other reading are kept in character columns.
        default: EXPECT_EQ(target->type, dbf::FieldType::character);
      }
    }
  }
}

TEST(DecLayout, PositionsAndNames) {
  for (const RecordLayout& layout : record_layouts()) {
    SCOPED_TRACE(std::string(layout.type));
    // A skipped record type reads no field.
    if (layout.skipped) {
      EXPECT_TRUE(layout.fields.empty());
    }
    // A name set is rebuilt for 2014 and for 2015, and only the fields read in that year enter it.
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
          // A flag's when text spans the whole field.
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
    // Types from index 2 on must rise strictly as strings, except T9, which is checked at the end;
    // the two headers stand before them out of this order.
    if (i > 2 && all[i].type != "T9") {
      EXPECT_LT(all[i - 1].type, all[i].type);
    }
  }
  EXPECT_EQ(all.back().type, "T9");
  // 57 has no layout, and the list of known types below leaves it out too.
  EXPECT_EQ(find_layout("57"), nullptr);
}

TEST(DecLayout, EveryRecordTypeOfTheFilesIsKnown) {
  const char* const types[] = {
      "header", "draft header", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26",
      "27", "28", "29", "30", "31", "32", "33", "34", "35", "36", "37", "38", "39", "40", "41",
      "42", "43", "44", "45", "46", "47", "49", "50", "51", "52", "53", "54", "55", "56", "58",
      "59", "60", "61", "62", "63", "64", "65", "66", "67", "68", "69", "80", "81", "82", "83",
      "84", "85", "86", "87", "88", "89", "90", "91", "92", "93", "94", "95", "96", "97", "98",
      "99", "T9"};
  for (const char* type : types) EXPECT_NE(find_layout(type), nullptr) << type;
  // The equal count, with the uniqueness checked above, makes the table hold exactly these types.
  EXPECT_EQ(record_layouts().size(), std::size(types));
}

TEST(DecLayout, FieldsOfAYear) {
  // PROCBRASIL of record 16 is read only in 2015, so the 2014 lookup finds nothing, as does an
  // unknown name.
  const RecordLayout& id = *find_layout("16");
  EXPECT_EQ(find_field(id, "CPF", 2014)->from, 3);
  EXPECT_EQ(find_field(id, "PROCBRASIL", 2015)->from, 455);
  EXPECT_EQ(find_field(id, "PROCBRASIL", 2014), nullptr);
  EXPECT_EQ(find_field(id, "NOSUCH", 2015), nullptr);
}

}  // namespace
}  // namespace kx::exchange::dec
