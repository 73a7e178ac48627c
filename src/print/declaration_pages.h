// The declaration's pages (FOLHA 1-5 and 17) for one taxpayer, written on the run's page from its
// current line. Each page starts a new sheet or goes on on the current one as its rules say.
#pragma once

#include "print/declaration_print.h"
#include "print/page.h"

namespace kx::print {

// Identification, estate or departure, dependants, income from companies, monthly income.
void PAGINA1(Page& page, const DeclarationPrint& d, const PageSelection& s);
// Exempt and exclusive income with their detail lists, suspended and cumulative income, the paid
// tax (item 1), the payments.
void PAGINA2(Page& page, const DeclarationPrint& d, const PageSelection& s);
// Assets and debts, the spouse, the estate in inventory.
void PAGINA3(Page& page, const DeclarationPrint& d, const PageSelection& s);
// The summary in the declaration's model, the bank, the balance or the patrimony evolution.
void PAGINA4(Page& page, const DeclarationPrint& d, const PageSelection& s);
// The consistency check ("malha fina").
void PAGINA5(Page& page, const DeclarationPrint& d, const PageSelection& s);
// The monthly items received from individuals and the cash-book expenses.
void PAGINA17(Page& page, const DeclarationPrint& d, const PageSelection& s);

}  // namespace kx::print
