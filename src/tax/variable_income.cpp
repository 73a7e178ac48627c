/*
 * Keeps each person's variable-income results as three month-by-row matrices (common, day trade,
 * funds), loaded from stored rows, recomputed and written back. variable_income collects the
 * persons; PRENCHE_MAT loads each one's rows and calls SOMA_RENVAR, which derives the result,
 * carried-loss and tax rows; CALC_GRV then sums all persons into the declaration totals. Stock
 * rows from kFirstSharedRow on are shared by the two stock markets and kept equal in both, which
 * is why loading, entering and saving handle them apart. enter changes one cell without
 * recomputing anything.
 */
#include "tax/variable_income.h"

#include <algorithm>

#include "base/cp850.h"

namespace kx::tax {

namespace {

// Applied to each month's base in shared_results and fund_results, every tax rounded to the
// centavo.
const Decimal kCommonRate = "0.15"_dec, kDayTradeRate = "0.20"_dec, kFundRate = "0.20"_dec;
// GRAVA_RV writes day-trade rows only up to this one; shared rows past it are saved from the
// common matrix alone.
constexpr int kDayTradeStoredRows = 26;

Decimal money(Decimal x) { return x.round(2); }
// loss keeps the negative part of a result and gain the positive part, the other side becoming
// zero.
Decimal loss(Decimal r) { return r < 0 ? r : Decimal(); }
Decimal gain(Decimal r) { return r > 0 ? r : Decimal(); }

// Rows whose twelve months are all zero are not saved.
bool any_month(const Months& months) {
  return std::any_of(months.begin(), months.end(), [](Decimal v) { return !v.is_zero(); });
}

// Where a stored stock row goes when loading: its own market's matrix (rows up to 17), the
// shared rows (from either market), rows 24 and 28 only from common rows, row 19 only from
// day-trade rows.
bool takes_stock_row(Market stored, int row) {
  // Rows outside the stock range are dropped when loading.
  if (row < 1 || row > kStockRows) return false;
  if (row == kDayTradeTax) return stored == Market::day_trade;
  if (row == kLawWithheld || row == kTaxPaid) return stored == Market::common;
  return true;
}

// The funds row a stored row numbered `n` fills (older rows 7..20 and above 20).
int fund_row(int n) {
  if (n >= 1 && n <= kFundRows) return n;
  // Example: stored row 12 lands on kFundEarlierLoss and row 25 on kFundTaxPaid; when several
  // stored rows land on one row, the last one read stays.
  return n <= 20 ? kFundEarlierLoss : kFundTaxPaid;
}

// Rows 14..17 of one stock matrix: the month's net result, the loss carried in, the base and the
// loss left, month by month.
void stock_results(Matrix& x) {
  for (int m = 1; m <= 12; ++m) {
    Decimal net;
    // The month's net result is the sum of rows 1 to 13.
    for (int row = 1; row <= 13; ++row) net += x.at(row, m);
    x.at(kNetResult, m) = net;
  }
  // January's carried loss is made negative whatever sign it was stored with; months 2–12 of that
  // row are overwritten below, so only January's entry counts.
  x.at(kEarlierLoss, 1) = -x.at(kEarlierLoss, 1).abs();
  for (int m = 1; m <= 12; ++m) {
    // Example: a January net of -500 carries -500 into February; a February net of 800 then gives
    // a base of 300 and no loss left.
    const Decimal r = x.at(kNetResult, m) + x.at(kEarlierLoss, m);
    if (m < 12) x.at(kEarlierLoss, m + 1) = loss(r);
    x.at(kBase, m) = gain(r);
    x.at(kLossLeft, m) = loss(r);
  }
}

// Rows 18..27, shared by both markets, into `x` (the common matrix).
void shared_results(Matrix& x, const Matrix& common, const Matrix& day_trade) {
  for (int m = 1; m <= 12; ++m) {
    // Reads the base of both stock matrices, so stock_results must have run on both first.
    x.at(kCommonTax, m) = money(common.at(kBase, m) * kCommonRate);
    x.at(kDayTradeTax, m) = money(day_trade.at(kBase, m) * kDayTradeRate);
    x.at(kTotalTax, m) = x.at(kCommonTax, m) + x.at(kDayTradeTax, m);
    const Decimal p = x.at(kTotalTax, m) - x.at(kDayTradeWithheld, m) -
                      x.at(kDayTradeWithheldEarlier, m);
    // A negative p means the day-trade withholding exceeds the month's tax; the surplus is carried
    // on, and the law withholding is carried whole.
    x.at(kDayTradeWithheldLeft, m) = p < 0 ? -p : Decimal();
    const Decimal w = x.at(kLawWithheld, m) + x.at(kLawWithheldEarlier, m);
    if (p < 0) {
      x.at(kLawWithheldLeft, m) = w;
      x.at(kTaxToPay, m) = Decimal();
    } else {
      // Example: tax 100, day-trade withholding 30, law withholding 100: p is 70, d is -30, so
      // nothing to pay and 30 carried into February's earlier law row.
      const Decimal d = p - w;
      x.at(kLawWithheldLeft, m) = d > 0 ? Decimal() : -d;
      x.at(kTaxToPay, m) = d > 0 ? d : Decimal();
    }
    // December's leftovers are carried nowhere.
    if (m < 12) {
      x.at(kDayTradeWithheldEarlier, m + 1) = x.at(kDayTradeWithheldLeft, m);
      x.at(kLawWithheldEarlier, m + 1) = x.at(kLawWithheldLeft, m);
    }
  }
}

void fund_results(Matrix& x) {
  // Same sign rule and carry as the stock chain, with the funds tax at 20 % of each month's base.
  x.at(kFundEarlierLoss, 1) = -x.at(kFundEarlierLoss, 1).abs();
  for (int m = 1; m <= 12; ++m) {
    const Decimal r = x.at(kFundResult, m) + x.at(kFundEarlierLoss, m);
    x.at(kFundBase, m) = gain(r);
    x.at(kFundLossLeft, m) = loss(r);
    if (m < 12) x.at(kFundEarlierLoss, m + 1) = loss(r);
    x.at(kFundTax, m) = money(x.at(kFundBase, m) * kFundRate);
  }
}

}  // namespace

int row_count(Market m) { return m == Market::funds ? kFundRows : kStockRows; }

// The code is the market's number as text; market_of inverts it, and rows with an unknown code are
// ignored everywhere in this file.
std::string market_code(Market m) { return std::to_string(static_cast<int>(m)); }

std::optional<Market> market_of(std::string_view code) {
  for (Market m : kMarkets)
    if (code == market_code(m)) return m;
  return std::nullopt;
}

Matrix& PersonMatrices::of(Market m) {
  return m == Market::common ? common : m == Market::day_trade ? day_trade : funds;
}
const Matrix& PersonMatrices::of(Market m) const {
  // Forwards to the non-const overload so both pick the matrix the same way.
  return const_cast<PersonMatrices&>(*this).of(m);
}

PersonMatrices PRENCHE_MAT(const std::vector<VariableIncomeRow>& rows, const std::string& cpf) {
  PersonMatrices p;
  p.CPF_DEPE = cpf;
  // Common rows first, so that a shared row stored in both markets shows the day-trade one.
  for (Market pass : {Market::common, Market::day_trade, Market::funds}) {
    for (const VariableIncomeRow& row : rows) {
      if (row.CPF_DEPE != cpf || market_of(row.DAY_TRADE) != pass) continue;
      const int n = row.RVAR_NRO;
      if (pass == Market::funds) {
        // Funds rows numbered below 1 are dropped.
        if (n >= 1) p.funds.row(fund_row(n)) = row.REC_MES;
      } else if (takes_stock_row(pass, n)) {
        if (n < kFirstSharedRow) {
          p.of(pass).row(n) = row.REC_MES;
        } else {
          p.common.row(n) = row.REC_MES;
          p.day_trade.row(n) = row.REC_MES;
        }
      }
    }
  }
  // The derived rows loaded above are overwritten with values recomputed from the entered ones.
  SOMA_RENVAR(p);
  return p;
}

void enter(PersonMatrices& p, Market m, int row, int month, Decimal value) {
  // A shared stock row goes into both matrices so they stay equal; derived rows are stale until
  // SOMA_RENVAR runs.
  if (m != Market::funds && row >= kFirstSharedRow) {
    p.common.at(row, month) = value;
    p.day_trade.at(row, month) = value;
  } else {
    p.of(m).at(row, month) = value;
  }
}

void SOMA_RENVAR(PersonMatrices& p) {
  stock_results(p.common);
  stock_results(p.day_trade);
  shared_results(p.common, p.common, p.day_trade);
  // shared_results wrote the shared rows only into common, so they are copied to keep day_trade
  // equal.
  for (int row = kFirstSharedRow; row <= kStockRows; ++row) p.day_trade.row(row) = p.common.row(row);
  fund_results(p.funds);
}

std::vector<VariableIncomeRow> GRAVA_RV(const PersonMatrices& p) {
  std::vector<VariableIncomeRow> out;
  for (Market m : kMarkets) {
    const int last = m == Market::day_trade ? kDayTradeStoredRows : row_count(m);
    for (int row = 1; row <= last; ++row)
      if (any_month(p.of(m).row(row)))
        out.push_back({p.CPF_DEPE, row, market_code(m), p.of(m).row(row)});
  }
  return out;
}

VariableIncomeTotals CALC_GRV(const std::vector<PersonMatrices>& persons) {
  VariableIncomeTotals t;
  // Every person's row `row` of market `m`.
  auto each = [&](Market m, int row, auto effect) {
    for (const PersonMatrices& p : persons) effect(p.of(m).row(row));
  };
  auto add_all = [](Decimal& to) {
    return [&to](const Months& months) {
      for (Decimal v : months) to += v;
    };
  };
  // I3_20 first gathers January's carried loss, stored negative, of every matrix.
  auto add_january = [&t](const Months& months) { t.I3_20 += months[0]; };
  // December's loss left is taken back only while the running total is negative, so the order of
  // the calls below matters. Example with one funds matrix: January -1000 and December -400 give
  // -600, reported as 600 at the end.
  auto less_december = [&t](const Months& months) {
    if (t.I3_20 < 0) t.I3_20 -= months[11];
  };
  auto result = [&t](const Months& months) {
    for (Decimal v : months) (v < 0 ? t.PREJRVA : t.LUCRRVA) += v;
  };

  each(Market::funds, kFundEarlierLoss, add_january);
  each(Market::funds, kFundBase, [&t](const Months& months) {
    for (Decimal v : months) {
      if (v < 0) t.PREJRVA += v;
      if (v > 0) {
        t.LUCRRVA += v;
        t.I4_03 += v;
      }
    }
  });
  each(Market::funds, kFundLossLeft, less_december);
  each(Market::funds, kFundTaxPaid, add_all(t.I13_47));
  // Each month's net result goes to PREJRVA when negative and to LUCRRVA when positive.
  for (Market m : {Market::common, Market::day_trade}) each(m, kNetResult, result);
  for (Market m : {Market::common, Market::day_trade}) each(m, kEarlierLoss, add_january);
  for (Market m : {Market::common, Market::day_trade}) each(m, kBase, add_all(t.I4_03));
  for (Market m : {Market::common, Market::day_trade}) each(m, kLossLeft, less_december);
  // Shared rows are read from one market only, since the day-trade copies equal the common ones
  // and would count twice.
  each(Market::day_trade, kDayTradeWithheld, add_all(t.I13_47));
  each(Market::common, kLawWithheld, add_all(t.I13_47));
  each(Market::common, kTaxPaid, add_all(t.I13_47));

  t.I3_20 = t.I3_20 < 0 ? -t.I3_20 : Decimal();
  // The bases of all markets less everything withheld or paid, floored at zero.
  t.I4_03 = Decimal::max(t.I4_03 - t.I13_47, Decimal());
  t.PREJRVA = t.PREJRVA < 0 ? -t.PREJRVA : Decimal();
  return t;
}

VariableIncomeResult variable_income(const std::vector<VariableIncomeRow>& rows) {
  // The empty CPF always gets matrices, even without rows; other CPFs follow in first-seen order,
  // skipping rows with an unknown market code.
  std::vector<std::string> people = {""};
  for (const VariableIncomeRow& row : rows)
    if (market_of(row.DAY_TRADE) &&
        std::find(people.begin(), people.end(), row.CPF_DEPE) == people.end())
      people.push_back(row.CPF_DEPE);
  VariableIncomeResult r;
  // Each PRENCHE_MAT scans every row once per market.
  for (const std::string& cpf : people) r.persons.push_back(PRENCHE_MAT(rows, cpf));
  r.totals = CALC_GRV(r.persons);
  return r;
}

std::string_view row_label(Market m, int row) {
  static constexpr std::string_view stock[] = {
      "01.Mercado à Vista - Açoes     "_cp, "02.Mercado à Vista - Ouro      "_cp,
      "03.Mer.Vista Ouro fora de bolsa"_cp, "04.Mercado de Opçöes - Açoes   "_cp,
      "05.Mercado de Opçöes - Ouro    "_cp, "06.Merc.de Opçöes fora de bolsa"_cp,
      "07.Mercado de Opçöes - Outros  "_cp, "08.Mercado Futuro Dolar do EUA "_cp,
      "09.Mercado Futuro - Indices    "_cp, "10.Mercado Futuro - Juros      "_cp,
      "11.Mercado Futuro - Outros     "_cp, "12.Mercado a Termo - Açöes/Ouro"_cp,
      "13.Mercado a Termo - Outros    "_cp, "14.RESUL.LIQUIDO DO MES        "_cp,
      "15.RESUL.NEGAT. MES ANTERIOR   "_cp, "16.BASE DE CALCULO             "_cp,
      "17.PREJUIZO A COMPENSAR        "_cp, "18.Imposto Operação comum (15%)"_cp,
      "19.Imposto no Day Trade   (20%)"_cp, "20.Total do Imposto devido     "_cp,
      "21.IR fonte Day Trade no mês   "_cp, "22.IR fonte D.Trade anteriores "_cp,
      "23.IR fonte D.Trade a compensar"_cp, "24.IR Lei 11.033  no mes       "_cp,
      "25.IR Lei 11.033 outros meses  "_cp, "26.IR Lei 11.033 a compensar   "_cp,
      "27.Imposto a Pagar             "_cp, "28.Imposto Pago                "_cp};
  static constexpr std::string_view funds[] = {
      "01.Valor do Investimento       "_cp, "02.Resultado negativo ate o mes"_cp,
      "03.BASE DE CALCULO             "_cp, "04.Prejuizo a compensar        "_cp,
      "05.Imposto                (20%)"_cp, "06.Imposto Pago                "_cp};
  // Rows count from 1; funds use their own labels, both stock markets the stock list.
  return (m == Market::funds ? funds : stock)[row - 1];
}

std::string_view labels_heading(Market m) {
  static const std::string headings[] = {"Mercado/Ativo em Operacao Comum",
                                         "Mercado/Ativo em Oper. DayTrade",
                                         "Fundo investimento mobiliario  "};
  // The heading is picked by the market's number minus one.
  return headings[static_cast<int>(m) - 1];
}

// nullopt accepts the cell, an empty string refuses it without a message, and any other string
// refuses it with that message.
std::optional<std::string> refused_cell(Market m, int row, int month) {
  if (m == Market::funds) {
    // In funds only the result row, the tax-paid row and January's carried loss take entries.
    const bool entered = row == kFundResult || row == kFundTaxPaid ||
                         (row == kFundEarlierLoss && month == 1);
    return entered ? std::nullopt : std::optional<std::string>(std::string());
  }
  if (row == kDayTradeTax) return std::string();
  if (row == kTaxToPay) return std::string("Não é permitido inserir valor nesse campo."_cp);
  // These shared rows are refused on the day-trade matrix and pointed to the common one, where
  // enter writes them into both.
  if (m == Market::day_trade && (row == kLawWithheld || row == kTaxPaid))
    return std::string("Lance o valor do imposto pago na operação comum"_cp);
  return std::nullopt;
}

}  // namespace kx::tax
