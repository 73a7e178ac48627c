#include "print/folha.h"

#include <algorithm>
#include <iterator>

#include "base/cp850.h"
#include "print/declaration_pages.h"
#include "print/gain_statement.h"

namespace kx::print {

namespace {

using PagePrinter = void (*)(Page&, const DeclarationPrint&, const PageSelection&);

struct Report {
  int n;
  PagePrinter print;
  std::string_view status;
};

constexpr Report kReports[] = {
    {1, PAGINA1, ""},
    {2, PAGINA2, ""},
    {3, PAGINA3, ""},
    {4, PAGINA4, ""},
    {5, PAGINA5, "Imprimindo a malha fina."},
    {6, gain_statements, "Imprimindo o demostrativo do ganho de Capital."},
    {17, PAGINA17, ""},
};

constexpr std::string_view kNotAvailable = "Relatório não disponível nesta versão."_cp;

const Report* report(int n) {
  const auto it = std::find_if(std::begin(kReports), std::end(kReports),
                               [n](const Report& r) { return r.n == n; });
  return it == std::end(kReports) ? nullptr : &*it;
}

// The capital-gain statements print as report 6 only for an item that begins with it; within
// pages 1-6 they come in the appendix.
bool printed(int n, const PageSelection& s) { return n != 6 || s.PRIF == 6; }

}  // namespace

PageStyle declaration_style(std::string_view NOMEIMP, const ControlStrings& STRING, int TEM_LASER) {
  return {STRING, page_separators(NOMEIMP), TEM_LASER};
}

PageHeader page_header(const DeclarationPrint& d) {
  const PageHeader::Kind kind = d.final_estate() ? PageHeader::Kind::final_estate
                                : d.departure()  ? PageHeader::Kind::departure
                                                 : PageHeader::Kind::annual;
  return {d.text("NOMECONTR"), d.CPF, kind};
}

std::string_view report_status(int n, const PageSelection& s) {
  if (!printed(n, s)) return {};
  const Report* r = report(n);
  return r ? r->status : kNotAvailable;
}

void FOLHA(int n, Page& page, const DeclarationPrint& d, const PageSelection& s, int QUEMOD) {
  const Report* r = report(n);
  if (!r || !printed(n, s)) return;
  // The set-up stays with the printer: a page going on on the current sheet needs none, and
  // writing it at line 0 there would eject that sheet half printed.
  if (QUEMOD == 1 && page.style().TEM_LASER && page.device().PROW() == 0)
    page.device().write_at(0, 0, kLaserSetUp);
  page.header = page_header(d);
  r->print(page, d, s);
}

}  // namespace kx::print
