// The rows a conversion builds: values carried from a record by their reading, values too wide
// for their field, and the tables a conversion reports as changed.
#include <gtest/gtest.h>

#include <array>

#include "base/cp850.h"
#include "exchange/dec_import_state.h"

namespace kx::exchange::dec {
namespace {

// Checks ImportRow and State against a made-up table 2 layout. A Record built from kLayout and
// kLine is carried into a row according to each field's reading and years, and set() is checked
// for width, type and unknown names. A State is started from a declaration file and a taxpayer's
// earlier rows, edited through rows, add and remove_if, and its result must report only the tables
// it changed.
constexpr int kIncome = 2;

// A record of table 2 with one field of each reading, one read only from 2015 files and one of
// the registry.
constexpr std::array<Field, 7> kFields{{
    {.name = "I1_2", .from = 3, .to = 12, .reading = Reading::converted},
    {.name = "I1_3", .from = 13, .to = 26, .reading = Reading::cnpj},
    {.name = "I1_4", .from = 27, .to = 39, .reading = Reading::amount},
    {.name = "DT_LC", .from = 40, .to = 47, .reading = Reading::date},
    {.name = "I1_5", .from = 48, .to = 60, .reading = Reading::amount, .years = Years::y2015},
    {.name = "EMAIL", .from = 61, .to = 70, .reading = Reading::text, .table = 9},
    {.name = "kind", .from = 71, .to = 71, .reading = Reading::text},
}};
const RecordLayout kLayout{.type = "XX", .what = "test", .table = kIncome, .fields = kFields};

Record record(int year, std::string bytes) { return Record(kLayout, 2, std::move(bytes), year); }

// Laid out to kFields after the 2-byte type: ten bytes of name, fourteen of CNPJ, thirteen of
// amount, eight of date, thirteen of amount, ten of e-mail and one kind byte.
const std::string kLine = std::string("XX") + "Jo\xE3o      " + "12345678000195" + "0000000123456" +
                          "31122014" + "0000000000700" + "a@b.c     " + "T";

TEST(ImportRow, CarriesTheValuesOfItsTableByTheirReadingAndYear) {
  for (int year : {2014, 2015}) {
    ImportRow row(kIncome);
    row.carry(record(year, kLine));
    EXPECT_EQ(row.text("I1_2"), "Jo\x84o") << year;  // AJUS_CAR: the Windows ã becomes ä
    EXPECT_EQ(row.text("I1_3"), "12.345.678/0001-95");
    // Thirteen digits with two implied decimals, so "0000000123456" reads 1234.56.
    EXPECT_EQ(row.number("I1_4"), "1234.56"_dec);
    EXPECT_EQ(row.date("DT_LC"), *Date::from_ymd(2014, 12, 31));
    // I1_5 is read only from 2015 files, so in 2014 it stays 0 although the line holds 7.
    EXPECT_EQ(row.number("I1_5"), year == 2015 ? "7"_dec : Decimal(0));
    // EMAIL belongs to table 9, so it is not carried into a table 2 row.
    EXPECT_FALSE(row.has("EMAIL"));
  }
}

TEST(ImportRow, RefusesAValueTooWideAndAFieldOfAnotherType) {
  ImportRow row(kIncome);
  try {
    row.set("I1_4", "12345678901.23"_dec);  // N(12,2)
    FAIL() << "stored";
  } catch (const ValueTooWide& e) {
    EXPECT_EQ(e.field(), "I1_4");
    EXPECT_EQ(e.value(), "12345678901.23");
  }
  // The refused set leaves the earlier value, 0, in place.
  EXPECT_EQ(row.number("I1_4"), Decimal(0));
  EXPECT_THROW(row.set("I1_4", "texto"), std::logic_error);
  EXPECT_THROW(row.set("NOFIELD", Decimal(1)), std::logic_error);
  row.set("I1_2", std::string(70, 'x'));  // texts are cut to the field
  // The row keeps 60 characters of I1_2 although the record reads it from the ten positions 3 to
  // 12.
  EXPECT_EQ(row.text("I1_2"), std::string(60, 'x'));
}

TEST(ImportState, StartsFromTheTaxpayersRowsAndReportsOnlyTheTablesChanged) {
  DecFile file;
  file.year = 2015;
  static constexpr std::array<Field, 1> kCpf{{{.name = "CPF", .from = 3, .to = 13}}};
  static const RecordLayout kIdentification{.type = "16", .table = 9, .fields = kCpf};
  file.records.emplace_back(kIdentification, 2, "1612345678909", 2015);

  TaxpayerRows old;
  ImportRow kept(kIncome);
  kept.set("CPF", "12345678909");
  kept.set("I1_2", "Antiga");
  old[kIncome] = {kept.bytes()};
  const ConversionContext context;
  // The State takes the CPF from the record 16 of the file.
  State s(file, ImportMode::whole, old, context);
  EXPECT_EQ(s.cpf, "12345678909");

  ASSERT_EQ(s.rows(kIncome).size(), 1u);
  s.add(kIncome).set("I1_2", "Nova");
  // Removing the old row leaves only the added one.
  s.remove_if(kIncome, [](const ImportRow& r) { return r.text("I1_2") == "Antiga"; });
  // summary() returns the same object on every call, so changes to it persist.
  EXPECT_EQ(s.summary().number("INDALERTA"), Decimal(10));
  EXPECT_EQ(&s.summary(), &s.summary());

  const Conversion c = s.result();
  // Only table 1 and table 2 come back filled; all other tables stay empty.
  for (int n = 1; n <= store::kDeclarationTables; ++n)
    EXPECT_EQ(c.tables[n].has_value(), n == 1 || n == kIncome) << n;
  ASSERT_EQ(c.tables[kIncome]->size(), 1u);
  const ImportRow added(kIncome, c.tables[kIncome]->front());
  // The added row carries the State's CPF although only I1_2 was set on it.
  EXPECT_EQ(added.text("CPF"), "12345678909");
  EXPECT_EQ(added.text("I1_2"), "Nova");
}

}  // namespace
}  // namespace kx::exchange::dec
