// DARF: the window "Impressão de Darfes" with its menu of the kinds, where the operator chooses
// what the run's slips are; "Altera data Darf" (the quotas' due dates and the dollar rate of the
// shared settings).
#pragma once

#include <functional>

#include "darf/choice.h"
#include "entry/session.h"
#include "printing/darf_form.h"
#include "printing/darf_run.h"

namespace kx::printing {

// The dialog's state ESPER when it closes.
enum class Esper { goes_on = 'S', abandoned = 'I' };

// The dialog over the first taxpayer's `sources`. Each request the operator confirms goes to
// `confirmed`, which prints it and returns whether the menu comes back (one taxpayer's "Outro
// tipo de DARF? "). "Sair" or Esc on the menu abandon the run.
Esper DARF(entry::Session& s, const darf::Sources& sources, DarfAudience audience,
           const std::function<bool(const DarfRequest&)>& confirmed);

// "Data vencimento do DARF": the eight due dates and the dollar rate edited; on leaving with
// PgDn or past the last field they replace DAT_VENC and NVALDOLAR and are written to the shared
// settings (DEFINE) under its record lock. False after Esc or when the record was not written.
bool altera_data_darf(entry::Session& s);

}  // namespace kx::printing
