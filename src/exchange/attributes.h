// The sections of the declaration file as data: each attribute is a name, a form and where its
// value comes from (a field of the row being written, a literal, or a named computed value).
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "declaration/declaration_rows.h"
#include "exchange/export_input.h"
#include "exchange/xml_writer.h"

namespace kx::exchange {

enum class Form {
  text,       // text_form
  clean,      // clean_text
  two_digit,  // two_digit
  money,
  whole,
  tenths,
  count,
  rate,
  wide_rate,
  date,       // trimmed: the empty date "/  /"
  full_date,  // untrimmed: the empty date "  /  /    "
  cpf,
  cnpj,
  literal,    // `source` is the text written
};

using Value = declaration::FieldValue;
// A named computed value: from the row being written and the whole declaration.
using Computed = Value (*)(const Row& row, const ExportInput& in);

// Whose field `source` names: the row being written, or the declaration's single rows.
enum class From { row, summary, registry };

struct Attr {
  std::string_view name;
  Form form;
  std::string_view source = {};  // the field, or the literal's text
  Computed computed = nullptr;    // when set, the value (source unused)
  From from = From::row;
  bool (*when)(const ExportInput& in) = nullptr;  // when set and false, the value is ""
};

// One section's attributes as data, for the test that holds every field to its table's layout:
// `table` is the table whose rows the section writes (0 for a section of single rows only).
struct SectionTable {
  std::string_view element;
  int table;
  std::span<const Attr> attrs;
};

// An export that cannot go on (CP850 message for the operator).
class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The value in its form: numbers of any FieldValue kind, texts and dates.
std::string written(Form form, const Value& value);
// A field name as a template argument, for computed values over a named field.
template <std::size_t N>
struct FieldName {
  char chars[N];
  constexpr FieldName(const char (&name)[N]) {  // NOLINT: implicit on purpose
    for (std::size_t i = 0; i < N; ++i) chars[i] = name[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

// The first `width` characters of the row's field.
template <FieldName F, std::size_t width>
Value first(const Row& row, const ExportInput&) {
  return std::string(row.raw(F.view()).substr(0, width));
}

// ` name="value"` with the value in its form, for values no table holds. A number too wide for
// its mask throws ExportError naming the attribute, as attribute_value does.
void write_value(XmlWriter& w, std::string_view name, Form form, const Value& value);
// One attribute's value for `row`. A number too wide for its mask throws ExportError naming
// the attribute.
std::string attribute_value(const Attr& a, const Row& row, const ExportInput& in);
// Every attribute in order; the last closes the start tag: open() when `children`, else close().
void write_attrs(XmlWriter& w, std::span<const Attr> attrs, const Row& row, const ExportInput& in,
                 bool children);
// start(name), the attributes and the tag's end.
void write_element(XmlWriter& w, std::string_view name, std::span<const Attr> attrs,
                   const Row& row, const ExportInput& in, bool children);

}  // namespace kx::exchange
