// Payments and donations.
#include "print/front_sections.h"

namespace kx::print::front {
namespace {

constexpr int kDependantExpense = 2;  // the code whose payment names the dependant

void payments_title(Page& page) {
  page.line(kNormal, "PAGAMENTOS E DOACOES EFETUADOS ");
  page.line(kCondensed, page.LIN_DIV2());
}

void payments_heading(Page& page) {
  page.line(kCondensed,
            "CODIGO       NOME DO BENEFICIARIO                                 CPF ou CNPJ        "
            "     VALOR PAGO          PARC. NAO DEDUTIVEL");
  page.line(page.LIN_DIV2());
}

}  // namespace

// Lists the payments whose I6_3 code lies between from and to, inclusive, in d.payments' order,
// and returns whether anything was printed.
bool REL_PAGAMENTO(Page& page, const DeclarationPrint& d, int from, int to, bool range_only) {
  std::vector<const store::Row*> rows;
  for (const store::Row& row : d.payments) {
    const auto code = row.number("I6_3").to_int();
    if (code >= from && code <= to) rows.push_back(&row);
  }
  // With no match, a range-only call prints nothing and returns false, so its caller skips the
  // page break; a full listing still opens a page and says "Sem informacoes".
  if (rows.empty()) {
    if (range_only) return false;
    page.CABEC_PAG();
    payments_title(page);
    page.line("Sem informacoes");
    return true;
  }
  // A range-only call opens its own page; a full listing continues the page it was given.
  if (range_only) page.CABEC_PAG();
  payments_title(page);
  payments_heading(page);
  const std::vector<std::string> names = dependant_names(d);
  for (const store::Row* row : rows) {
    page.say(0, row->number("I6_3"), "@ 99");
    page.say(8, row->text("I6_1"));
    page.say(65, row->text("I6_2"));
    page.say(88, row->number("I6_4"));
    page.say(117, row->number("I6_5"));
    page.skip();
    // I6_6 is a 1-based position in dependant_names, so 2 prints names[1]; 0 or a number past the
    // list prints no name line.
    const auto person = row->number("I6_6").to_int();
    if (row->number("I6_3").to_int() == kDependantExpense && person >= 1 &&
        person <= static_cast<long>(names.size())) {
      page.say(8, "Nome do dependente/alimentando:");
      page.say(41, names[static_cast<std::size_t>(person - 1)]);
      page.skip();
    }
    if (page.QLIN > kListLastLine)  // CABEC_PAG(6)
      continue_list(page, nullptr, [&] { payments_heading(page); });
  }
  return true;
}

}  // namespace kx::print::front
