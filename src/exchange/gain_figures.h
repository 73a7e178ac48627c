// The figures the declaration file shows for a sale of table 7, derived from the fields the
// capital-gain computation filled in the sale row and its cost rows (table 8).
#pragma once

#include <string>
#include <vector>

#include "base/decimal.h"
#include "exchange/export_input.h"

namespace kx::exchange {

bool is_instalment_sale(const Row& sale);  // VEN_PRAZO "S"
bool is_earlier_sale(const Row& sale);     // VENDAANT "S": a sale of an earlier year

// Figures of every kind of sale.
struct SaleFigures {
  Decimal received;            // sum of REC_MESmm
  Decimal gain;                // sum of VAL_TRImm
  Decimal due;                 // tax due: VAL_IMPOSV for a cash sale, else VAL_IMPOSP
  Decimal paid;                // sum of IMP_PAGmm
  Decimal withheld;            // VAL_PARTE for a cash sale, else the sum of IMP_LEImm
  Decimal tax_of_year;         // due, for a sale of this year
  Decimal earlier_difference;  // IMP_ANTE, for an earlier sale
  bool fully_received = false;
  std::string last_instalment;  // "d/mm/2014", or " / / " while instalments remain
  Decimal sale_value;           // VAL_ALI, or VAL_ANTE for an earlier sale
  Decimal net_sale_value;       // VAL_ALI - VAL_CORR, or VAL_ANTE for an earlier sale
  Decimal received_earlier;     // VAL_ANTE - VAL_DIFE for an earlier sale
  Decimal deferred;             // VAL_DIFE x PER_TRI / 100 x 0.15, cut
};

SaleFigures sale_figures(const Row& sale);

// The further figures of a real-estate sale; `lines` are its cost rows in table order.
struct PropertyFigures {
  Decimal exchange_cost;  // the cost share of an exchange with cash difference, else 0
  Decimal plain_gain;     // resultado1
  Decimal result_1;       // the gain before reductions, possibly negative
  Decimal reduction;      // sum of VALOR_REDU
  Decimal fr1, fr2;       // sums of RESUL_2 and RESUL_3
  Decimal fr1_rate, fr2_rate;  // in percent
  Decimal result_2, result_3, result_4;
  Decimal proportional_reduction;  // result 4 x PERART31 / 100, cut
  bool small_value = false;
};

// A nature of operation naming an exchange with cash difference.
bool is_exchange_with_difference(std::string_view nature);
PropertyFigures property_figures(const Row& sale, const std::vector<const Row*>& lines);

}  // namespace kx::exchange
