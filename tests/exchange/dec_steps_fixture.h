// Hand-typed declaration files for the tests of the variable-income, rural and capital-gain
// records: lines built from texts put at the positions the tests give, read and converted.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/text.h"
#include "dec_writer.h"
#include "exchange/dec_conversion.h"
#include "exchange/dec_import_state.h"
#include "exchange/dec_reader.h"
#include "store/layout.h"

// Apart from the other import tests' helpers of the same names (one test program holds them all).
namespace kx::exchange::dec::testing::steps {

inline constexpr std::string_view kTaxpayer = "12345678909";

// Puts `text` at position `from` (from 1) of `line`, widening it with blanks.
inline void put(std::string& line, int from, std::string_view text) {
  const auto start = static_cast<std::size_t>(from - 1);
  if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
  line.replace(start, text.size(), text);
}

// A line of `type`: each text at its position, blanks between.
using Placed = std::vector<std::pair<int, std::string>>;
inline std::string line(std::string_view type, const Placed& at) {
  std::string out(type);
  for (const auto& [from, text] : at) put(out, from, text);
  return out;
}

// An amount as the files hold it: 13 digits in cents, "-" first for a negative one
// ("1500.00" gives "0000000150000", "-3.50" gives "-000000000350").
inline std::string cents(std::string_view value) {
  const bool negative = value.starts_with('-');
  if (negative) value.remove_prefix(1);
  std::string digits;
  for (char c : value)
    if (c != '.') digits += c;
  const std::size_t width = negative ? 12 : 13;
  return (negative ? "-" : "") + std::string(width - digits.size(), '0') + digits;
}

// A declaration file of `year`: header, record 16 of the taxpayer, the lines and "T9".
inline std::string file(int year, const std::vector<std::string>& lines) {
  std::string out = "IRPF    " + std::to_string(year) + "\r\n";
  out += line("16", {{3, std::string(kTaxpayer)}, {14, "FULANO DE TAL"}}) + "\r\n";
  for (const std::string& l : lines) out += l + "\r\n";
  return out + "T9\r\n";
}

inline DecFile read(const std::string& bytes) {
  auto read = read_dec(bytes, false);
  if (auto* refusal = std::get_if<Refusal>(&read)) {
    ADD_FAILURE() << "refused: " << refusal->text();
    return {};
  }
  return std::get<DecFile>(std::move(read));
}

// Rows of a table as the tests write them: blank rows of the taxpayer with a few values.
using Setter = std::function<void(ImportRow&)>;
inline std::string old_row(int table, const Setter& values) {
  ImportRow row(table);
  row.set("CPF", kTaxpayer);
  values(row);
  return row.bytes();
}

// What a conversion gave: its rows of each table (nothing for a table it left alone).
struct Imported {
  Conversion conversion;
  TaxpayerRows after;  // every table: the rows afterwards (the old ones when left alone)

