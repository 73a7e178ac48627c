// The rural lists: the rules of the properties' cells (34), the status of a rural asset posted to
// the cash book (35), the debts' totals (36) and the cash book's subtotals (38).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "declaration/list_rural.h"
#include "lists_fixture.h"
#include "ui/picture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;

// Every test starts with the default taxpayer's TEMRURAL and ATV_BRASIL set to "S". The rows added
// below carry the same ATV_BRASIL, so the lists show them.
class RuralListsTest : public ListsTest {
 protected:
  void SetUp() override { taxpayer(kTaxpayer, {{"TEMRURAL", "S"}, {"ATV_BRASIL", "S"}}); }
  // List n in its own window fed `keys`; `entries` the receipts ("C") or expenses ("D") of the
  // cash book.
  int edit(int n, const std::string& keys, const std::string& entries = {}) {
    ListScope scope;
    scope.entries = entries;
    // The keys are queued before EDITA is called, because the list reads them while it runs.
    fx.h.type(keys);
    return lists.EDITA(n, ListArea{}, scope);
  }
  // Called before each case, so texts recorded in seen_ by earlier cases cannot satisfy a later
  // case's saw() checks.
  void forget() { seen_.clear(); }
};

// Each case edits its own row, the i-th one, reached with i <Down> moves. A refused value is
// checked against the row's starting value, such as "1" or "50.00", or "0" for I2R_05, which the
// rows never set.
TEST_F(RuralListsTest, ThePropertyCellsTakeOnlyTheirCodes) {
  struct Case {
    const char* name;
    std::string keys;  // from the first column of the case's row
    const char* field;
    const char* kept;
    const char* said;  // nullptr: nothing
  } cases[] = {
      {"code 7", "7<Enter><Enter><Esc>", "I2R_07", "1", "DIGITE UM DOS NROS."},
      {"code 6", "6<Enter>", "I2R_07", "6", nullptr},
      {"share 100.01", "<Right>100.01<Enter><Esc>", "I2R_04", "50.00",
       "Confira a participação digitada. Não pode ser mais que 100%!"},
      {"share 100.00", "<Right>100.00", "I2R_04", "100.00", nullptr},
      {"condition 8", "<Right><Right>8<Enter><Esc>", "I2R_05", "0",
       "DIGITE UM DOS NUMEROS ACIMA"},
      {"condition 9", "<Right><Right>9", "I2R_05", "9", nullptr},
  };
  const int count = static_cast<int>(std::size(cases));
  // One row per case, told apart by the SITIO number, so no case edits a cell another case has
  // changed.
  for (int i = 0; i < count; ++i)
    add(16, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"I2R_07", "1"}, {"I2R_04", "50"},
             {"I2R_01", "SITIO " + std::to_string(i)}});
  open();
  watch();
  for (int i = 0; i < count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    forget();
    // The final <Esc> leaves the list after the case's own keys.
    edit(34, moves("<Down>", i) + c.keys + "<Esc>");
    // rows() is in record order, so index i is the case's own row.
    EXPECT_EQ(rows(16, {c.field}).at(static_cast<std::size_t>(i)), c.kept);
    if (c.said) {
      EXPECT_TRUE(saw(c.said));
    } else {
      // When nothing should be said, neither refusal text may appear.
      EXPECT_FALSE(saw("DIGITE") || saw("Confira a participação"));
    }
  }
}

// The refusal text is the last of the seven code lines and the last of the ten condition lines.
// valid_condition takes 0 to 10 except 8 and 10; for example 9 passes and 8 fails.
TEST(RuralCodes, TheRefusalTextsKeepTheirLines) {
  EXPECT_THAT(property_code_lines(),
              ElementsAre("1 - P.Único/Posseiro"_cp, "2 - Condomino       ",
                          "3 - Parceiro        ", "4 - Arrendatário    "_cp,
                          "5 - Prop.Comum Casal", "6 - Outros          ", "DIGITE UM DOS NROS."));
  EXPECT_EQ(condition_lines().size(), 10u);
  EXPECT_EQ(condition_lines().back(), "      DIGITE UM DOS NUMEROS ACIMA         ");
  for (int c = 0; c <= 10; ++c) EXPECT_EQ(valid_condition(c), c != 8 && c != 10) << c;
}

