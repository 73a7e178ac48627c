// One taxpayer's part of a print run once the output is open (IMPRESSAO from the pages on): the
// item's pages through FOLHA with the operator's chance to abandon after each, the copies, the
// appendix and the last page's eject.
#pragma once

#include <functional>
#include <string_view>

#include "print/declaration_print.h"
#include "print/page.h"

namespace kx::printing {

// The print selection and the answers of the item's questions, for a whole run.
struct RunChoices {
  int QUEIMP = 1, QUEMOD = 1, QUEPAG = 1, QUECON = 1;
  int NRO_VIAS = 1;  // copies, 1..9
  print::PageSelection pages;
};

// The status line shown before a report prints (CP850).
using ReportStatus = std::function<void(std::string_view)>;

// Prints the taxpayer's pages on `page`; `PAREIMP` is asked after every page and returns true
// when the operator abandons the run. `status`, when given, is told each report's status line
// (a report not available in this version says so). Returns false when the run was abandoned.
bool print_taxpayer(print::Page& page, const print::DeclarationPrint& d, const RunChoices& c,
                    const std::function<bool()>& PAREIMP, const ReportStatus& status = {});

}  // namespace kx::printing
