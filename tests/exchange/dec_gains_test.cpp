// Records 60 to 69 into the sales (table 7) and their cost records (table 8).
#include <gtest/gtest.h>

#include "base/cp850.h"
#include "dec_steps_fixture.h"

namespace kx::exchange::dec {
namespace {

using namespace testing::steps;

// Builds declaration files from fixed-position records with line(), converts them with imported()
// in ImportMode::gains, and reads the resulting rows of tables 7 and 8 back by field name.
// sale_numbered finds a sale in table 7 by TIPO_BEM between 1 and 3 and by BEM_NRO, and costs_of
// finds its cost rows in table 8 by BEM_NRO alone. Sales are numbered in the order their records
// 60, 61 and 62 appear, whatever their kind. Records 63 to 69 then attach to a sale through the
// kind, item or sale number they carry. Other cases check notices, refused files, and how the
// taxpayer's earlier gains rows are kept or replaced.
constexpr int kSales = 7;
constexpr int kCosts = 8;

// Dereferences the parse result unchecked, so every text given here must be a valid decimal.
Decimal value(std::string_view text) { return *Decimal::parse(text); }
// Takes day, month, year in that order and passes them to from_ymd as year, month, day, so day(15,
// 3, 1999) matches the record text "15031999".
Date day(int d, int m, int y) { return *Date::from_ymd(y, m, d); }

// A table 7 row counts as a sale only for TIPO_BEM 1, 2 or 3. The TIPO_BEM 4 row stored by
// earlier_gains is therefore never a sale.
bool sale(const ImportRow& row) {
  return row.number("TIPO_BEM") >= Decimal(1) && row.number("TIPO_BEM") <= Decimal(3);
}

// The sale numbered n, failing the test when there is not exactly one.
ImportRow sale_numbered(const Imported& in, int n) {
  // Both the sale filter and the number have to match, so a table 7 row with BEM_NRO n but
  // TIPO_BEM 4 is never returned.
  const auto rows = in.rows(
      kSales, [&](const ImportRow& r) { return sale(r) && r.number("BEM_NRO") == Decimal(n); });
  EXPECT_EQ(rows.size(), 1u) << "sale " << n;
  // With no match, an empty table 7 row is returned so the caller's field checks still run and
  // fail on default values instead of crashing. With several matches, the first is used after the
  // count check has failed.
  return rows.empty() ? ImportRow(kSales) : rows.front();
}
std::vector<ImportRow> costs_of(const Imported& in, int n) {
  // Matches on BEM_NRO only, with no TIPO_BEM check, and keeps the rows in table order. Callers
  // rely on that order, for example the balance coming before the lots.
  return in.rows(kCosts, [&](const ImportRow& r) { return r.number("BEM_NRO") == Decimal(n); });
}

// The three kinds of sale with their item numbers (and an acquisition date at 168).
std::string real_estate(const std::string& item, const std::string& operation = "01",
                        const std::string& acquired = "31012005") {
  // Only the acquisition date, the operation code and the item are filled. The default date
  // "31012005" has day 31, which the part test later shortens to each month's last day.
  return line("60", {{168, acquired}, {176, operation}, {578, item}});
}
std::string movable(const std::string& item) { return line("61", {{224, item}}); }
// The "Q" at 117 is fixed for every shareholding built here, and the item goes at 120.
std::string shareholding(const std::string& item) { return line("62", {{117, "Q"}, {120, item}}); }

TEST(DecGains, ARealEstateSaleTakesEveryFieldOfItsRecord) {
  const std::string record = line("60", {{3, "11122233396"},
                                         {16, "APARTAMENTO 101"},
                                         {168, "15031999"},
                                         {176, "02"},
                                         {221, "RUA"},
                                         {236, "DAS FLORES"},
                                         {276, "123"},
                                         {282, "APTO 101"},
                                         {303, "CENTRO"},
                                         {323, "01234567"},
                                         {335, "CAMPINAS"},
                                         {375, "SP"},
                                         {416, cents("1000.00")},
                                         {438, "N"},
                                         {440, "S"},
                                         {445, "000500000"},
                                         {454, cents("11.00")},
                                         {480, "001250000"},
                                         {489, cents("22.00")},
                                         {515, cents("33.00")},
                                         {528, "000750000"},
                                         {550, cents("44.00")},
                                         {563, cents("55.00")},
                                         {578, "01"}});
  // Amounts written with cents() read back as plain decimals, for example cents("1000.00") gives
  // REDUCAO 1000. The nine-digit ratios here have six implied decimals: 000500000 reads as 0.5,
  // 001250000 as 1.25 and 000750000 as 0.75.
  const Imported in = imported(file(2015, {record}), ImportMode::gains);
  // The only sale record in the file, so it is numbered 1.
  const ImportRow row = sale_numbered(in, 1);
  // CPF comes from the fixture's taxpayer, not from the record; the number at 3 goes to CPFALIEN
  // instead. Operation "02" at 176 names the nature "Desapropriacao".
  const std::pair<const char*, std::string> texts[] = {
      {"CPF", std::string(kTaxpayer)},
      {"CPFALIEN", "11122233396"},
      {"ESPC_BEM", "APARTAMENTO 101"},
      {"NATUOPER", "Desapropriacao"},
      {"RUAIMO", "RUA"},
      {"ENDEIMO", "DAS FLORES"},
      {"NUMIMO", "123"},
      {"COMPIMO", "APTO 101"},
      {"BAIRIMO", "CENTRO"},
      {"CEPIMO", "01234567"},
      {"MUNICIMO", "CAMPINAS"},
      {"UFIMO", "SP"},
      {"PARCOMPRA", "S"},
      {"PEQ_VALOR", "N"},
      {"VEN_PRAZO", "N"},
  };
  // Streaming the field name makes each failing comparison say which field it was.
  for (const auto& [field, text] : texts) EXPECT_EQ(row.text(field), text) << field;
  // NRO_ITEM is expected to stay 0 even though the record gives item "01" at 578.
  const std::pair<const char*, std::string_view> numbers[] = {
      {"TIPO_BEM", "1"},    {"NRO_ITEM", "0"},  {"REDUCAO", "1000"},  {"FR1", "0.5"},
      {"FATOR1", "11"},     {"FR2", "1.25"},    {"FATOR2", "22"},     {"VAL_PARTE", "33"},
      {"PERART31", "0.75"}, {"GAN_TRIV", "44"}, {"VAL_IMPOSV", "55"},
  };
  for (const auto& [field, number] : numbers) EXPECT_EQ(row.number(field), value(number)) << field;
  EXPECT_EQ(row.date("DATA_ADQ"), day(15, 3, 1999));
}

TEST(DecGains, EveryStoredFieldOfTheSaleRecordsIsCarried) {
  const Decimal one(1);
  // each every_stored_field call returns a record line filled in every stored field and what each
  // field should carry. The map supplies the linking fields (operation, kind, item, month, year,
  // sale), which are given usable values rather than filler.
  const Carried estate = every_stored_field("60", 2015, {{"operation", one}, {"item", one}});
  const Carried goods = every_stored_field("61", 2015, {{"item", one}});
  const Carried shares = every_stored_field("62", 2015, {{"item", one}});
  // Record 63 of the shareholding, numbered 3; the receipts of items 1 of kinds 1 and 2.
  const Carried sold = every_stored_field("63", 2015, {{"kind", Decimal(3)}, {"item", Decimal(3)}});
  // Record 64 with kind 1 and item 1 lands in sale 1, the real estate. Record 66 with kind 2 and
  // item 1 lands in sale 2, the movable goods.
  const Carried receipts =
      every_stored_field("64", 2015, {{"kind", one}, {"month", one}, {"item", one}});
  const Carried more_receipts =
      every_stored_field("66", 2015, {{"kind", Decimal(2)}, {"month", one}, {"item", one}});
  // Record 65 names the shareholding's item 1, yet its balance row is found under BEM_NRO 3, the
  // shareholding's sale number.
  const Carried movement = every_stored_field("65", 2015, {{"item", one}});
  // Record 68 names sale 1 directly, and with no record 63 for that sale, its part is the only
  // cost row of sale 1.
  const Carried part = every_stored_field(
      "68", 2015, {{"year", std::string("2005")}, {"month", one}, {"sale", one}});
  const Imported in =
      imported(file(2015, {estate.line, goods.line, shares.line, sold.line, receipts.line,
                           movement.line, more_receipts.line, part.line}),
               ImportMode::gains);
  expect_carried(estate, sale_numbered(in, 1));
  expect_carried(receipts, sale_numbered(in, 1));
  expect_carried(goods, sale_numbered(in, 2));
  expect_carried(more_receipts, sale_numbered(in, 2));
  expect_carried(shares, sale_numbered(in, 3));
  expect_carried(sold, sale_numbered(in, 3));
  ASSERT_EQ(costs_of(in, 3).size(), 2u);  // the balance and the sale of the lot
  // The balance built from the movements comes before the lot rows in table order.
  expect_carried(movement, costs_of(in, 3)[0]);
  ASSERT_EQ(costs_of(in, 1).size(), 1u);
  expect_carried(part, costs_of(in, 1)[0]);
  // gtest streams the message only when the check fails, so notices()[0] is read only when at
  // least one notice exists.
  EXPECT_TRUE(in.notices().empty()) << in.notices()[0];
}

// Maps each operation code at position 176 to the NATUOPER text. Codes 10 and 12 both give an
// empty nature. Only 12 raises a notice, which separates a known code with no name from an unknown
// one.
TEST(DecGains, OperationsNameTheirNatureAndAnUnknownOneIsTold) {
  const std::pair<std::string, std::string> cases[] = {
      {"01", "Venda"},
      {"09", "Permuta com recebimento torna"},
      {"10", ""},
      {"11", "Dissolucao da sociedade conjugal"},  // cut to the field's 30 characters
      {"12", ""},
  };
  for (const auto& [operation, nature] : cases) {
    const Imported in = imported(file(2015, {real_estate("01", operation)}), ImportMode::gains);
    // NATUOPER holds 30 characters, so the 32-character name is expected as "Dissolucao da
    // sociedade conjug".
    EXPECT_EQ(sale_numbered(in, 1).text("NATUOPER"), nature.substr(0, 30)) << operation;
    EXPECT_EQ(in.notices().size(), operation == "12" ? 1u : 0u) << operation;
  }
}

TEST(DecGains, MovableGoodsAndShareholdingsTakeTheirFields) {
  const std::string goods = line("61", {{3, "11122233396"},
                                        {16, "VEICULO"},
                                        {168, "01022010"},
                                        {178, "Venda"},
                                        {221, "S"},
                                        {224, "01"},
                                        {288, "S"}});
  const std::string shares = line("62", {{3, "11122233396"},
                                         {16, "ACOES DA EMPRESA"},
                                         {76, "12345678000195"},
                                         {94, "SANTOS"},
                                         {114, "SP"},
                                         {117, "F"},
                                         {120, "01"}});
  // Only two sales are in this file, so the shareholding is numbered 2 here, not 3: numbering
  // follows record order.
  const Imported in = imported(file(2015, {goods, shares}), ImportMode::gains);
  const ImportRow g = sale_numbered(in, 1);
  // The movable record's text at 178 goes to NATUOPER unchanged, with no code lookup. Its flags at
  // 221 and 288 go to SUJREG and VEN_PRAZO.
  EXPECT_EQ(g.number("TIPO_BEM"), Decimal(2));
  EXPECT_EQ(g.text("ESPC_BEM"), "VEICULO");
  EXPECT_EQ(g.date("DATA_ADQ"), day(1, 2, 2010));
  EXPECT_EQ(g.text("NATUOPER"), "Venda");
  EXPECT_EQ(g.text("SUJREG"), "S");
  EXPECT_EQ(g.text("VEN_PRAZO"), "S");
  const ImportRow s = sale_numbered(in, 2);
  EXPECT_EQ(s.number("TIPO_BEM"), Decimal(3));
  EXPECT_EQ(s.text("CPFALIEN"), "11122233396");
  EXPECT_EQ(s.text("CGC_SOCIE"), "12345678000195");
  EXPECT_EQ(s.text("CID_SOCIE"), "SANTOS");
  EXPECT_EQ(s.text("EST_SOCIE"), "SP");
  // The "F" at 117 of the record 62 is expected to give TIPOPART 3.
  EXPECT_EQ(s.number("TIPOPART"), Decimal(3));
}

TEST(DecGains, ASaleOfTheYearAndOneOfAnEarlierYearReceivedInInstalments) {
  // Builds a record 63 of kind 1 (at 15) with a given date at 76 and a given sale number at 341.
  // All other values are the same for both uses, so any difference between the two sales comes
  // from the date alone.
  const auto sold = [](const std::string& date, const std::string& item) {
    return line("63", {{15, "1"},
                       {76, date},
                       {84, "S"},
                       {85, cents("100000.00")},
                       {98, cents("60000.00")},
                       {150, cents("9.00")},
                       {176, cents("500.00")},
                       {189, cents("70.00")},
                       {233, "N"},
                       {234, cents("40000.00")},
                       {247, "S"},
                       {248, "15"},
                       {250, "03"},
                       {256, cents("80.00")},
                       {313, cents("90.00")},
                       {341, item}});
  };
  // In this 2015 file, the sale dated 2014 is treated as a sale of the year and the sale dated
  // 2012 as an earlier one received in instalments.
  const Imported in = imported(file(2015, {real_estate("01"), real_estate("02"),
                                           sold("10052014", "01"), sold("20082012", "02")}),
                               ImportMode::gains);
  const ImportRow now = sale_numbered(in, 1);
  EXPECT_EQ(now.date("DATA_ALI"), day(10, 5, 2014));
  // For the 2014 sale, the 100000 at 85 goes to VAL_ALI, and VAL_ANTE, VAL_DIFE and IMP_DIFE stay
  // 0.
  EXPECT_EQ(now.number("VAL_ALI"), value("100000"));
  EXPECT_EQ(now.number("VAL_ANTE"), Decimal(0));
  EXPECT_EQ(now.number("VAL_DIFE"), Decimal(0));
  EXPECT_EQ(now.number("IMP_DIFE"), Decimal(0));
  // DIA_REC03 takes the day "15" at 248, and its month suffix 03 comes from the "03" at 250.
  const std::pair<const char*, std::string_view> numbers[] = {
      {"CUS_ATUAL", "60000"}, {"IMPPAGO", "500"},  {"VAL_NAOTRI", "70"},
      {"VAL_CORR", "90"},     {"DIA_REC03", "15"}, {"VAL_PARTE", "0"},  // not a shareholding
  };
  for (const auto& [field, number] : numbers) EXPECT_EQ(now.number(field), value(number)) << field;
  EXPECT_EQ(now.text("VEN_PRAZO"), "S");
  EXPECT_EQ(now.text("PEQ_VALOR"), "N");

  const ImportRow earlier = sale_numbered(in, 2);
  // For the 2012 sale the same 100000 moves to VAL_ANTE. The 60000 at 98 fills VAL_DIFE and the 80
  // at 256 fills IMP_DIFE, while VAL_ALI is 0.
  EXPECT_EQ(earlier.number("VAL_ALI"), Decimal(0));
  EXPECT_EQ(earlier.number("VAL_ANTE"), value("100000"));
  EXPECT_EQ(earlier.number("VAL_DIFE"), value("60000"));
  EXPECT_EQ(earlier.number("IMP_DIFE"), value("80"));

  // Whatever its date, each record 63 gives its sale exactly one cost row, holding the 60000 at 98
  // with RVAR_NRO 0.
  for (int n : {1, 2}) {
    const auto costs = costs_of(in, n);
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0].number("VALOR_CUST"), value("60000"));
    EXPECT_EQ(costs[0].number("RVAR_NRO"), Decimal(0));
  }
}

