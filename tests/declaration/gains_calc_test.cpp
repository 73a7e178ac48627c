// Capital gains of a small work folder through the calc verb: the sales of table 7 with their
// cost rows of table 8 computed, their lines shown with --detail, their totals in the summary,
// and stored by --all --write. Values derived in the comments.
#include <map>

#include "folder_fixture.h"

namespace kx::declaration::testing {
namespace {

class GainsCalc : public WorkFolderTest {
 protected:
  const std::string cpf = "52998224725";
  const std::string neighbour = "52998224720";

  void SetUp() override {
    create_all_tables();
    add_taxpayer(neighbour, "Vizinho");
    add_taxpayer(cpf, "José Conceição", {{"ULTIMOV", "10/10/2012"}});
    add(7, {{"CPF", neighbour}, {"CPFALIEN", neighbour}, {"BEM_NRO", "1"}, {"TIPO_BEM", "2"},
            {"DATA_ALI", "01/02/2014"}, {"VAL_ALI", "90000"}, {"CUS_ATUAL", "1"}});
    // 1: a house bought in 1980 and sold for 500.000 in June; its cost 100.000 has no cost row.
    add(7, {{"CPF", cpf}, {"CPFALIEN", cpf}, {"BEM_NRO", "1"}, {"TIPO_BEM", "1"},
            {"NATUOPER", "Venda"}, {"DATA_ADQ", "10/05/1980"}, {"DATA_ALI", "15/06/2014"},
            {"VAL_ALI", "500000"}, {"CUS_ATUAL", "100000"}, {"IMPPAGO", "11299.63"},
            {"PEQ_VALOR", "S"}});
    // 2: 600 shares of 1.500 held at an average of 11,333333, sold for 25.000.
    add(7, {{"CPF", cpf}, {"CPFALIEN", cpf}, {"BEM_NRO", "2"}, {"TIPO_BEM", "3"},
            {"TIPOPART", "1"}, {"VAL_ALI", "25000"}, {"IMPPAGO", "2730"}});
    add(8, {{"CPF", cpf}, {"BEM_NRO", "2"}, {"RVAR_NRO", "1"}, {"TIPO_OPER", "1"},
            {"DATA_CUST", "31/12/2013"}, {"MOV_ACAO", "1000"}, {"VALOR_CUST", "10000"}});
    add(8, {{"CPF", cpf}, {"BEM_NRO", "2"}, {"RVAR_NRO", "2"}, {"TIPO_OPER", "2"},
            {"DATA_CUST", "10/03/2014"}, {"MOV_ACAO", "500"}, {"VALOR_CUST", "7000"}});
    add(8, {{"CPF", cpf}, {"BEM_NRO", "2"}, {"RVAR_NRO", "3"}, {"TIPO_OPER", "3"},
            {"DATA_CUST", "20/08/2014"}, {"MOV_ACAO", "600"}});
    // A variable-income row of the same table is not a sale.
    add(7, {{"CPF", cpf}, {"BEM_NRO", "0"}, {"RVAR_NRO", "1"}, {"TIPO_BEM", "4"},
            {"VAL_ALI", "77777"}});
    // 3: a car of small value, 30.000 for a cost of 20.000.
    add(7, {{"CPF", cpf}, {"CPFALIEN", cpf}, {"BEM_NRO", "3"}, {"TIPO_BEM", "2"},
            {"DATA_ADQ", "05/01/2012"}, {"DATA_ALI", "07/03/2014"}, {"VAL_ALI", "30000"},
            {"CUS_ATUAL", "20000"}, {"PEQ_VALOR", "S"}});
  }