TEST_F(RuralListsTest, ComputedColumnsAbroadAreNotEdited) {
  taxpayer("71428793860", {{"TEMRURAL", "S"}, {"ATV_BRASIL", "N"}});
  // (20 - 0) / 2 = 10 US$.
  add(16, {{"CPF", "71428793860"}, {"ATV_BRASIL", "N"}, {"I2R_07", "1"}, {"RECEXT", "20"},
           {"VALUSE", "2"}});
  open("71428793860");
  watch();
  // Ten <Right> moves reach a computed column. <Enter> there only shows the refusal, and RESUS
  // keeps its computed value.
  edit(34, moves("<Right>", 10) + "<Enter><Enter><Esc>");
  EXPECT_TRUE(saw("Os valores aqui são calculados. Não pode editar."));
  EXPECT_THAT(rows(16, {"RESUS"}), ElementsAre("10.00"));
}

// A status of 1 to 4 typed for a rural asset offers to post it to the cash book: a sale as a
// receipt, a purchase as an expense, on the date asked.
TEST_F(RuralListsTest, AStatusIsPostedToTheCashBook) {
  struct Case {
    const char* status;
    const char* answer;
    const char* question;
    std::vector<std::string> posted;  // DT_LC (yyyymmdd)|DESCR|VALOR|TIPOCR
  } cases[] = {
      {"1", "S", "Lança essa venda à vista no livro caixa?", {"20140315|TRATOR 0|5000.00|C"}},
      {"4", "S", "Lança essa compra a prazo no livro caixa?", {"20140620|TRATOR 1|5001.00|D"}},
      {"3", "N", "Lança essa venda a prazo no livro caixa?", {}},
  };
  // Dates are typed day first, and stored as yyyymmdd: "15032014" becomes "20140315". The third
  // date is never typed, because that case answers "N".
  const char* dates[] = {"15032014", "20062014", "01012014"};
  const int count = static_cast<int>(std::size(cases));
  // Row i is item i + 1, named "TRATOR i" with value 5000 + i, so the second case posts "TRATOR 1"
  // for 5001.00.
  for (int i = 0; i < count; ++i)
    add(17, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"ITEM", std::to_string(i + 1)},
             {"I8R_0", std::to_string(10 * (i + 1))}, {"I8R_1", "TRATOR " + std::to_string(i)},
             {"I8R_2", std::to_string(5000 + i)}});
  open();
  watch();
  std::vector<std::string> posted;
  for (int i = 0; i < count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.status);
    forget();
    // Four <Right> moves reach the status column. The date follows the answer only when it is "S".
    edit(35, moves("<Down>", i) + moves("<Right>", 4) + "<Enter>" + c.status + c.answer +
                 (std::string(c.answer) == "S" ? dates[i] : "") + "<Esc>");
    EXPECT_TRUE(saw(" Informe os Códigos"));
    EXPECT_TRUE(saw("0 - Bem inalterado"));
    EXPECT_TRUE(saw(c.question));
    // The typed status is kept even when posting is declined.
    EXPECT_EQ(rows(17, {"I8R_4"}).at(static_cast<std::size_t>(i)), c.status);
    // The cash book keeps the rows of earlier cases, so the expected list grows; an "N" adds
    // nothing.
    posted.insert(posted.end(), c.posted.begin(), c.posted.end());
    std::vector<std::string> book;
    for (const std::string& r : rows(19, {"DT_LC", "DESCR", "VALOR", "TIPOCR", "ATV_BRASIL"}))
      book.push_back(r.substr(0, r.rfind('|')));
    EXPECT_EQ(book, posted);
  }
}