TEST(DecGains, MonthlyReceiptsFindTheirSaleByItemAndKind) {
  // Sales 1, 2, 3 are items 1 of kinds 1, 2, 3: record 64 names kind 3 at 3 and the item at
  // 341-342, record 66 the kind at 14 and the item at 108-109.
  const std::string receipts64 = line("64", {{3, "3"},
                                             {17, "04"},
                                             {19, cents("1000.00")},
                                             {32, "01500"},
                                             {37, cents("100.00")},
                                             {50, cents("15.00")},
                                             {63, cents("1.00")},
                                             {89, cents("14.00")},
                                             {341, "01"}});
  // Record 66 keeps PER_TRI with six implied decimals, so 012500000 reads 12.5. Record 64 uses
  // five digits with two decimals, so 01500 reads 15.
  const std::string receipts66 = line("66", {{14, "2"},
                                             {17, "11"},
                                             {19, cents("2000.00")},
                                             {32, "012500000"},
                                             {41, cents("200.00")},
                                             {54, cents("25.00")},
                                             {67, cents("2.00")},
                                             {93, cents("23.00")},
                                             {108, "01"}});
  const std::string nobodys = line("66", {{14, "1"}, {17, "05"}, {19, cents("1.00")}, {108, "07"}});
  const Imported in = imported(file(2015, {real_estate("01"), movable("01"), shareholding("01"),
                                           receipts64, receipts66, nobodys}),
                               ImportMode::gains);
  const ImportRow shares = sale_numbered(in, 3);
  // The month "04" at 17 chooses the suffix, so the receipt lands in REC_MES04 and its sibling
  // fields.
  EXPECT_EQ(shares.number("REC_MES04"), value("1000"));
  EXPECT_EQ(shares.number("PER_TRI"), value("15"));
  EXPECT_EQ(shares.number("VAL_TRI04"), value("100"));
  EXPECT_EQ(shares.number("IMP_DEV04"), value("15"));
  EXPECT_EQ(shares.number("IMP_LEI04"), value("1"));
  EXPECT_EQ(shares.number("IMP_PAG04"), value("14"));
  const ImportRow goods = sale_numbered(in, 2);
  EXPECT_EQ(goods.number("REC_MES11"), value("2000"));
  EXPECT_EQ(goods.number("PER_TRI"), value("12.5"));
  EXPECT_EQ(goods.number("VAL_TRI11"), value("200"));
  EXPECT_EQ(goods.number("IMP_DEV11"), value("25"));
  EXPECT_EQ(goods.number("IMP_LEI11"), value("2"));
  EXPECT_EQ(goods.number("IMP_PAG11"), value("23"));
  // Sale 1 is untouched by the unmatched month-05 receipt, whose kind 1 and item 7 do not fit it.
  EXPECT_EQ(sale_numbered(in, 1).number("REC_MES05"), Decimal(0));
  ASSERT_EQ(in.notices().size(), 1u);  // the receipts of item 7
  EXPECT_TRUE(in.notices()[0].starts_with("linha 8, registro 66:")) << in.notices()[0];
}