  std::vector<ImportRow> rows(
      int table, const std::function<bool(const ImportRow&)>& which = [](const ImportRow&) {
        return true;
      }) const {
    std::vector<ImportRow> out;
    for (const std::string& bytes : after[static_cast<std::size_t>(table)]) {
      ImportRow row(table, bytes);
      if (which(row)) out.push_back(row);
    }
    return out;
  }
  const std::vector<std::string>& notices() const { return conversion.notices; }
};

inline std::variant<Imported, Refusal> convert_file(const std::string& bytes, ImportMode mode,
                                                    const TaxpayerRows& old = {},
                                                    Decimal dollar = Decimal()) {
  const DecFile decoded = read(bytes);
  ConversionContext context;
  context.dollar = dollar;
  auto result = convert(decoded, mode, old, context);
  if (auto* refusal = std::get_if<Refusal>(&result)) return *refusal;
  Imported out{std::get<Conversion>(std::move(result)), old};
  for (std::size_t n = 0; n < out.after.size(); ++n)
    if (out.conversion.tables[n]) out.after[n] = *out.conversion.tables[n];
  return out;
}

// The conversion of a file that must convert.
inline Imported imported(const std::string& bytes, ImportMode mode, const TaxpayerRows& old = {},
                         Decimal dollar = Decimal()) {
  auto result = convert_file(bytes, mode, old, dollar);
  if (auto* refusal = std::get_if<Refusal>(&result)) {
    ADD_FAILURE() << "refused: " << refusal->text();
    return {};
  }
  return std::get<Imported>(std::move(result));
}

// The refusal of a file that must be refused.
inline Refusal refused(const std::string& bytes, ImportMode mode) {
  auto result = convert_file(bytes, mode);
  if (auto* refusal = std::get_if<Refusal>(&result)) return *refusal;
  ADD_FAILURE() << "converted";
  return {};
}

// A record whose every stored field read in its year holds a value of its own, written by the
// writer from the layout table, for the round trip of the fields the conversion carries.
struct Carried {
  std::string type;
  int year = 2015;
  Values values;
  std::string line;
};

inline bool read_in(const Field& field, int year) { return dec::read_in(field.years, year); }

// `extra` values (the item number, ...) are written after the stored ones.
inline Carried every_stored_field(std::string_view type, int year, const Values& extra = {}) {
  Carried c{std::string(type), year, {}, {}};
  int i = 0;
  for (const Field& f : find_layout(type)->fields) {
    if (!f.stored() || !read_in(f, year)) continue;
    ++i;
    switch (f.reading) {
      case Reading::date:
        c.values.emplace_back(f.name, *Date::from_ymd(2001, 1 + i % 12, 1 + i % 28));
        break;
      case Reading::flag:
        c.values.emplace_back(f.name, std::string(f.then));
        break;
      case Reading::amount:
        c.values.emplace_back(f.name, Decimal::raw(10000 + i, 2));
        break;
      case Reading::signed_amount:
        c.values.emplace_back(f.name, Decimal::raw(-10000 - i, 2));
        break;
      case Reading::number:
        c.values.emplace_back(f.name, Decimal::raw(i % 9 + 1, f.decimals));
        break;
      default:
        c.values.emplace_back(
            f.name, ("V" + std::to_string(i)).substr(0, static_cast<std::size_t>(f.width())));
    }
  }
  c.values.insert(c.values.end(), extra.begin(), extra.end());
  c.line = record_line(type, c.values, year);
  return c;
}

// Every stored field of the record that goes to `row`'s table holds what the record holds:
// texts as their bytes read (cut to the field), numbers rounded to the field's decimals.
inline void expect_carried(const Carried& c, const ImportRow& row) {
  const RecordLayout& layout = *find_layout(c.type);
  int checked = 0;
  for (const Field& f : layout.fields) {
    if (!f.stored() || !read_in(f, c.year) || layout.table != row.table()) continue;
    SCOPED_TRACE(c.type + " " + std::string(f.name) + " of " + std::to_string(c.year));
    const dbf::Field& target = *store::declaration_layout(row.table()).find(f.name);
    const auto value = std::find_if(c.values.begin(), c.values.end(), [&](const auto& v) {
                         return v.first == f.name;
                       })->second;
    ++checked;
    switch (f.reading) {
      case Reading::date:
        EXPECT_EQ(row.date(f.name), std::get<Date>(value));
        break;
      case Reading::flag:
        EXPECT_EQ(row.text(f.name), f.then);
        break;
      case Reading::amount:
      case Reading::signed_amount:
      case Reading::number:
        EXPECT_EQ(row.number(f.name), std::get<Decimal>(value).round(target.decimals));
        break;
      default: {
        std::string bytes(text::trim(c.line.substr(static_cast<std::size_t>(f.from - 1),
                                                   static_cast<std::size_t>(f.width()))));
        bytes = std::string(text::rtrim(bytes.substr(0, static_cast<std::size_t>(target.width))));
        EXPECT_EQ(row.text(f.name), bytes);
      }
    }
  }
  EXPECT_GT(checked, 0) << c.type;
}

}  // namespace kx::exchange::dec::testing::steps
