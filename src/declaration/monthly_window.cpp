// The monthly window of an amount opened from the lists (Alt-U, and Enter on the totals of the
// screen-2 lists), and the rules of the screen-2 lists.
#include "base/text.h"
#include "declaration/list_editing.h"
#include "declaration/monthly_amounts.h"
#include "declaration/working_copies.h"
#include "ui/identifiers.h"

namespace kx::declaration {
namespace {

using entry::CellRule;

constexpr int kExpensesTable = 10;
constexpr int kDomesticEmployee = 50;  // the payment code of a GPS

// Whether an amount is kept month by month in its row (I1_4 with I1_401..I1_412).
bool kept_by_month(int table, std::string_view field) {
  if (table == kIncomeTable) return field == "I1_4" || field == "I1_5" || field == "I1_6";
  return table == kPaymentsTable && field == "I6_4";
}

std::string month_field(std::string_view amount, int m) {
  return std::string(amount) + text::strzero(m, 2);
}

}  // namespace

void DeclarationLists::monthly(Editing& e) {
  const entry::ListColumn& c = e.column();
  const bool by_month = kept_by_month(e.def.table, c.field);
  const bool value = c.rule == CellRule::asset_value || c.rule == CellRule::debt_value;
  const bool expense = e.def.table == kExpensesTable && c.field == "VALODESP";
  if (!by_month && !value && !expense) return;
  dbf::Table& t = e.table;
  const bool appending = !on_row(e);
  MonthlyWindow w;
  w.month = value ? 12 : 1;  // asset and debt values are those at the end of the year
  w.limit_month = estate_limit_month(v());
  if (!appending) {
    w.calling = t.get_number(c.field);
    if (by_month)
      for (int m = 1; m <= 12; ++m) w.reais[m - 1] = t.get_number(month_field(c.field, m));
    w.gps = e.def.table == kPaymentsTable && t.get_number("I6_3") == kDomesticEmployee;
  }
  const std::optional<MonthlyAmounts> result = monthly_window(s_, w, &clip_);
  if (!result) return;
  Cell cell{c, result->amount, appending};
  if (!rule(e, CellPhase::valid, cell)) return;
  const uint32_t recno = appending ? ADIC_REG(e) : static_cast<uint32_t>(e.browser.row_bookmark());
  t.go_to(recno);
  if (by_month)
    for (int m = 1; m <= 12; ++m) t.set_number(month_field(c.field, m), result->reais[m - 1]);
  t.set_number(c.field, std::get<Decimal>(cell.value));
  t.commit();
  changed(e, recno);
  rule(e, CellPhase::stored, cell);
}

bool DeclarationLists::screen2_rule(Editing& e, CellPhase p, Cell& c) {
  if (c.column.rule == CellRule::monthly_total) {
    // The total is the sum of the row's months: Enter opens them.
    if (p == CellPhase::enable) monthly(e);
    return p != CellPhase::enable;
  }
  // The CPF or CNPJ of a dated entry: formatted, then checked.
  if (p != CellPhase::valid) return true;
  std::string& typed = std::get<std::string>(c.value);
  if (text::is_blank(typed)) return true;
  std::string formatted = ui::CONTAPONTO(ui::TIRA_PONTO(typed));
  formatted.resize(typed.size(), ' ');
  const ui::IdCheck check = ui::CPFCGC(formatted, false);
  if (!check.message.empty()) s_.messages.AVISOSN(check.message, 0);
  if (!check.ok) return false;
  typed = formatted;
  return true;
}

}  // namespace kx::declaration