// Record 65: a movement of a shareholding of `item`.
std::string movement(const std::string& item, const std::string& kind, const std::string& quantity,
                     const std::string& cost) {
  // Kind at 16, quantity at 77, cost at 105 and item at 120. The fixed 17 digits at 88 read with
  // six decimals as CM_PONDER 12.345678.
  return line(
      "65",
      {{16, kind}, {77, quantity}, {88, "00000000012345678"}, {105, cents(cost)}, {120, item}});
}

TEST(DecGains, AShareholdingsMovementsMakeItsBalanceAndASaleOfEachLot) {
  // Record 63 names sale 3 at 341. Its date 05062014 becomes the date of every lot, and its 5000
  // cost appears in none of the rows checked here.
  const std::string sold =
      line("63", {{15, "3"}, {76, "05062014"}, {98, cents("5000.00")}, {341, "03"}});
  const Imported in = imported(file(2015, {real_estate("01"), movable("01"), shareholding("03"),
                                           sold, movement("03", "1", "00000000100", "1000.00"),
                                           movement("03", "3", "00000000050", "600.00")}),
                               ImportMode::gains);
  // Sale 3 is item 3 of kind 3; record 63 names it by its number, 3.
  const auto costs = costs_of(in, 3);
  // Three rows: one balance, then one lot for each of the two movements.
  ASSERT_EQ(costs.size(), 3u);
  const ImportRow& balance = costs[0];
  EXPECT_EQ(balance.number("TIPO_OPER"), Decimal(1));
  // The balance adds the movements: 100 + 50 = 150 shares and 1000 + 600 = 1600 in cost, dated
  // 31/12/2012.
  EXPECT_EQ(balance.number("MOV_ACAO"), Decimal(150));
  EXPECT_EQ(balance.number("SALDO_ACAO"), Decimal(150));
  EXPECT_EQ(balance.number("VALOR_CUST"), value("1600"));
  EXPECT_EQ(balance.date("DATA_CUST"), day(31, 12, 2012));
  EXPECT_EQ(balance.number("TIPO_ACAO"), Decimal(3));
  EXPECT_EQ(balance.text("LOTE"), "Quotas");
  EXPECT_EQ(balance.number("CM_PONDER"), value("12.345678"));
  // Lot names follow the movements' order, kind 1 then kind 3, each with its own quantity as both
  // movement and balance.
  const std::pair<std::string, int64_t> lots[] = {{std::string("Ação P.Nominativa"_cp), 100},
                                                  {"Quotas", 50}};
  for (std::size_t i = 0; i < 2; ++i) {
    const ImportRow& lot = costs[i + 1];
    EXPECT_EQ(lot.number("TIPO_OPER"), Decimal(3));
    EXPECT_EQ(lot.text("LOTE"), lots[i].first);
    EXPECT_EQ(lot.number("MOV_ACAO"), Decimal(lots[i].second));
    EXPECT_EQ(lot.number("SALDO_ACAO"), Decimal(lots[i].second));
    EXPECT_EQ(lot.number("VALOR_CUST"), Decimal(0));
    EXPECT_EQ(lot.date("DATA_CUST"), day(5, 6, 2014));
  }
  EXPECT_TRUE(in.notices().empty());
}

