// Screens 1, 3 and 4 over a real declaration.
#include <filesystem>

#include "screens_fixture.h"

namespace kx::declaration::testing {
namespace {

using ScreenIncome = ScreensTest;
namespace key = ui::key;

constexpr const char* kDependantA = "52998224725";
constexpr const char* kDependantB = "39053344705";

TEST_F(ScreenIncome, ExemptLinesRecomputeTheirTotalAndLine04TakesItsBreakdown) {
  taxpayer(kTaxpayer);
  open();
  // I3_02 = 1000; on line 04 the breakdown: 500 of small assets and 300 of the only property.
  EXPECT_EQ(run(3, 31, "1000<Enter><Enter>500<Enter>300<Enter><Enter><Enter><Tab>"), key::kTab);
  EXPECT_EQ(number("I3_02"), Decimal(1000));
  EXPECT_EQ(number("I3_04"), Decimal(800));
  EXPECT_EQ(number("I13_44"), Decimal(1800));
  EXPECT_EQ(row(24, 65, 14), "      1.800,00");
  EXPECT_EQ(row(3, 65, 14), "        800,00");
  EXPECT_EQ(copy_field(1, "I3_04GCPV"), "500.00");  // the parts are in the summary's copy
}

TEST_F(ScreenIncome, TheTotalsBlockShowsTheIncomeOfTheTitularAndTheDependants) {
  taxpayer(kTaxpayer);
  add(2, {{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_2", "EMPRESA"},
          {"I1_4", "50000"}, {"I1_5", "4000"}, {"I1_6", "5000"}, {"I1_7", "4000"}});
  add(2, {{"CPF", kTaxpayer}, {"I1_1", "D"}, {"I1_11", "N"}, {"I1_8", kDependantA},
          {"I1_4", "12000"}, {"I1_15", "300"}});
  open();
  EXPECT_EQ(run(1, 11, "<Esc>"), key::kEsc);
  EXPECT_EQ(row(17, 19, 24), "  50.000,00    12.000,00");  // Pessoa Jurídica
  EXPECT_EQ(row(18, 19, 11), "   4.000,00");                // 13th salary of the titular
  EXPECT_EQ(row(21, 32, 11), "     300,00");                // exempt income of the dependants
  EXPECT_EQ(row(17, 56, 10), "  4.000,00");                 // withheld
  EXPECT_EQ(row(18, 56, 10), "  5.000,00");                 // official pension
  EXPECT_NE(row(4).find("EMPRESA"), std::string::npos);     // the titular's income list
}

TEST_F(ScreenIncome, TabMovesAmongTheIncomeOptionsThatTheDeclarationHas) {
  taxpayer(kTaxpayer);
  open();
  // Without dependants: 11 -> 12, then Tab leaves the screen.
  EXPECT_EQ(run(1, 11, "<Tab><Tab>"), key::kTab);
  EXPECT_EQ(editor.state().OPCIR_1, 12);
  EXPECT_EQ(editor.state().I1_1, "A");
  EXPECT_NE(row(1).find("(RRA) RENDIMENTOS"), std::string::npos);
  editor.state().QTD_DEP = 1;
  EXPECT_EQ(run(1, 12, "<Tab><Tab><Shift-Tab><Shift-Tab><Shift-Tab><Shift-Tab>"), key::kShiftTab);
  EXPECT_EQ(editor.state().OPCIR_1, 11);
}

// The monthly rows of a dependant removed from the list go; those of the dependants kept, of a
// dependant whose CPF the list changed (carried into the row) and of others stay.
TEST_F(ScreenIncome, LeavingTheDependantsDeletesTheMonthlyRowsOfThePersonsWhoLeft) {
  taxpayer(kTaxpayer);
  add(3, {{"CPF", kTaxpayer}, {"NOMEDEPEN", "A"}, {"CODIDEPEN", "21"}, {"CPFDEPEN", kDependantA}});
  add(3, {{"CPF", kTaxpayer}, {"NOMEDEPEN", "B"}, {"CODIDEPEN", "21"}, {"CPFDEPEN", kDependantB}});
  for (const char* cpf : {"", kDependantA, kDependantB, "00000000191"})
    add(12, {{"CPF", kTaxpayer}, {"CPFDEPEN", cpf}});
  open();
  screens.set_list_editor([&](int list, const ListArea&) {
    EXPECT_EQ(list, 3);
    dbf::Table& people = editing.open()->copy(3);
    people.go_top();
    people.skip(1);
    people.delete_record();  // B leaves
    people.commit();
    return key::kEsc;
  });
  run(4, 41, "");
  std::vector<std::string> left;
  editing.open()->copy(12).scan([&](uint32_t, const dbf::RecordView& r) {
    left.emplace_back(text::trim(r.text(*r.schema().find("CPFDEPEN"))));
    return true;
  });
  EXPECT_EQ(left, (std::vector<std::string>{"", kDependantA, "00000000191"}));
  EXPECT_EQ(editor.state().QTD_DEP, 1);
}

class ScreenDonation : public ScreensTest {
 protected:
  // The complete model, a tax due of 17,586.17 on income of 100,000.00 (6 %: 1,055.17; 3 %:
  // 527.58), incentive donations of 700.00 and a direct donation of 100.00 already made: what is
  // left is 1,055.17 - 700 - 100 = 255.17.
  void SetUp() override {
    taxpayer(kTaxpayer, {{"USAPADRAO", "N"}});
    add(2, {{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "100000"}});
    add(6, {{"CPF", kTaxpayer}, {"I6_3", "40"}, {"I6_4", "700"}});
    add(6, {{"CPF", kTaxpayer}, {"I6_3", "39"}, {"I6_4", "100"}});
    fund(" Estado de São Paulo", "SP", "11.111.111/0001-11");
    fund("Campinas", "SP", "22.222.222/0001-22");
    open();
  }
  void fund(const std::string& city, const std::string& uf, const std::string& cnpj) {
    dbf::Table t = dbf::Table::open(folder() + "/ECACIDAD.DBF", {dbf::OpenMode::exclusive},
                                    fx.h.clock);
    t.append_blank();
    t.set_text("NOME", cp850::from_utf8("Fundo " + city));
    t.set_text("UF", uf);
    t.set_text("CIDADE", cp850::from_utf8(city));
    t.set_text("CNPJ", cnpj);
    t.commit();
  }
  // The direct donations of the payments' copy: name, CNPJ and amount.
  std::vector<std::string> donations() {
    std::vector<std::string> out;
    editing.open()->copy(6).scan([&](uint32_t, const dbf::RecordView& r) {
      if (r.number(*r.schema().find("I6_3")) == 39)
        out.push_back(cp850::to_utf8(text::rtrim(r.text(*r.schema().find("I6_1")))) + "|" +
                      std::string(text::rtrim(r.text(*r.schema().find("I6_2")))) + "|" +
                      r.number(*r.schema().find("I6_4")).str());
      return true;
    });
    return out;
  }
};

// The fund's box: the first, second or third button.
constexpr const char* kNational = "<Enter>";
constexpr const char* kState = "<Right><Enter>";
constexpr const char* kMunicipal = "<Right><Right><Enter>";

TEST_F(ScreenDonation, TheAvailableAmountCountsTheGiftsAlreadyMadeAndLimitsTheNewOne) {
  // 300 is above the limit, -5 is refused too, 200 is confirmed.
  std::string shown;
  fx.h.terminal.on_key = [&](const ui::Event&) { shown = row(5, 44, 14); };
  run(4, 44, std::string(kNational) + "300<Enter><Enter>-5<Enter><Enter>200<Enter>S");
  EXPECT_EQ(number("VALLIMDOA"), *Decimal::parse("255.17"));
  EXPECT_EQ(shown, "        255,17");
  EXPECT_EQ(donations(), (std::vector<std::string>{"||100.00", "Nacional|19.091.798/0001-52|200.00"}));
}

TEST_F(ScreenDonation, StateAndMunicipalFundsGiveTheirCnpj) {
  // A state without its fund is refused; São Paulo's is found; then the city of the state.
  // (Two letters fill the state's field and leave it.)
  run(4, 44, std::string(kState) + "RJ<Enter>SP50<Enter>S");
  // The list of the state's funds, in the order of their names.
  run(4, 44, std::string(kMunicipal) + "SP<Down><Enter><Enter>40<Enter>S");
  EXPECT_EQ(donations(), (std::vector<std::string>{"||100.00", "Estadual - SP|11.111.111/0001-11|50.00",
                                                   "CAMPINAS - SP|22.222.222/0001-22|40.00"}));
}

TEST_F(ScreenDonation, NothingLeftToGiveEndsTheScreen) {
  editing.discard();
  add(6, {{"CPF", kTaxpayer}, {"I6_3", "39"}, {"I6_4", "500"}});
  open();
  watch();
  EXPECT_EQ(run(4, 44, "<Enter>"), key::kEsc);
  EXPECT_TRUE(saw("Não ha valor disponível para a doação direta na declaração"));
  EXPECT_EQ(donations().size(), 2u);
}

}  // namespace
}  // namespace kx::declaration::testing
