// Declaration files of the official program written from the record-layout table, for test
// fixtures: each value is placed at its field's positions in the field's reading (amounts 13
// digits in cents, '-' first when a signed amount is negative; numbers zero-padded with their
// decimals; dates ddmmyyyy; texts left-aligned, blank-padded). A flag takes the value it reads
// as ("S" for the abroad flag writes "1"). A text given for a number or date field is placed as
// it is, for files that must not read. Values are placed in the order given. Anything that does
// not fit the file's field throws std::invalid_argument.
//
//   DecWriter w({.year = 2015, .receipt = "1234567890"});
//   w.add("16", {{"CPF", "12345678909"}, {"NASCIMENTO", *Date::from_ymd(1970, 5, 2)}})
//    .add("21", {{"I1_3", "12345678000190"}, {"I1_4", "1234.56"_dec}});
//   std::string file = w.bytes();  // header, 16, 21 and "T9", each line ended by LF
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"

namespace kx::exchange::dec::testing {

using Value = std::variant<std::string, Decimal, Date>;
using Values = std::vector<std::pair<std::string, Value>>;

struct Header {
  int year = 2015;               // at 9-12 (20-23 of a draft)
  bool draft = false;            // a draft: key and year only, then one more line
  std::string key = "IRPF    ";  // bytes 1-8 (the declaration kind at 1-4: "ESPL", "SAID")
  std::string delivery;          // bytes 17-20: "2421" final, "2420" departure
  std::string receipt;           // ten digits at 165-174
  std::string receipt_before;    // ten digits at 204-213
};

// One record line of `type` as a file of `year` holds it (a draft's records are of 2015).
std::string record_line(std::string_view type, const Values& values, int year);

class DecWriter {
 public:
  explicit DecWriter(Header header = {});

  // A record of `type`, after those added before.
  DecWriter& add(std::string_view type, const Values& values = {});

  // The header line (two of a draft), the records in the order added and "T9" unless `end` is
  // false.
  std::vector<std::string> lines(bool end = true) const;
  // The lines each followed by `line_end`.
  std::string bytes(std::string_view line_end = "\n", bool end = true) const;

 private:
  Header header_;
  std::vector<std::string> records_;
};

}  // namespace kx::exchange::dec::testing
