/*
 * Resolves a declaration's fields between its summary and registry rows, pairs computed
 * capital-gain sales with their stored rows, and strips a stored identifier's own punctuation
 * before it goes through its mask.
 */
#include "print/declaration_print.h"

#include <cctype>

#include "ui/picture.h"

namespace kx::print {

const store::Row& DeclarationPrint::holder(std::string_view name) const {
  // The CPF always comes from the registry row; any other field the summary row has is taken from
  // the summary.
  return name != "CPF" && summary.has(name) ? summary : registry;
}

std::string DeclarationPrint::text(std::string_view name) const { return holder(name).text(name); }
std::string_view DeclarationPrint::raw(std::string_view name) const {
  return holder(name).raw(name);
}
Decimal DeclarationPrint::number(std::string_view name) const { return holder(name).number(name); }
Date DeclarationPrint::date(std::string_view name) const { return holder(name).date(name); }

std::vector<GainSale> gain_sales(std::vector<store::Row> rows, const gains::Output& computed) {
  std::vector<GainSale> out;
  std::vector<bool> used(rows.size());
  // Each computed sale takes the first unused row with its BEM_NRO, so two sales numbered 3 take
  // the first and second rows numbered 3.
  for (const gains::ComputedSale& sale : computed.sales)
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (!used[i] && rows[i].number("BEM_NRO") == sale.sale.BEM_NRO) {
        used[i] = true;
        out.push_back({std::move(rows[i]), sale});
        break;
      }
  return out;
}

std::string masked(std::string_view value, std::string_view mask) {
  const std::size_t blank = mask.find(' ');
  const std::string_view pattern = mask.starts_with('@') && blank != std::string_view::npos
                                       ? mask.substr(blank + 1)
                                       : mask;
  // Dropped: punctuation other than # ! * $ that the pattern (the mask after "@R ") contains, so
  // "80700-092" loses its "-" and transform puts it back.
  const auto literal = [&](char c) {
    return std::ispunct(static_cast<unsigned char>(c)) && std::string_view("#!*$").find(c) == std::string_view::npos &&
           pattern.find(c) != std::string_view::npos;
  };
  std::string bare;
  for (char c : value) {
    if (!literal(c)) bare += c;
  }
  return ui::transform(bare, mask);
}

}  // namespace kx::print
