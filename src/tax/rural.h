// The rural activity result: the months from the cash book with the land tax per property, the
// results of properties abroad, the result chain with the loss compensation or the 20 % option,
// and the declaration totals of both countries of activity.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "tax/herd.h"

namespace kx::tax {

using RuralMonths = std::array<Decimal, 12>;  // January .. December

// A property (table 16).
struct RuralProperty {
  Decimal I2R_04;                  // share, per cent
  Decimal VALITR;                  // land tax as stored (kept when the months are typed)
  Decimal RECEXT, DESEXT, VALUSE;  // abroad: receipts, expenses, currency units per US dollar
  std::string I2R_01;              // name
};

// A cash-book entry (table 19).
struct CashBookEntry {
  Date DT_LC;
  Decimal VALOR;
  int NROIMO = 0;      // position of the property in the list; 0 none
  std::string TIPOCR;  // "C" receipt, "D" expense
  std::string TEMITR;  // "S": the expense is land tax
};

struct RuralDebt { Decimal I9R_2, I9R_3; };  // table 18: balances at the two dates

// One country's activity: what was entered on its result row (table 15) and its rows.
struct RuralActivity {
  std::string ATV_BRASIL = "S";  // "S" Brazil, "N" abroad
  bool SO_TOTAL = false;         // the months are typed; otherwise they come from the cash book
  RuralMonths I3_OR, I3_OD;      // receipts and expenses of the months as stored
  Decimal I4R_04;                // losses of earlier years to compensate
  Decimal I5_09, I5_10;          // the two entered amounts of the exempt result
  std::string OPT_20, OPT_20E;   // "S": 20 % of the gross receipts, in Brazil / abroad
  std::vector<RuralProperty> properties;
  std::vector<CashBookEntry> cash_book;
  std::vector<RuralDebt> debts;
  std::array<HerdRow, std::size(kHerdKinds)> herd{};  // in the order of kHerdKinds

  bool abroad() const { return ATV_BRASIL == "N"; }
  bool option20() const { return (abroad() ? OPT_20E : OPT_20) == "S"; }
};

// SOMA_RUR: each dated entry, times the share of the property it names, into the receipts or
// expenses of its month; land-tax entries also into their property's land tax. Amounts kept to
// the centavo as stored.
struct CashBookTotals {
  RuralMonths receipts, expenses;
  std::vector<Decimal> VALITR;  // per property, in list order
};
CashBookTotals SOMA_RUR(const std::vector<CashBookEntry>& entries,
                        const std::vector<RuralProperty>& properties);

// The months whose expenses exceed their receipts, marked "*" beside them on the matrix.
std::array<bool, 12> MARCA_NEG(const RuralMonths& receipts, const RuralMonths& expenses);
// The line written under the matrix when a month is marked.
std::string negative_month_note();

// CALUCRO: a property abroad, in US dollars and reais (NVALDOLAR reais per dollar).
struct AbroadResult { Decimal RESUS, OPC20US, OPC20RS; };
AbroadResult CALUCRO(const RuralProperty& property, Decimal NVALDOLAR);

// SOMAREC: the totals of the properties abroad.
struct AbroadTotals { Decimal NTOTUS, NTOT20US, NTOT20RS; };
AbroadTotals SOMAREC(const std::vector<AbroadResult>& properties);

// SOMA_DIV: the rural debts at the end of the previous and of the base year.
struct DebtTotals { Decimal NTOTANT, NTOTBASE; };
DebtTotals SOMA_DIV(const std::vector<RuralDebt>& debts);

// What the chain starts from: the month totals (Brazil) or the totals abroad, and the entered
// values. `I4R_04` is the loss to compensate as the model allows it.
struct ChainInput {
  bool abroad = false, option = false;
  Decimal receipts, expenses;  // Brazil: I4R_01, I4R_02 from the months
  AbroadTotals totals;         // abroad
  Decimal NVALDOLAR;
  Decimal I4R_04, I5_09, I5_10;
};

// The result lines of screen 14.
struct RuralChain {
  Decimal I4R_01, I4R_02, I4R_03, I4R_04, I4R_05, I4R_06, I4R_07, I5_08, I6_10;
};
// CALC2(14): result I, FI4R_05 (compensation), FI4R_06 (20 %), FI4R_07 (taxable), FI6_10.
RuralChain result_chain(const ChainInput& in);

// CALC_PREJU: one country's part of the declaration totals.
struct CountryTotals { Decimal TRIB, NTRIB, PREJU, DIVAN, DIVAD; };
CountryTotals CALC_PREJU(const RuralChain& chain, bool option, const DebtTotals& debts);

// Everything computed for one country's activity.
struct RuralActivityOut {
  std::string ATV_BRASIL;
  RuralMonths I3_OR, I3_OD;
  std::array<bool, 12> marked{};
  RuralChain chain;
  std::vector<Decimal> VALITR;        // per property
  std::vector<AbroadResult> abroad;   // per property (abroad only; zeros in Brazil)
  AbroadTotals totals;
  DebtTotals debts;
  CountryTotals country;
  // The herd's final stocks; 0 for a kind that does not close.
  std::array<Decimal, std::size(kHerdKinds)> I7_T{};
};

struct RuralOut {
  std::vector<RuralActivityOut> activities;  // in input order
  CountryTotals BR, EX;
  Decimal I13_07, I3_11, PREJRUR, EMPRUR, AMORUR;
  // What the rural screens would have refused in the rows, in their words; each such value is
  // computed as it is stored.
  std::vector<std::vector<std::string>> notices;

  const RuralActivityOut* activity(const std::string& ATV_BRASIL) const;
};

// The whole rural result. Without rural activity (`has_rural` false) everything is 0; earlier
// losses are compensated only in the complete model.
RuralOut compute_rural(const std::vector<RuralActivity>& activities, bool has_rural,
                       bool complete_model, Decimal NVALDOLAR);

// The place a cash-book entry names (NROIMO) after the property at place `deleted` is deleted:
// 0 for the deleted one's entries, one less for those of the properties after it.
int property_after_deletion(int NROIMO, int deleted);

// The questions and notices, as values.
// PREJ_RUR: asked before the simplified model is chosen with a loss to compensate; none without.
std::vector<std::string> carried_loss_question(Decimal I4R_04);
// The words of the yes/no refusal of an answer to the 20 % option other than "S" or "N".
std::string option20_words();
// The notice of the answer "S" to the 20 % option.
std::vector<std::string> option20_notice();

}  // namespace kx::tax
