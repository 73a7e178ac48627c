// The adapter over rows from anywhere: every kind of field read by name into the computation's
// input, the rural result of the registry's country, and the values written back.
#include <gtest/gtest.h>

#include <map>

#include "declaration/row_values.h"
#include "declaration/tax_adapter.h"
#include "store/layout.h"

namespace kx::declaration {
namespace {

// Rows kept in memory, as the declaration editor's working copies will give them.
class MemoryRows : public DeclarationRows {
 public:
  // Each row starts as a blank record of the table's layout length and gets its values from
  // with_values, which throws StoreError on a value that does not fit. Rows are kept per table in
  // the order added.
  void add(int table, const std::vector<NamedValue>& values) {
    const dbf::Schema& s = store::declaration_layout(table);
    rows_[table].push_back(with_values(s, std::string(s.record_length(), ' '), values));
  }
  // Uses the same layout as add, so visit reads each row's bytes with the schema they were built
  // from.
  const dbf::Schema* schema(int table) override { return &store::declaration_layout(table); }
  // Rows are visited in the order they were added. A table never added gets an empty list from the
  // map's operator[], so nothing is visited.
  void visit(int table, const std::function<void(const dbf::RecordView&)>& visit) override {
    for (const std::string& bytes : rows_[table]) visit(dbf::RecordView(*schema(table), bytes));
  }
  // Keeps the updates and reports success, so a test can inspect exactly what write_results would
  // write.
  bool store(const std::vector<RowUpdate>& updates) override {
    stored = updates;
    return true;
  }
  std::vector<RowUpdate> stored;

