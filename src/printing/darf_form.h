// FAZ_O_DARF: the form "Darfes" of one menu choice of the DARF dialog, drawn as the slip: the
// quota or month asked, the slip computed and shown, its editable fields recomputing it, and the
// confirmation.
#pragma once

#include <optional>

#include "darf/choice.h"
#include "entry/session.h"
#include "printing/darf_run.h"

namespace kx::printing {

// Who the slips are for, as the form's name field shows it: one taxpayer (QUECON 1) or the
// selection of a run over several (QUECON 2, 3, 5).
struct DarfAudience {
  int QUECON = 1;
  bool several() const { return QUECON != 1; }
};

// The form for `start` (kind, person, payment date, the quotas' due dates; `range`: a first and
// a last quota or month). The request confirmed with "Sim", nullopt when the operator left (Esc,
// or "Ignore" at the confirmation).
std::optional<DarfRequest> FAZ_O_DARF(entry::Session& s, const darf::Sources& sources,
                                      DarfRequest start, bool range, DarfAudience audience);

}  // namespace kx::printing
