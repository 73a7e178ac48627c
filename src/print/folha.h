// The page printer FOLHA(n): report n of one taxpayer on the run's page, with what every report
// page shares (the page style by printer model, the laser printer's page set-up, the header's
// taxpayer) and the status line shown while it prints.
#pragma once

#include <string_view>

#include "print/declaration_print.h"
#include "print/page.h"

namespace kx::print {

// The style of the declaration pages on printer model NOMEIMP: its control strings, the
// separators of the declaration pages (page_separators), the laser mark of its sequences.
PageStyle declaration_style(std::string_view NOMEIMP, const ControlStrings& STRING, int TEM_LASER);

// Whom the page header names: the taxpayer, and the declaration's kind (final estate first).
PageHeader page_header(const DeclarationPrint& d);

// The status line (CP850) while report n prints as `s` selects; "" when none is shown or the
// report prints nothing for that selection. A report not available says so.
std::string_view report_status(int n, const PageSelection& s);

// FOLHA(n): report n for the taxpayer `d` on `page`, as `s` selects (its LIMPBAL from the item's
// page range), on sheet type QUEMOD. On
// sheet type 1 of a laser printer (the style's TEM_LASER) the page set-up (top margin 0, page
// length 74) goes first, at the top of a new sheet. A report not available prints nothing.
void FOLHA(int n, Page& page, const DeclarationPrint& d, const PageSelection& s, int QUEMOD);

}  // namespace kx::print
