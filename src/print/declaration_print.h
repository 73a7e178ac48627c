// One taxpayer's declaration as its printed pages read it: the registry and summary rows, the rows
// of its tables in the orders the pages list them, the balance of one reading of the declaration,
// and what the print selection says to print. Pages are functions of this value alone, so nothing
// carries over from one taxpayer to the next.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "gains/compute.h"
#include "store/row.h"
#include "tax/result.h"

namespace kx::print {

// A capital-gain sale as its statement reads it: its row of table 7 for what was entered (the
// description, address, buyers, company) and the sale as the gains library computed it.
struct GainSale {
  store::Row row;
  gains::ComputedSale computed;
};

// The computed sales (in their order) each with its row among `rows` (of the same BEM_NRO, taken
// in turn); a sale without a row is left out.
std::vector<GainSale> gain_sales(std::vector<store::Row> rows, const gains::Output& computed);

struct DeclarationPrint {
  std::string CPF;        // 11 digits
  store::Row registry;    // table 9
  store::Row summary;     // table 1: the stored results of the last computation (I13_nn, I3_nn, I4_nn)
  std::vector<store::Row> income;      // table 2, by DT_LC
  std::vector<store::Row> dependants;  // table 3, in table order
  std::vector<store::Row> assets;      // table 4, by I7_0
  std::vector<store::Row> debts;       // table 5, by I8_0
  std::vector<store::Row> payments;    // table 6, by I6_3
  std::vector<store::Row> monthly;     // table 12, in table order
  std::vector<GainSale> sales;         // table 7 without variable income, by BEM_NRO
  // The declaration's rows computed afresh, as the consistency check reads them: the asset and
  // debt totals, the patrimony variation (EMPREST, I10_1, I10_2), the payment totals and
  // categories (FDE_TUDO) and the balance (VE_SALDO: RECEITA, DESPESA, SALDO).
  tax::Result computed;
  // The country's name for a country code (TABPAIS); "" when unknown.
  std::function<std::string(std::string_view code)> country_name;

  // A field of the summary row, or of the registry row when the summary has none (the registry
  // is read first and the summary over it, the CPF excepted).
  std::string text(std::string_view name) const;  // trimmed CP850
  std::string_view raw(std::string_view name) const;  // padded CP850
  Decimal number(std::string_view name) const;
  Date date(std::string_view name) const;
  bool is(std::string_view name, std::string_view value) const { return text(name) == value; }
  bool final_estate() const { return is("DECFINAL", "S"); }
  bool departure() const { return is("DECSAIDA", "S"); }

 private:
  const store::Row& holder(std::string_view name) const;
};

// A stored identifier through a picture that inserts literals ("@R 99999-999"): the literals the
// value already carries are dropped first, so a CEP stored as "80700-092" prints "80700-092".
std::string masked(std::string_view value, std::string_view mask);

// The print selection the declaration pages follow.
struct PageSelection {
  int QUEIMP = 1;  // 1 "IRenda modo Receita", 2 "IRenda modo  ZENT  "
  int QUEPAG = 1;  // 1..11, "Tudo na declaração " .. "Só a Malha fina    "
  bool CSOPAG = true;  // false ("N"): only the codes NDESINI..NDESFIM (payments, or assets for QUEPAG 8)
  int NDESINI = 1, NDESFIM = 99;
  int page17 = 3;  // page 17: 1 receipts only, 2 cash-book expenses only, 3 both
  int PRIF = 1;    // the item's first page
  bool LIMPBAL = true;  // the full balance on page 4; false: the patrimony evolution block
};

}  // namespace kx::print
