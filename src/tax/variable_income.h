// Variable income: the monthly results of stock-exchange operations of each person (the titular
// and each dependant) in three matrices, common operations and day trade (28 rows, MRENVAR) and
// real-estate investment funds (6 rows, MRENFIN), and the yearly results they give.
//
// The common and day-trade matrices of a person share their rows 18..28 (the month's tax of both
// markets, the withholdings, the tax to pay and the tax paid): both are computed together from
// the entered cells and both carry the same shared rows, so a change in either never leaves the
// other stale, and a withholding counts once whichever matrix it was typed in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "tax/input.h"

namespace kx::tax {

// DAY_TRADE of the stored rows: "1" common operations, "2" day trade, "3" funds.
enum class Market { common = 1, day_trade = 2, funds = 3 };
inline constexpr std::array<Market, 3> kMarkets = {Market::common, Market::day_trade, Market::funds};

inline constexpr int kStockRows = 28, kFundRows = 6;
// Rows of the stock matrices.
inline constexpr int kNetResult = 14, kEarlierLoss = 15, kBase = 16, kLossLeft = 17,
                     kCommonTax = 18, kDayTradeTax = 19, kTotalTax = 20, kDayTradeWithheld = 21,
                     kDayTradeWithheldEarlier = 22, kDayTradeWithheldLeft = 23, kLawWithheld = 24,
                     kLawWithheldEarlier = 25, kLawWithheldLeft = 26, kTaxToPay = 27, kTaxPaid = 28;
// The first row both stock matrices share.
inline constexpr int kFirstSharedRow = kCommonTax;
// Rows of the funds matrix.
inline constexpr int kFundResult = 1, kFundEarlierLoss = 2, kFundBase = 3, kFundLossLeft = 4,
                     kFundTax = 5, kFundTaxPaid = 6;

int row_count(Market m);
std::string market_code(Market m);                       // "1", "2", "3"
std::optional<Market> market_of(std::string_view code);  // nullopt for another code

// One matrix: rows 1..n of twelve months.
class Matrix {
 public:
  explicit Matrix(int rows = 0) : rows_(static_cast<std::size_t>(rows)) {}
  int rows() const { return static_cast<int>(rows_.size()); }
  Months& row(int n) { return rows_[static_cast<std::size_t>(n - 1)]; }
  const Months& row(int n) const { return rows_[static_cast<std::size_t>(n - 1)]; }
  Decimal& at(int n, int month) { return row(n)[static_cast<std::size_t>(month - 1)]; }
  Decimal at(int n, int month) const { return row(n)[static_cast<std::size_t>(month - 1)]; }
  friend bool operator==(const Matrix&, const Matrix&) = default;

 private:
  std::vector<Months> rows_;
};

// The three matrices of one person.
struct PersonMatrices {
  std::string CPF_DEPE;  // blank for the titular
  Matrix common{kStockRows}, day_trade{kStockRows}, funds{kFundRows};

  Matrix& of(Market m);
  const Matrix& of(Market m) const;
};

// PRENCHE_MAT for the three markets of the person `cpf` (blank: the titular): the matrices
// filled from the person's stored rows and recomputed. Rows up to 17 come from their own market;
// the shared rows from either (day trade last); rows 24 and 28 from common rows only. Funds rows
// numbered 7..20 go to row 2, above 20 to row 6 (an older numbering).
PersonMatrices PRENCHE_MAT(const std::vector<VariableIncomeRow>& rows, const std::string& cpf);

// A typed cell (row, month 1..12) of the matrix of market `m`: a shared row takes it in both
// stock matrices. The caller recomputes with SOMA_RENVAR.
void enter(PersonMatrices& p, Market m, int row, int month, Decimal value);

// SOMA_RENVAR: every computed cell of the person's three matrices from the entered ones.
// Computed amounts are kept to two decimals (rounded).
void SOMA_RENVAR(PersonMatrices& p);

// GRAVA_RV: the rows stored for the person, market by market: each row with a non-zero month
// (the day-trade matrix rows 1..26 only).
std::vector<VariableIncomeRow> GRAVA_RV(const PersonMatrices& p);

// The yearly results of all persons' matrices.
struct VariableIncomeTotals {
  Decimal I3_20;    // exempt: losses of earlier years recovered
  Decimal I4_03;    // exclusive: net gains, less the tax paid
  Decimal I13_47;   // tax paid
  Decimal LUCRRVA;  // the year's gains and losses, for the balance
  Decimal PREJRVA;
};

// CALC_GRV over computed matrices, row by row in row number order (funds rows 2..6 before the
// stock rows 14..28), each row market by market and person by person.
VariableIncomeTotals CALC_GRV(const std::vector<PersonMatrices>& persons);

// The whole computation of one declaration.
struct VariableIncomeResult {
  std::vector<PersonMatrices> persons;  // the titular first, then each dependant with rows
  VariableIncomeTotals totals;
};
VariableIncomeResult variable_income(const std::vector<VariableIncomeRow>& rows);

// The label of row 1..row_count(m) (column 1 of the list), CP850, 31 characters.
std::string_view row_label(Market m, int row);
// The heading over the labels.
std::string_view labels_heading(Market m);

// Whether a cell (row, month) of the matrix of market `m` takes a typed value: nullopt when it
// does; otherwise the message shown when it is refused (empty: refused silently).
std::optional<std::string> refused_cell(Market m, int row, int month);

}  // namespace kx::tax
