// Declaration files typed by hand for the import's tests: lines built by putting texts at the
// positions of the record layouts, a header and a record 16, and the conversion of such a file
// with the operator's answers given in advance.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "exchange/dec_conversion.h"
#include "exchange/dec_import_state.h"
#include "exchange/dec_reader.h"

namespace kx::exchange::dec::testing {

inline constexpr std::string_view kCpf = "12345678909";

struct Put {
  int at;  // first position, from 1
  std::string text;
};

// A line of `type` with each text at its position, blanks between.
inline std::string line(std::string_view type, std::initializer_list<Put> puts) {
  std::string out(type);
  for (const Put& p : puts) {
    const std::size_t end = static_cast<std::size_t>(p.at - 1) + p.text.size();
    if (out.size() < end) out.resize(end, ' ');
    out.replace(static_cast<std::size_t>(p.at - 1), p.text.size(), p.text);
  }
  return out;
}

// An amount of the files: 13 digits in cents ("1234.56" -> "0000000123456").
inline std::string cents(std::string_view value) {
  std::string digits;
  const Decimal d = *Decimal::parse(value);
  std::string plain = d.with_scale(2).str();
  for (char c : plain)
    if (c >= '0' && c <= '9') digits += c;
  return std::string(13 - digits.size(), '0') + digits;
}

// The header of a declaration file of `year` ("ESPL", "SAID" or another kind in 1-4).
inline std::string header(int year, std::string_view kind = "IRPF") {
  return line(kind,
              {{9, std::to_string(year)}, {17, "0000"}, {165, "1234567890"}, {204, "0987654321"}});
}

inline std::string identification(std::initializer_list<Put> puts = {}) {
  std::string l = line("16", {{3, std::string(kCpf)}, {14, "MARIA DA SILVA"}});
  for (const Put& p : puts) {
    const std::size_t end = static_cast<std::size_t>(p.at - 1) + p.text.size();
    if (l.size() < end) l.resize(end, ' ');
    l.replace(static_cast<std::size_t>(p.at - 1), p.text.size(), p.text);
  }
  return l;
}

// A whole file: the header, record 16 (`first`), the records and "T9".
inline std::string file_text(int year, const std::vector<std::string>& records,
                             const std::string& first = identification(),
                             std::string_view kind = "IRPF") {
  std::string out = header(year, kind) + "\n" + first + "\n";
  for (const std::string& r : records) out += r + "\n";
  return out + "T9\n";
}

inline DecFile read(const std::string& text, bool draft = false) {
  auto read = read_dec(text, draft);
  if (auto* refusal = std::get_if<Refusal>(&read)) {
    ADD_FAILURE() << "refused: " << refusal->text();
    return {};
  }
  return std::get<DecFile>(std::move(read));
}

// The operator of the tests: answers every question with `answer` and keeps the questions.
struct Operator {
  bool answer = false;
  std::vector<std::vector<std::string>> asked;

  ConversionContext context() {
    ConversionContext c;
    c.occupation = [](const std::string& code) { return code.empty() ? "" : "Ocupacao " + code; };
    c.nature = [](const std::string& code) { return code.empty() ? "" : "Natureza " + code; };
    c.ask = [this](const std::vector<std::string>& lines) {
      asked.push_back(lines);
      return answer;
    };
    c.dollar = "2.50"_dec;
    return c;
  }
};

// The rows the taxpayer holds after a conversion over `before`.
inline TaxpayerRows after(const TaxpayerRows& before, const Conversion& c) {
  TaxpayerRows out = before;
  for (int n = 1; n <= store::kDeclarationTables; ++n)
    if (c.tables[static_cast<std::size_t>(n)])
      out[static_cast<std::size_t>(n)] = *c.tables[static_cast<std::size_t>(n)];
  return out;
}

inline std::vector<ImportRow> rows_of(const TaxpayerRows& rows, int n) {
  std::vector<ImportRow> out;
  for (const std::string& bytes : rows[static_cast<std::size_t>(n)]) out.emplace_back(n, bytes);
  return out;
}

// A field's expected value: a text, a number or a date.
struct Expect {
  std::string field;
  std::variant<std::string, Decimal, Date> value;
  Expect(std::string f, const char* text) : field(std::move(f)), value(std::string(text)) {}
  Expect(std::string f, std::string text) : field(std::move(f)), value(std::move(text)) {}
  Expect(std::string f, Decimal number) : field(std::move(f)), value(number) {}
  Expect(std::string f, Date date) : field(std::move(f)), value(date) {}
};

inline void expect_fields(const ImportRow& row, const std::vector<Expect>& expected,
                          std::string_view where) {
  for (const Expect& e : expected) {
    if (auto* text = std::get_if<std::string>(&e.value))
      EXPECT_EQ(row.text(e.field), *text) << where << " " << e.field;
    else if (auto* number = std::get_if<Decimal>(&e.value))
      EXPECT_EQ(row.number(e.field), *number)
          << where << " " << e.field << " is " << row.number(e.field).str();
    else
      EXPECT_EQ(row.date(e.field), std::get<Date>(e.value)) << where << " " << e.field;
  }
}

inline Date ymd(int y, int m, int d) { return *Date::from_ymd(y, m, d); }

// A file converted in `mode` over `before`, the questions answered `answer`: the conversion, the
// rows afterwards and the questions asked.
struct Converted {
  Conversion conversion;
  TaxpayerRows rows;
  std::vector<std::vector<std::string>> asked;
};

inline Converted convert_text(const std::string& text, ImportMode mode = ImportMode::whole,
                              const TaxpayerRows& before = {}, bool answer = false) {
  const DecFile file = testing::read(text, mode == ImportMode::draft);
  Operator op{answer};
  auto result = convert(file, mode, before, op.context());
  if (auto* refusal = std::get_if<Refusal>(&result)) {
    ADD_FAILURE() << "refused: " << refusal->text();
    return {};
  }
  Conversion c = std::get<Conversion>(std::move(result));
  TaxpayerRows rows = testing::after(before, c);
  return {std::move(c), std::move(rows), std::move(op.asked)};
}

inline Converted convert_records(int year, const std::vector<std::string>& records,
                                 const TaxpayerRows& before = {}, bool answer = false) {
  return convert_text(file_text(year, records), ImportMode::whole, before, answer);
}

}  // namespace kx::exchange::dec::testing
