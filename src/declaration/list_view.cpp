/*
 * Shows one numbered list of the declaration's screens as a read-only browser over the working
 * copy of its table. show_list finds the list number in kLists, which ties it to a table, a Rows
 * choice and a set of columns. rows_filter turns that Rows choice into a record predicate; some
 * choices depend on EditorState. The browser runs over entry::TableRows, and show_list returns the
 * key that stopped it. A list number not in kLists only waits for a key that ends it.
 */
#include "declaration/list_view.h"

#include <span>
#include <string_view>

#include "base/cp850.h"
#include "base/text.h"
#include "entry/form_screen.h"
#include "entry/table_rows.h"
#include "ui/browser.h"
#include "ui/keys.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;

// A browse column: the heading (UTF-8, converted when shown), the table field it reads, and its
// display picture. An empty picture is passed on unchanged.
struct Column {
  std::string_view heading, field, picture;
};

// Which rows of its table a list shows.
enum class Rows { all, company_titular, company_dependant, accumulated, people };

// One list: its screen list number, the table whose working copy it reads, which rows to keep, and
// the columns to show. List numbers can share a table and columns: 5, 8 and 22 all read table 4
// with kAssets.
struct ListDef {
  int list;
  int table;
  Rows rows;
  std::span<const Column> columns;
};

// Picture shared by the amount columns of most lists.
constexpr std::string_view kMoney = "@Ez 999,999,999.99";

constexpr Column kIncome[] = {{"Fonte pagadora", "I1_2", "@S30"},
                              {"CNPJ/CPF Fonte", "I1_3", ""},
                              {"Rendimentos", "I1_4", kMoney},
                              {"Imposto Fonte", "I1_5", kMoney},
                              {"Previdência", "I1_6", kMoney}};
constexpr Column kDependantIncome[] = {{"CPF Dependente", "I1_8", "@R 999.999.999-99"},
                                       {"Fonte pagadora", "I1_2", "@S30"},
                                       {"Rendimentos", "I1_4", kMoney},
                                       {"Imposto Fonte", "I1_5", kMoney}};
constexpr Column kAccumulated[] = {{"Fonte pagadora", "I1_2", "@S30"},
                                   {"Rendimentos", "I1_4", kMoney},
                                   {"Imposto Fonte", "I1_5", kMoney},
                                   {"Mes ", "I1_36", ""}};
constexpr Column kPeople[] = {{"Nome", "NOMEDEPEN", "@S35"},
                              {"Cód", "CODIDEPEN", "@Z 999"},
                              {"Nascimento", "DATADEPEN", "@D"},
                              {"CPF", "CPFDEPEN", "@R 999.999.999-99"}};
constexpr Column kPayments[] = {{"Beneficiário", "I6_1", "@S30"},
                                {"CNPJ/CPF/NIT", "I6_2", ""},
                                {"Cód", "I6_3", "@Z 99"},
                                {"Valor Pago", "I6_4", kMoney},
                                {"Não dedutível", "I6_5", kMoney}};
constexpr Column kAssets[] = {{"Cód", "I7_5", "@Z 99"},
                              {"Discriminação", "I7_2", "@S34"},
                              {"Em 31/12/2013", "I7_3", kMoney},
                              {"Em 31/12/2014", "I7_4", kMoney}};
constexpr Column kDebts[] = {{"Cód", "I8_5", "@Z 99"},
                             {"Discriminação", "I8_2", "@S34"},
                             {"Em 31/12/2013", "I8_3", kMoney},
                             {"Em 31/12/2014", "I8_4", kMoney}};
constexpr Column kNotes[] = {{"Anotações", "OBSERV", ""}};
constexpr Column kProperties[] = {{"Nome do imóvel", "I2R_01", "@S40"},
                                  {"Área", "I2R_02", ""},
                                  {"Participação", "I2R_04", ""}};
constexpr Column kRuralAssets[] = {{"Cód", "CODIGO", "@Z 99"},
                                   {"Discriminação", "I8R_1", "@S45"},
                                   {"Valor", "I8R_2", kMoney}};
constexpr Column kRuralDebts[] = {{"Discriminação", "I9R_1", "@S30"},
                                  {" Saldo 31/12/2013", "I9R_2", kMoney},
                                  {" Saldo 31/12/2014", "I9R_3", kMoney}};

// show_list searches this by list number. A list number that is not here takes the frame-only
// branch.
constexpr ListDef kLists[] = {
    {1, 2, Rows::company_titular, kIncome},   {2, 2, Rows::company_dependant, kDependantIncome},
    {20, 2, Rows::accumulated, kAccumulated}, {3, 3, Rows::people, kPeople},
    {4, 6, Rows::all, kPayments},             {5, 4, Rows::all, kAssets},
    {8, 4, Rows::all, kAssets},               {22, 4, Rows::all, kAssets},
    {6, 5, Rows::all, kDebts},                {9, 5, Rows::all, kDebts},
    {23, 5, Rows::all, kDebts},               {11, 11, Rows::all, kNotes},
    {34, 16, Rows::all, kProperties},         {35, 17, Rows::all, kRuralAssets},
    {36, 18, Rows::all, kRuralDebts},
};