TEST(DecGains, MovementsOfAShareholdingWithoutACostArePassedOverWithANotice) {
  const Imported in =
      imported(file(2015, {shareholding("01"), movement("01", "1", "00000000100", "1000.00")}),
               ImportMode::gains);
  // Without a record 63 the shareholding has no cost row, so its movement adds nothing to table 8
  // and raises one notice.
  EXPECT_TRUE(in.rows(kCosts).empty());
  EXPECT_EQ(in.notices().size(), 1u);
}

TEST(DecGains, AcquisitionPartsAreDatedOnTheDayOfTheAcquisition) {
  // Year at 16, month at 20, cost at 22 and sale number at 125. The ratios use six implied
  // decimals, except the two at 57 and 66, which use eight.
  const auto part = [](const std::string& sale, const std::string& year, const std::string& month,
                       const std::string& cost) {
    return line("68", {{16, year},
                       {20, month},
                       {22, cents(cost)},
                       {35, "050000000"},
                       {44, cents("7.00")},
                       {57, "012345678"},
                       {66, "087654321"},
                       {75, cents("8.00")},
                       {88, "005000000"},
                       {97, cents("9.00")},
                       {110, cents("10.00")},
                       {125, sale}});
  };
  const std::string sold =
      line("63", {{15, "1"}, {76, "10052014"}, {98, cents("100.00")}, {341, "01"}});
  const Imported in =
      imported(file(2015, {real_estate("01"), movable("01"), sold,
                           part("01", "2006", "06", "100.00"), part("01", "2007", "02", "200.00"),
                           part("02", "2008", "05", "300.00"), part("09", "2008", "05", "400.00")}),
               ImportMode::gains);
  const auto costs = costs_of(in, 1);
  // Sale 1 gets two rows, not three, because its first part takes over the cost row of record 63.
  ASSERT_EQ(costs.size(), 2u);
  // The first part rewrites the cost record of record 63; the day 31 shortens to the month's.
  EXPECT_EQ(costs[0].number("VALOR_CUST"), value("100"));
  // The acquisition date 31012005 gives day 31, which becomes 30 in June 2006 and 28 in February
  // 2007.
  EXPECT_EQ(costs[0].date("DATA_CUST"), day(30, 6, 2006));
  EXPECT_EQ(costs[1].number("VALOR_CUST"), value("200"));
  EXPECT_EQ(costs[1].date("DATA_CUST"), day(28, 2, 2007));
  const std::pair<const char*, std::string_view> numbers[] = {
      {"PER_CUST", "50"}, {"CUST_UNI", "7"}, {"PER_RED1", "0.12345678"}, {"PER_RED2", "0.87654321"},
      {"RESUL_2", "8"},   {"PER_RED", "5"},  {"RESUL_3", "9"},           {"VALOR_REDU", "10"},
  };
  for (const auto& [field, number] : numbers)
    EXPECT_EQ(costs[1].number(field), value(number)) << field;
  // A part of a sale that is not real estate has no day of acquisition: the 1st, and a notice;
  // a part of no sale is told and left out.
  const auto goods = costs_of(in, 2);
  ASSERT_EQ(goods.size(), 1u);
  // Sale 2 is movable goods with no acquisition date, so its part is dated the 1st, 1/5/2008.
  // Parts of sale 9 match no sale.
  EXPECT_EQ(goods[0].date("DATA_CUST"), day(1, 5, 2008));
  EXPECT_EQ(costs_of(in, 9).size(), 0u);
  // One notice for the undated part of sale 2 and one for the part of sale 9.
  EXPECT_EQ(in.notices().size(), 2u);
}

