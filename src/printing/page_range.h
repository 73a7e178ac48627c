// What an item of the print selection prints: its first and last page, whether the appendix
// follows and whether the full balance is printed.
#pragma once

namespace kx::printing {

struct PageRange {
  int PRIF = 1, ULTF = 1;  // first and last page (FOLHA numbers)
  bool appendix = false;   // the capital-gain statements and the other reports after the pages
  bool LIMPBAL = true;     // the full balance on page 4 (false: the patrimony evolution block)
};

// The pages of item QUEIMP (1..15) with page choice QUEPAG.
PageRange page_range(int QUEIMP, int QUEPAG);

}  // namespace kx::printing
