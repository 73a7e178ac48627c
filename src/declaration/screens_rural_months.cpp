// Screen 13 (list 37): the rural activity's receipts and expenses of the twelve months in the
// matrix editor. Alt-A switches between months typed ("Só Totais ") and months from the cash
// book (" L. Caixa "); in the cash-book mode Enter on a month opens the cash book's receipts or
// expenses of that month (list 38). Every change recomputes the declaration, which gives the
// months, the totals and the result chain; a month whose expenses exceed its receipts is marked.
#include <array>
#include <optional>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/month_matrix_keys.h"
#include "declaration/screens.h"
#include "tax/rural.h"
#include "ui/keys.h"
#include "ui/matrix_browser.h"
#include "ui/picture.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using Use = ui::MatrixBrowser::KeyUse;

constexpr std::string_view kCell = "@Ez 9999,999.99";
constexpr int kReceipts = 0, kExpenses = 1;
// Inside the form's window (rows from its top): the matrix over the headings and the months,
// the marks beside the month names, the note on the row under the months, the mode in the top
// border.
constexpr int kMatrixTop = 1, kMatrixLeft = 11, kMarkColumn = 10, kNoteRow = 16, kModeColumn = 28;

std::string month_field(int m, int column) {
  return "I3_" + text::strzero(m, 2) + (column == kReceipts ? "OR" : "OD");
}

}  // namespace

class DeclarationScreens::RuralMonths {
 public:
  RuralMonths(DeclarationScreens& s, entry::FormScreen& form)
      : s_(s),
        form_(form),
        window_(form.form().window),
        matrix_(s.s_.frame,
                {window_.top + kMatrixTop, window_.left + kMatrixLeft, window_.top + 14,
                 window_.right - 1},
                columns(), cells()),
        keys_([&s] { return s.editor_.leaving() || s.editor_.screen_asked(); }) {
    matrix_.editable = [this](int, int) { return only_totals(); };
    matrix_.accepted = [this](int row, int column) { typed(row + 1, column); };
    matrix_.on_key = [this](int k) { return take(k); };
  }

  int run() {
    s_.calc();
    load();
    const int k = keys_.ended(matrix_.run());
    s_.calc();
    return s_.ending(k) ? s_.ending(k) : key::kEsc;
  }

 private:
  static std::vector<ui::MatrixColumn> columns() {
    const int width = static_cast<int>(ui::transform(Decimal(), kCell).size());
    return {{"Receitas", width, std::string(kCell)}, {"Despesas", width, std::string(kCell)}};
  }
  static ui::MatrixBrowser::Cells cells() {
    return ui::MatrixBrowser::Cells(12, std::vector<ui::Value>(2, Decimal::raw(0, 2)));
  }

  bool only_totals() { return s_.v().logical("SO_TOTAL"); }

  // The months as computed, their marks and the mode.
  void load() {
    tax::RuralMonths receipts, expenses;
    for (int m = 1; m <= 12; ++m) {
      receipts[m - 1] = s_.number(month_field(m, kReceipts));
      expenses[m - 1] = s_.number(month_field(m, kExpenses));
      matrix_.cell(m - 1, kReceipts) = receipts[m - 1];
      matrix_.cell(m - 1, kExpenses) = expenses[m - 1];
    }
    matrix_.refresh();
    ui::Screen& screen = s_.s_.screen;
    const unsigned char attr = form_.colour(1);
    const std::array<bool, 12> marked = tax::MARCA_NEG(receipts, expenses);
    bool any = false;
    for (int m = 1; m <= 12; ++m) {
      screen.write(window_.top + 2 + m, window_.left + kMarkColumn, marked[m - 1] ? "*" : " ", attr);
      any = any || marked[m - 1];
    }
    const std::string note = tax::negative_month_note();
    screen.write(window_.top + kNoteRow, window_.left + 1,
                 any ? note : std::string(note.size(), ' '), attr);
    screen.write(window_.top, window_.left + kModeColumn,
                 only_totals() ? std::string("Só Totais "_cp) : std::string(" L. Caixa "), attr);
  }

  void typed(int m, int column) {
    s_.set(month_field(m, column), std::get<Decimal>(matrix_.cell(m - 1, column)));
    s_.d().store_rural();
    s_.calc();
    load();
  }

  Use take(int k) {
    if (k == key::alt('A')) {
      s_.set("SO_TOTAL", !only_totals());
      s_.d().store_rural();
      s_.calc();
      s_.legend(102);
      load();
      return Use::taken;
    }
    if (only_totals()) return keys_.take(k, nullptr);
    return keys_.take(k, [this] { return open_cash_book(matrix_.row() + 1, matrix_.column()); });
  }

  // The cash book's receipts or expenses of month m; the months computed again when it closes.
  // Returns the cash book's last key.
  std::optional<int> open_cash_book(int m, int column) {
    ListScope scope;
    scope.entries = column == kReceipts ? "C" : "D";
    scope.month = m;
    const int k = s_.list(38, scope);
    s_.calc();
    form_.draw();
    form_.show();
    s_.legend(102);
    load();
    return k;
  }

  DeclarationScreens& s_;
  entry::FormScreen& form_;
  ui::Rect window_;
  ui::MatrixBrowser matrix_;
  MonthMatrixKeys keys_;
};

int DeclarationScreens::rural_months(entry::FormScreen& form) { return RuralMonths(*this, form).run(); }

}  // namespace kx::declaration
