// Screen 9: the monthly results of stock-exchange operations of the titular or of one dependant
// in one market (common operations, day trade or funds), edited as list 14 in the matrix editor.
// Every accepted cell recomputes the person's three matrices at once; each pass of the list
// stores them into the working copy of table 7; leaving the screen recomputes the declaration.
#include "base/cp850.h"
#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/dependant_pick.h"
#include "declaration/screens.h"
#include "declaration/variable_income_rows.h"
#include "declaration/working_copies.h"
#include "tax/variable_income.h"
#include "ui/keys.h"
#include "ui/matrix_browser.h"
#include "ui/picture.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using Use = ui::MatrixBrowser::KeyUse;
using tax::Market;

// Edits one market's variable-income matrix for the titular or for a chosen dependant. The rows
// stored in the working copy are turned into per-person matrices by PRENCHE_MAT, and the chosen
// market's matrix is shown beside a frozen label column. Each accepted cell is entered into the
// matrices, they are summed again, and every month cell of the shown matrix is rewritten. A pass
// ending on Tab or Shift-Tab stores and checkpoints the copy, then rebuilds the matrix from the
// stored rows. Any other key leaves after a final calc.
constexpr std::string_view kCell = "@Ez 999,999,999.99";
constexpr int kLegend = 16;

// List 14's window: rows 2..23 (funds 2..11), columns 1..78.
ui::Rect area(Market m) { return {2, 1, m == Market::funds ? 11 : 23, 78}; }

// Column 0 holds the row labels and is as wide as the market's heading. Each month column is as
// wide as a zero formatted with kCell.
std::vector<ui::MatrixColumn> columns(Market m) {
  static const std::string kMonths[] = {"Janeiro  ", "Fevereiro", std::string("Março"_cp), "Abril",
                                        "Maio",      "Junho",     "Julho",      "Agosto",
                                        "Setembro",  "Outubro",   "Novembro",   "Dezembro"};
  const std::string heading(tax::labels_heading(m));
  std::vector<ui::MatrixColumn> out{{heading, static_cast<int>(heading.size()), ""}};
  const int width = static_cast<int>(ui::transform(Decimal(), kCell).size());
  for (const std::string& month : kMonths) out.push_back({month, width, std::string(kCell)});
  return out;
}

ui::MatrixBrowser::Cells cells_of(const tax::Matrix& x, Market m) {
  ui::MatrixBrowser::Cells out;
  for (int row = 1; row <= x.rows(); ++row) {
    std::vector<ui::Value> line{std::string(tax::row_label(m, row))};
    // Values are shown at two decimal places.
    for (int month = 1; month <= 12; ++month) line.push_back(x.at(row, month).with_scale(2));
    out.push_back(std::move(line));
  }
  return out;
}

// The stored variable-income rows of the declaration in the copy of table 7.
std::vector<tax::VariableIncomeRow> copy_rows(dbf::Table& t, const std::string& cpf) {
  std::vector<tax::VariableIncomeRow> out;
  t.scan([&](uint32_t, const dbf::RecordView& row) {
    // Keeps only the rows that belong to the declaration's CPF and are variable-income rows.
    if (belongs(kVariableIncomeTable, row, cpf, "") && is_variable_income(row))
      out.push_back(variable_income_row(row));
    return true;
  });
  return out;
}

}  // namespace

int DeclarationScreens::variable_income() {
  EditorState& st = editor_.state();
  // An unrecognised market code is reset to "1", so the dereference below depends on "1" being a
  // known market.
  if (!tax::market_of(st.DAY_TRADE)) st.DAY_TRADE = "1";
  const Market market = *tax::market_of(st.DAY_TRADE);
  std::string person;
  // Options 94-96 ask for a dependant; for any other option person stays empty.
  if (st.OPCIR_1 >= 94 && st.OPCIR_1 <= 96) {
    const unsigned char attr = static_cast<unsigned char>(s_.colours.COR_TEL1);
    s_.screen.write(1, 1, "CPF Dependente", attr);
    const auto chosen = choose_dependant(s_, d());
    // Cancelling the choice leaves before the copy is touched.
    if (!chosen) return key::kEsc;
    person = chosen->cpf;
    s_.screen.write(1, 17, ui::transform(person, "@R 999.999.999-99"), attr);
    s_.screen.write(1, 32, chosen->name, attr);
  }
  dbf::Table& copy = d().copy(kVariableIncomeTable);
  const std::string& cpf = d().cpf();
  int k = key::kEsc;
  for (;;) {
    legend(kLegend);
    // Rebuilt on every pass from the copy, so each pass shows what the previous pass stored.
    tax::PersonMatrices p = tax::PRENCHE_MAT(copy_rows(copy, cpf), person);
    ui::MatrixBrowser matrix(s_.frame, area(market), columns(market),
                             cells_of(p.of(market), market));
    // Column 0 stays fixed while scrolling, and the cursor starts on January of the first row.
    matrix.set_frozen(1);
    matrix.go_to(0, 1);
    matrix.editable = [&](int row, int column) {
      if (column == 0) return false;
      const auto refusal = tax::refused_cell(market, row + 1, column);
      // A refusal with text is shown to the user; an empty refusal blocks the cell without a
      // message.
      if (refusal && !refusal->empty()) refuse({*refusal});
      return !refusal;
    };
    matrix.accepted = [&](int row, int column) {
      // Rows are 1-based in the tax code, and column c is month c, since column 0 holds the
      // labels.
      tax::enter(p, market, row + 1, column, std::get<Decimal>(matrix.cell(row, column)));
      tax::SOMA_RENVAR(p);
      const ui::MatrixBrowser::Cells shown = cells_of(p.of(market), market);
      // Starts at column 1, so the labels are not overwritten.
      for (std::size_t r = 0; r < shown.size(); ++r)
        for (std::size_t c = 1; c < shown[r].size(); ++c)
          matrix.cell(static_cast<int>(r), static_cast<int>(c)) = shown[r][c];
    };
    matrix.on_key = [](int key_pressed) {
      // Screen keys other than Tab and Shift-Tab end the matrix; every other key, Tab and
      // Shift-Tab included, goes to the matrix's own handling.
      const bool screen_key = key_pressed != key::kTab && key_pressed != key::kShiftTab &&
                              entry::screen_keys().count(key_pressed);
      return screen_key ? Use::end : Use::pass;
    };
    k = matrix.run();
    s_.messages.MENS(3, "Gravando..");
    // Stores the matrices into the copy after every pass, removing rows left empty.
    store_variable_income(copy, cpf, {p}, EmptyRows::remove);
    checkpoint(copy);
    s_.windows.FECHAJAN(10);
    // Tab and Shift-Tab start another pass over the same market and person.
    if (k != key::kTab && k != key::kShiftTab) break;
    if (editor_.leaving() || editor_.screen_asked()) break;
  }
  calc();
  // The cleared area includes row 1, which held the dependant's CPF and name.
  s_.screen.fill({1, 1, 23, 78}, {' ', static_cast<unsigned char>(s_.colours.COR_TEL1)});
  return ending(k) ? ending(k) : key::kEsc;
}

}  // namespace kx::declaration
