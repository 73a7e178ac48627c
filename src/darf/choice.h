// What a DARF is computed from: the taxpayer's declaration computed afresh with the program's
// settings, and the operator's choice of kind, quota or month, payment date and edits.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "tax/input.h"
#include "tax/result.h"

namespace kx::darf {

// QUEDARF.
enum class Kind {
  quota = 1,            // a quota of the annual tax
  carne_leao = 2,       // the monthly tax on income from individuals, of the holder or a dependant
  capital_gain = 3,     // the monthly capital-gain tax
  variable_income = 4,  // the monthly variable-income tax
  late_filing = 5,      // the fine for filing the declaration late
  free = 6,             // every value typed by the operator
};

// One taxpayer's sources.
struct Sources {
  std::string CPF, NOMECONTR, TELEFO;
  std::vector<tax::Dependant> dependants;
  tax::Result result;              // I13_37, QTD_QUOTA, I13_23, the grids, sales and matrices
  std::array<Date, 8> DAT_VENC{};  // the quotas' due dates (VCTO1..VCTO8)
  std::vector<tax::SelicMonth> selic;
};

// The values the operator types on a free slip.
struct FreeSlip {
  std::string DF_CODIG;  // four digits
  Date DF_PERIODO;
  Decimal IMPO_REAL;
  std::optional<Decimal> DF_JURO;  // a typed interest rate replaces the computed one
  std::array<std::string, 5> DF_OUTR;
};

struct Choice {
  Kind kind = Kind::quota;
  int number = 1;              // the quota (1..8) or the month of 2014 (1..12)
  std::string dependant;       // carnê-leão: the dependant's CPF; blank: the holder
  Date DF_PGTO;                // payment date
  Date due;                    // an edited due date (a free slip's); empty: the kind's
  Date first_late;             // an edited first working day after the due date; empty: the next
  bool CDARFUTU = true;        // a future quota after the first shows its interest and total
  FreeSlip free;
};

}  // namespace kx::darf