TEST(DecGains, BuyersAreListedInTheirSale) {
  // Kind "1" at 16, CPF at 17, name at 31 and item at 93.
  const auto buyer = [](const std::string& cpf, const std::string& name, const std::string& item) {
    return line("69", {{16, "1"}, {17, cpf}, {31, name}, {93, item}});
  };
  const Imported in = imported(
      file(2015, {real_estate("01"), buyer("12345678909", "ANA", "01"),
                  buyer("98765432100", "BRUNO", "01"), buyer("98765432100", "CAIO", "05")}),
      ImportMode::gains);
  const ImportRow row = sale_numbered(in, 1);
  // Each buyer adds its CPF, formatted as ###.###.###-##, and its name, each followed by a comma,
  // in record order.
  EXPECT_EQ(row.text("CPFNOME"), "123.456.789-09,ANA,987.654.321-00,BRUNO,");
  // MAISDE1 is "S" here, with two buyers matched. The buyer of item 05 finds no sale and gives the
  // one notice.
  EXPECT_EQ(row.text("MAISDE1"), "S");
  EXPECT_EQ(in.notices().size(), 1u);
}

// Earlier rows of the taxpayer: a real-estate sale numbered 1 with its cost row, plus a TIPO_BEM 4
// row and a cost row that both carry RVAR_NRO instead of a sale number.
TaxpayerRows earlier_gains() {
  TaxpayerRows old;
  old[kSales] = {
      old_row(kSales,
              [](ImportRow& r) {
                r.set("TIPO_BEM", Decimal(1));
                r.set("BEM_NRO", Decimal(1));
              }),
      old_row(kSales,
              [](ImportRow& r) {
                r.set("TIPO_BEM", Decimal(4));
                r.set("RVAR_NRO", Decimal(1));
              }),
  };
  old[kCosts] = {
      old_row(kCosts, [](ImportRow& r) { r.set("BEM_NRO", Decimal(1)); }),
      old_row(kCosts, [](ImportRow& r) { r.set("RVAR_NRO", Decimal(3)); }),
  };
  return old;
}

