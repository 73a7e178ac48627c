// The rural activity of whole declarations through the calc verb: both countries each from its
// own rows, the detail lines, and the results stored into tables 15 and 16.
#include <map>

#include "folder_fixture.h"

namespace kx::declaration::testing {
namespace {

class RuralCalc : public WorkFolderTest {
 protected:
  void SetUp() override {
    create_all_tables();
    // A neighbour sorting just before, with rows of both countries that must not count.
    add_taxpayer(neighbour, "Vizinho", {{"TEMRURAL", "S"}, {"ATV_BRASIL", "S"}});
    for (const char* country : {"S", "N"}) {
      add(15, {{"CPF", neighbour}, {"ATV_BRASIL", country}, {"SO_TOTAL", "T"},
               {"I3_01OR", "500000"}});
      add(16, {{"CPF", neighbour}, {"ATV_BRASIL", country}, {"I2R_04", "100"},
               {"RECEXT", "70000"}, {"VALUSE", "1"}});
      add(18, {{"CPF", neighbour}, {"ATV_BRASIL", country}, {"I9R_2", "900"}});
      add(19, {{"CPF", neighbour}, {"ATV_BRASIL", country}, {"DT_LC", "01/02/2014"},
               {"VALOR", "1234"}, {"TIPOCR", "C"}});
    }
    // The taxpayer shows the activity abroad; the totals of Brazil kept in the registry are
    // stale and must not count.
    add_taxpayer(cpf, "Lavrador",
                 {{"USAPADRAO", "N"}, {"TEMRURAL", "S"}, {"ATV_BRASIL", "N"},
                  {"TRIB_BR", "99999"}, {"TRIB_EX", "88888"}},
                 {{"I13_07", "1"}, {"I3_11", "2"}, {"PREJRUR", "3"}});
    // Brazil: months from the cash book, 10000 of earlier losses.
    add(15, {{"CPF", cpf}, {"ATV_BRASIL", "S"}, {"SO_TOTAL", "F"}, {"I4R_04", "10000"},
             {"OPT_20", "N"}, {"I4R_07", "1"}});
    add(16, {{"CPF", cpf}, {"ATV_BRASIL", "S"}, {"I2R_07", "1"}, {"I2R_04", "100"}});
    add(16, {{"CPF", cpf}, {"ATV_BRASIL", "S"}, {"I2R_07", "1"}, {"I2R_04", "50"}});
    const Row book[] = {
        {{"DT_LC", "15/01/2014"}, {"VALOR", "60000"}, {"NROIMO", "1"}, {"TIPOCR", "C"}},
        {{"DT_LC", "20/01/2014"}, {"VALOR", "10000"}, {"NROIMO", "2"}, {"TIPOCR", "D"}},
        {{"DT_LC", "10/03/2014"}, {"VALOR", "2000"}, {"NROIMO", "2"}, {"TIPOCR", "D"},
         {"TEMITR", "S"}},
        {{"DT_LC", "05/06/2014"}, {"VALOR", "20000"}, {"NROIMO", "0"}, {"TIPOCR", "C"}},
        {{"DT_LC", "07/06/2014"}, {"VALOR", "30000"}, {"NROIMO", "1"}, {"TIPOCR", "D"}},
    };
    for (Row entry : book) {
      entry.insert(entry.begin(), {{"CPF", cpf}, {"ATV_BRASIL", "S"}});
      add(19, entry);
    }
    add(18, {{"CPF", cpf}, {"ATV_BRASIL", "S"}, {"I9R_2", "8000"}, {"I9R_3", "5000"}});
    // Abroad: one property of 10000 receipts and 4000 expenses at 2 units to the dollar.
    add(15, {{"CPF", cpf}, {"ATV_BRASIL", "N"}, {"SO_TOTAL", "T"}, {"OPT_20E", "N"}});
    add(16, {{"CPF", cpf}, {"ATV_BRASIL", "N"}, {"I2R_04", "100"}, {"RECEXT", "10000"},
             {"DESEXT", "4000"}, {"VALUSE", "2"}});
  }

  std::map<std::string, std::string> lines(const Output& o) {
    EXPECT_EQ(o.status, 0) << o.err;
    return {o.lines.begin(), o.lines.end()};
  }

  // The stored value of `name` in the row at `position` of `country` in table n.
  std::string stored(int n, const std::string& country, int position, const std::string& name) {
    dbf::Table t = open(n, dbf::OpenMode::read_only);
    EXPECT_TRUE(t.seek(cpf + country));
    for (int i = 0; i < position; ++i) t.skip();
    return t.get_number(name).str(2);
  }

