// The cost rows of a sale (table 8 under its BEM_NRO): list 10, the cost parts of real estate or
// other goods with the reductions computed for each part, and list 19, the movements of a share
// participation with the balance and average cost after each. Every accepted cell recomputes the
// declaration, which writes each row's figures back into it.
#include <algorithm>
#include <optional>
#include <utility>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/gains_rows.h"
#include "declaration/list_editing.h"
#include "declaration/list_gains.h"
#include "declaration/variable_income_rows.h"
#include "entry/table_rows.h"
#include "gains/cost.h"
#include "ui/keys.h"
#include "ui/picture.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using entry::CellRule;

// LOTE of a new movement: the name of the participation's kind (TIPOPART 1..3).
constexpr std::string_view kParticipationKinds[] = {"Ações", "Quotas ou Outros",
                                                    "Fundo de Investimento"};

// Reads a numeric field of a scanned record as an int. The field must exist in the record's
// schema, because the result of find is dereferenced without a check.
int whole(const dbf::RecordView& r, std::string_view field) {
  return static_cast<int>(r.number(*r.schema().find(field)).to_int());
}

// Any value that is not a Decimal, such as an empty cell of another type, counts as 0.
int64_t whole(const ui::Value& v) {
  const auto* d = std::get_if<Decimal>(&v);
  return d ? d->to_int() : 0;
}

// The cost rows of sale `BEM_NRO` with their record numbers, in record order.
std::vector<std::pair<uint32_t, gains::CostRow>> cost_rows(dbf::Table& costs, int BEM_NRO) {
  // Every record of the table is visited. Returning true from the callback keeps the scan going;
  // sale_row returns false to stop early.
  std::vector<std::pair<uint32_t, gains::CostRow>> out;
  costs.scan([&](uint32_t recno, const dbf::RecordView& r) {
    if (whole(r, "BEM_NRO") == BEM_NRO) out.emplace_back(recno, cost_of(r));
    return true;
  });
  return out;
}

// The first part of a sale is the one of the lowest number.
uint32_t first_part(const std::vector<std::pair<uint32_t, gains::CostRow>>& rows) {
  // std::min_element keeps the first of equal RVAR_NRO values. For example, rows at records 5, 7
  // and 9 numbered 2, 0 and 1 give record 7.
  const auto first = std::min_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.second.RVAR_NRO < b.second.RVAR_NRO;
  });
  // An empty list gives 0, which callers treat as "no first part".
  return first == rows.end() ? 0 : first->first;
}

// This is the refusal shown when a movement's operation is outside 1..3.
std::vector<std::string> operation_lines() {
  return {std::string("Tipo da operação:"_cp), " 1 - Saldo",
          std::string(" 2 - Aquisição ou bonificação"_cp), " 3 - Venda"};
}

// The sale `BEM_NRO` of the copy of table 7.
std::optional<gains::Sale> find_sale(dbf::Table& sales, int BEM_NRO) {
  // Reuses sale_row and drops the record number.
  std::optional<SaleRow> row = sale_row(sales, BEM_NRO);
  if (!row) return std::nullopt;
  return std::move(row->sale);
}

}  // namespace

std::optional<SaleRow> sale_row(dbf::Table& sales, int BEM_NRO) {
  std::optional<SaleRow> found;
  sales.scan([&](uint32_t recno, const dbf::RecordView& r) {
    // Variable-income rows share the table with the sales and are skipped, even when their BEM_NRO
    // matches. Returning true continues the scan.
    if (is_variable_income(r) || whole(r, "BEM_NRO") != BEM_NRO) return true;
    found = SaleRow{recno, sale_of(r)};
    // The scan stops at the first match, so a later row with the same BEM_NRO is never seen.
    return false;
  });
  return found;
}

std::vector<uint32_t> cost_records(dbf::Table& costs, int BEM_NRO) {
  std::vector<uint32_t> out;
  for (const auto& [recno, row] : cost_rows(costs, BEM_NRO)) out.push_back(recno);
  return out;
}

// Called before the cost list opens for a sale that is not a participation.
void single_cost_part(dbf::Table& costs, const gains::Sale& sale, const std::string& cpf) {
  const auto rows = cost_rows(costs, sale.BEM_NRO);
  const Date date = gains::undated_part_date(sale);
  // With no cost rows, the sale's current cost (CUS_ATUAL) becomes part 0 under the taxpayer's
  // CPF.
  if (rows.empty()) {
    costs.append_blank();
    costs.set_text("CPF", cpf);
    costs.set_number("BEM_NRO", Decimal(sale.BEM_NRO));
    costs.set_number("RVAR_NRO", Decimal(0));
    costs.set_number("VALOR_CUST", sale.CUS_ATUAL);
    costs.set_date("DATA_CUST", date);
  } else {
    costs.go_to(first_part(rows));
    // A first part that already has a date is left alone, and the function returns without commit
    // or checkpoint.
    if (!costs.get_date("DATA_CUST").empty()) return;
    costs.set_date("DATA_CUST", date);
  }
  // The change is committed before the checkpoint is taken, so the checkpoint includes the new or
  // dated row.
  costs.commit();
  checkpoint(costs);
}

