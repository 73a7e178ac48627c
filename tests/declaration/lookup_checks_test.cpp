/*
 * Checks the status and dependant lookups (VE_STAT, VE_RELDEP, VERCPFDEPE) and a dependant chosen
 * through GERAL, all on a LookupFixture. Each test queues its keys with f.h.type before the call,
 * because the lookup reads them while its list is open. It then checks the returned value, the
 * screen through f.h.text and the workspace areas. f.h.terminal.script_done() confirms the call
 * read exactly the queued keys, so a notice or list that should not have opened would leave keys
 * unread.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/cp850.h"
#include "declaration/lookup.h"
#include "entry/table_rows.h"
#include "lookup_fixture.h"
#include "store/access.h"
#include "ui/identifiers.h"

namespace kx::declaration {
namespace {

using testing::LookupFixture;
using StatusCheckTest = LookupFixture;

// Description returned for a code that is unknown and has no list chosen for it. It is thirteen
// blanks, the same width as every registered description.
const std::string kBlank13(13, ' ');

// One VE_STAT call: the status code, the mode it is checked in, and the expected padded
// description.
struct StatusCase {
  int code;
  int mode;
  const char* description;  // padded to 13
  bool written;             // at row 2, column 37
};

// Modes 1 and 2 write the description on screen, while modes 3 to 5 only return it. An unknown
// code such as 55 gives blanks and opens no list in modes 2 to 5. None of these calls may leave
// workspace slot 66 holding a table.
TEST_F(StatusCheckTest, DescribesRegisteredCodesAndBlanksOthersWithoutOpeningTheList) {
  const StatusCase cases[] = {
      {7, 2, "Transmitida  ", true},  {55, 2, "             ", true},
      {1, 1, "Importada    ", true},  {9, 5, "Pronta       ", false},
      {2, 3, "Nova         ", false}, {55, 4, "             ", false},
  };
  for (const auto& c : cases) {
    // The thirteen cells are filled with '#' before each case, so a case that must not write
    // leaves them unchanged and the check can tell.
    f.h.screen.write(2, 37, std::string(13, '#'), 0x07);
    StatusCheck out = VE_STAT(lookup, c.code, c.mode, {"M->ESTATUS", Decimal(c.code)});
    EXPECT_EQ(out.description, c.description) << c.code << " mode " << c.mode;
    EXPECT_FALSE(out.chosen);
    EXPECT_EQ(f.h.text(2, 37, 13), c.written ? c.description : std::string(13, '#'))
        << c.code << " mode " << c.mode;
  }
  EXPECT_EQ(f.workspace.held(66), nullptr);
}

// In mode 1 an unknown code opens the list. <Down><Enter> takes its second row, code 2, "Nova",
// which is returned, described and written on screen. In mode 5, <Esc> leaves the list with
// nothing chosen and the description blank.
TEST_F(StatusCheckTest, AnUnknownCodeOnEntryOpensTheListAndIsStillAccepted) {
  f.h.type("<Down><Enter>");
  StatusCheck out = VE_STAT(lookup, 55, 1, {"M->ESTATUS", Decimal(55)});
  ASSERT_TRUE(out.chosen);
  EXPECT_EQ(std::get<Decimal>(out.chosen->value), Decimal(2));
  EXPECT_EQ(out.description, "Nova         ");
  EXPECT_EQ(f.h.text(2, 37, 13), "Nova         ");
  EXPECT_TRUE(f.h.terminal.script_done());

  f.h.type("<Esc>");
  out = VE_STAT(lookup, 55, 5, {"M->OPC_TRAN", Decimal(55)});
  EXPECT_FALSE(out.chosen);
  EXPECT_EQ(out.description, kBlank13);
}

// Another area (55) is selected first, so each mode must make its own area current again: mode 3
// the registry's slot 9, mode 4 slot 29.
TEST_F(StatusCheckTest, ListColumnModesMakeTheRegistryOrItsCopyCurrentAgain) {
  store::Access a = f.session.access();
  ASSERT_TRUE(store::ABERTURA(a, 9));
  copy(9);
  f.workspace.select(55);
  VE_STAT(lookup, 7, 3);
  EXPECT_EQ(f.workspace.current(), 9);
  VE_STAT(lookup, 7, 4);
  EXPECT_EQ(f.workspace.current(), 29);
}

// Dependants Ana (son, 21), Bia (alimony, 98) and Caio (spouse, 11), in that record order.
class DependantCheckTest : public LookupFixture {
 protected:
  // The dependants' copy holds three records in this order. The record numbers 1 to 3 used in
  // later tests follow from it.
  DependantCheckTest() {
    copy(3, {{{"NOMEDEPEN", std::string("Ana")}, {"CODIDEPEN", Decimal(21)}, {"CPFDEPEN", ana}},
             {{"NOMEDEPEN", std::string("Bia")}, {"CODIDEPEN", Decimal(98)}, {"CPFDEPEN", bia}},
             {{"NOMEDEPEN", std::string("Caio")}, {"CODIDEPEN", Decimal(11)}, {"CPFDEPEN", caio}}});
  }
  // Appends valid check digits, so these CPFs pass the digit check and reach the search itself.
  static std::string cpf(const char* base) { return base + ui::cpf_check_digits(base); }
  const std::string ana = cpf("111444777"), bia = cpf("222555888"), caio = cpf("333666999");
};

// Kind 1 searches the dependants and kind 2 the alimony records. When the CPF is not found,
// <Enter> dismisses the notice and the list of that kind opens. Example: Bia with kind 1 is not
// found, and <Down><Enter> in the list then takes Caio. An empty CPF skips the notice and opens
// the list at once, so one <Enter> takes Ana.
TEST_F(DependantCheckTest, FindsTheCpfAmongItsKindOrOffersTheListOfThatKind) {
  struct Case {
    std::string cpf;
    int kind;
    const char* field;
    const char* keys;  // the notice (when not found), then the list
    bool found;
    std::string chosen;  // empty: no list
  } cases[] = {
      {ana, 1, "M->CPFDEPEN", "", true, ""},
      {bia, 2, "M->CPFALIEN", "", true, ""},
      {bia, 1, "M->CPFDEPEN", "<Enter><Down><Enter>", false, caio},
      {ana, 2, "M->CPFALIEN", "<Enter><Down><Enter>", false, bia},
      {"", 1, "I1_8", "<Enter>", false, ana},
  };
  for (const auto& c : cases) {
    f.h.type(c.keys);
    DependantCheck out = VE_RELDEP(lookup, c.cpf, {c.field, c.cpf}, c.kind);
    EXPECT_EQ(out.found, c.found) << c.cpf << " kind " << c.kind;
    EXPECT_TRUE(f.h.terminal.script_done()) << c.cpf << " kind " << c.kind;
    ASSERT_EQ(out.chosen.has_value(), !c.chosen.empty()) << c.cpf << " kind " << c.kind;
    if (out.chosen) {
      EXPECT_EQ(shown(out.chosen->value), c.chosen);
    }
  }
}

// The request targets slot 22, flags the new-entry row and carries the CPF, I1_1 and I1_11 values.
// Choosing Bia (second row) appends one income record that holds those values together with her
// CPF in I1_8.
TEST_F(DependantCheckTest, ADependantChosenOnTheIncomeNewEntryRowCreatesTheIncomeRow) {
  dbf::Table& income = copy(2);
  f.h.type("<Down><Enter>");
  auto choice = lookup.GERAL({"I1_8", std::string(), 22, true,
                              {{"CPF", std::string("12345678909")},
                               {"I1_1", std::string("F")},
                               {"I1_11", std::string("S")}}});
  ASSERT_TRUE(choice && choice->row_written);
  EXPECT_EQ(shown(choice->value), bia);
  ASSERT_EQ(income.record_count(), 1u);
  income.go_top();
  EXPECT_EQ(income.get_text("I1_8"), bia);
  EXPECT_EQ(income.get_text("CPF"), "12345678909");
  EXPECT_EQ(income.get_text("I1_1"), "F");
  EXPECT_EQ(income.get_text("I1_11"), "S");
}

// The income list of a dependant's income (rows of type "D", standing on the second) and the
// dependants list of the screen (dependants only, standing on Caio) are the caller's: the check
// and its list leave their rows and places as they were.
TEST_F(DependantCheckTest, TheCallersListsKeepTheirRowsAndPlace) {
  // Income record 2 is the only one with type "D", and the filtered TableRows shows just that
  // record. The income table is left standing on record 2, the row being edited.
  dbf::Table& income = copy(2, {{{"I1_1", std::string("T")}}, {{"I1_1", std::string("D")}}});
  entry::TableRows income_rows(
      income, [](const dbf::RecordView& r) { return r.text(*r.schema().find("I1_1")) == "D"; });
  income.go_to(2);
  dbf::Table& dependants = f.workspace.table(23);
  // CODIDEPEN below 98 excludes Bia, so this view shows Ana and Caio. The table is left standing
  // on Caio's record 3.
  entry::TableRows dependant_rows(dependants, [](const dbf::RecordView& r) {
    return r.number(*r.schema().find("CODIDEPEN")) < Decimal(98);
  });
  dependants.go_to(3);

  f.h.type("<Down><Enter>");  // an empty CPF: the list of dependants, Caio chosen
  const DependantCheck out = VE_RELDEP(lookup, "", {"I1_8", std::string(), 22}, 1);
  ASSERT_TRUE(out.chosen && out.chosen->row_written);
  // The chosen CPF goes into the record the income table stood on, and both tables keep their
  // record positions.
  EXPECT_EQ(income.recno(), 2u);
  EXPECT_EQ(income.get_text("I1_8"), caio);
  EXPECT_EQ(dependants.recno(), 3u);
  // Walks a view from go_top, stepping while skip(1) still moves one row, and collects each
  // bookmark. The resulting lists show that each caller's filter is still in place.
  const auto walk = [](entry::TableRows& rows) {
    std::vector<long> shown;
    for (bool more = rows.go_top(); more; more = rows.skip(1) == 1)
      shown.push_back(rows.bookmark());
    return shown;
  };
  EXPECT_EQ(walk(income_rows), std::vector<long>{2});
  EXPECT_EQ(walk(dependant_rows), (std::vector<long>{1, 3}));
}

// The notice names the relation searched: the dependants for kind 1, the alimony recipients for
// kind 2. The box is read when the keys run out, and PROG must be false afterwards.
TEST_F(DependantCheckTest, AnUnknownCpfIsToldWithTheKindOfRelation) {
  const struct {
    int kind;
    const char* text;
  } cases[] = {{1, "CPF digitado não consta na relação dos dependentes"},
               {2, "CPF digitado não consta na relação dos alimentandos"}};
  for (const auto& c : cases) {
    const std::string box = screen_when_keys_run_out([&] {
      VE_RELDEP(lookup, cpf("999888777"), {"M->CPFDEPEN", std::string()}, c.kind);
    });
    EXPECT_NE(box.find(c.text), std::string::npos) << box;
    EXPECT_FALSE(lookup.PROG);
  }
}

TEST_F(DependantCheckTest, CpfWithWrongCheckDigitsIsReportedBeforeTheSearch) {
  std::string wrong = ana;
  // Replaces the last digit with one that surely differs ('0' becomes '1', anything else becomes
  // '0'), so the check digits are wrong.
  wrong.back() = wrong.back() == '0' ? '1' : '0';
  f.h.type("<Enter>");  // the check's notice only: no list follows
  DependantCheck out = VERCPFDEPE(lookup, {"M->CPFDEPEN", wrong});
  EXPECT_FALSE(out.found);
  EXPECT_FALSE(out.chosen);
  EXPECT_TRUE(f.h.terminal.script_done());

  EXPECT_TRUE(VERCPFDEPE(lookup, {"M->CPFDEPEN", caio}).found);
}

}  // namespace
}  // namespace kx::declaration
