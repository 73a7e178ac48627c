// The record layouts of the official program's declaration files (".DEC", ".DBK", ".BAK") of
// exercises 2014 and 2015, as data: each record type with its fields, their positions, how
// they are read, where they go and in which years. The reader checks every field of every
// record it knows against this table, and the conversion takes its values by field name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kx::exchange::dec {

// Which files a field or record is read from.
enum class Years : std::uint8_t { both, y2014, y2015 };

enum class Reading : std::uint8_t {
  text,           // the bytes as they are, trailing blanks dropped
  converted,      // text through AJUS_CAR
  cnpj,           // text through CONTAPONTO
  amount,         // digits in cents (two implied decimals); blanks read 0
  signed_amount,  // an amount whose first position may hold '-' (or '+', or a blank)
  number,         // digits, divided by 10^decimals; blanks read 0
  date,           // ddmmyyyy; blanks or zeros read the empty date
  flag,           // `when` at the position gives `then`, anything else `otherwise`
};

struct Field {
  // An upper-case name is the field of the target table that receives the value (`table` of the
  // record, or the field's own `table`); a lower-case name is a word of the record's own (kind,
  // month, value, person_cpf, ...) that the conversion reads by that name.
  std::string_view name;
  int from = 0;  // first position, counting from 1 at the first character of the line
  int to = 0;    // last position, inclusive
  Reading reading = Reading::text;
  int decimals = 0;  // number: read / 10^decimals
  Years years = Years::both;
  int table = 0;     // 0: the record's table
  std::string_view when{}, then{}, otherwise{};  // flag

  int width() const { return to - from + 1; }
  bool stored() const { return !name.empty() && name[0] >= 'A' && name[0] <= 'Z'; }
};

struct RecordLayout {
  std::string_view type;  // "16".."99", "T9"; "header" and "draft header" for the first lines
  std::string_view what;  // what the record holds, for messages and tests
  int table = 0;          // the declaration table its upper-case fields go to; 0 none
  Years years = Years::both;
  bool skipped = false;   // a known type whose content is not read (18, 20, 41, ...)
  std::span<const Field> fields;
};

// Whether a field or record of `years` is read from a file of `year`.
constexpr bool read_in(Years years, int year) {
  return years == Years::both || (years == Years::y2014 ? year == 2014 : year == 2015);
}

// Every record type known, the header and the draft header first, then in type order.
std::span<const RecordLayout> record_layouts();
// The layout of `type`, nullptr for a type not known.
const RecordLayout* find_layout(std::string_view type);
// The field `name` of `layout` that applies to a file of `year`, nullptr when none.
const Field* find_field(const RecordLayout& layout, std::string_view name, int year);

// The parts of the table, one per group of records; record_layouts() joins them in type order.
std::span<const RecordLayout> header_layouts();       // header, draft header, 16, T9
std::span<const RecordLayout> declaration_layouts();  // 17..39, 41, 43..49, 58, 59, 80..99
std::span<const RecordLayout> variable_rural_gain_layouts();  // 40, 42, 50..56, 60..69

}  // namespace kx::exchange::dec
