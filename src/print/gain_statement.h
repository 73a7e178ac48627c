// The statement of a capital gain (IMPRGAN): one sale of real estate, other goods or a share
// participation with its answers, buyers, cost, reductions, tax, instalments and deferral, as
// the gains library computed them. Print item 6 (FOLHA 6) and the appendix of a whole
// declaration print one statement a sale.
#pragma once

#include <string>

#include "print/declaration_print.h"
#include "print/page.h"

namespace kx::print {

// Whether a sale has a statement: kinds 1 to 3 (TIPO_BEM up to 3).
bool has_statement(const GainSale& sale);

// The status line while the appendix prints statement BEM_NRO (CP850).
std::string statement_status(int BEM_NRO);

// IMPRGAN: the statement of `sale` of the taxpayer `d`, from line 0 of a new sheet, ending with
// a page break. A section that does not fit on the rest of a page starts on the next one under
// the statement's header; the lists go on on the next page under their heading.
void IMPRGAN(Page& page, const DeclarationPrint& d, const GainSale& sale);

// FOLHA 6: the statement of every sale that has one, in number order; only for an item whose
// first page is 6 (print item 6), never as page 6 of a declaration.
void gain_statements(Page& page, const DeclarationPrint& d, const PageSelection& s);

}  // namespace kx::print