// The field must be in the record's schema, because the result of find is dereferenced directly.
std::string trimmed(const dbf::RecordView& r, std::string_view field) {
  return std::string(text::trim(r.text(*r.schema().find(field))));
}

// Builds the row predicate of a list. An empty Filter (Rows::all, and the fallback at the end)
// keeps every row. The code lambda reads CODIDEPEN as a number for the people lists.
dbf::Table::Filter rows_filter(Rows rows, const EditorState& st) {
  auto code = [](const dbf::RecordView& r) { return r.number(*r.schema().find("CODIDEPEN")); };
  switch (rows) {
    case Rows::all:
      return {};
    case Rows::company_titular:
      return [](const dbf::RecordView& r) { return trimmed(r, "I1_1") == "J"; };
    case Rows::company_dependant:
      return [](const dbf::RecordView& r) { return trimmed(r, "I1_1") == "D"; };
    case Rows::accumulated:
      // Accumulated rows need I1_1 "A". When OPCIR_1 is not 14, only rows whose I1_11 is not "N"
      // are kept; when it is 14, only rows with "N" are kept. For example, OPCIR_1 3 with I1_11
      // "S" keeps the row, and OPCIR_1 14 with the same row drops it.
      return [titular = st.OPCIR_1 != 14](const dbf::RecordView& r) {
        return trimmed(r, "I1_1") == "A" && (trimmed(r, "I1_11") != "N") == titular;
      };
    case Rows::people:  // dependants, alimony recipients (42) or heirs (45)
      // The three code ranges do not overlap: 98 to 99 for OPCIR_1 42, 100 and up for 45, and
      // below 98 otherwise.
      if (st.OPCIR_1 == 42)
        return [code](const dbf::RecordView& r) { return code(r) >= 98 && code(r) <= 99; };
      if (st.OPCIR_1 == 45) return [code](const dbf::RecordView& r) { return code(r) >= 100; };
      return [code](const dbf::RecordView& r) { return code(r) < 98; };
  }
  // Reached only for a value outside the enumeration, and keeps every row.
  return {};
}

}  // namespace

int show_list(entry::Session& s, OpenDeclaration& d, const EditorState& st, int list,
              ui::Rect area, bool only_show) {
  const ListDef* def = nullptr;
  // The loop does not stop at a match, so a duplicated list number would resolve to its last
  // entry.
  for (const ListDef& l : kLists)
    if (l.list == list) def = &l;
  ui::Frame::ReadScope reading(s.frame);
  // Keys that end the list without being handled: Esc, a killed read, or any of the entry screen
  // keys.
  auto ends = [&](int k) {
    return k == key::kEsc || k == key::kReadKilled || entry::screen_keys().count(k) > 0;
  };
  if (!def) {  // a list of a later part of the program: only its frame shows
    if (only_show) return 0;
    for (;;) {
      const int k = s.screen.wait_key();
      if (ends(k)) return k;
      // Any other key goes to the frame's key actions and menu hot keys. Waiting stops with
      // kReadKilled only when one of them ran and left the read killed; otherwise the key is
      // dropped.
      if ((s.frame.keys().run(k) || s.frame.menu_hot_key(k)) && s.frame.read_killed())
        return key::kReadKilled;
    }
  }
  dbf::Table::Filter filter = rows_filter(def->rows, st);
  // The rows are the list's working copy from d.copy, seen through the filter. The filter is moved
  // because it is not used again.
  entry::TableRows rows(d.copy(def->table), std::move(filter));
  ui::BrowseColours colours;
  // Cells and frame share COR_TEL2; the heading and the selected row take their own session
  // colours.
  colours.cell = colours.frame = static_cast<unsigned char>(s.colours.COR_TEL2);
  colours.heading = static_cast<unsigned char>(s.colours.COR_TEL1);
  colours.selected = static_cast<unsigned char>(s.colours.COR_ESCOL);
  ui::Browser browser(s.screen, area, rows, colours);
  // Headings are converted from UTF-8 to code page 850 before they are handed to the browser.
  for (const Column& c : def->columns)
    browser.columns.push_back(
        rows.column(c.field, cp850::from_utf8(c.heading), std::string(c.picture)));
  // With only_show the rows are drawn once and no key is read, so the caller gets 0 rather than an
  // ending key.
  if (only_show) {
    browser.refresh();
    return 0;
  }
  int ended = 0;
  // Returning true stops browser.run(). The variable ended records the key that did so, and it
  // stays 0 unless this hook stopped the browser.
  browser.on_key = [&](int k, ui::Browser&) {
    if (ends(k)) {
      ended = k;
      return true;
    }
    if ((s.frame.keys().run(k) || s.frame.menu_hot_key(k)) && s.frame.read_killed()) {
      ended = key::kReadKilled;
      return true;
    }
    return false;
  };
  browser.run();
  return ended;
}

}  // namespace kx::declaration
