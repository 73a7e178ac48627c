/*
 * Reads typed values out of one fixed-width record. Record looks up a field's layout entry by name
 * and by the record's year, cuts that field's bytes out of the record, and interprets them
 * according to the field's Reading: as text, as a flag, as a scaled decimal or as a day-month-year
 * date. The free functions read_number and read_date do the parsing and return nullopt on bad
 * input. Record's typed accessors turn a bad value, a missing field or a wrong Reading into
 * std::logic_error. Every accessor calls field() first, so a name absent from the year's layout
 * throws before any bytes are read.
 */
#include <stdexcept>

#include "base/text.h"
#include "exchange/dec_reader.h"

namespace kx::exchange::dec {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// An empty view also counts as blank, because find_first_not_of returns npos when there is nothing
// to search.
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// A number field uses its own decimals, and every other reading uses two places, so the raw amount
// "00012345" reads as 123.45.
int scale_of(const Field& field) {
  return field.reading == Reading::number ? field.decimals : 2;
}

std::string name_of(std::string_view type, std::string_view name, int year) {
  return "record " + std::string(type) + " has no field " + std::string(name) + " in " +
         std::to_string(year);
}

}  // namespace

std::optional<Decimal> read_number(const Field& field, std::string_view raw) {
  // A blank field reads as zero at the field's scale instead of failing.
  if (blank(raw)) return Decimal::raw(0, scale_of(field));
  bool negative = false;
  // Only signed_amount has a sign position, where a space means plus, so "-0000150" at two places
  // gives mantissa 150 and then -1.50. For any other reading, a leading non-digit fails the
  // all_digits check below.
  if (field.reading == Reading::signed_amount && !raw.empty() && !is_digit(raw[0])) {
    if (raw[0] != '-' && raw[0] != '+' && raw[0] != ' ') return std::nullopt;
    negative = raw[0] == '-';
    raw.remove_prefix(1);
  }
  // Capping the field at 18 digits keeps the mantissa below the int64 maximum of about 9.22e18, so
  // the loop below cannot overflow.
  if (raw.empty() || raw.size() > 18 || !text::all_digits(raw)) return std::nullopt;
  int64_t mantissa = 0;
  for (char c : raw) mantissa = mantissa * 10 + (c - '0');
  return Decimal::raw(negative ? -mantissa : mantissa, scale_of(field));
}

std::optional<Date> read_date(std::string_view raw) {
  // A blank date, or one made only of zeros, reads as a default Date rather than as a failure.
  if (blank(raw) || raw.find_first_not_of('0') == std::string_view::npos) return Date();
  if (raw.size() != 8 || !text::all_digits(raw)) return std::nullopt;
  // The raw text is laid out as DDMMYYYY, so "25122014" gives day 25, month 12 and year 2014.
  auto part = [&](std::size_t at, std::size_t n) { return std::stoi(std::string(raw.substr(at, n))); };
  return Date::from_ymd(part(4, 4), part(2, 2), part(0, 2));
}

const Field& Record::field(std::string_view name) const {
  const Field* f = find_field(*layout_, name, year_);
  if (!f) throw std::logic_error(name_of(type(), name, year_));
  return *f;
}

bool Record::has(std::string_view name) const { return find_field(*layout_, name, year_); }

// Always returns exactly width() characters, with a 1-based start. With from 5 and width 3 on
// "ABCDEF", substr(4, 3) gives "EF", and the result is "EF ". A record that ends before the start
// gives all blanks.
std::string Record::raw(std::string_view name) const {
  const Field& f = field(name);
  std::string out(static_cast<std::size_t>(f.width()), ' ');
  const auto from = static_cast<std::size_t>(f.from - 1);
  if (from < bytes_.size()) {
    const std::string_view there = std::string_view(bytes_).substr(from, out.size());
    out.replace(0, there.size(), there);
  }
  return out;
}

std::string Record::text(std::string_view name) const {
  const Field& f = field(name);
  switch (f.reading) {
    case Reading::text:
    case Reading::converted:
    case Reading::cnpj: return std::string(text::rtrim(raw(name)));
    // The padded raw value is compared whole against `when`, and the result is `then` or
    // `otherwise`.
    case Reading::flag: return std::string(raw(name) == f.when ? f.then : f.otherwise);
    default: throw std::logic_error("field " + std::string(name) + " is not a text");
  }
}

Decimal Record::number(std::string_view name) const {
  const Field& f = field(name);
  if (f.reading != Reading::amount && f.reading != Reading::signed_amount &&
      f.reading != Reading::number)
    throw std::logic_error("field " + std::string(name) + " is not a number");
  const auto value = read_number(f, raw(name));
  if (!value) throw std::logic_error("field " + std::string(name) + " does not read");
  return *value;
}

Date Record::date(std::string_view name) const {
  const Field& f = field(name);
  if (f.reading != Reading::date) throw std::logic_error("field " + std::string(name) + " is not a date");
  const auto value = read_date(raw(name));
  if (!value) throw std::logic_error("field " + std::string(name) + " does not read");
  return *value;
}

}  // namespace kx::exchange::dec