 private:
  std::map<int, std::vector<std::string>> rows_;
};

TEST(TaxAdapter, ReadsEveryKindOfFieldByName) {
  MemoryRows rows;
  rows.add(9, {{"CPF", std::string("52998224725")}, {"NASCIMENTO", *Date::from_ymd(1949, 12, 31)},
               {"USAPADRAO", std::string("N")}, {"ATV_BRASIL", std::string("N")},
               {"I9_3", "1234.56"_dec}});
  rows.add(1, {{"CPF", std::string("52998224725")}, {"SO_REC", false}, {"CAL_AUTO", 2},
               {"DATASAIDA", *Date::from_ymd(2014, 8, 15)}});
  // The test expects I6_412 to land in I6_4m[11] and the blank-padded I6_7 to come back trimmed.
  rows.add(6, {{"I6_3", 10}, {"I6_6", 2}, {"I6_412", "99.5"_dec}, {"I6_7", std::string("123  ")}});
  // Two-part suffixes are read as a pair: I2_713 becomes at(7, 13) and I2_101 becomes at(1, 1).
  rows.add(12, {{"CPFDEPEN", std::string("11144477735")}, {"I2_713", "7.13"_dec},
                {"I2_101", "1.01"_dec}});
  // The abroad activity carries OPT_20E "S", SO_TOTAL true and I3_12OD, which the test expects in
  // I3_OD[11].
  rows.add(15, {{"ATV_BRASIL", std::string("N")}, {"I4R_04", "20"_dec}, {"OPT_20E", std::string("S")},
                {"SO_TOTAL", true}, {"I3_12OD", "7"_dec}});
  // Herd fields map by kind and column: I7_1B to herd[0][0], I7_4B to herd[0][3] and I7_5V1 to
  // herd[4][4].
  rows.add(15, {{"ATV_BRASIL", std::string("S")}, {"I4R_04", "10"_dec}, {"I7_1B", 10},
                {"I7_4B", 15}, {"I7_5V1", 2}});
  rows.add(16, {{"ATV_BRASIL", std::string("S")}, {"I2R_04", "50"_dec}, {"VALITR", "3"_dec},
                {"I2R_01", std::string("SITIO")}});
  // A property with a blank ATV_BRASIL joins neither activity: Brazil keeps only its one property
  // and abroad has none.
  rows.add(16, {{"ATV_BRASIL", std::string(" ")}, {"I2R_04", "60"_dec}});
  rows.add(19, {{"ATV_BRASIL", std::string("S")}, {"DT_LC", *Date::from_ymd(2014, 2, 3)},
                {"VALOR", "9"_dec}, {"NROIMO", 1}, {"TIPOCR", std::string("D")},
                {"TEMITR", std::string("S")}});

  // value() throws if read_declaration found no declaration. Here a registry row exists, so it is
  // expected to succeed.
  const tax::Declaration d = read_declaration(rows).value();
  EXPECT_EQ(d.registry.CPF, "52998224725");
  EXPECT_EQ(d.registry.NASCIMENTO, *Date::from_ymd(1949, 12, 31));
  EXPECT_EQ(d.registry.USAPADRAO, "N");
  EXPECT_EQ(d.registry.I9_3, "1234.56"_dec);
  EXPECT_FALSE(d.summary.SO_REC);
  EXPECT_EQ(d.summary.CAL_AUTO, 2);
  EXPECT_EQ(d.summary.DATASAIDA, *Date::from_ymd(2014, 8, 15));
  ASSERT_EQ(d.payments.size(), 1u);
  EXPECT_EQ(d.payments[0].I6_3, 10);
  EXPECT_EQ(d.payments[0].I6_6, 2);
  EXPECT_EQ(d.payments[0].I6_4m[11], "99.5"_dec);
  EXPECT_EQ(d.payments[0].I6_7, "123");  // trailing blanks dropped
  ASSERT_EQ(d.monthly.size(), 1u);
  EXPECT_EQ(d.monthly[0].CPFDEPEN, "11144477735");
  EXPECT_EQ(d.monthly[0].at(7, 13), "7.13"_dec);
  EXPECT_EQ(d.monthly[0].at(1, 1), "1.01"_dec);
  EXPECT_EQ(d.registry.ATV_BRASIL, "N");
  // Both countries, Brazil first, each with its own rows; a row of no country belongs to none.
  ASSERT_EQ(d.rural.size(), 2u);
  const tax::RuralActivity& brazil = d.rural[0];
  const tax::RuralActivity& abroad = d.rural[1];
  EXPECT_EQ(brazil.ATV_BRASIL, "S");
  EXPECT_EQ(brazil.I4R_04, "10"_dec);
  EXPECT_FALSE(brazil.SO_TOTAL);
  ASSERT_EQ(brazil.properties.size(), 1u);
  EXPECT_EQ(brazil.properties[0].I2R_04, "50"_dec);
  EXPECT_EQ(brazil.properties[0].VALITR, "3"_dec);
  EXPECT_EQ(brazil.properties[0].I2R_01, "SITIO");
  // The herd by kind (B first, V1 last) and column.
  EXPECT_EQ(brazil.herd[0][0], Decimal(10));
  EXPECT_EQ(brazil.herd[0][3], Decimal(15));
  EXPECT_EQ(brazil.herd[4][4], Decimal(2));
  ASSERT_EQ(brazil.cash_book.size(), 1u);
  EXPECT_EQ(brazil.cash_book[0].DT_LC, *Date::from_ymd(2014, 2, 3));
  EXPECT_EQ(brazil.cash_book[0].NROIMO, 1);
  EXPECT_EQ(brazil.cash_book[0].TEMITR, "S");
  EXPECT_EQ(abroad.ATV_BRASIL, "N");
  EXPECT_EQ(abroad.I4R_04, "20"_dec);
  EXPECT_TRUE(abroad.option20());
  EXPECT_TRUE(abroad.SO_TOTAL);
  EXPECT_EQ(abroad.I3_OD[11], "7"_dec);
  EXPECT_TRUE(abroad.properties.empty());
}

// Only a summary row is present; without a table 9 row, read_declaration yields nothing.
TEST(TaxAdapter, NoRegistryRowNoDeclaration) {
  MemoryRows rows;
  rows.add(1, {{"CPF", std::string("52998224725")}});
  EXPECT_FALSE(read_declaration(rows).has_value());
}

// The registry gets titular plus dependants: I13_27 is 1000 + 400 = 1400. I13_35 is 2900 less
// I13_34's 1500, also 1400. The summary keeps the values exactly as given.
TEST(TaxAdapter, RegistryKeepsTheTotalsItsListsShow) {
  tax::Result r;
  r.I13_27 = "1000"_dec;
  r.I13_28 = "400"_dec;
  r.I13_34 = "1500"_dec;
  r.I13_35 = "2900"_dec;
  r.DEBITAUT = "S";
  MemoryRows rows;
  // Two updates are expected: the summary (table 1) first, then the registry (table 9).
  EXPECT_TRUE(write_results(rows, r));
  ASSERT_EQ(rows.stored.size(), 2u);
  EXPECT_EQ(rows.stored[0].table, 1);
  EXPECT_EQ(rows.stored[1].table, 9);
  std::map<std::string, FieldValue> summary, registry;
  for (const auto& v : rows.stored[0].values) summary.emplace(v.name, v.value);
  for (const auto& v : rows.stored[1].values) registry.emplace(v.name, v.value);
  EXPECT_EQ(std::get<Decimal>(summary.at("I13_27")), "1000"_dec);
  EXPECT_EQ(std::get<Decimal>(summary.at("I13_35")), "2900"_dec);
  EXPECT_EQ(std::get<Decimal>(registry.at("I13_27")), "1400"_dec);  // titular and dependants
  EXPECT_EQ(std::get<Decimal>(registry.at("I13_28")), "400"_dec);
  EXPECT_EQ(std::get<Decimal>(registry.at("I13_35")), "1400"_dec);  // less the RRA's own
  EXPECT_EQ(std::get<std::string>(registry.at("DEBITAUT")), "S");
  // Every value fits the layouts of a new folder.
  EXPECT_TRUE(misfits(store::declaration_layout(1), rows.stored[0].values).empty());
  EXPECT_TRUE(misfits(store::declaration_layout(9), rows.stored[1].values).empty());
}

// I13_01 at 999999999.99 fits N 12,2, with 9 integer digits, the point and 2 decimals making 12.
// The value 1000000000 needs 13 characters and misfits. "XY" overflows C 1, 10 overflows N 1,0,
// and NOFIELD is not in the layout. So 4 problems are reported, in input order.
TEST(TaxAdapter, MisfitsNameTheFieldAndTheValue) {
  const dbf::Schema& summary = store::declaration_layout(1);
  const auto problems = misfits(summary, {{"I13_01", "999999999.99"_dec},
                                          {"I13_02", "1000000000"_dec},
                                          {"DESPINST", std::string("XY")},
                                          {"NOFIELD", 1},
                                          {"QTD_QUOTA", 10}});
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_NE(problems[0].find("1000000000 "), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("I13_02 (N 12,2)"), std::string::npos);
  EXPECT_NE(problems[1].find("DESPINST (C 1)"), std::string::npos);
  EXPECT_NE(problems[2].find("NOFIELD"), std::string::npos);
  EXPECT_NE(problems[3].find("QTD_QUOTA (N 1,0)"), std::string::npos);
  // with_values does not truncate a misfit; one bad value makes the whole call throw.
  EXPECT_THROW(with_values(summary, std::string(summary.record_length(), ' '),
                           {{"I13_01", "1"_dec}, {"I13_02", "1000000000"_dec}}),
               StoreError);
}

}  // namespace
}  // namespace kx::declaration
