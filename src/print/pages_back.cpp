// The declaration's pages 3 (assets, debts, spouse, estate), 4 (summary) and 5 (consistency check).
#include <span>

#include "print/back_sections.h"
#include "print/declaration_pages.h"

namespace kx::print {
namespace {

// The value column for the spouse's rows, which are printed after the switch to condensed text.
constexpr int kSpouseValue = 119;

struct LabelledValue {
  std::string_view label, field;
};

// The spouse's values by CONJPAD: the spouse's model, "N" complete or "S" simplified.
constexpr LabelledValue kSpouseComplete[] = {
    {"Base de calculo", "I13_1C"},
    {"Total do imposto pago", "I13_4C"},
    {"Rendimentos Isentos e nao-tributaveis", "I13_2C"},
    {"Rendimentos sujeitos a tributacao exclusiva", "I13_3C"},
    {"RESULTADO", "I9_2"},
};
constexpr LabelledValue kSpouseSimplified[] = {
    {"Base de calculo do imposto devido", "I13_1C"},
    {"Imposto retido na Fonte", "I13_4C"},
    {"Carne-leao e imposto complementar", "I13_5C"},
    {"Rendimentos Isentos e nao-tributaveis", "I13_2C"},
    {"Rendimentos sujeitos a tributacao exclusiva (inclusive 13ro)", "I13_3C"},
    {"RESULTADO", "I9_2"},
};

void spouse(Page& page, const DeclarationPrint& d) {
  page.line("INFORMACOES DO CONJUGE");
  page.line(kCondensed, page.LIN_DIV2());
  // CONJPAD "N" selects the complete list and "S" the simplified one; any other value leaves the
  // span empty, so only "Sem informacoes" is printed.
  std::span<const LabelledValue> rows;
  if (d.is("CONJPAD", "N")) rows = kSpouseComplete;
  if (d.is("CONJPAD", "S")) rows = kSpouseSimplified;
  for (const LabelledValue& row : rows) {
    page.say(0, row.label);
    page.say(kSpouseValue, d.number(row.field));
    page.skip();
  }
  if (rows.empty()) {
    page.skip();
    page.line("Sem informacoes");
  }
  page.line(kNormal, page.LIN_DIV1());
  page.PULA_PAG(5);
}

// The inventory of an estate the taxpayer is heir to.
void estate_in_inventory(Page& page, const DeclarationPrint& d) {
  // Skipped for a final-estate declaration, and also when CPFINVENT is empty.
  if (d.final_estate() || d.text("CPFINVENT").empty()) return;
  page.line("DECLARACAO DE ESPOLIO ");
  page.line(kCondensed, page.LIN_DIV2());
  page.say(0, "CPF do inventariante:");
  page.say(22, masked(d.raw("CPFINVENT"), kCpfMask));
  page.say(38, "Nome Inventariante:");
  page.say(58, d.text("NOMINVENT"));
  page.skip();
  page.say(0, "Endereco do inventariante:");
  page.say(28, d.text("ENDINVENT"));
  page.skip();
  page.line(page.LIN_DIV1());
}

}  // namespace

void PAGINA3(Page& page, const DeclarationPrint& d, const PageSelection& s) {
  // A header is written only on an untouched page (QLIN 0), so page 3 can follow page 2 on the
  // same sheet.
  if (page.QLIN == 0) page.CABEC_PAG();
  // Each section is preceded by PULA_PAG with its own line count, which lets the page break before
  // that section when needed.
  page.PULA_PAG(10);
  back::RASCBENS(page, d, s);
  page.PULA_PAG(10);
  back::RASCDIV(page, d);
  page.PULA_PAG(9);
  spouse(page, d);
  // The estate block follows the spouse block with no PULA_PAG of its own.
  estate_in_inventory(page, d);
  page.page_break();
}

void PAGINA4(Page& page, const DeclarationPrint& d, const PageSelection& s) {
  // Page 4 always opens a new page header, unlike page 3.
  page.CABEC_PAG();
  back::summary(page, d, s);
  // LIMPBAL shows MOSBALAN in place of the patrimony evolution.
  if (s.LIMPBAL)
    back::MOSBALAN(page, d);
  else
    back::patrimony_evolution(page, d);
  page.page_break();
}

void PAGINA5(Page& page, const DeclarationPrint& d, const PageSelection&) {
  page.CABEC_PAG();
  back::consistency_check(page, d);
  page.page_break();
}

}  // namespace kx::print