TEST(DecGains, TheFilesSalesReplaceTheTaxpayersAndAgainChangeNothing) {
  const std::string sold =
      line("63", {{15, "1"}, {76, "10052014"}, {98, cents("100.00")}, {341, "01"}});
  const std::string bytes = file(2015, {real_estate("01"), sold});
  const Imported once = imported(bytes, ImportMode::gains, earlier_gains());
  // The statement row and the cost record of a statement line stay.
  EXPECT_EQ(once.rows(kSales).size(), 2u);
  EXPECT_EQ(once.rows(kSales, sale).size(), 1u);
  // The kept RVAR_NRO cost row plus the new sale's single cost, which holds the 100 from record
  // 63.
  EXPECT_EQ(once.rows(kCosts).size(), 2u);
  EXPECT_EQ(costs_of(once, 1).size(), 1u);
  EXPECT_EQ(costs_of(once, 1)[0].number("VALOR_CUST"), value("100"));

  // Importing the same bytes over the first result must give the same tables 7 and 8, so a
  // repeated import neither duplicates nor drops rows.
  const Imported twice = imported(bytes, ImportMode::gains, once.after);
  EXPECT_EQ(twice.after[kSales], once.after[kSales]);
  EXPECT_EQ(twice.after[kCosts], once.after[kCosts]);
}