  const std::string cpf = "52998224725", neighbour = "52998224720";
};

TEST_F(RuralCalc, BothCountriesFromTheirOwnRows) {
  const auto v = lines(calc({"--folder", folder(), cpf, "--detail"}));
  // Brazil, from the cash book: January 60000 in, 10000 x 50 % = 5000 out; March 2000 x 50 %
  // out (land tax of property 2); June 20000 in (no property), 30000 out.
  EXPECT_EQ(v.at("RUS.I3_01OR"), "60000.00");
  EXPECT_EQ(v.at("RUS.I3_01OD"), "5000.00");
  EXPECT_EQ(v.at("RUS.I3_03OD"), "1000.00");
  EXPECT_EQ(v.at("RUS.I3_06OR"), "20000.00");
  EXPECT_EQ(v.at("RUS.I3_06OD"), "30000.00");
  EXPECT_EQ(v.at("RUS.I3_02OR"), "0.00");
  EXPECT_EQ(v.at("RUS.VALITR.01"), "0.00");
  EXPECT_EQ(v.at("RUS.VALITR.02"), "1000.00");
  // 80000 - 36000 = 44000; the 10000 of losses compensated; 44000 - 10000 taxable; 20 % shown
  // 16000; exempt 44000 - 34000.
  const std::map<std::string, std::string> brazil = {
      {"I4R_01", "80000.00"}, {"I4R_02", "36000.00"}, {"I4R_03", "44000.00"},
      {"I4R_04", "10000.00"}, {"I4R_05", "10000.00"}, {"I4R_06", "16000.00"},
      {"I4R_07", "34000.00"}, {"I5_08", "0.00"},      {"I6_10", "10000.00"},
      {"NTOTANT", "8000.00"}, {"NTOTBASE", "5000.00"}};
  for (const auto& [name, value] : brazil) EXPECT_EQ(v.at("RUS." + name), value) << name;
  // Abroad: (10000 - 4000) / 2 = 3000 US$, x 2.6556 = 7966.80; 20 % 1000 US$ = 2655.60.
  const std::map<std::string, std::string> abroad = {
      {"I4R_01", "3000.00"}, {"I4R_03", "7966.80"}, {"I4R_06", "2655.60"},
      {"I4R_07", "7966.80"}, {"I6_10", "0.00"},     {"NTOTANT", "0.00"}};
  for (const auto& [name, value] : abroad) EXPECT_EQ(v.at("RUN." + name), value) << name;
  // The declaration: 34000 + 7966.80 taxable, 10000 exempt, debts paid back 8000 - 5000.
  EXPECT_EQ(v.at("I13_07"), "41966.80");
  EXPECT_EQ(v.at("I3_11"), "10000.00");
  EXPECT_EQ(v.at("I13_08"), "41966.80");
  EXPECT_EQ(v.at("PREJRUR"), "0.00");
  EXPECT_EQ(v.at("AMORUR"), "3000.00");
  EXPECT_EQ(v.at("EMPRUR"), "0.00");
  EXPECT_EQ(v.at("TRIB_BR"), "34000.00");
  EXPECT_EQ(v.at("NTRIB_BR"), "10000.00");
  EXPECT_EQ(v.at("DIVAD_BR"), "5000.00");
  EXPECT_EQ(v.at("TRIB_EX"), "7966.80");
}

TEST_F(RuralCalc, EarlierLossesOnlyInTheCompleteModel) {
  const auto v = lines(calc({"--folder", folder(), cpf, "--model", "S", "--detail"}));
  // Nothing compensated: 44000 taxable in Brazil.
  EXPECT_EQ(v.at("RUS.I4R_05"), "0.00");
  EXPECT_EQ(v.at("RUS.I4R_07"), "44000.00");
  EXPECT_EQ(v.at("I13_07"), "51966.80");
}

TEST_F(RuralCalc, RowsCountOnlyWithRuralActivity) {
  dbf::Table registry = open(9);
  ASSERT_TRUE(registry.seek(cpf));
  registry.set_text("TEMRURAL", "N");
  registry.commit();
  registry.close();
  const Output o = calc({"--folder", folder(), cpf, "--detail"});
  const auto v = lines(o);
  EXPECT_EQ(v.at("I13_07"), "0.00");
  EXPECT_EQ(v.at("I3_11"), "0.00");
  EXPECT_EQ(v.at("AMORUR"), "0.00");
  EXPECT_EQ(o.out.find("RUS."), std::string::npos);
  // Without --detail no rural line either.
  EXPECT_EQ(calc({"--folder", folder(), cpf}).out.find("RUN."), std::string::npos);
}

TEST_F(RuralCalc, StoredIntoTheRuralTablesOnceOnly) {
  const Output first = calc({"--folder", folder(), "--all", "--write"});
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(stored(15, "S", 0, "I3_01OR"), "60000.00");
  EXPECT_EQ(stored(15, "S", 0, "I3_06OD"), "30000.00");
  EXPECT_EQ(stored(15, "S", 0, "I4R_07"), "34000.00");
  EXPECT_EQ(stored(15, "S", 0, "I4R_04"), "10000.00");  // entered, kept
  EXPECT_EQ(stored(15, "N", 0, "I4R_03"), "7966.80");
  EXPECT_EQ(stored(16, "S", 1, "VALITR"), "1000.00");
  EXPECT_EQ(stored(16, "N", 0, "RESUS"), "3000.00");
  EXPECT_EQ(stored(16, "N", 0, "OPC20US"), "1000.00");
  EXPECT_EQ(stored(16, "N", 0, "OPC20RS"), "2655.60");
  {
    dbf::Table summary = open(1, dbf::OpenMode::read_only);
    ASSERT_TRUE(summary.seek(cpf));
    EXPECT_EQ(summary.get_number("I13_07"), "41966.80"_dec);
    EXPECT_EQ(summary.get_number("AMORUR"), "3000"_dec);
  }
  // The neighbour's typed months stay, its computed lines are its own.
  {
    dbf::Table t = open(15, dbf::OpenMode::read_only);
    ASSERT_TRUE(t.seek(neighbour + "S"));
    EXPECT_EQ(t.get_number("I3_01OR"), "500000"_dec);
    EXPECT_EQ(t.get_number("I4R_01"), "500000"_dec);
  }
  const std::string before = bytes_of(15) + bytes_of(16);
  const Output second = calc({"--folder", folder(), "--all", "--write"});
  EXPECT_NE(second.out.find("0 gravadas"), std::string::npos) << second.out;
  EXPECT_EQ(bytes_of(15) + bytes_of(16), before);
}

}  // namespace
}  // namespace kx::declaration::testing
