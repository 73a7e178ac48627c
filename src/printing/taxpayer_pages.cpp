#include "printing/taxpayer_pages.h"

#include <algorithm>

#include "print/folha.h"
#include "print/gain_statement.h"
#include "printing/page_range.h"

namespace kx::printing {

namespace {

// Whether the last page is ejected once the taxpayer's pages are printed: only in a run for one
// taxpayer, never for the special notes (item 9) nor the labels of sheet types 1 and 2 (item 14).
bool ejects_last_page(const RunChoices& c) {
  return c.QUECON == 1 && c.QUEIMP != 9 && !(c.QUEIMP == 14 && c.QUEMOD <= 2);
}

// The capital-gain statements of the sales that have one, in number order.
void gain_statements(print::Page& page, const print::DeclarationPrint& d,
                     const ReportStatus& status) {
  for (const print::GainSale& sale : d.sales) {
    if (!print::has_statement(sale)) continue;
    if (status) status(print::statement_status(sale.computed.sale.BEM_NRO));
    print::IMPRGAN(page, d, sale);
  }
}

// The appendix of pages 1-6, its parts in their order. Each part begins a new sheet when it
// prints something, so the appendix adds no empty one. The variable-income statements, the
// special notes and the rural pages take their places after the capital-gain statements here.
using AppendixPart = void (*)(print::Page&, const print::DeclarationPrint&, const ReportStatus&);
constexpr AppendixPart kAppendix[] = {gain_statements};

}  // namespace

bool print_taxpayer(print::Page& page, const print::DeclarationPrint& d, const RunChoices& c,
                    const std::function<bool()>& PAREIMP, const ReportStatus& status) {
  const PageRange range = page_range(c.QUEIMP, c.QUEPAG);
  print::PageSelection s = c.pages;
  s.QUEIMP = c.QUEIMP;
  s.QUEPAG = c.QUEPAG;
  s.LIMPBAL = range.LIMPBAL;
  s.PRIF = range.PRIF;
  for (int copy = 0; copy < std::max(c.NRO_VIAS, 1); ++copy)
    for (int n = range.PRIF; n <= range.ULTF; ++n) {
      if (const std::string_view line = print::report_status(n, s); status && !line.empty())
        status(line);
      print::FOLHA(n, page, d, s, c.QUEMOD);
      if (PAREIMP()) return false;
    }
  if (range.appendix)
    for (AppendixPart part : kAppendix) part(page, d, status);
  if (ejects_last_page(c) && page.QLIN > 0) {
    page.device().eject();
    page.QLIN = 0;
  }
  return true;
}

}  // namespace kx::printing
