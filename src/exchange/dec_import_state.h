// What the steps of a conversion share: the file, the taxpayer's rows as they will be, the
// notices, and the record being converted (named by a refusal). Each step converts the records
// of its types (dec_declaration.cpp, dec_new_records.cpp, dec_variable_income.cpp,
// dec_rural.cpp, dec_gains.cpp); dec_conversion.cpp runs them in the order of the mode.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "exchange/dec_conversion.h"
#include "exchange/month_fields.h"

namespace kx::exchange::dec {

// A value that does not fit the field it goes to (the file is refused).
class ValueTooWide : public std::runtime_error {
 public:
  ValueTooWide(std::string field, std::string value);
  const std::string& field() const { return field_; }
  const std::string& value() const { return value_; }

 private:
  std::string field_;
  std::string value_;
};

// One row of a declaration table (a record of its layout) being converted.
class ImportRow {
 public:
  explicit ImportRow(int table);  // a blank row: empty texts and dates, numbers 0
  ImportRow(int table, std::string bytes);

  int table() const { return table_; }
  const std::string& bytes() const { return bytes_; }
  bool has(std::string_view field) const;

  void set(std::string_view field, std::string_view text);  // cut to the field's width
  void set(std::string_view field, const char* text) { set(field, std::string_view(text)); }
  void set(std::string_view field, Decimal value);           // ValueTooWide when it does not fit
  void set(std::string_view field, Date value);
  void set(std::string_view field, bool value);              // a logical field
  std::string text(std::string_view field) const;            // trailing blanks dropped
  Decimal number(std::string_view field) const;
  Date date(std::string_view field) const;
  bool logical(std::string_view field) const;

  // Every stored field of `record` that goes to this row's table and is read in the file's
  // year, set as read (numbers and dates as numbers and dates, the texts by their reading).
  void carry(const Record& record);

 private:
  int table_;
  std::string bytes_;
};

struct State {
  State(const DecFile& file, ImportMode mode, const TaxpayerRows& old,
        const ConversionContext& context);

  const DecFile& file;
  ImportMode mode;
  const TaxpayerRows& old;
  const ConversionContext& context;
  std::string cpf;  // of record 16
  int year = 0;     // 2014 or 2015
  std::array<std::optional<std::vector<ImportRow>>, store::kDeclarationTables + 1> tables;
  std::vector<std::string> notices;
  std::string nothing;
  const Record* current = nullptr;  // the record being converted

  // The rows of table n as they will be: the taxpayer's rows now until a step changes them.
  std::vector<ImportRow>& rows(int n);
  // A new row of table n with the CPF, appended to its rows.
  ImportRow& add(int n);
  // Removes the rows of table n that `drop` holds.
  void remove_if(int n, const std::function<bool(const ImportRow&)>& drop);
  // The registry row (table 9) and the main record (table 1), made when missing.
  ImportRow& registry();
  ImportRow& summary();

  // Runs `step` over the records of `type` in file order, each as `current`.
  void each(std::string_view type, const std::function<void(const Record&)>& step);
  bool any(std::string_view type) const { return !file.of(type).empty(); }

  Conversion result() const;
};

// The steps. The declaration step converts the registry, the main record and records 17 to 39,
// 45 to 47, 58 and 59; the others their own records.
void convert_identification(State& s);    // record 16 into the registry (modes 1 and 5)
void convert_declaration(State& s);       // 17..39, 45..47, 58, 59
void convert_new_records(State& s);       // 80..99
void convert_variable_income(State& s);   // 40, 42
void convert_rural(State& s);             // 50..56
void convert_gains(State& s);             // 60..69
void convert_receipts(State& s);          // mode 3: RECIBOATU, RECIBOANT

// The dependants' age rule of a dependant with relation `code` born on `born`: nullopt when the
// rule does not apply, else the lines of its message and whether it is a question (the answer
// "S" leaves the dependant out) or a notice (the dependant is left out).
struct AgeRule {
  std::vector<std::string> lines;  // CP850
  bool question = false;
};
std::optional<AgeRule> age_rule(int code, Date born, std::string_view name);

// The integer part of a number read or stored (a month, an item, a code).
inline int whole(Decimal value) { return static_cast<int>(value.to_int()); }

}  // namespace kx::exchange::dec