// A rural asset's code: a known one shows its kind and is kept; an unknown one opens the table
// of codes, and leaving it keeps the cell as it was.
TEST_F(RuralListsTest, ARuralAssetCodeIsLookedUp) {
  {
    // Code 1 is added to the codes table and the table closed before the list opens it.
    dbf::Table codes = dbf::Table::open(fx.globals.ARQDEF + "CODABENS.DBF",
                                        {dbf::OpenMode::exclusive}, fx.h.clock);
    codes.append_blank();
    codes.set_number("CODBEM", Decimal(1));
    codes.set_text("DESCBENS", "TRATORES E IMPLEMENTOS");
    codes.commit();
    codes.close();
  }
  for (const char* item : {"1", "2"})
    add(17, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"ITEM", item}, {"I8R_1", "TRATOR"},
             {"I8R_0", std::string(item) + "0"}});
  open();
  watch();
  // Code 1, known, shows its kind and is kept in the first row. Code 2, unknown, opens the table
  // of codes, and <Esc> leaves it.
  edit(35, "<Right><Right>1<Enter><Enter><Down>2<Enter><Esc><Esc><Esc>");
  EXPECT_TRUE(saw("TRATORES E IMPLEMENTOS"));
  EXPECT_TRUE(saw("  Tipo  "));
  // The second row keeps its starting 0.
  EXPECT_THAT(rows(17, {"CODIGO"}), ElementsAre("1", "0"));
}

// The typed row adds 500 to I9R_2's 1000, giving NTOTANT 1500, and 250.5 to I9R_3's 800, giving
// NTOTBASE 1050.50.
TEST_F(RuralListsTest, TheDebtsTotalsFollowTheValues) {
  add(18, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"ITEM", "1"}, {"I9R_0", "10"},
           {"I9R_1", "BANCO"}, {"I9R_2", "1000"}, {"I9R_3", "800"}});
  open();
  edit(36, "<Down><Right>FINANCIAMENTO<Enter><Right>500<Enter><Right>250.5<Enter><Esc>");
  EXPECT_EQ(number("NTOTANT"), Decimal(1500));
  EXPECT_EQ(number("NTOTBASE"), "1050.50"_dec);
}

// The list is opened with receipts ("C") only, so the 9999 expense is never summed. From the first
// row (100): marks on 200 and 300 give 500. Marks on 400 and then 200 give 200 + 300 + 400 = 900.
// Alt-3 alone on 300 sums from the top, 100 + 200 + 300 = 600.
TEST_F(RuralListsTest, AltTwoAndAltThreeSumTheCashBookBetweenTheMarks) {
  struct Case {
    const char* name;
    std::string keys;
    int sum;
  } cases[] = {
      {"second to third", "<Down><Alt-2><Down><Alt-3>", 500},
      {"marks the other way", "<Down><Down><Down><Alt-2><Up><Up><Alt-3>", 900},
      {"no first mark", "<Down><Down><Alt-3>", 600},
      {"one row", "<Down><Alt-2><Alt-3>", 200},
  };
  for (int v : {100, 200, 300, 400})
    add(19, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"TIPOCR", "C"}, {"DT_LC", "10/01/2014"},
             {"VALOR", std::to_string(v)}, {"DESCR", "VENDA"}});
  add(19, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"TIPOCR", "D"}, {"DT_LC", "10/01/2014"},
           {"VALOR", "9999"}, {"DESCR", "ADUBO"}});
  open();
  watch();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forget();
    edit(38, c.keys + "<Enter><Esc>", "C");
    // The expected sum is formatted with the same picture the subtotal uses on screen.
    EXPECT_TRUE(saw("SUBTOTAL=" + ui::transform(Decimal(c.sum), "@Ez 999,999,999.99")));
  }
}

}  // namespace
}  // namespace kx::declaration::testing
