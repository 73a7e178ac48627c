// The DARF slip printer FAZ_DARF: a taxpayer's slips on one of the three sheet types, each slip
// with the values it was computed or confirmed with (never recomputed here).
#pragma once

#include <string>
#include <vector>

#include "darf/slip.h"
#include "print/page.h"

namespace kx::print {

// The sheet a run prints its slips on.
struct DarfSheet {
  enum Type { plain = 1, continuous = 2, pre_printed = 3 };
  int QUEMOD = plain;
  int NRO_VIAS = 1;  // copies of each slip; plain paper and pre-printed forms print at least 2
  int NDESLOC = 0;   // pre-printed forms: lines down before a slip at the top of a page
};

// How many times each slip is printed on `sheet`.
int slip_copies(const DarfSheet& sheet);

// FAZ_DARF: the laser printer's set-up (the style's TEM_LASER) or the line back to 0, then each
// slip whose principal is above 0, slip_copies times, on `page` from its current line.
// Plain paper draws the whole form, 24 lines; the forms get the values at their positions. After
// a slip on plain paper or a pre-printed form past line 50 the next starts on a new page.
void FAZ_DARF(Page& page, const std::vector<darf::Slip>& slips, const DarfSheet& sheet);

// The printer stream of FAZ_DARF on a new output in `style`.
std::string darf_stream(const std::vector<darf::Slip>& slips, const DarfSheet& sheet,
                        const PageStyle& style);

}  // namespace kx::print
