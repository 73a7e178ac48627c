// The parts of the declaration step (dec_declaration.cpp) and what they hand each other: the
// holder's monthly values of records 22, the dependants kept by the age rule and the payments
// whose link waits for the alimony records.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/text.h"
#include "exchange/dec_import_state.h"

namespace kx::exchange::dec {

// The columns of a monthly table of records 22, in the order of its five kinds, then alimony.
enum MonthlyColumn : std::size_t { persons, abroad, cash_book, social_security, tax_paid, alimony };
inline constexpr std::size_t kMonthlyColumns = 6;
// Months 1..12 and the year (13); row 0 unused.
using MonthlyTable = std::array<std::array<Decimal, kMonthlyColumns>, 14>;

struct DeclarationSteps {
  bool monthly = false;       // the file had records 22
  MonthlyTable holder{};      // the holder's monthly values
  std::vector<int> kept;      // NRODEPEN of the dependants kept, in file order
  std::vector<int> left_out;  // the numbers of the dependants the age rule left out
  std::vector<int> alimony;   // the numbers of the alimony recipients (records 35)
  // Payments linked to an alimony recipient: the row in table 6 and the recipient's number.
  std::vector<std::pair<std::size_t, int>> alimony_links;
};

// A paying-sources row (table 2) of kind `kind` with the record's stored fields.
ImportRow& add_source(State& s, const Record& record, std::string_view kind);
// The holder's kind "J" for "T" at the record's `kind`, else a dependant's "D" with I1_8.
ImportRow& add_holder_or_dependant_source(State& s, const Record& record);

void convert_sources(State& s, DeclarationSteps& steps);     // 21, 22, 31..33, 36, 37, 45, 47
void convert_dependants(State& s, DeclarationSteps& steps);  // 25 and the monthly deduction
void convert_payments(State& s, DeclarationSteps& steps);    // 26, 34
void convert_alimony(State& s, DeclarationSteps& steps);     // 35 and the payments linked to it
void convert_heirs(State& s);                                // 58, 59
void convert_assets(State& s);                               // 27
void convert_debts(State& s);                                // 28

}  // namespace kx::exchange::dec
