/*
 * Tests the rules of the persons (table 3): first the functions age_warning, recipient_code and
 * payment_person_after against tables of cases, then lists 41, 42 and 45 of screen 4 run with
 * typed keys through the PeopleTest fixture. The screen tests cover the birth date, the codes, and
 * the CPF or heir id checks. Deleting a person is checked for renumbering the rest, moving
 * payments in table 6 and heirs' shares in table 20, and for removing or keeping the person's
 * other rows by the answer given. PersonDataTest extends PeopleTest's SetUp with two dependants
 * and their rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "declaration/person_rules.h"
#include "people_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;

// The column of the dependants' list the cursor starts on is the name; these reach the others.
constexpr const char* kToCode = "<Right>";
// Two or three Rights from the name reach the birth date and the CPF.
constexpr const char* kToBirth = "<Right><Right>";
constexpr const char* kToCpf = "<Right><Right><Right>";

// Code 21 warns for 1991 but not 1992. Code 22 warns for 1988 and, with another message, for 1994,
// while 1989, 1990 and 1993 stay silent. Codes 11 and 23 never warn here.
TEST(AgeWarning, ByCodeAndBirthYear) {
  struct Case {
    int code, born;
    const char* line;  // a line of the warning; "" none
  } cases[] = {
      {21, 1991, "não pode mais ser dependente. Se for estudante  "},
      {21, 1992, ""},
      {24, 1991, "22 ou 25. Se for incapaz troque código para 23 "},
      {41, 1991, "não pode mais ser dependente. Se for estudante  "},
      {41, 1992, ""},
      {22, 1988, "ATENÇÃO! Utrapassou a idade de ser dependente."},
      {22, 1989, ""},
      {25, 1995, "universitário ou escola técnica deve ser  21"},
      {22, 1993, ""},
      {22, 1994, "universitário ou escola técnica deve ser  21"},
      {25, 1993, ""},
      {22, 1990, ""},
      {11, 1950, ""},
      {23, 1950, ""},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = age_warning(c.code, c.born);
    std::string all;
    // The lines are CP850 and are joined as UTF-8, so the expected fragment is searched across all
    // of them.
    for (const std::string& l : lines) all += cp850::to_utf8(l) + "\n";
    // An empty expected line demands no warning lines at all, not just no match.
    if (*c.line) EXPECT_NE(all.find(c.line), std::string::npos) << c.code << "/" << c.born << all;
    else EXPECT_TRUE(lines.empty()) << c.code << "/" << c.born << all;
  }
}

TEST(RecipientCode, KeepsOnly98And99) {
  // Only 98 and 99 are kept; any other value, including 0 and 100, becomes 99.
  const std::pair<int, int> cases[] = {{97, 99}, {98, 98}, {99, 99}, {100, 99}, {0, 99}, {1, 99}};
  for (auto [typed, kept] : cases) EXPECT_EQ(recipient_code(typed), kept) << typed;
}

// numbers are the persons' numbers in list order and deleted is a zero-based place. For {3,1,2}
// with place 2 deleted, person 3, now at place 0, becomes 1, and person 1, now at place 1, becomes
// 2. Payment person 0, the titular, never moves.
TEST(PaymentPerson, FollowsItsPersonWhenOneIsDeleted) {
  struct Case {
    std::vector<int> numbers;  // the persons' numbers before
    std::size_t deleted;
    int before;
    std::optional<int> after;
  } cases[] = {
      {{1, 2, 3}, 1, 0, 0},
      {{1, 2, 3}, 1, 1, 1},
      {{1, 2, 3}, 1, 2, std::nullopt},
      {{1, 2, 3}, 1, 3, 2},
      // Numbers typed out of place: each payment goes with its person's new place.
      {{3, 1, 2}, 0, 1, 1},
      {{3, 1, 2}, 0, 2, 2},
      {{3, 1, 2}, 2, 3, 1},
      {{3, 1, 2}, 2, 1, 2},
      // A number of no person moves one lower above the deleted one's.
      {{1, 2}, 0, 7, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(payment_person_after(c.before, c.numbers, c.deleted), c.after)
        << c.before << " deleting place " << c.deleted;
}

TEST_F(PeopleTest, TheBirthDateWarnsByCodeAndIsKept) {
  struct Case {
    int code;
    std::string born;
    const char* warning;  // "" none
  } cases[] = {
      {21, "01011991", "não pode mais ser dependente. Se for estudante"},
      {21, "01011992", ""},
      {25, "01011995", "universitário ou escola técnica deve ser  21"},
      {22, "31121988", "Utrapassou a idade de ser dependente."},
  };
  // All four persons exist before opening, and each case edits its own row, reached with one more
  // Down each time.
  for (const Case& c : cases) person("FILHO", c.code);
  open();
  watch();
  std::string down;
  std::vector<std::string> stored;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.born);
    // Clearing seen_ makes saw() report only this case's messages.
    seen_.clear();
    // The extra Enter is typed only for the cases that warn.
    run(4, 41, down + kToBirth + c.born + (*c.warning ? "<Enter>" : "") + "<Esc>");
    if (*c.warning) EXPECT_TRUE(saw(c.warning));
    else EXPECT_FALSE(saw("ATENÇÃO!"));
    down += "<Down>";
    // A date typed DDMMYYYY is expected stored as YYYYMMDD, so 31121988 becomes 19881231.
    stored.push_back(c.born.substr(4) + c.born.substr(2, 2) + c.born.substr(0, 2));
  }
  EXPECT_EQ(rows(3, {"DATADEPEN"}), stored);
}

TEST_F(PeopleTest, ARecipientCodeOtherThan98Or99Becomes99) {
  person("PENSIONISTA", 99);
  open();
  watch();
  // 97 brings the hint and is stored as 99; 98 is accepted as typed.
  run(4, 42, std::string(kToCode) + "97<Enter><Esc>");
  EXPECT_TRUE(saw("Informe com 99 se alimentando no Brasil"));
  EXPECT_THAT(rows(3, {"CODIDEPEN"}), ElementsAre("99"));
  run(4, 42, std::string(kToCode) + "98<Esc>");
  EXPECT_THAT(rows(3, {"CODIDEPEN"}), ElementsAre("98"));
}

TEST_F(PeopleTest, AKnownDependencyCodeShowsItsDescription) {
  person("FILHO", 11);
  open();
  watch();
  run(4, 41, std::string(kToCode) + "21<Enter><Esc>");
  EXPECT_TRUE(saw("Filho(a) ou enteado(a), até 21 anos de idade"));
  EXPECT_THAT(rows(3, {"CODIDEPEN"}), ElementsAre("21"));
}

TEST_F(PeopleTest, AnUnknownDependencyCodeIsPickedFromTheTable) {
  person("FILHO", 11);
  open();
  watch();
  // The table opens; Esc there picks nothing and the code is not stored.
  run(4, 41, std::string(kToCode) + "77<Esc><Esc><Esc>");
  EXPECT_TRUE(saw("Relação de dependência"));
  EXPECT_THAT(rows(3, {"CODIDEPEN"}), ElementsAre("11"));
  // Enter picks the row under the cursor: a code of the table.
  run(4, 41, std::string(kToCode) + "77<Enter><Esc>");
  // The picked code is not fixed here; the test checks only that 77 itself was not stored.
  EXPECT_NE(rows(3, {"CODIDEPEN"}), std::vector<std::string>{"77"});
}

TEST_F(PeopleTest, PersonCpfAndHeirIdAreChecked) {
  person("FILHO", 21);
  open();
  watch();
  // 12345678900 fails the CPF check, so the cell stays empty. The extra Enter and Esc close the
  // message and the list.
  run(4, 41, std::string(kToCpf) + "12345678900<Enter><Esc><Esc>");
  EXPECT_THAT(rows(3, {"CPFDEPEN"}), ElementsAre(""));
  run(4, 41, std::string(kToCpf) + kAna + "<Esc>");
  EXPECT_THAT(rows(3, {"CPFDEPEN"}), ElementsAre(kAna));
}

// A CPF is one person's: the taxpayer's or another person's is refused.
TEST_F(PeopleTest, ACpfOfAnotherPersonIsRefused) {
  person("ANA", 21, kAna, 1);
  person("FILHO", 21, "", 2);
  open();
  watch();
  for (const std::string& cpf : {kAna, kTaxpayer}) {
    seen_.clear();
    // The second person is given ANA's CPF and then the taxpayer's. Both are refused, so FILHO
    // keeps an empty CPF.
    run(4, 41, "<Down>" + std::string(kToCpf) + cpf + "<Enter><Esc><Esc>");
    EXPECT_TRUE(saw("Esse CPF já é do contribuinte ou de outra pessoa.")) << cpf;
  }
  EXPECT_THAT(rows(3, {"NOMEDEPEN", "CPFDEPEN"}), ElementsAre("ANA|" + kAna, "FILHO|"));
}

TEST_F(PeopleTest, AnHeirsIdIsStoredFormatted) {
  person("HERDEIRO", 100);
  person("HERDEIRA", 100);
  person("OUTRO", 100);
  open();
  // 12345678000195 is stored with CNPJ punctuation and kBia as a formatted CPF. 12345678000100
  // fails its check digits and leaves the cell empty.
  run(4, 45, "<Right>12345678000195<Enter><Down>" + kBia + "<Enter><Down>12345678000100<Enter><Enter><Esc><Esc>");
  EXPECT_THAT(rows(3, {"CPFHERDE"}), ElementsAre("12.345.678/0001-95", "987.654.321-00", ""));
}

// Three dependants and a recipient numbered 1..4; payments of the titular and of each.
TEST_F(PeopleTest, ADeletedPersonTakesItsPaymentsAndTheOthersAreRenumbered) {
  person("ANA", 21, kAna, 1);
  person("BIA", 21, kBia, 2);
  person("CID", 21, kCid, 3);
  person("DAN", 99, kDan, 4);
  payment("TITULAR", 10, 0);
  payment("DA ANA", 10, 1);
  payment("DA BIA", 10, 2);
  payment("DA BIA 2", 10, 2);
  payment("DO CID", 10, 3);
  payment("PENSAO DAN", 30, 4);
  open();
  watch();
  // Deleting BIA with s removes both of her payments. CID and DAN move to 2 and 3 and their
  // payments follow them, while the titular's 0 is unchanged.
  run(4, 41, "<Down><Del>s<Esc>");
  EXPECT_TRUE(saw("Confirma a Exclusão desse Dependente?"));
  EXPECT_THAT(rows(3, {"NOMEDEPEN", "NRODEPEN"}), ElementsAre("ANA|1", "CID|2", "DAN|3"));
  EXPECT_THAT(rows(6, {"I6_1", "I6_6"}),
              ElementsAre("TITULAR|0", "DA ANA|1", "DO CID|2", "PENSAO DAN|3"));
}

// The persons numbered by hand out of their places and one never numbered: after the deletion
// every person is numbered by place, and every payment still names its person.
TEST_F(PeopleTest, PersonsNumberedOutOfPlaceAreNumberedByPlaceWithTheirPayments) {
  // ANA and BIA are numbered against their places, and CID's 0 counts as its place, 3.
  person("ANA", 21, kAna, 2);
  person("BIA", 21, kBia, 1);
  person("CID", 21, kCid, 0);  // counts as 3, its place
  person("DAN", 98, kDan, 4);
  payment("DA ANA", 10, 2);
  payment("DA BIA", 10, 1);
  payment("DO CID", 10, 3);
  payment("PENSAO DAN", 31, 4);
  open();
  // Deleting DAN from list 42 takes his payment. The rest are numbered by place: DA ANA goes from
  // 2 to 1 and DA BIA from 1 to 2.
  run(4, 42, "<Del>s<Esc>");
  EXPECT_THAT(rows(3, {"NOMEDEPEN", "NRODEPEN"}), ElementsAre("ANA|1", "BIA|2", "CID|3"));
  EXPECT_THAT(rows(6, {"I6_1", "I6_6"}), ElementsAre("DA ANA|1", "DA BIA|2", "DO CID|3"));
}

TEST_F(PeopleTest, AnHeirsDeletionKeepsThePaymentsOnTheirPersons) {
  person("HERDEIRO", 100, "", 1);
  person("ANA", 21, kAna, 2);
  payment("DA ANA", 10, 2);
  open();
  watch();
  // Deleting the heir renumbers ANA from 2 to 1, and her payment follows her.
  run(4, 45, "<Del>s<Esc>");
  EXPECT_TRUE(saw("Confirma a Exclusão desse Herdeiro?"));
  EXPECT_THAT(rows(3, {"NOMEDEPEN", "NRODEPEN"}), ElementsAre("ANA|1"));
  EXPECT_THAT(rows(6, {"I6_1", "I6_6"}), ElementsAre("DA ANA|1"));
}

// An heir deleted takes his shares of the assets; the other heir's shares follow his new number.
TEST_F(PeopleTest, AnHeirsDeletionTakesHisSharesOfTheAssets) {
  // Each heir gets a row in table 3 and a share in table 20: 60 for number 1 and 40 for number 2.
  for (const auto& [name, id, n] : {std::tuple{"HERDEIRO A", "11.222.333/0001-81", "1"},
                                    std::tuple{"HERDEIRO B", "111.444.777-35", "2"}}) {
    add(3, {{"CPF", kTaxpayer}, {"NOMEDEPEN", name}, {"CODIDEPEN", "100"}, {"CPFHERDE", id},
            {"NRODEPEN", n}});
    add(20, {{"CPF", kTaxpayer}, {"REFEREN", "1"}, {"NOMEDEPEN", name}, {"CPFHERDE", id},
             {"NRODEPEN", n}, {"PERCENT", n == std::string("1") ? "60" : "40"}});
  }
  open();
  run(4, 45, "<Del>s<Esc>");
  EXPECT_THAT(rows(3, {"NOMEDEPEN", "NRODEPEN"}), ElementsAre("HERDEIRO B|1"));
  // Heir A's share goes with him; B's 40 share now carries number 1.
  EXPECT_THAT(rows(20, {"NOMEDEPEN", "NRODEPEN", "PERCENT"}), ElementsAre("HERDEIRO B|1|40.00"));
}

class PersonDataTest : public PeopleTest {
 protected:
  // ANA and BIA each get income, monthly, gain and variable rows. Costs 10 and 11 are tied to gain
  // 1, ANA's, and 20 to gain 2, BIA's.
  void SetUp() override {
    PeopleTest::SetUp();
    person("ANA", 21, kAna, 1);
    person("BIA", 21, kBia, 2);
    income("TITULAR SA", "J", "");
    income("EMPRESA DA ANA", "D", kAna);
    income("ISENTO DA ANA", "D", kAna, "0");
    income("EMPRESA DA BIA", "D", kBia);
    monthly(kAna);
    monthly(kBia);
    gain(kAna, 1);
    gain(kBia, 2);
    cost(1, "10");
    cost(1, "11");
    cost(2, "20");
    variable(kAna, 3);
    variable(kBia, 3);
  }
  // The monthly summary rows of persons (the titular's has no CPFDEPEN).
  std::vector<std::string> persons_monthly() {
    std::vector<std::string> out;
    // The titular's monthly row has an empty CPFDEPEN and is skipped.
    for (const std::string& cpf : rows(12, {"CPFDEPEN"}))
      if (!cpf.empty()) out.push_back(cpf);
    return out;
  }
  void expect_ana(bool kept) {
    using Rows = std::vector<std::string>;
    // When ANA is deleted, her two income sources, her monthly row, her gain item, one variable
    // item and the costs 10 and 11 go. BIA's gain item keeps BEM_NRO 2.
    const Rows sources = kept ? Rows{"TITULAR SA", "EMPRESA DA ANA", "ISENTO DA ANA",
                                     "EMPRESA DA BIA"}
                              : Rows{"TITULAR SA", "EMPRESA DA BIA"};
    EXPECT_EQ(rows(2, {"I1_2"}), sources);
    const Rows monthly = kept ? Rows{kAna, kBia} : Rows{kBia};
    EXPECT_EQ(persons_monthly(), monthly);
    const Rows items = kept ? Rows{"1|1", "1|2", "4|0", "4|0"} : Rows{"1|2", "4|0"};
    EXPECT_EQ(rows(7, {"TIPO_BEM", "BEM_NRO"}), items);
    const Rows costs = kept ? Rows{"10.00", "11.00", "20.00"} : Rows{"20.00"};
    EXPECT_EQ(rows(8, {"VALOR_CUST"}), costs);
  }
};

TEST_F(PersonDataTest, TheQuestionNamesThePersonsRowsAndNoKeepsEverything) {
  open();
  watch();
  // The question names the kinds of rows ANA has; answering n keeps every row.
  run(4, 41, "<Del>n<Esc>");
  EXPECT_TRUE(saw("Esse dependente tem Rend. P.Juridica, Rend. Isentos, Rend."));
  EXPECT_TRUE(saw("P.Fisica, Ganho Capital, Rend. Variavel"));
  EXPECT_TRUE(saw("que também serão retirados. Exclui mesmo assim?"));
  EXPECT_THAT(rows(3, {"NOMEDEPEN"}), ElementsAre("ANA", "BIA"));
  expect_ana(true);
}

TEST_F(PersonDataTest, YesDeletesThePersonsRowsAndNoOthers) {
  open();
  // Answering s deletes ANA and all of her rows, and BIA becomes number 1.
  run(4, 41, "<Del>s<Esc>");
  EXPECT_THAT(rows(3, {"NOMEDEPEN", "NRODEPEN"}), ElementsAre("BIA|1"));
  expect_ana(false);
}

TEST_F(PeopleTest, TheLastPersonDeletedLeavesTheListOnItsNewRow) {
  person("ANA", 21, "", 1);
  open();
  // After the only person is deleted the cursor sits on the new empty row, so the OUTRO typed next
  // is stored there.
  run(4, 41, "<Del>sOUTRO<Enter><Esc>");
  EXPECT_THAT(rows(3, {"NOMEDEPEN"}), ElementsAre("OUTRO"));
}

TEST_F(PersonDataTest, AChangedCpfIsCarriedIntoThePersonsRows) {
  // An RRA row naming ANA in I1_22 checks a second field the new CPF is carried into.
  add(2, {{"CPF", kTaxpayer}, {"I1_1", "A"}, {"I1_11", "S"}, {"I1_2", "RRA"}, {"I1_22", kAna}});
  open();
  // ANA's new CPF is written to I1_8 of her income rows, to the RRA row's I1_22, to her monthly
  // row, and to CPFALIEN or CPF_DEPE of her assets.
  run(4, 41, std::string(kToCpf) + kNew + "<Esc>");
  EXPECT_THAT(rows(3, {"NOMEDEPEN", "CPFDEPEN"}), ElementsAre("ANA|" + kNew, "BIA|" + kBia));
  EXPECT_THAT(rows(2, {"I1_2", "I1_8", "I1_22"}),
              ElementsAre("TITULAR SA||", "EMPRESA DA ANA|" + kNew + "|",
                          "ISENTO DA ANA|" + kNew + "|", "EMPRESA DA BIA|" + kBia + "|",
                          "RRA||" + kNew));
  // The monthly summary row is carried, so the screen's clean-up on leaving keeps it.
  EXPECT_THAT(persons_monthly(), ElementsAre(kNew, kBia));
  EXPECT_THAT(rows(7, {"TIPO_BEM", "CPFALIEN", "CPF_DEPE"}),
              ElementsAre("1|" + kNew + "|", "1|" + kBia + "|", "4||" + kNew, "4||" + kBia));
}

}  // namespace
}  // namespace kx::declaration::testing
