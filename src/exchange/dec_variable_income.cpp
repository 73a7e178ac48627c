// Records 40 (common operations and day trade) and 42 (real-estate funds) into the monthly
// statement rows of table 7 (TIPO_BEM 4), one row per person, market and statement line.
#include <algorithm>
#include <string>

#include "exchange/dec_import_state.h"
#include "exchange/dec_step_notes.h"

namespace kx::exchange::dec {
namespace {

constexpr int kGains = 7;
constexpr int kVariableIncome = 4;  // TIPO_BEM
constexpr std::string_view kFunds = "3";

// Where a value of a record goes: its market (DAY_TRADE) and statement line (RVAR_NRO).
struct Line {
  std::string_view field;
  std::string_view market;
  int line;
};

// Every month of record 40.
constexpr Line kMonthly[] = {
    {"common_1", "1", 1},      {"common_2", "1", 2},      {"common_3", "1", 3},
    {"common_4", "1", 4},      {"common_5", "1", 5},      {"common_6", "1", 6},
    {"common_7", "1", 7},      {"common_8", "1", 8},      {"common_9", "1", 9},
    {"common_10", "1", 10},    {"common_11", "1", 11},    {"common_12", "1", 12},
    {"common_13", "1", 13},    {"common_14", "1", 28},    {"common_15", "1", 24},
    {"day_trade_1", "2", 1},   {"day_trade_2", "2", 2},   {"day_trade_3", "2", 3},
    {"day_trade_4", "2", 4},   {"day_trade_5", "2", 5},   {"day_trade_6", "2", 6},
    {"day_trade_7", "2", 7},   {"day_trade_8", "2", 8},   {"day_trade_9", "2", 9},
    {"day_trade_10", "2", 10}, {"day_trade_11", "2", 11}, {"day_trade_12", "2", 12},
    {"day_trade_13", "2", 13}, {"day_trade_14", "2", 21},
};
// The January values of record 40, each in January of its line when above 0.
constexpr Line kJanuary[] = {
    {"loss_common", "1", 15},
    {"loss_day_trade", "2", 15},
    {"day_trade_withheld", "2", 22},
    {"withheld", "1", 25},
};
// Of a 2014 file only December's losses to carry pass to the next year.
constexpr Line kDecemberLosses[] = {
    {"loss_common", "1", 15},
    {"loss_day_trade", "2", 15},
};
constexpr Line kFundResult = {"result", kFunds, 1};
constexpr Line kFundTaxPaid = {"tax_paid", kFunds, 6};
constexpr Line kFundLoss = {"loss", kFunds, 2};

bool variable_income(const ImportRow& row) {
  return row.number("TIPO_BEM") == Decimal(kVariableIncome);
}

// The person of a record: blank for the holder, else the dependant's CPF.
std::string person(const Record& r) {
  return r.text("dependant") == "S" ? std::string(text::trim(r.text("dependant_cpf"))) : "";
}

// The statement row of the person, market and line, added when missing: one row per line.
ImportRow& statement_row(State& s, const std::string& who, const Line& line) {
  auto& rows = s.rows(kGains);
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const ImportRow& row) {
    return variable_income(row) && row.text("CPF_DEPE") == who &&
           row.text("DAY_TRADE") == line.market && row.number("RVAR_NRO") == Decimal(line.line);
  });
  if (found != rows.end()) return *found;
  ImportRow& row = s.add(kGains);
  row.set("TIPO_BEM", Decimal(kVariableIncome));
  row.set("CPF_DEPE", who);
  row.set("DAY_TRADE", line.market);
  row.set("RVAR_NRO", Decimal(line.line));
  return row;
}

void store(State& s, const Record& r, const Line& line, int month) {
  statement_row(s, person(r), line).set(month_field("REC_MES", month), r.number(line.field));
}

void store_above_zero(State& s, const Record& r, const Line& line, int month) {
  if (r.number(line.field) > Decimal(0)) store(s, r, line, month);
}

bool all_zero(const ImportRow& row) {
  for (int month = 1; month <= 12; ++month)
    if (!row.number(month_field("REC_MES", month)).is_zero()) return false;
  return true;
}

void common_and_day_trade(State& s, const Record& r) {
  const int month = whole(r, "month");
  if (s.year == 2014) {
    if (month == 12)
      for (const Line& line : kDecemberLosses) store_above_zero(s, r, line, 1);
    return;
  }
  if (!month_named(s, month)) return;
  for (const Line& line : kMonthly) store(s, r, line, month);
  if (month == 1)
    for (const Line& line : kJanuary) store_above_zero(s, r, line, 1);
}

void funds(State& s, const Record& r) {
  const int month = whole(r, "month");
  if (s.year == 2014) {
    if (month == 12) store_above_zero(s, r, kFundLoss, 1);
    return;
  }
  if (!month_named(s, month)) return;
  store(s, r, kFundResult, month);
  store(s, r, kFundTaxPaid, month);
  if (month == 1) store_above_zero(s, r, kFundLoss, 1);
}

}  // namespace

void convert_variable_income(State& s) {
  const bool common = s.any("40");
  if (!common && !s.any("42")) return;
  // The file's statement replaces the taxpayer's; a file with funds only replaces the funds.
  s.remove_if(kGains, [&](const ImportRow& row) {
    return variable_income(row) && (common || row.text("DAY_TRADE") == kFunds);
  });
  s.each("40", [&](const Record& r) { common_and_day_trade(s, r); });
  // Lines whose twelve months are all 0 give no row; the fund lines are written whole.
  if (common)
    s.remove_if(kGains, [](const ImportRow& row) {
      return variable_income(row) && row.text("DAY_TRADE") != kFunds && all_zero(row);
    });
  s.each("42", [&](const Record& r) { funds(s, r); });
}

}  // namespace kx::exchange::dec
