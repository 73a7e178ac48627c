// Records 50 to 56 into the rural tables 15 to 18 and the registry.
#include <gtest/gtest.h>

#include "base/cp850.h"
#include "dec_steps_fixture.h"

namespace kx::exchange::dec {
namespace {

using namespace testing::steps;

// Numbers of the store tables these tests read.
constexpr int kRegistry = 9;
constexpr int kResult = 15;
constexpr int kProperties = 16;
constexpr int kAssets = 17;
constexpr int kDebts = 18;

// The text must parse; the optional is dereferenced without a check.
Decimal value(std::string_view text) { return *Decimal::parse(text); }

// Rows are told apart by ATV_BRASIL alone; a row holding neither "S" nor "N" satisfies neither
// predicate.
bool brazil(const ImportRow& row) { return row.text("ATV_BRASIL") == "S"; }
bool abroad(const ImportRow& row) { return row.text("ATV_BRASIL") == "N"; }

// Expects exactly one row. On none it returns a blank row of the table, so the field checks that
// follow still run after the failure is recorded. On several it returns the first.
ImportRow only(const std::vector<ImportRow>& rows, int table) {
  EXPECT_EQ(rows.size(), 1u) << "rows of table " << table;
  return rows.empty() ? ImportRow(table) : rows.front();
}
ImportRow only(const Imported& in, int table, bool (*which)(const ImportRow&)) {
  return only(in.rows(table, which), table);
}

TEST(DecRural, APropertyTakesEveryFieldAndReplacesTheTaxpayersProperties) {
  // Texts of the file are Windows Latin-1: "SÃO JOÃO" loses its accents, "CAFÉ" keeps its.
  const std::string property = line("50", {{14, "1"},
                                           {15, "12345678"},
                                           {23, "FAZENDA S\xC3O JO\xC3O"},
                                           {83, "ESTRADA DO CAF\xC9 KM 5"},
                                           {138, "0000012345"},
                                           {148, "05000"},
                                           {153, "3"},
                                           {154, "12"}});
  // The old property is marked "VELHA", so finding exactly one row afterwards shows the import
  // replaced the taxpayer's properties rather than adding to them.
  TaxpayerRows old;
  old[kProperties] = {old_row(kProperties, [](ImportRow& r) { r.set("I2R_01", "VELHA"); })};
  const Imported in = imported(file(2015, {property}), ImportMode::rural, old);

  const ImportRow row = only(in.rows(kProperties), kProperties);
  EXPECT_EQ(row.text("CPF"), kTaxpayer);
  // Position 14 holding "1" gives ATV_BRASIL "N"; the tests below show "0" gives "S".
  EXPECT_EQ(row.text("ATV_BRASIL"), "N");
  EXPECT_EQ(row.text("I2R_03"), "12345678");
  EXPECT_EQ(row.text("I2R_01"), "FAZENDA SAO JOAO");
  EXPECT_EQ(row.text("I2R_06"), std::string("ESTRADA DO CAFÉ KM 5"_cp));
  // The ten digits at 138 are read with one decimal, 12345 giving 1234.5. The five at 148 are read
  // with two, 05000 giving 50.
  EXPECT_EQ(row.number("I2R_02"), value("1234.5"));
  EXPECT_EQ(row.number("I2R_04"), value("50"));
  EXPECT_EQ(row.number("I2R_05"), Decimal(3));
  EXPECT_EQ(row.number("I2R_07"), Decimal(12));
  // The registry row is marked as having rural activity, with ATV_BRASIL "S", although the
  // property itself is abroad.
  const ImportRow registry = only(in.rows(kRegistry), kRegistry);
  EXPECT_EQ(registry.text("TEMRURAL"), "S");
  EXPECT_EQ(registry.text("ATV_BRASIL"), "S");
}

TEST(DecRural, TheMonthsOfBrazilGoToTheirFieldsOfTheTypedTotalsRow) {
  TaxpayerRows old;
  // I3_01OR is set to 999 in the old row and no record of month 01 follows. Its reading 0
  // afterwards shows the old row was dropped, not merged.
  old[kResult] = {old_row(kResult, [](ImportRow& r) {
    r.set("ATV_BRASIL", "S");
    r.set("I3_01OR", Decimal(999));
  })};
  // A record 51 puts its month (position 15) into the field names: month 03 takes position 17 into
  // I3_03OD and position 30 into I3_03OR.
  const Imported in =
      imported(file(2015, {line("50", {{14, "0"}}),
                           line("51", {{15, "03"}, {17, cents("100.00")}, {30, cents("250.00")}}),
                           line("51", {{15, "12"}, {17, cents("1.00")}, {30, cents("2.00")}})}),
               ImportMode::rural, old);
  const ImportRow row = only(in.rows(kResult), kResult);
  EXPECT_EQ(row.text("ATV_BRASIL"), "S");
  EXPECT_TRUE(row.logical("SO_TOTAL"));
  EXPECT_EQ(row.number("I3_03OD"), value("100"));
  EXPECT_EQ(row.number("I3_03OR"), value("250"));
  EXPECT_EQ(row.number("I3_12OD"), value("1"));
  EXPECT_EQ(row.number("I3_12OR"), value("2"));
  EXPECT_EQ(row.number("I3_01OR"), Decimal(0));  // the old row went
}

TEST(DecRural, TheResultOfEachPlaceAndTheTwentyPerCentOption) {
  // 2015: I4R_04 at 54, I5_09 at 119, I5_10 at 132, the option at 171 ("1" chooses it).
  const std::string brazil_2015 = line(
      "52",
      {{14, "0"}, {54, cents("10.00")}, {119, cents("20.00")}, {132, cents("30.00")}, {171, "1"}});
  const std::string abroad_2015 = line("52", {{14, "2"}, {54, cents("40.00")}, {171, "2"}});
  const Imported in =
      imported(file(2015, {line("50", {{14, "0"}}), brazil_2015, abroad_2015}), ImportMode::rural);
  // The option at 171 of the Brazil record ("1") sets OPT_20 to "S". That of the record abroad
  // ("2") sets OPT_20E to "N", and both rows show both.
  const ImportRow here = only(in, kResult, brazil);
  EXPECT_EQ(here.number("I4R_04"), value("10"));
  EXPECT_EQ(here.number("I5_09"), value("20"));
  EXPECT_EQ(here.number("I5_10"), value("30"));
  EXPECT_EQ(here.text("OPT_20"), "S");
  EXPECT_EQ(here.text("OPT_20E"), "N");
  const ImportRow there = only(in, kResult, abroad);
  EXPECT_EQ(there.number("I4R_04"), value("40"));
  EXPECT_EQ(there.text("OPT_20"), "S");  // each row carries both places' options
  EXPECT_EQ(there.text("OPT_20E"), "N");

  // 2014: I4R_04 at 106, I5_10 at 119; no I5_09 and no option.
  TaxpayerRows old;
  old[kResult] = {old_row(kResult, [](ImportRow& r) {
    r.set("ATV_BRASIL", "S");
    r.set("I5_09", Decimal(5));
  })};
  // The value at 54 (1.00) is not read in 2014. I4R_04 comes from 106 instead, and the "1" at 171
  // is ignored, leaving OPT_20 "N".
  const Imported last_year =
      imported(file(2014, {line("50", {{14, "0"}}), line("52", {{14, "0"},
                                                                {54, cents("1.00")},
                                                                {106, cents("50.00")},
                                                                {119, cents("60.00")},
                                                                {171, "1"}})}),
               ImportMode::rural, old);
  const ImportRow carried = only(last_year, kResult, brazil);
  EXPECT_EQ(carried.number("I4R_04"), value("50"));
  EXPECT_EQ(carried.number("I5_10"), value("60"));
  // The old row's I5_09 of 5 is gone because the 2014 record replaces the whole result row.
  EXPECT_EQ(carried.number("I5_09"), Decimal(0));
  EXPECT_EQ(carried.text("OPT_20"), "N");
}

TEST(DecRural, TheHerdOfTheYearOrItsClosingStockForTheNext) {
  // Species 1 (B) in Brazil: opening 100, acquired 20, born 10, consumed 5, sold 30.
  const std::string cattle = line("53", {{14, "0"},
                                         {15, "1"},
                                         {16, "0000010000"},
                                         {26, "0000002000"},
                                         {36, "0000001000"},
                                         {46, "0000000500"},
                                         {56, "0000003000"}});
  const std::string others_abroad = line("53", {{14, "1"}, {15, "5"}, {16, "0000000700"}});
  const Imported last_year =
      imported(file(2014, {line("50", {{14, "0"}}), cattle, others_abroad}), ImportMode::rural);
  // A 2014 file brings the closing stock into next year's opening. That is 100 + 20 + 10 − 5 − 30
  // = 95, read with two decimals from the ten-digit quantities, and the year's movements are zero.
  const ImportRow carried = only(last_year, kResult, brazil);
  EXPECT_EQ(carried.number("I7_1B"), Decimal(95));
  for (const char* field : {"I7_2B", "I7_3B", "I7_4B", "I7_5B"})
    EXPECT_EQ(carried.number(field), Decimal(0)) << field;
  const ImportRow others = only(last_year, kResult, abroad);
  // Species 5 abroad opens with 0000000700, giving 7, in the first "other" column, which is named
  // "OUTROS".
  EXPECT_EQ(others.number("I7_1V1"), Decimal(7));
  EXPECT_EQ(others.text("I7_V1"), "OUTROS");

  // A 2015 file imported whole keeps the year's own movements unchanged.
  const Imported this_year = imported(file(2015, {cattle}), ImportMode::whole);
  const ImportRow herd = only(this_year, kResult, brazil);
  EXPECT_EQ(herd.number("I7_1B"), Decimal(100));
  EXPECT_EQ(herd.number("I7_2B"), Decimal(20));
  EXPECT_EQ(herd.number("I7_3B"), Decimal(10));
  EXPECT_EQ(herd.number("I7_4B"), Decimal(5));
  EXPECT_EQ(herd.number("I7_5B"), Decimal(30));
}

TEST(DecRural, AssetsAndDebtsAreNumberedAndADebtPaidOffIsNotCarried) {
  const std::vector<std::string> records = {
      line("50", {{14, "0"}}),
      line("54", {{14, "0"}, {15, "105"}, {18, "02"}, {20, "TRATOR"}, {532, cents("80000.00")}}),
      line("54", {{14, "1"}, {15, "249"}, {18, "11"}, {20, "GALPAO"}, {532, cents("5.00")}}),
      line("55", {{14, "0"}, {15, "PAGA"}, {527, cents("900.00")}, {540, cents("0")}}),
      line("55", {{14, "0"}, {15, "BANCO"}, {527, cents("700.00")}, {540, cents("500.00")}}),
  };
  TaxpayerRows old;
  old[kAssets] = {old_row(kAssets, [](ImportRow& r) { r.set("I8R_1", "VELHO"); })};
  old[kDebts] = {old_row(kDebts, [](ImportRow& r) { r.set("I9R_1", "VELHA"); })};

  // The old asset "VELHO" and debt "VELHA" are replaced: each table holds only the file's two
  // records.
  const Imported this_year = imported(file(2015, records), ImportMode::rural, old);
  const auto assets = this_year.rows(kAssets);
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(assets[0].text("ATV_BRASIL"), "S");
  // Position 15 is kept as text ("105"), position 18 as a number ("02" gives 2).
  EXPECT_EQ(assets[0].text("I8R_3"), "105");
  EXPECT_EQ(assets[0].number("CODIGO"), Decimal(2));
  EXPECT_EQ(assets[0].text("I8R_1"), "TRATOR");
  EXPECT_EQ(assets[0].number("I8R_2"), value("80000"));
  EXPECT_EQ(assets[1].text("ATV_BRASIL"), "N");
  for (std::size_t i = 0; i < assets.size(); ++i) {
    EXPECT_EQ(assets[i].number("ITEM"), Decimal(static_cast<int64_t>(i) + 1));
    // ITEM runs 1, 2 and I8R_0 runs 1, 11 in record order, counted over both places.
    EXPECT_EQ(assets[i].number("I8R_0"), Decimal(static_cast<int64_t>(i) * 10 + 1));
  }
  const auto debts = this_year.rows(kDebts);
  ASSERT_EQ(debts.size(), 2u);
  EXPECT_EQ(debts[0].number("I9R_2"), value("900"));
  EXPECT_EQ(debts[0].number("I9R_3"), Decimal(0));
  EXPECT_EQ(debts[1].number("I9R_2"), value("700"));
  EXPECT_EQ(debts[1].number("I9R_3"), value("500"));

  // In 2014, asset values are zeroed. The debt with a zero amount at 540 ("PAGA") is dropped.
  // BANCO's 500 at 540 becomes its I9R_2, its I9R_3 is 0, and it is renumbered 1.
  const Imported last_year = imported(file(2014, records), ImportMode::rural, old);
  EXPECT_EQ(last_year.rows(kAssets)[0].number("I8R_2"), Decimal(0));  // values of 2015 only
  const ImportRow debt = only(last_year.rows(kDebts), kDebts);
  EXPECT_EQ(debt.text("I9R_1"), "BANCO");
  EXPECT_EQ(debt.number("I9R_2"), value("500"));
  EXPECT_EQ(debt.number("I9R_3"), Decimal(0));
  EXPECT_EQ(debt.number("ITEM"), Decimal(1));
  EXPECT_EQ(debt.number("I9R_0"), Decimal(1));
}

// A record 56: country, receipts, expenses, result in reais and in dollars (signed).
std::string result_abroad(const std::string& country, const std::string& receipts,
                          const std::string& reais, const std::string& dollars) {
  // The expenses at position 30 are always 1.00; the other amounts come from the arguments and are
  // written in cents.
  return line("56", {{14, country},
                     {17, cents(receipts)},
                     {30, cents("1.00")},
                     {43, cents(reais)},
                     {56, cents(dollars)}});
}

TEST(DecRural, TheResultAbroadGoesToThePropertiesAbroadInTurn) {
  struct Case {
    std::string receipts, reais, dollars, dollar;
    std::string valuse, opc20us, opc20rs;
  };
  const Case cases[] = {
      // VALUSE = reais / dollars; the 20 % of the receipts in dollars, and in reais at the rate.
      {"10000.00", "2000.00", "1000.00", "2.0429", "2.00", "1000.00", "2042.90"},
      {"10000.00", "2000.00", "1000.00", "2.6562", "2.00", "1000.00", "2656.20"},
      {"300.00", "-900.00", "-300.00", "3", "3.00", "20.00", "60.00"},
      {"10000.00", "2000.00", "0.00", "2.0429", "0.00", "0.00", "0.00"},  // no divisor: 0
  };
  for (const Case& c : cases) {
    // One property in Brazil and one abroad: the record 56 fills only the one abroad, and the
    // Brazil row's CODPAIS stays empty. The last argument is the dollar rate.
    const Imported in = imported(file(2015, {line("50", {{14, "0"}}), line("50", {{14, "1"}}),
                                             result_abroad("249", c.receipts, c.reais, c.dollars)}),
                                 ImportMode::rural, {}, value(c.dollar));
    const ImportRow row = only(in, kProperties, abroad);
    EXPECT_EQ(row.text("CODPAIS"), "249");
    EXPECT_EQ(row.number("RECEXT"), value(c.receipts));
    EXPECT_EQ(row.number("DESEXT"), value("1"));
    EXPECT_EQ(row.number("RESUS"), value(c.dollars));
    EXPECT_EQ(row.number("VALUSE"), value(c.valuse)) << c.reais << " / " << c.dollars;
    EXPECT_EQ(row.number("OPC20US"), value(c.opc20us)) << c.reais << " / " << c.dollars;
    EXPECT_EQ(row.number("OPC20RS"), value(c.opc20rs)) << c.reais << " / " << c.dollars;
    EXPECT_TRUE(only(in, kProperties, brazil).text("CODPAIS").empty());
  }

  // Two countries fill two properties abroad; a third finds none and is told.
  const Imported in = imported(file(2015, {line("50", {{14, "1"}}), line("50", {{14, "1"}}),
                                           result_abroad("249", "1.00", "2.00", "1.00"),
                                           result_abroad("063", "1.00", "2.00", "1.00"),
                                           result_abroad("845", "1.00", "2.00", "1.00")}),
                               ImportMode::rural, {}, value("2"));
  const auto properties = in.rows(kProperties);
  ASSERT_EQ(properties.size(), 2u);
  EXPECT_EQ(properties[0].text("CODPAIS"), "249");
  EXPECT_EQ(properties[1].text("CODPAIS"), "063");
  ASSERT_EQ(in.notices().size(), 1u);
  EXPECT_TRUE(in.notices()[0].starts_with("linha 7, registro 56:")) << in.notices()[0];
}

TEST(DecRural, EachRuralTableIsReplacedOnlyWhenTheFileHasItsRecords) {
  TaxpayerRows old;
  old[kResult] = {old_row(kResult, [](ImportRow& r) { r.set("ATV_BRASIL", "N"); })};
  // Imported whole, a file with only a record 54 replaces the assets with its one row.
  const Imported in =
      imported(file(2015, {line("54", {{14, "0"}, {20, "TRATOR"}})}), ImportMode::whole, old);
  EXPECT_EQ(in.rows(kAssets).size(), 1u);
  // The file's result replaces the taxpayer's, its properties and debts are left as they were.
  EXPECT_TRUE(in.rows(kResult).empty());
  // An empty optional means the table is not replaced, unlike the result table, which is replaced
  // by an empty list.
  EXPECT_FALSE(in.conversion.tables[kProperties].has_value());
  EXPECT_FALSE(in.conversion.tables[kDebts].has_value());
}

TEST(DecRural, EveryStoredFieldOfTheRuralRecordsIsCarriedInBothYears) {
  for (int year : {2014, 2015}) {
    const Carried property = every_stored_field("50", year);
    const Carried result = every_stored_field("52", year);
    const Carried asset = every_stored_field("54", year);
    // The debt also gets a "balance" value of 5, written after its stored fields.
    const Carried debt = every_stored_field("55", year, {{"balance", Decimal(5)}});
    const std::string bytes = file(year, {property.line, result.line, asset.line, debt.line});
    const Imported in = imported(bytes, ImportMode::rural);
    // Converting the same file over its own result gives the same rows, so a second import changes
    // nothing.
    EXPECT_EQ(imported(bytes, ImportMode::rural, in.after).after, in.after);  // again: the same
    expect_carried(property, only(in.rows(kProperties), kProperties));
    expect_carried(result, only(in.rows(kResult), kResult));
    expect_carried(asset, only(in.rows(kAssets), kAssets));
    expect_carried(debt, only(in.rows(kDebts), kDebts));

    const Carried country = every_stored_field("56", year);
    // A record 56 needs a property abroad (a 50 with "1" at 14) to land in.
    const Imported abroad =
        imported(file(year, {line("50", {{14, "1"}}), country.line}), ImportMode::rural);
    expect_carried(country, only(abroad.rows(kProperties), kProperties));
  }
}

TEST(DecRural, AValueThatDoesNotFitItsFieldRefusesTheFile) {
  struct Case {
    std::string record;
    std::string field;
  };
  const Case cases[] = {
      {line("50", {{14, "0"}, {138, "9999999999"}}), "I2R_02"},  // 999,999,999.9 in N(9,2)
      {line("55", {{14, "0"}, {527, "9999999999999"}}), "I9R_2"},
      {result_abroad("249", "1.00", "99999999.00", "0.01"), "VALUSE"},
  };
  for (const Case& c : cases) {
    const Refusal refusal =
        refused(file(2015, {line("50", {{14, "1"}}), c.record}), ImportMode::rural);
    EXPECT_EQ(refusal.line, 4) << c.field;
    EXPECT_EQ(refusal.type, c.record.substr(0, 2));
    // The reason must name the field that overflowed.
    EXPECT_NE(refusal.reason.find(c.field), std::string::npos) << refusal.reason;
  }
}

}  // namespace
}  // namespace kx::exchange::dec
