// Variable income of a whole declaration through the calc verb: the stored matrix rows of the
// titular and a dependant, with --detail printing every person's computed matrices.
#include <algorithm>
#include <map>

#include "folder_fixture.h"

namespace kx::declaration::testing {
namespace {

class VariableIncomeCalc : public WorkFolderTest {
 protected:
  const std::string cpf = "52998224725";
  const std::string neighbour = "52998224720";
  const std::string dependant = "11144477735";

  // A stored matrix row: its months as {month, value}.
  void rv(const std::string& owner, const std::string& person, const std::string& market, int row,
          const std::vector<std::pair<int, std::string>>& months, const std::string& kind = "4") {
    Row r = {{"CPF", owner}, {"CPF_DEPE", person}, {"TIPO_BEM", kind}, {"DAY_TRADE", market},
             {"RVAR_NRO", std::to_string(row)}};
    for (const auto& [month, value] : months) r.push_back({"REC_MES" + text::strzero(month, 2), value});
    add(7, r);
  }

  void declaration() {
    create_all_tables();
    add_taxpayer(neighbour, "Vizinho");
    add_taxpayer(cpf, "José Conceição");
    rv(neighbour, "", "1", 1, {{1, "99999"}});  // another taxpayer's row
    rv(cpf, "", "1", 1, {{1, "5555"}}, "1");      // a sale (kind 1), not variable income
    rv(cpf, "", "1", 1, {{1, "-1000"}, {2, "3000"}});
    rv(cpf, "", "1", 15, {{1, "-400"}});
    rv(cpf, "", "1", 27, {{2, "999"}});           // stale: recomputed
    rv(cpf, "", "1", 28, {{2, "300"}});
    rv(cpf, "", "3", 1, {{4, "1000"}});
    rv(cpf, "", "3", 6, {{4, "200"}});
    rv(cpf, dependant, "2", 1, {{3, "500"}});
    rv(cpf, dependant, "2", 21, {{3, "10"}});
  }

