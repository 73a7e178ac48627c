/*
 * Helpers the front pages share: a CPF and yes/no as printed, texts laid at columns of one line,
 * income rows picked and summed by kind, and a list carried on to the next page.
 */
#include "print/front_sections.h"

#include "base/text.h"
#include "ui/picture.h"

namespace kx::print::front {

std::string cpf(std::string_view digits) { return masked(digits, kCpfMask); }

std::string sim_nao(bool yes) { return yes ? "SIM" : "NAO"; }

std::string placed(std::initializer_list<Placed> texts) {
  std::string line;
  for (const Placed& p : texts) {
    // Pads to the column before appending; a column left of the text so far cuts it, so {0,"ABC"}
    // then {2,"X"} gives "ABX".
    line.resize(static_cast<std::size_t>(p.column), ' ');
    line += p.text;
  }
  return line;
}

std::string first(const store::Row& row, std::string_view field, std::size_t n) {
  // The padded field is cut before trimming, so blanks inside the first n characters are trimmed
  // too.
  return std::string(text::rtrim(row.raw(field).substr(0, n)));
}

std::vector<const store::Row*> income_rows(const DeclarationPrint& d, std::string_view kind) {
  std::vector<const store::Row*> rows;
  for (const store::Row& row : d.income)
    if (row.text("I1_1") == kind) rows.push_back(&row);
  return rows;
}

std::vector<const store::Row*> company_rows(const DeclarationPrint& d, Whose whose) {
  return income_rows(d, whose == Whose::holder ? "J" : "D");
}

Decimal total(const std::vector<const store::Row*>& rows, std::string_view field) {
  Decimal sum;
  for (const store::Row* row : rows) sum += row->number(field);
  return sum;
}

void continue_list(Page& page, const std::function<void()>& close,
                   const std::function<void()>& heading) {
  if (close) close();
  // The closing part goes on the old page, before the break; the heading follows the new page's
  // header.
  page.page_break();
  page.CABEC_PAG();
  heading();
}

}  // namespace kx::print::front
