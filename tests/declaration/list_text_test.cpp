// Descriptions and notes as lines of text: copying cells as lines to the system clipboard,
// pasting lines as rows, joining the copy buffer to a description, Alt-L, and the order of Alt-O.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "declaration/list_text.h"
#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;

TEST(PastedText, IsCutIntoLinesAndNotesIntoPieces) {
  EXPECT_THAT(pasted_lines("A\r\nB\r\nC"), ElementsAre("A", "B", "C"));
  EXPECT_THAT(pasted_lines("A\nB\r\n"), ElementsAre("A", "B"));
  EXPECT_THAT(pasted_lines("A\r\n\r\nB"), ElementsAre("A", "", "B"));
  EXPECT_TRUE(pasted_lines("").empty());
  struct Case {
    std::size_t length;
    std::vector<std::size_t> pieces;
  } cases[] = {{130, {60, 60, 10}}, {60, {60}}, {61, {60, 1}}, {0, {0}}};
  for (const Case& c : cases) {
    std::vector<std::size_t> sizes;
    for (const std::string& p : note_pieces(std::string(c.length, 'x'), 60))
      sizes.push_back(p.size());
    EXPECT_EQ(sizes, c.pieces) << c.length;
  }
}

class TextKeysTest : public ListsTest {
 protected:
  void SetUp() override { taxpayer(kTaxpayer); }
  void assets(const std::vector<std::string>& descriptions) {
    int n = 0;
    for (const std::string& d : descriptions) {
      ++n;
      add(4, {{"CPF", kTaxpayer}, {"I7_1", std::to_string(n)}, {"I7_0", std::to_string(10 * n)},
              {"I7_2", d}, {"I7_4", std::to_string(1000 * n)}});
    }
  }
  int edit(int n, const std::string& keys, const std::string& entries = {}) {
    ListScope scope;
    scope.entries = entries;
    fx.h.type(keys);
    return lists.EDITA(n, ListArea{}, scope);
  }
  std::optional<std::string>& clipboard() { return fx.h.terminal.system_clipboard(); }
};

// Notes are 60 characters wide: a pasted line of 130 becomes three notes, none cut short.
TEST_F(TextKeysTest, APastedNoteIsCutToTheWidthOfANote) {
  add(11, {{"CPF", kTaxpayer}, {"OBSERV", "PRIMEIRA"}});
  open();
  const std::string line = std::string(60, 'a') + std::string(60, 'b') + std::string(10, 'c');
  clipboard() = line + "\r\nSEGUNDA";
  edit(11, "<Alt-Down><Esc>");
  EXPECT_THAT(rows(11, {"OBSERV", "CODERR", "PAGINA"}),
              ElementsAre("PRIMEIRA|0|0", std::string(60, 'a') + "|0|0",
                          std::string(60, 'b') + "|0|0", "cccccccccc|0|0", "SEGUNDA|0|0"));
}

TEST_F(TextKeysTest, PastedLinesBecomeAssetsAndOneLineTheCurrentDescription) {
  assets({"CASA"});
  open();
  clipboard() = "A\r\nB\r\nC";
  run(5, 51, "<Right><Alt-Down><Esc>");
  EXPECT_THAT(rows(4, {"I7_2", "I7_0"}), ElementsAre("CASA|10", "A|20", "B|30", "C|40"));
  clipboard() = "APARTAMENTO";
  run(5, 51, "<Right><Alt-Down><Esc>");
  EXPECT_THAT(rows(4, {"I7_2"}), ElementsAre("APARTAMENTO", "A", "B", "C"));
  // Only on the description.
  run(5, 51, "<Alt-Down><Esc>");
  EXPECT_EQ(rows(4, {"I7_2"}).size(), 4u);
}

