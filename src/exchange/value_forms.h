// How the declaration file writes a value: one function per form, each giving the attribute's
// text already trimmed. Every result is 7-bit ASCII without a double quote, "&" or "<".
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "base/date.h"
#include "base/decimal.h"

namespace kx::exchange {

// A number wider than its mask: the export stops rather than write "*".
class ValueTooWide : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Character folding of CP850 (with the Windows bytes found among it) into ASCII, byte by byte
// through one 256-entry table: accented letters lose the accent, "&" becomes "e", "<", ">" and
// "_" become "-", quotes, control bytes and graphics become blanks.
std::string fold(std::string_view cp850);
// The separator blanking of payee names: ".", ",", "/", "\", ")" and "(" become blanks.
std::string blank_separators(std::string_view text);

// Stored text, folded and trimmed (free text may hold anything).
std::string text_form(std::string_view cp850);
// The same; an empty value is written "" too.
inline std::string clean_text(std::string_view cp850) { return text_form(cp850); }
// A numeric text below 10 as two digits ("5" -> "05", "" -> "00"), other texts as they are.
std::string two_digit(std::string_view text);
// "@Ez 999,999,999.99": 1.234,56, -87,10; zero "0,00".
std::string money(const Decimal& value);
// "@Ez 999,999,999": 1.234; zero "0".
std::string whole(const Decimal& value);
// "@EZ 999,999.9": 12,5 and 1.234,5; zero "0".
std::string tenths(const Decimal& value);
// "@z999999999": plain digits; zero "0".
std::string count(const Decimal& value);
// "@EZ 99.999999": 12,500000; zero "".
std::string rate(const Decimal& value);
// "@EZ 999.999999": 105,000000; zero "".
std::string wide_rate(const Decimal& value);
// dd/mm/yyyy; the empty date "/  /".
std::string date(Date value);
// dd/mm/yyyy; the empty date "  /  /    " (not trimmed).
std::string full_date(Date value);
// The digits under "@R 999.999.999-99"; empty: ".   .   -".
std::string cpf(std::string_view digits);
// The digits under "@r 99.999.999/9999-99".
std::string cnpj(std::string_view digits);

}  // namespace kx::exchange