  std::map<std::string, std::string> values(const Output& o) {
    std::map<std::string, std::string> m;
    for (const auto& [name, value] : o.lines) m[name] = value;
    return m;
  }
};

TEST_F(GainsCalc, DetailLinesAndTotals) {
  const Output o = calc({"--folder", folder(), cpf, "--detail"});
  ASSERT_EQ(o.status, 0) << o.err;
  auto v = values(o);
  const std::map<std::string, std::string> expected = {
      // The house: 45 % reduction, FR1 and FR2 of an acquisition before 1996; the stored "S" of
      // the small value does not count above 35.000.
      {"GC01.GANHO", "400000.00"},       {"GC01.CUS_ATUAL", "100000.00"},
      {"GC01.REDUCAO", "180000.00"},     {"GC01.FR1", "0.50927262"},
      {"GC01.FR2", "0.30223338"},        {"GC01.FATOR1", "112039.97"},
      {"GC01.FATOR2", "32629.12"},       {"GC01.GAN_TRIV", "75330.91"},
      {"GC01.VAL_NAOTRI", "324669.09"},  {"GC01.VAL_IMPOSV", "11299.63"},
      {"GC01.PEQ_VALOR", "N"},           {"GC01.USU_440", "S"},
      {"GC01.REC_MES06", "500000.00"},   {"GC01.IMP_PAG06", "11299.63"},
      // 75.330,91 / 500.000 x 100, stored with 6 decimals.
      {"GC01.PER_TRI", "15.066182"},
      // The shares: 25.000 - 6.800 at 15 %, sold on the movement's date.
      {"GC02.GANHO", "18200.00"},        {"GC02.CUS_ATUAL", "6800.00"},
      {"GC02.DATA_ALI", "20140820"},     {"GC02.VAL_IMPOSV", "2730.00"},
      {"GC02.REC_MES08", "25000.00"},
      // The car: small value, all exempt.
      {"GC03.GANHO", "10000.00"},        {"GC03.GAN_TRIV", "0.00"},
      {"GC03.VAL_NAOTRI", "10000.00"},   {"GC03.PEQ_VALOR", "S"},
      // Exclusive line 02: (75.330,91 - 11.299,63) + (18.200 - 2.730).
      {"I4_02", "79501.28"},
      // Taxes paid: 11.299,63 + 2.730.
      {"I13_46", "14029.63"},
      {"I3_04REDUC", "324669.09"},       {"I3_04GCPVC", "10000.00"},
      {"I3_04", "334669.09"},
      {"ENTRADGP", "555000.00"},
      // (324.669,09 + 75.330,91 - 11.299,63) + (18.200 - 2.730) + 10.000.
      {"ISENTNAO", "414170.37"},
      // Costs before 2014: the house 100.000, the shares' balance 10.000, the car 20.000; in
      // 2014 the 600 shares sold at 11,333333 = 6.799,9998, cut.
      {"CUSTOANT", "130000.00"},         {"CUSTOANO", "6799.99"},
      {"VALFUTUR", "0.00"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(v[name], value) << name;
  // Months without a value are not shown; the neighbour's sale and the variable-income row are
  // no sales of this declaration.
  EXPECT_FALSE(v.contains("GC01.REC_MES01"));
  EXPECT_FALSE(v.contains("GC00.GANHO"));
  EXPECT_FALSE(v.contains("GC04.GANHO"));
  // GANHO leads each sale's lines.
  size_t first = 0;
  while (first < o.lines.size() && !o.lines[first].first.starts_with("GC")) ++first;
  ASSERT_LT(first, o.lines.size());
  EXPECT_EQ(o.lines[first].first, "GC01.GANHO");
}

TEST_F(GainsCalc, WrittenIntoTheRowsByAllWrite) {
  const Output written = calc({"--folder", folder(), "--all", "--write"});
  ASSERT_EQ(written.status, 0) << written.out;
  {
    dbf::Table sales = open(7, dbf::OpenMode::shared);
    int gains_rows = 0;
    for (sales.go_top(); !sales.eof(); sales.skip()) {
      if (text::rtrim(sales.get_text("CPF")) != cpf) continue;
      const int number = static_cast<int>(sales.get_number("BEM_NRO").to_int());
      if (sales.get_number("TIPO_BEM") == 4) {
        EXPECT_EQ(sales.get_number("GAN_TRIV"), Decimal()) << "variable-income row";
        continue;
      }
      ++gains_rows;
      if (number == 1) {
        EXPECT_EQ(sales.get_number("VAL_IMPOSV"), Decimal::parse("11299.63"));
      }
      if (number == 2) {
        EXPECT_EQ(sales.get_date("DATA_ALI"), Date::from_ymd(2014, 8, 20));
      }
    }
    EXPECT_EQ(gains_rows, 3);
    dbf::Table costs = open(8, dbf::OpenMode::shared);
    for (costs.go_top(); !costs.eof(); costs.skip())
      if (costs.get_number("TIPO_OPER") == 2) {
        EXPECT_EQ(costs.get_number("CM_PONDER"), Decimal::parse("11.333333"));
      }
    dbf::Table summary = open(1, dbf::OpenMode::shared);
    summary.set_order(1);
    ASSERT_TRUE(summary.seek(cpf));
    EXPECT_EQ(summary.get_number("I13_46"), Decimal::parse("14029.63"));
    EXPECT_EQ(summary.get_number("CUSTOANO"), Decimal::parse("6799.99"));
  }
  // Stored: a second run changes nothing.
  const Output again = calc({"--folder", folder(), "--all", "--write"});
  EXPECT_NE(again.out.find("2 sem alteração"), std::string::npos) << again.out;
}

TEST_F(GainsCalc, TheSmallValueQuestionCountsUpToItsLimit) {
  // The car at 35.000,01 is above the small value: its stored answer no longer exempts it.
  {
    dbf::Table sales = open(7);
    for (sales.go_top(); !sales.eof(); sales.skip())
      if (text::rtrim(sales.get_text("CPF")) == cpf && sales.get_number("BEM_NRO") == 3) {
        sales.set_number("VAL_ALI", Decimal::parse("35000.01").value());
        sales.commit();
      }
  }
  auto v = values(calc({"--folder", folder(), cpf, "--detail"}));
  EXPECT_EQ(v["GC03.PEQ_VALOR"], "N");
  EXPECT_EQ(v["GC03.GAN_TRIV"], "15000.01");
  EXPECT_EQ(v["GC03.VAL_IMPOSV"], "2250.00");
  EXPECT_EQ(v["I3_04GCPVC"], "0.00");
}

}  // namespace
}  // namespace kx::declaration::testing
