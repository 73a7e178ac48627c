/*
 * Builds the fixed-width record lines of declaration files from the record-layout table and joins
 * them behind a header into file text for tests. record_line sizes a blank line to the furthest
 * field end, writes the record type at its start and then overwrites each named field, in the
 * order given, with what encoded makes of the value. encoded chooses by the value's alternative
 * and the field's reading, and digits scales and zero-pads numbers. DecWriter keeps the header and
 * its encoded records in the order added; lines and bytes put the header first and "T9" last.
 * Every misfit ends in std::invalid_argument through misfit.
 */
#include "dec_writer.h"

#include <stdexcept>

#include "base/text.h"
#include "exchange/dec_layout.h"

namespace kx::exchange::dec::testing {

namespace {

// Never returns, so callers such as encoded's default branch need nothing after it.
[[noreturn]] void misfit(std::string_view type, const Field& field, const std::string& why) {
  throw std::invalid_argument("record " + std::string(type) + ", field " + std::string(field.name) +
                              ": " + why);
}

// A field of the record read in `year`, whatever the record's own years.
const Field& field_of(const RecordLayout& layout, std::string_view name, int year) {
  // The first field with this name whose years include `year` wins, so a name laid out differently
  // across years resolves to the one in force that year.
  for (const Field& f : layout.fields)
    if (f.name == name && read_in(f.years, year))
      return f;
  throw std::invalid_argument("record " + std::string(layout.type) + " has no field " +
                              std::string(name) + " in " + std::to_string(year));
}

// The byte a flag holds for the value `then`'s opposite.
std::string other_than(std::string_view when) {
  // Any other `when` gives as many blanks as it has bytes.
  if (when == "1") return "0";
  if (when == "0") return "1";
  if (when == "S") return "N";
  if (when == "N") return "S";
  return std::string(when.size(), ' ');
}

// Amounts are kept in cents (scale 2), numbers in their own decimals; a value that changes when
// rescaled held more decimals than the field. E.g. 1234.56 in a 13-wide amount has mantissa 123456
// and gives "0000000123456"; the sign is dropped here.
std::string digits(std::string_view type, const Field& field, Decimal value, int width) {
  const int scale = field.reading == Reading::number ? field.decimals : 2;
  const Decimal scaled = value.with_scale(scale);
  if (scaled != value) misfit(type, field, "more decimals than " + std::to_string(scale));
  const std::string text = std::to_string(scaled.abs().mantissa());
  if (static_cast<int>(text.size()) > width) misfit(type, field, value.str() + " too wide");
  return text::pad_left(text, static_cast<std::size_t>(width), '0');
}

std::string encoded(std::string_view type, const Field& field, const Value& value) {
  const int width = field.width();
  if (const auto* text = std::get_if<std::string>(&value)) {
    if (field.reading == Reading::flag) {
      if (*text == field.then) return std::string(field.when);
      if (*text == field.otherwise) return other_than(field.when);
    }
    if (static_cast<int>(text->size()) > width) misfit(type, field, "\"" + *text + "\" too long");
    return text::pad_right(*text, static_cast<std::size_t>(width));
  }
  if (const auto* date = std::get_if<Date>(&value)) {
    if (field.reading != Reading::date) misfit(type, field, "not a date");
    // An empty date is eight blanks; otherwise dtos's yyyymmdd is reordered, "20140630" giving
    // "30062014".
    if (date->empty()) return std::string(8, ' ');
    const std::string ymd = date->dtos();
    return ymd.substr(6, 2) + ymd.substr(4, 2) + ymd.substr(0, 4);
  }
  const Decimal number = std::get<Decimal>(value);
  switch (field.reading) {
    case Reading::amount:
    case Reading::number:
      if (number.negative()) misfit(type, field, "negative");
      return digits(type, field, number, width);
    case Reading::signed_amount:
      // The '-' takes the first byte, leaving width - 1 for the digits: -100.00 in 13 bytes is
      // "-000000010000".
      return number.negative() ? "-" + digits(type, field, number, width - 1)
                               : digits(type, field, number, width);
    default: misfit(type, field, "not a number");
  }
}

}  // namespace

std::string record_line(std::string_view type, const Values& values, int year) {
  const RecordLayout* layout = find_layout(type);
  if (!layout) throw std::invalid_argument("no record " + std::string(type));
  // The line is as long as the furthest field end, and at least 2 so the type fits.
  std::size_t length = 2;
  for (const Field& f : layout->fields) length = std::max(length, static_cast<std::size_t>(f.to));
  std::string line(length, ' ');
  line.replace(0, type.size(), type);
  for (const auto& [name, value] : values) {
    const Field& f = field_of(*layout, name, year);
    // Field positions are 1-based, hence from - 1.
    line.replace(static_cast<std::size_t>(f.from - 1), static_cast<std::size_t>(f.width()),
                 encoded(type, f, value));
  }
  return line;
}

DecWriter::DecWriter(Header header) : header_(std::move(header)) {}

DecWriter& DecWriter::add(std::string_view type, const Values& values) {
  // A draft's records use 2015's layout whatever its header year.
  records_.push_back(record_line(type, values, header_.draft ? 2015 : header_.year));
  return *this;
}

std::vector<std::string> DecWriter::lines(bool end) const {
  std::vector<std::string> out;
  const std::string year = std::to_string(header_.year);
  std::string first(header_.draft ? 23 : 220, ' ');
  first.replace(0, 8, text::pad_right(header_.key, 8));
  if (header_.draft) {
    first.replace(19, 4, year);
    out.push_back(first);
    // A draft's header is followed by one empty line.
    out.emplace_back();
  } else {
    first.replace(8, 4, year);
    first.replace(16, 4, text::pad_right(header_.delivery, 4));
    first.replace(164, 10, text::pad_right(header_.receipt, 10));
    first.replace(203, 10, text::pad_right(header_.receipt_before, 10));
    out.push_back(first);
  }
  out.insert(out.end(), records_.begin(), records_.end());
  if (end) out.emplace_back("T9");
  return out;
}

std::string DecWriter::bytes(std::string_view line_end, bool end) const {
  std::string out;
  for (const std::string& line : lines(end)) out += line + std::string(line_end);
  return out;
}

}  // namespace kx::exchange::dec::testing
