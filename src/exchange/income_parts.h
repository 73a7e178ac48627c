// The pieces of the income sections and what they share: the paying-sources totals gathered
// before writing and the sums over the rows of one kind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/sections.h"

namespace kx::exchange::income {

constexpr int kSources = 2, kDependants = 3, kPayments = 6, kMonthly = 12;

// The paying-sources rows of the holder ("J") and of the dependants ("D").
enum class Person { holder, dependant };

constexpr std::string_view kind_of(Person p) { return p == Person::holder ? "J" : "D"; }
inline bool of_kind(const Row& r, std::string_view kind) { return r.text("I1_1") == kind; }
// A row with exempt pension for serious illness.
inline bool pension_row(const Row& r) { return r.number("I1_18") > Decimal(); }

// One person's totals over the paying-sources rows of its kind.
struct PersonTotals {
  Decimal income, social_security;                    // I1_4, I1_6 of every row
  Decimal thirteenth, withheld, thirteenth_withheld;  // I1_7, I1_5, I1_39 without exempt pension
  Decimal pension_withheld, pension_thirteenth_withheld;  // I1_5, I1_39 with it
  std::string largest_source;                         // I1_3 of the first row with the top I1_4
};

struct Gathered {
  PersonTotals holder, dependants;
  Decimal pension_thirteenth;  // I1_7 of the pension rows of both kinds
  const PersonTotals& of(Person p) const { return p == Person::holder ? holder : dependants; }
};

Gathered gather(const ExportInput& in);

// Sum of `field` over the paying-sources rows of `kind`.
Decimal sum_over(const ExportInput& in, std::string_view field, std::string_view kind);

// One of the gathered totals as a computed attribute value.
template <Decimal PersonTotals::*field, Person p>
Value gathered(const Row&, const ExportInput& in) {
  return gather(in).of(p).*field;
}

template <FieldName field, Person p>
Value kind_sum(const Row&, const ExportInput& in) {
  return sum_over(in, field.view(), kind_of(p));
}

// The element's start tag with `attrs`, what `children` writes, and its end tag.
template <typename Children>
void write_parent(XmlWriter& w, std::string_view name, std::span<const Attr> attrs,
                  const Row& row, const ExportInput& in, Children children) {
  write_element(w, name, attrs, row, in, true);
  children();
  w.end(name);
}

// `attrs` without the attribute `name` (the holder's lists lack the dependant's CPF).
std::vector<Attr> without(std::span<const Attr> attrs, std::string_view name);

// rendPJ, rendPJComExigibilidade
void write_companies(Writing& out);
std::vector<SectionTable> companies_tables();
// rendPFTitular, rendPFDependente
void write_monthly(Writing& out);
// rendAcm
void write_accumulated(Writing& out);
std::vector<SectionTable> accumulated_tables();
// rendIsentos, rendTributacaoExclusiva, impostoPago
void write_boards(Writing& out);
std::vector<SectionTable> boards_tables();

}  // namespace kx::exchange::income