TEST_F(TextKeysTest, AltUpCollectsLinesThatAltEndPutsOnTheClipboard) {
  assets({"CASA AZUL", "SALA"});
  open();
  clipboard() = "antes";
  // The description and the value at the end of the year of the first asset.
  run(5, 51, "<Right><Alt-Up><Right><Right><Alt-Up><Alt-End><Esc>");
  EXPECT_EQ(clipboard(), "CASA AZUL\r\n     1000.00");
  // The buffer was emptied: the next line is alone.
  run(5, 51, "<Down><Right><Alt-Up><Alt-End><Esc>");
  EXPECT_EQ(clipboard(), "SALA");
  // A cell copied with Alt-M goes to the clipboard when there are no lines.
  run(5, 51, "<Right><Alt-M><Alt-End><Esc>");
  EXPECT_EQ(clipboard(), "CASA AZUL");
}

TEST_F(TextKeysTest, AltJJoinsTheCopiedCellToTheDescription) {
  assets({"CASA", "SALA"});
  open();
  watch();
  run(5, 51, "<Down><Right><Alt-M><Up><Alt-J>N<Alt-J>S<Esc>");
  EXPECT_TRUE(saw("Essa opção acrescenta os dados copiados com ALT M"));
  EXPECT_THAT(rows(4, {"I7_2"}), ElementsAre("CASA SALA", "SALA"));
}

TEST_F(TextKeysTest, AltLAddsBlankNotes) {
  add(11, {{"CPF", kTaxpayer}, {"OBSERV", "NOTA"}});
  open();
  edit(11, "<Alt-L>2<Esc>");
  EXPECT_THAT(rows(11, {"OBSERV"}), ElementsAre("NOTA", "", ""));
}

// Alt-O orders a list by the column under the cursor: the assets' line numbers follow the new
// order.
TEST_F(TextKeysTest, AltOOrdersByTheCurrentColumn) {
  struct Asset {
    const char* description;
    const char* code;
  } assets_[] = {{"CARRO", "21"}, {"CASA", "11"}, {"CONTA", "61"}, {"SALA", "11"}};
  int n = 0;
  for (const Asset& a : assets_) {
    ++n;
    add(4, {{"CPF", kTaxpayer}, {"I7_1", std::to_string(n)}, {"I7_0", std::to_string(10 * n)},
            {"I7_2", a.description}, {"I7_5", a.code}});
  }
  open();
  // Not a column the list is ordered by: nothing changes.
  run(5, 51, "<Right><Alt-O><Esc>");
  EXPECT_THAT(rows(4, {"I7_2", "I7_0"}), ElementsAre("CARRO|10", "CASA|20", "CONTA|30", "SALA|40"));
  run(5, 51, "<Right><Right><Right><Right><Alt-O><Esc>");
  EXPECT_THAT(rows(4, {"I7_2", "I7_0"}), ElementsAre("CARRO|30", "CASA|10", "CONTA|40", "SALA|20"));
}

// The rural cash book is ordered by the chosen column within its own order, the date; its rows
// are rewritten in that order over the records they hold.
TEST_F(TextKeysTest, TheCashBookIsOrderedWithinItsDates) {
  taxpayer("71428793860", {{"TEMRURAL", "S"}, {"ATV_BRASIL", "S"}});
  struct Entry {
    const char* date;
    const char* description;
    const char* value;
    const char* kind;
  } entries[] = {{"10/02/2014", "venda b", "300", "C"},
                 {"10/02/2014", "Venda A", "100", "C"},
                 {"05/01/2014", "ADUBO", "50", "D"},
                 {"10/01/2014", "VENDA C", "200", "C"}};
  for (const Entry& e : entries)
    add(19, {{"CPF", "71428793860"}, {"ATV_BRASIL", "S"}, {"DT_LC", e.date},
             {"DESCR", e.description}, {"VALOR", e.value}, {"TIPOCR", e.kind}});
  open("71428793860");
  // The copy holds the rows by date. By description (upper case) within the date, the receipts
  // only: the records of the receipts take them in that order, the expense keeps its place.
  edit(38, "<Right><Alt-O><Esc>", "C");
  EXPECT_THAT(rows(19, {"DESCR"}), ElementsAre("ADUBO", "VENDA C", "Venda A", "venda b"));
}

}  // namespace
}  // namespace kx::declaration::testing