gains::AssetKind DeclarationLists::sale_kind(int BEM_NRO) {
  const std::optional<gains::Sale> sale = find_sale(d().copy(kGainSalesTable), BEM_NRO);
  // An unknown sale is treated as real estate.
  return sale ? sale->kind() : gains::AssetKind::RealEstate;
}

void DeclarationLists::cost_row_defaults(Editing& e, uint32_t recno) {
  dbf::Table& t = e.table;
  const int sale = e.scope.sale;
  int last = 0;
  // The row being defaulted is left out, so it does not count its own number. For example, other
  // rows numbered 0 and 3 give 4.
  for (const auto& [r, row] : cost_rows(t, sale))
    if (r != recno) last = std::max(last, row.RVAR_NRO + 1);
  const std::optional<gains::Sale> s = find_sale(d().copy(kGainSalesTable), sale);
  t.go_to(recno);
  t.set_number("BEM_NRO", Decimal(sale));
  // With no other rows, or only part 0, the new row is numbered 1. Part 0 is created only by
  // single_cost_part.
  t.set_number("RVAR_NRO", Decimal(std::max(last, 1)));
  // Only a list-19 movement takes the participation kind. TIPOPART 2, for example, gives TIPO_ACAO
  // 2 and LOTE "Quotas ou Outros", converted to CP850.
  if (e.number() == 19 && s && s->TIPOPART >= 1 && s->TIPOPART <= 3) {
    t.set_number("TIPO_ACAO", Decimal(s->TIPOPART));
    t.set_text("LOTE", cp850::from_utf8(kParticipationKinds[s->TIPOPART - 1]));
  }
}

bool DeclarationLists::gains_rule(Editing& e, CellPhase p, Cell& c) {
  const CellRule rule = c.column.rule;
  auto refuse = [&](const std::vector<std::string>& lines) {
    s_.messages.AVISOSN(lines, 0);
    return false;
  };
  // Computed columns are refused when entering the cell and accepted in every other phase.
  if (rule == CellRule::gain_computed)
    return p != CellPhase::enable ||
           refuse({std::string("Os valores aqui são calculados. Não pode editar."_cp)});
  // Beyond computed columns, only the valid phase is checked. A missing sale accepts the value.
  if (p != CellPhase::valid) return true;
  const std::optional<gains::Sale> sale = find_sale(d().copy(kGainSalesTable), e.scope.sale);
  if (!sale) return true;
  // A row being appended takes 0 as its record, so it matches no stored row.
  const uint32_t current = c.appending ? 0 : static_cast<uint32_t>(e.browser.row_bookmark());
  const auto rows = cost_rows(e.table, e.scope.sale);
  if (rule == CellRule::gain_part_date) {
    // The date is checked as the first part's when the sale has no rows yet or the row is the
    // lowest-numbered part.
    const bool first = rows.empty() || first_part(rows) == current;
    const gains::PartDateCheck check =
        gains::check_part_date(*sale, std::get<Date>(c.value), first);
    if (!check.lines.empty()) s_.messages.AVISOSN(check.lines, 0);
    return !check.refused;
  }
  // A movement's operation and quantity: a sale sells no more than the shares held that day.
  gains::CostRow move;
  std::vector<gains::CostRow> others;
  // The edited row keeps its stored values, and the typed value replaces a single field below. An
  // appended row starts from a default CostRow.
  for (const auto& [r, row] : rows) {
    if (r == current) move = row;
    else others.push_back(row);
  }
  if (rule == CellRule::gain_operation) {
    move.TIPO_OPER = static_cast<int>(whole(c.value));
    if (move.TIPO_OPER < 1 || move.TIPO_OPER > 3) return refuse(operation_lines());
  } else {
    move.MOV_ACAO = std::get<Decimal>(c.value);
  }
  // Only a sale is limited; a balance or acquisition passes.
  if (move.TIPO_OPER != static_cast<int>(gains::Movement::Sale)) return true;
  // The holding is computed from the other rows up to the movement's date, so the edited row never
  // counts against itself.
  const Decimal held = gains::shares_held(others, move.DATA_CUST);
  // Selling exactly the holding is allowed. For example, with 70 held, 70 passes and 80 is
  // refused.
  if (move.MOV_ACAO <= held) return true;
  // A negative holding is shown as 0 in the message.
  return refuse({std::string("Atenção! A quantidade vendida é maior que"_cp),
                 "o saldo nessa data: " +
                     std::string(text::trim(ui::transform(Decimal::max(held, 0), "@Z 999,999,999"))) +
                     "."});
}

int DeclarationScreens::gain_costs(int BEM_NRO) {
  const std::optional<gains::Sale> sale = find_sale(d().copy(kGainSalesTable), BEM_NRO);
  // A missing sale returns Esc, as if the operator had left the list.
  if (!sale) return key::kEsc;
  // A participation's costs are its movements (list 19); any other sale has parts (list 10).
  const bool movements = sale->kind() == gains::AssetKind::Participation;
  if (!movements) single_cost_part(d().copy(kGainCostsTable), *sale, d().cpf());
  // The declaration is recomputed before the list opens, so the rows show their figures, and again
  // after it closes, so the edits reach the totals. The key that closed the list is returned.
  calc();
  ListScope scope;
  scope.sale = BEM_NRO;
  const int k = list(movements ? 19 : 10, scope);
  calc();
  return k;
}

}  // namespace kx::declaration