TEST(DecGains, AFileOfTheYearBeforeLeavesTheGainsAlone) {
  // A 2014 file in whole mode must leave tables 7 and 8 exactly as they were.
  const Imported in = imported(file(2014, {real_estate("01")}), ImportMode::whole, earlier_gains());
  EXPECT_EQ(in.after[kSales], earlier_gains()[kSales]);
  EXPECT_EQ(in.after[kCosts], earlier_gains()[kCosts]);
}

TEST(DecGains, AValueThatDoesNotFitItsFieldRefusesTheFile) {
  const std::string sold = line("63", {{15, "3"}, {98, cents("1.00")}, {341, "01"}});
  struct Case {
    std::vector<std::string> records;
    int line;
    std::string type, field;
  };
  const Case cases[] = {
      {{line("60", {{416, "9999999999999"}, {578, "01"}})}, 3, "60", "REDUCAO"},
      {{shareholding("01"), sold, line("65", {{77, "99999999999"}, {120, "01"}})},
       5,
       "65",
       "MOV_ACAO"},
  };
  for (const Case& c : cases) {
    const Refusal refusal = refused(file(2015, c.records), ImportMode::gains);
    EXPECT_EQ(refusal.line, c.line) << c.field;
    EXPECT_EQ(refusal.type, c.type);
    // The reason must name the field that did not fit.
    EXPECT_NE(refusal.reason.find(c.field), std::string::npos) << refusal.reason;
  }
}

}  // namespace
}  // namespace kx::exchange::dec
