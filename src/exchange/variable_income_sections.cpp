// rendaVariavel, rendaVariavelDependente, fundosInvestimentos and fundosInvestimentosDependente:
// each person's monthly results, read from the matrices the computation has just built.
#include <string>
#include <vector>

#include "exchange/item_writing.h"
#include "exchange/sections.h"
#include "exchange/value_forms.h"
#include "tax/variable_income.h"

namespace kx::exchange {

namespace {

using tax::Market;
using tax::Matrix;
using tax::PersonMatrices;

constexpr int kDependants = 3, kGains = 7;
constexpr int kVariableIncome = 4;  // TIPO_BEM of the worksheet rows

// How a cell is written: losses are kept negative in the matrices and written as amounts.
enum class Sign { as_is, negated, absolute };

struct Cell {
  std::string_view name;
  int line;
  Sign sign = Sign::as_is;
};

void write_cell(XmlWriter& w, const Matrix& m, const Cell& c, int month) {
  const Decimal v = m.at(c.line, month);
  write_value(w, c.name, Form::money,
              c.sign == Sign::negated ? Decimal() - v : c.sign == Sign::absolute ? v.abs() : v);
}

// The month's own attributes: tax and withholdings of both markets, from the common matrix
// (rows shared by both) or the day-trade one.
struct MonthCell {
  Cell cell;
  Market market;
};
constexpr MonthCell kMonth[] = {
    {{"impostoApagar", tax::kCommonTax}, Market::common},
    {{"impostoPago", tax::kTaxPaid}, Market::common},
    {{"impostoRetidoFonteLei11033", tax::kLawWithheld}, Market::common},
    {{"impostoRetidoFonteLei11033MesesAnteriores", tax::kLawWithheldEarlier}, Market::common},
    {{"impostoRetidoFonteLei11033MesesCompensar", tax::kLawWithheldLeft}, Market::common},
    {{"irFonteDayTradeAcompensar", tax::kDayTradeWithheldLeft}, Market::day_trade},
    {{"irFonteDayTradeMesAtual", tax::kDayTradeWithheld}, Market::day_trade},
    {{"irFonteDayTradeMesesAnteriores", tax::kDayTradeWithheldEarlier}, Market::day_trade},
    {{"totalImpostoDevido", tax::kTaxToPay}, Market::common},
};

struct Operations {
  std::string_view element;
  Market market;
  std::string_view rate;
  int tax_line;  // its impostoDevido
};
constexpr Operations kOperations[] = {
    {"operacoesComuns", Market::common, "15%", tax::kCommonTax},
    {"operacoesDayTrade", Market::day_trade, "20%", tax::kDayTradeTax},
};

// An operation's attributes after its rate.
constexpr int kOwnTax = 0;  // the operation's tax line
constexpr Cell kOperationCells[] = {
    {"baseCalculoImposto", tax::kBase},
    {"impostoDevido", kOwnTax},
    {"mercadoFuturoDolar", 8},
    {"mercadoFuturoIndices", 9},
    {"mercadoFuturoJuros", 10},
    {"mercadoFuturoOutros", 11},
    {"mercadoOpcoesAcoes", 4},
    {"mercadoOpcoesForaDeBolsa", 6},
    {"mercadoOpcoesOuro", 5},
    {"mercadoOpcoesOutros", 7},
    {"mercadoTermoAcoes", 12},
    {"mercadoTermoOutros", 13},
    {"mercadoVistaAcoes", 1},
    {"mercadoVistaForaBolsa", 3},
    {"mercadoVistaOuro", 2},
    {"prejuizoCompensar", tax::kLossLeft, Sign::negated},
    {"resultadoLiquidoMes", tax::kNetResult},
    {"resultadoNegativoMesAnterior", tax::kEarlierLoss, Sign::negated},
};

constexpr std::string_view kFundMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                            "jul", "ago", "set", "out", "nov", "dez"};
constexpr Cell kFundCells[] = {
    {"baseCalcImposto", tax::kFundBase},
    {"impostoDevido", tax::kFundTax},
    {"impostoPago", tax::kFundTaxPaid},
    {"prejuizoCompensar", tax::kFundLossLeft, Sign::absolute},
    {"resultLiquidoMes", tax::kFundResult},
    {"resultNegativoAnterior", tax::kFundEarlierLoss, Sign::absolute},
};

constexpr std::string_view kStockTotals[] = {"totalBaseCalculo", "totalIRFonteDayTrade",
                                             "totalImpostoAPagar", "totalImpostoPago",
                                             "totalImpostoRetidoFonteLei11033"};
constexpr std::string_view kFundTotals[] = {"totalBaseCalcImposto", "totalImpostoDevido",
                                            "totalImpostoPago"};

void zero_totals(XmlWriter& w, std::span<const std::string_view> names) {
  for (const std::string_view name : names) w.attr(name, "0,00");
}

// The matrices of the person (blank: the holder); empty ones when the person has none.
const PersonMatrices& matrices(const ExportInput& in, std::string_view cpf) {
  for (const PersonMatrices& p : in.result.variable_income.persons)
    if (p.CPF_DEPE == cpf) return p;
  static const PersonMatrices none;
  return none;
}

void write_stock_months(XmlWriter& w, const PersonMatrices& p) {
  for (int month = 1; month <= 12; ++month) {
    const std::string name = padded_month(month);
    w.start(name);
    for (const MonthCell& c : kMonth) write_cell(w, p.of(c.market), c.cell, month);
    w.open();
    for (const Operations& op : kOperations) {
      const Matrix& m = p.of(op.market);
      w.start(op.element);
      w.attr("aliquotaDoImposto", op.rate);
      for (Cell c : kOperationCells) {
        if (c.line == kOwnTax) c.line = op.tax_line;
        write_cell(w, m, c, month);
      }
      w.close();
    }
    w.end(name);
  }
}

void write_fund_months(XmlWriter& w, const PersonMatrices& p) {
  for (int month = 1; month <= 12; ++month) {
    w.start(kFundMonths[month - 1]);
    w.attr("aliquotaImposto", "20%");
    for (const Cell& c : kFundCells) write_cell(w, p.funds, c, month);
    w.close();
  }
}

// `element` with its zero totals and the person's months.
void write_stocks(XmlWriter& w, std::string_view element, const PersonMatrices& p) {
  w.start(element);
  zero_totals(w, kStockTotals);
  w.open();
  write_stock_months(w, p);
  w.end("rendaVariavel");
}

void write_funds(XmlWriter& w, std::string_view element, const PersonMatrices& p) {
  w.start(element);
  zero_totals(w, kFundTotals);
  w.open();
  write_fund_months(w, p);
  w.end("fundosInvestimentos");
}

// Whether the worksheet rows of table 7 hold rows of the dependant in the funds column, or
// outside it.
bool has_rows(const ExportInput& in, std::string_view cpf, bool funds) {
  for (const Row& r : in.rows(kGains))
    if (r.number("TIPO_BEM") == Decimal(kVariableIncome) && r.text("CPF_DEPE") == cpf &&
        (r.text("DAY_TRADE") == "3") == funds)
      return true;
  return false;
}

// The dependants whose results may be declared: relation code below 98, with a CPF.
std::vector<std::string> dependants(const ExportInput& in) {
  std::vector<std::string> out;
  for (const Row& d : in.rows(kDependants))
    if (d.number("CODIDEPEN") < Decimal(98) && !d.text("CPFDEPEN").empty())
      out.push_back(d.text("CPFDEPEN"));
  return out;
}

// A dependants' list: one item per dependant with rows of its kind, holding its results.
void write_dependants(Writing& out, std::string_view element, std::string_view type,
                      std::span<const std::string_view> totals, bool funds) {
  start_list(out.w, element, type);
  zero_totals(out.w, totals);
  out.w.open();
  for (const std::string& cpf : dependants(out.in)) {
    if (!has_rows(out.in, cpf, funds)) continue;
    out.w.start("item");
    out.w.attr("cpf", exchange::cpf(cpf));
    out.w.open();
    // The dependant's funds element carries a blank after its name.
    if (funds) write_funds(out.w, "fundosInvestimentos ", matrices(out.in, cpf));
    else write_stocks(out.w, "rendaVariavel", matrices(out.in, cpf));
    out.w.end("item");
  }
  out.w.end(element);
}

}  // namespace

void write_variable_income(Writing& out) {
  write_stocks(out.w, "rendaVariavel", matrices(out.in, ""));
  write_dependants(out, "rendaVariavelDependente", "rendavariavel.ItemRendaVariavelDependente",
                   kStockTotals, false);
  write_funds(out.w, "fundosInvestimentos", matrices(out.in, ""));
  write_dependants(out, "fundosInvestimentosDependente",
                   "rendavariavel.ItemFundosInvestimentosDependente", kFundTotals, true);
}

}  // namespace kx::exchange
