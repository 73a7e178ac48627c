#include "exchange/value_forms.h"

#include <array>
#include <cctype>

#include "base/text.h"
#include "ui/picture.h"

namespace kx::exchange {

namespace {

struct Replacement {
  char to;
  std::string_view bytes;
};

// Bytes above 0x7E and the few ASCII ones that change; every other ASCII byte is kept and every
// byte below 0x20 becomes a blank. Stored texts are CP850 with some Windows bytes among them;
// where both read a byte as a Portuguese letter, CP850's wins (C7 is Ã, E9 is Ú).
constexpr Replacement kReplacements[] = {
    {'a', "\x83\x84\x85\x86\x91\xA0\xA6\xC6\xE1\xE3"},
    {'A', "\x8E\x8F\x92\xB5\xB6\xB7\xC1\xC3\xC7"},
    {'c', "\x87\xE7"},
    {'C', "\x80"},
    {'e', "\x82\x88\x89\x8A&"},
    {'E', "\x7F\x90\xC9\xD2\xD3\xD4"},
    {'i', "\x8B\x8C\x8D\xA1\xED"},
    {'I', "\xCD\xD6\xD7\xD8\xDE"},
    {'o', "\x93\x94\x95\x9B\xA2\xA7\xE4\xF3\xF5"},
    {'O', "\x99\x9D\xD5\xE0\xE2\xE5"},
    {'u', "\x81\x96\x97\xA3\xFA"},
    {'U', "\x9A\xDA\xE9\xEA\xEB"},
    {'y', "\x98"},
    {'L', "\x9C"},
    {'x', "\x9E"},
    {'f', "\x9F"},
    {'2', "\xFD"},
    {'3', "\xFC"},
    {'-', "<>_"},
};

constexpr std::array<char, 256> make_folding() {
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = b >= 0x20 && b < 0x7F ? static_cast<char>(b) : ' ';
  table['"'] = table['#'] = table['\''] = ' ';
  for (const Replacement& r : kReplacements)
    for (const char c : r.bytes) table[static_cast<unsigned char>(c)] = r.to;
  return table;
}

constexpr std::array<char, 256> kFolding = make_folding();

std::string trimmed(std::string_view s) { return std::string(text::trim(s)); }

// The mask's result, trimmed; `zero` for a zero value; a row of "*" stops the export.
std::string number(const Decimal& value, std::string_view mask, std::string_view zero) {
  const std::string shown = ui::transform(value, mask);
  if (shown.find('*') != std::string::npos)
    throw ValueTooWide(value.str() + " too wide for " + std::string(mask));
  const std::string t = trimmed(shown);
  return t.empty() ? std::string(zero) : t;
}

std::string digits_under(std::string_view digits, std::string_view mask) {
  return text_form(ui::transform(text::trim(digits), mask));
}

}  // namespace

std::string fold(std::string_view cp850) {
  std::string out(cp850.size(), ' ');
  for (std::size_t i = 0; i < cp850.size(); ++i)
    out[i] = kFolding[static_cast<unsigned char>(cp850[i])];
  return out;
}

std::string blank_separators(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (std::string_view(".,/\\)(").find(c) != std::string_view::npos) c = ' ';
  return out;
}

std::string text_form(std::string_view cp850) { return trimmed(fold(cp850)); }

std::string two_digit(std::string_view text) {
  const std::string t = trimmed(text);
  if (t.empty()) return "00";
  const bool numeric = t.find_first_not_of("0123456789") == std::string::npos;
  if (numeric && t.size() == 1) return "0" + t;
  return text_form(t);
}

std::string money(const Decimal& value) { return number(value, "@Ez 999,999,999.99", "0,00"); }
std::string whole(const Decimal& value) { return number(value, "@Ez 999,999,999", "0"); }
std::string tenths(const Decimal& value) { return number(value, "@EZ 999,999.9", "0"); }
std::string count(const Decimal& value) { return number(value, "@z999999999", "0"); }
std::string rate(const Decimal& value) { return number(value, "@EZ 99.999999", ""); }
std::string wide_rate(const Decimal& value) { return number(value, "@EZ 999.999999", ""); }

std::string date(Date value) { return trimmed(full_date(value)); }
std::string full_date(Date value) { return value.empty() ? "  /  /    " : value.dmy(); }

std::string cpf(std::string_view digits) { return digits_under(digits, "@R 999.999.999-99"); }
std::string cnpj(std::string_view digits) { return digits_under(digits, "@r 99.999.999/9999-99"); }

}  // namespace kx::exchange
