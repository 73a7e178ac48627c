// Pages 1, 2 and 17 of the declaration.
#include "print/declaration_pages.h"
#include "print/front_sections.h"

namespace kx::print {

namespace {
constexpr int kAllPages = 1;       // QUEPAG "Tudo na declaração "
constexpr int kPaymentsPage = 7;   // QUEPAG "Pagamentos/Isentos "
constexpr int kPage2GoesOnFrom = 50;  // below this line page 2 goes on on page 1's sheet
constexpr int kLastWithPage3 = 4;     // QUEPAG 1-4 go on with page 3
}  // namespace

void PAGINA1(Page& page, const DeclarationPrint& d, const PageSelection& s) {
  page.CABEC_PAG();
  front::IDENTIFICA(page, d, s);
  if (d.final_estate())
    front::estate_block(page, d);
  else if (d.departure())
    front::departure_block(page, d);
  front::LISTA_DEPEN(page, d);
  front::TRIBUPJ_companies(page, d, s);
  // With no monthly rows, QUADRO2 still runs once with a null row; otherwise it runs once per row,
  // in stored order.
  if (d.monthly.empty()) front::QUADRO2(page, d, s, nullptr);
  for (const store::Row& row : d.monthly) front::QUADRO2(page, d, s, &row);
  // When everything is printed, the page is not broken here, so page 2 may continue on this sheet.
  if (s.QUEPAG != kAllPages) page.page_break();
}

void PAGINA2(Page& page, const DeclarationPrint& d, const PageSelection& s) {
  // The payments-only selection without CSOPAG prints only codes NDESINI to NDESFIM, and breaks
  // the page only if REL_PAGAMENTO printed something.
  if (s.QUEPAG == kPaymentsPage && !s.CSOPAG) {
    if (front::REL_PAGAMENTO(page, d, s.NDESINI, s.NDESFIM, true)) page.page_break();
    return;
  }
  if (s.QUEPAG == kPaymentsPage || page.QLIN == 0)
    page.CABEC_PAG();
  else if (page.QLIN >= kPage2GoesOnFrom)
    page.skip();
  front::exempt_income(page, d);
  front::exclusive_income(page, d);
  page.PULA_PAG(7);
  front::TRIBUPJ_suspended(page, d);
  page.PULA_PAG(8);
  front::TRIBUPJ_cumulative(page, d);
  page.PULA_PAG(5);
  if (front::item1(s)) {
    page.line(kNormal, page.LIN_DIV1());
    page.say(0, "IMPOSTO PAGO");
    page.say(61, "(Valores em Reais)");
    page.skip();
    page.line(kCondensed, page.LIN_DIV2());
    page.say(0, "Imposto Complementar:");
    page.say(24, d.number("I13_31"));
    page.say(39, "Imposto Pago no Exterior:");
    page.say(65, d.number("I13_32"));
    page.skip();
    page.line(page.LIN_DIV2());
  }
  // Uses the full code range without range_only, so either the payments heading or "Sem
  // informacoes" always appears.
  front::REL_PAGAMENTO(page, d, 1, 99, false);
  page.line(kNormal, page.LIN_DIV1());
  if (s.QUEPAG > kLastWithPage3) page.page_break();
}

void PAGINA17(Page& page, const DeclarationPrint& d, const PageSelection& s) {
  front::individual_items(page, d, s);
}

}  // namespace kx::print