  std::map<std::string, std::string> values(const Output& o) {
    std::map<std::string, std::string> out;
    for (const auto& [name, value] : o.lines) out[name] = value;
    return out;
  }
};

// Titular, common: January -1000 - 400 carried = -1400, carried into February: 3000 - 1400 =
// 1600 at 15 % = 240 to pay, 300 paid. Funds: 1000 in April, 20 % = 200, 200 paid. Dependant,
// day trade: 500 at 20 % = 100, 10 withheld: 90 to pay.
// I3_20: 400 carried in January, none left in December: 400 recovered.
// I4_03: bases 1600 + 1000 + 500 = 3100 less paid 300 + 200 + 10 = 2590. I13_47 = 510.
// LUCRRVA: months 3000 + 500 + funds 1000 = 4500; PREJRVA: January's 1000.
TEST_F(VariableIncomeCalc, YearlyResultsFromEveryPersonsRows) {
  declaration();
  const Output o = calc({"--folder", folder(), cpf});
  ASSERT_EQ(o.status, 0) << o.err;
  auto v = values(o);
  EXPECT_EQ(v["I3_20"], "400.00");
  EXPECT_EQ(v["I4_03"], "2590.00");
  EXPECT_EQ(v["I13_47"], "510.00");
  EXPECT_EQ(v["LUCRRVA"], "4500.00");
  EXPECT_EQ(v["PREJRVA"], "1000.00");
  EXPECT_EQ(v["I13_44"], "400.00");   // the exempt total holds line 20
  EXPECT_EQ(v["I13_45"], "2590.00");  // the exclusive total holds line 03
  EXPECT_EQ(v.count("RV1.01.01"), 0u) << "no detail without --detail";
}

TEST_F(VariableIncomeCalc, DetailPrintsEveryPersonsMatrices) {
  declaration();
  const Output o = calc({"--folder", folder(), cpf, "--detail"});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> rv;
  for (const auto& [name, value] : o.lines)
    if (name.starts_with("RV")) rv.push_back(name);
  // Titular: common rows 1, 14..18, 20, 27, 28; day trade the shared 18, 20, 27, 28; funds 1, 3,
  // 5, 6. Dependant: common the shared 19, 20, 21, 27; day trade 1, 14, 16, 19, 20, 21, 27.
  ASSERT_EQ(rv.size(), (9u + 4u + 4u + 4u + 7u) * 12u);
  EXPECT_EQ(rv.front(), "RV1.01.01");
  EXPECT_EQ(rv[12], "RV1.14.01");
  EXPECT_EQ(rv.back(), "RV2.27.12." + dependant);
  auto v = values(o);
  EXPECT_EQ(v["RV1.15.01"], "-400.00");
  EXPECT_EQ(v["RV1.15.02"], "-1400.00");
  EXPECT_EQ(v["RV1.16.02"], "1600.00");
  EXPECT_EQ(v["RV1.18.02"], "240.00");
  EXPECT_EQ(v["RV1.27.02"], "240.00");
  EXPECT_EQ(v["RV2.27.02"], "240.00");
  EXPECT_EQ(v["RV1.28.02"], "300.00");
  EXPECT_EQ(v["RV1.01.03"], "0.00");
  EXPECT_EQ(v["RV3.05.04"], "200.00");
  EXPECT_EQ(v["RV2.19.03." + dependant], "100.00");
  EXPECT_EQ(v["RV1.27.03." + dependant], "90.00");
  EXPECT_EQ(v.count("RV1.01.01." + neighbour), 0u);
  // The detail comes after the registry lines and before the notices.
  const auto registry_line = std::find_if(o.lines.begin(), o.lines.end(),
                                          [](const auto& l) { return l.first == "CGCPAGADOR"; });
  const auto first_rv = std::find_if(o.lines.begin(), o.lines.end(),
                                     [](const auto& l) { return l.first.starts_with("RV"); });
  EXPECT_LT(registry_line - o.lines.begin(), first_rv - o.lines.begin());
}

TEST_F(VariableIncomeCalc, DetailIsRefusedWithAll) {
  declaration();
  EXPECT_EQ(calc({"--folder", folder(), "--all", "--write", "--detail"}).status, 2);
}

TEST_F(VariableIncomeCalc, AllWriteStoresTheYearlyResults) {
  declaration();
  ASSERT_EQ(calc({"--folder", folder(), "--all", "--write"}).status, 0);
  dbf::Table summary = open(1);
  summary.set_order(1);
  ASSERT_TRUE(summary.seek(cpf));
  EXPECT_EQ(summary.get_number("I3_20"), "400"_dec);
  EXPECT_EQ(summary.get_number("I4_03"), "2590"_dec);
  EXPECT_EQ(summary.get_number("I13_47"), "510"_dec);
  EXPECT_EQ(summary.get_number("LUCRRVA"), "4500"_dec);
  EXPECT_EQ(summary.get_number("PREJRVA"), "1000"_dec);
}

// The stored matrices are rewritten from their entered cells: the stale tax to pay of the common
// matrix is corrected, the day-trade matrix gets the shared rows; a second run writes nothing.
TEST_F(VariableIncomeCalc, AllWriteStoresBothMatricesOfEachPerson) {
  declaration();
  ASSERT_EQ(calc({"--folder", folder(), "--all", "--write"}).status, 0);
  std::map<std::string, std::string> stored;  // market.row.person -> months with a value
  {
    dbf::Table t = open(7);
    for (t.go_top(); !t.eof(); t.skip()) {
      if (text::rtrim(t.get_text("CPF")) != cpf || t.get_number("TIPO_BEM") != Decimal(4)) continue;
      std::string months;
      for (int m = 1; m <= 12; ++m) {
        const Decimal v = t.get_number("REC_MES" + text::strzero(m, 2));
        if (!v.is_zero()) months += text::strzero(m, 2) + ":" + v.str(2) + " ";
      }
      stored[std::string(text::trim(t.get_text("DAY_TRADE"))) + "." +
             text::strzero(static_cast<int>(t.get_number("RVAR_NRO").to_int()), 2) + "." +
             std::string(text::trim(t.get_text("CPF_DEPE")))] = months;
    }
  }
  EXPECT_EQ(stored["1.27."], "02:240.00 ");
  EXPECT_EQ(stored["2.27."], "");  // the day-trade matrix stores rows up to 26
  EXPECT_EQ(stored["2.20."], "02:240.00 ");
  EXPECT_EQ(stored["1.27." + dependant], "03:90.00 ");
  EXPECT_EQ(stored["1.21." + dependant], "03:10.00 ");
  EXPECT_EQ(stored["3.05."], "04:200.00 ");
  const std::string before = bytes_of(7);
  const Output again = calc({"--folder", folder(), "--all", "--write"});
  EXPECT_NE(again.out.find("sem alteração"), std::string::npos) << again.out;
  EXPECT_EQ(bytes_of(7), before);
}

}  // namespace
}  // namespace kx::declaration::testing
