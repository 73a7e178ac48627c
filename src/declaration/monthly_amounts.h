// The monthly window of an amount (list 7): twelve months and their totals, in reais and in US
// dollars (for a domestic employee's social security slip, GPS, the slip's total and the
// employer's part), in the matrix editor. A month typed in one column is converted into the other
// at that month's dollar rate; Alt-B copies the calling field's value into the current month. In
// a final estate declaration the months after its limit month stay 0.
//
// The window gives back what the caller writes only when a month was edited: opening it and
// leaving changes nothing.
#pragma once

#include <optional>

#include "base/decimal.h"
#include "declaration/declaration_values.h"
#include "entry/session.h"
#include "tax/input.h"

namespace kx::declaration {

struct MonthlyWindow {
  tax::Months reais{};   // the row's stored monthly values; zeros for a window that starts empty
  int month = 1;         // the month the cursor starts on, in the reais column
  bool gps = false;      // a payment of code 50
  Decimal calling;       // the value of the field the window was opened from (Alt-B)
  int limit_month = 12;  // a final estate declaration's last month
};

struct MonthlyAmounts {
  tax::Months reais;  // the row's monthly values
  Decimal amount;     // the field's value: the reais' sum, for a GPS the sum of the employer's part
};

// Runs the window; nullopt when no month was edited. `copy_buffer` is the Alt-M/Alt-C buffer
// shared with the caller (the window's own when null).
std::optional<MonthlyAmounts> monthly_window(entry::Session& s, const MonthlyWindow& w,
                                             ui::Value* copy_buffer = nullptr);

// The limit month of a final estate declaration (DECFINAL "S"): the month of the court decision,
// else of the deed; 12 for other declarations and when neither date is filled.
int estate_limit_month(const DeclarationValues& v);

// The dollar converter of a sale value: the month, the reais and the dollars; typing the reais
// gives the dollars and typing the dollars the reais at the month's rate (cut to centavos). Esc
// gives back the reais.
Decimal dollar_converter(entry::Session& s, Decimal reais, int month);

// Alt-U in a numeric field of a screen: the dollar converter for the sale values (VAL_ALI, I13_4)
// on the month of DATA_ALI, else the monthly window started empty; the value for the field, or
// nullopt when it stays as it is. On I13_31 only the notice that the converter is reached with
// Ctrl-Enter.
std::optional<Decimal> monthly_field(entry::Session& s, DeclarationValues& v, std::string_view name,
                                     Decimal value);

}  // namespace kx::declaration
