/*
 * Turns a row's field values into the text of the declaration file's attributes. Values of any
 * FieldValue kind are converted to a number, text or date as the Form needs, and written picks the
 * formatting function for that Form. attribute_value chooses where each value comes from, and it
 * and write_value turn a too-wide value into an ExportError naming the attribute. write_element
 * starts a tag, writes the attributes in order, and leaves the tag open for children or closes it.
 */
#include "exchange/attributes.h"

#include <type_traits>

#include "base/cp850.h"

#include "exchange/value_forms.h"

namespace kx::exchange {

namespace {

Decimal as_number(const Value& v) {
  return std::visit(
      [](const auto& x) -> Decimal {
        using T = std::decay_t<decltype(x)>;
        // Text that does not parse counts as zero; a bool is 1 or 0 and a date is zero.
        if constexpr (std::is_same_v<T, Decimal>) return x;
        else if constexpr (std::is_same_v<T, int>) return Decimal(x);
        else if constexpr (std::is_same_v<T, bool>) return Decimal(x ? 1 : 0);
        else if constexpr (std::is_same_v<T, std::string>) return Decimal::parse(x).value_or(Decimal());
        else return Decimal();
      },
      v);
}

std::string as_text(const Value& v) {
  // Numbers become their digits, a bool "T" or "F", and a date its day-month-year text.
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* n = std::get_if<int>(&v)) return std::to_string(*n);
  if (const auto* d = std::get_if<Decimal>(&v)) return d->str();
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "T" : "F";
  return std::get<Date>(v).dmy();
}

Date as_date(const Value& v) {
  const auto* d = std::get_if<Date>(&v);
  // Any value that is not a date becomes the default Date, which the date forms write as empty.
  return d ? *d : Date();
}

Value field_value(const Row& row, std::string_view name) {
  const dbf::Field* f = row.schema().find(name);
  // A field name missing from the layout is an error in the section tables, not in the
  // declaration, hence a logic_error.
  if (!f) throw std::logic_error("no field " + std::string(name) + " in the row's layout");
  switch (f->type) {
    case dbf::FieldType::numeric: return row.number(name);
    case dbf::FieldType::date: return row.date(name);
    case dbf::FieldType::logical: return row.logical(name);
    // Character and memo fields come back raw, with their padding kept; the form trims or cleans
    // them.
    default: return std::string(row.raw(name));
  }
}

ExportError too_wide(std::string_view attribute) {
  return ExportError(std::string("O valor de ") + std::string(attribute) +
                     std::string(" não cabe no arquivo da receita. Confira esse valor."_cp));
}

}  // namespace

std::string written(Form form, const Value& value) {
  switch (form) {
    case Form::text: return text_form(as_text(value));
    case Form::clean: return clean_text(as_text(value));
    case Form::two_digit: return two_digit(as_text(value));
    case Form::money: return money(as_number(value));
    case Form::whole: return whole(as_number(value));
    case Form::tenths: return tenths(as_number(value));
    case Form::count: return count(as_number(value));
    case Form::rate: return rate(as_number(value));
    case Form::wide_rate: return wide_rate(as_number(value));
    case Form::date: return date(as_date(value));
    case Form::full_date: return full_date(as_date(value));
    case Form::cpf: return cpf(as_text(value));
    case Form::cnpj: return cnpj(as_text(value));
    case Form::literal: return as_text(value);
  }
  return {};
}

void write_value(XmlWriter& w, std::string_view name, Form form, const Value& value) {
  try {
    w.attr(name, written(form, value));
  } catch (const ValueTooWide&) {
    // The form cannot know the attribute's name, so it is added here for the operator's message.
    throw too_wide(name);
  }
}

std::string attribute_value(const Attr& a, const Row& row, const ExportInput& in) {
  try {
    // The condition is checked first, so a false `when` gives "" even for a computed or literal
    // attribute. After that, a computed value is used before the source.
    if (a.when && !a.when(in)) return {};
    if (a.computed) return written(a.form, a.computed(row, in));
    if (a.form == Form::literal) return std::string(a.source);
    const Row& from = a.from == From::summary    ? in.summary()
                      : a.from == From::registry ? in.registry()
                                                 : row;
    return written(a.form, field_value(from, a.source));
  } catch (const ValueTooWide&) {
    throw too_wide(a.name);
  }
}

void write_attrs(XmlWriter& w, std::span<const Attr> attrs, const Row& row, const ExportInput& in,
                 bool children) {
  // Every attribute is written, even an empty one, so each element carries its full set of names.
  for (const Attr& a : attrs) w.attr(a.name, attribute_value(a, row, in));
  if (children) w.open();
  else w.close();
}

void write_element(XmlWriter& w, std::string_view name, std::span<const Attr> attrs,
                   const Row& row, const ExportInput& in, bool children) {
  w.start(name);
  write_attrs(w, attrs, row, in, children);
}

}  // namespace kx::exchange
