// List 12: the months of an instalment sale in the matrix editor, twelve months and their totals.
// The day, the amount received, the tax paid and (for shares) the tax withheld under Law 11.033
// are typed; each accepted cell is written into the sale's row and the declaration recomputed,
// which gives every month's taxable share and tax (FX_GANHO) and the sale's sums.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/gains_rows.h"
#include "declaration/list_gains.h"
#include "declaration/monthly_amounts.h"
#include "declaration/screens.h"
#include "gains/months.h"
#include "ui/keys.h"
#include "ui/matrix_browser.h"
#include "ui/picture.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using Use = ui::MatrixBrowser::KeyUse;

constexpr int kTotals = 12;  // the row of the totals
constexpr std::string_view kAmount = "@Ez 9,999,999.99";
constexpr std::string_view kDay = "@Z 99";
const ui::Rect kWindow{3, 0, 21, 79};

// The columns after the month's name: the month fields of the sale's row they show.
struct MonthColumn {
  std::string_view heading;  // UTF-8
  std::string_view family;   // REC_MES, ... + mm
  std::string_view mask;
  bool typed;
  bool shares_only;          // only for shares of kind 1
};
constexpr MonthColumn kColumns[] = {
    {"Tributável", "VAL_TRI", kAmount, false, false},
    {"Imp. devido", "IMP_DEV", kAmount, false, false},
    {"Dia", "DIA_REC", kDay, true, false},
    {"Recebido", "REC_MES", kAmount, true, false},
    {"IR Lei 11033", "IMP_LEI", kAmount, true, true},
    {"Imposto pago", "IMP_PAG", kAmount, true, false},
};

constexpr std::string_view kMonths[] = {"Janeiro", "Fevereiro", "Março",    "Abril",
                                        "Maio",    "Junho",     "Julho",    "Agosto",
                                        "Setembro", "Outubro",  "Novembro", "Dezembro"};

std::string month_field(std::string_view family, int m) {
  return std::string(family) + text::strzero(m, 2);
}

}  // namespace

int DeclarationScreens::gain_months(int BEM_NRO) {
  dbf::Table& sales = d().copy(kGainSalesTable);
  const std::optional<SaleRow> found = sale_row(sales, BEM_NRO);
  // A cash sale's month is the computation's.
  if (!found || !found->sale.instalments()) return key::kEsc;
  const uint32_t recno = found->recno;
  gains::Sale sale = found->sale;
  std::vector<const MonthColumn*> shown;
  for (const MonthColumn& c : kColumns)
    if (!c.shares_only || sale.shares()) shown.push_back(&c);

  std::vector<ui::MatrixColumn> columns{{"", 9, ""}};
  for (const MonthColumn* c : shown) {
    const std::string heading = cp850::from_utf8(c->heading);
    const int width = static_cast<int>(ui::transform(Decimal(), c->mask).size());
    columns.push_back({heading, std::max(width, static_cast<int>(heading.size())),
                       std::string(c->mask)});
  }
  auto cells_of = [&] {
    ui::MatrixBrowser::Cells cells;
    std::vector<Decimal> totals(shown.size());
    sales.go_to(recno);
    for (int m = 1; m <= 12; ++m) {
      std::vector<ui::Value> line{cp850::from_utf8(kMonths[m - 1])};
      for (std::size_t c = 0; c < shown.size(); ++c) {
        const Decimal value = sales.get_number(month_field(shown[c]->family, m));
        line.push_back(value);
        totals[c] += value;
      }
      cells.push_back(std::move(line));
    }
    std::vector<ui::Value> total{std::string("Total")};
    for (std::size_t c = 0; c < shown.size(); ++c)
      total.push_back(shown[c]->family == "DIA_REC" ? Decimal::raw(0, 0) : totals[c]);
    cells.push_back(std::move(total));
    return cells;
  };

  ui::MatrixWindow window(s_.screen, kWindow, "Parcelas recebidas no ano");
  ui::MatrixBrowser matrix(s_.frame, window.inside(), columns, cells_of());
  auto reload = [&] {
    sales.go_to(recno);
    sale = sale_of(sales.record());
    const ui::MatrixBrowser::Cells cells = cells_of();
    for (std::size_t r = 0; r < cells.size(); ++r)
      for (std::size_t c = 1; c < cells[r].size(); ++c)
        matrix.cell(static_cast<int>(r), static_cast<int>(c)) = cells[r][c];
    matrix.refresh();
  };
  matrix.set_frozen(1);
  matrix.go_to(0, 4);  // the amount received of January
  matrix.editable = [&](int row, int column) {
    if (column == 0 || row == kTotals) return false;
    if (shown[static_cast<std::size_t>(column - 1)]->typed) return true;
    return refuse({std::string("Os valores aqui são calculados. Não pode editar."_cp)});
  };
  // A typed cell into the sale's row, the declaration recomputed and the grid read again.
  matrix.accepted = [&](int row, int column) {
    const MonthColumn& c = *shown[static_cast<std::size_t>(column - 1)];
    const int m = row + 1;
    const Decimal value = std::get<Decimal>(matrix.cell(row, column));
    if (c.family == "DIA_REC" && !gains::day_fits_month(static_cast<int>(value.to_int()), m)) {
      refuse({std::string("Atenção. Dia errado para pagamento"_cp)});
      reload();
      return;
    }
    sales.go_to(recno);
    sales.set_number(month_field(c.family, m), value);
    sales.commit();
    checkpoint(sales);
    calc();
    reload();
    if (c.family == "REC_MES")
      if (const auto above = gains::received_above_value(sale); !above.empty()) refuse(above);
  };
  matrix.on_key = [&](int k) {
    if (k != key::alt('U')) return Use::pass;
    // Alt-U on an amount typed: the monthly window, started empty; its total is the amount.
    const int row = matrix.row(), column = matrix.column();
    if (!matrix.editable(row, column) || shown[static_cast<std::size_t>(column - 1)]->mask == kDay)
      return Use::taken;
    MonthlyWindow w;
    w.calling = std::get<Decimal>(matrix.cell(row, column));
    w.limit_month = estate_limit_month(v());
    if (const auto result = monthly_window(s_, w, matrix.buffer)) {
      matrix.cell(row, column) = result->amount;
      matrix.accepted(row, column);
    }
    return Use::taken;
  };
  const int k = matrix.run();
  calc();
  return k;
}

}  // namespace kx::declaration
