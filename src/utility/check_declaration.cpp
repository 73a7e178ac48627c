/*
 * Reads the fields of a CheckRow: a missing field reads as "", numbers and dates fall back to
 * their default values when the text does not parse, and empty is true for blank text or any
 * number equal to zero, such as "0.00".
 */
#include "utility/check_declaration.h"

#include "base/text.h"

namespace kx::utility {

std::string CheckRow::text(std::string_view name) const {
  const auto f = fields.find(name);
  return f == fields.end() ? std::string() : std::string(text::trim(f->second));
}

Decimal CheckRow::number(std::string_view name) const {
  return Decimal::parse(text(name)).value_or(Decimal());
}

Date CheckRow::date(std::string_view name) const {
  return Date::parse_dtos(text(name)).value_or(Date());
}

bool CheckRow::empty(std::string_view name) const {
  const std::string t = text(name);
  if (t.empty()) return true;
  const auto n = Decimal::parse(t);
  return n && n->is_zero();
}

}  // namespace kx::utility
