// The DARF item of a print run (PREP_DARF): the operator's choice made once in the DARF dialog,
// and each taxpayer's slips computed from its own declaration with that choice.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "darf/choice.h"
#include "darf/slip.h"
#include "entry/session.h"

namespace kx::printing {

// What the operator confirmed in the dialog: the kind, the first quota or month
// (`choice.number`) and the last, the payment date, the printing choices, the edits of the slip
// shown and the quotas' due dates as the run uses them.
struct DarfRequest {
  darf::Choice choice;
  int last = 1;
  int shown = 1;  // the quota or month the dialog showed, whose edits the choice holds
  std::array<Date, 8> DAT_VENC{};
};

// The slips of one taxpayer for `request`: one per quota or month from the first to the last
// that has something to pay; the others give none, silently. The edited due date and first day
// late belong to the slip shown only. Over several taxpayers (`several`) a taxpayer whose quotas
// are paid by automatic debit gets no quota slips.
std::vector<darf::Slip> darf_slips(darf::Sources sources, const DarfRequest& request,
                                   bool several);

// The DARF sources of `cpf` in the session's work folder (LOCARQ), computed with the SELIC
// register of the program folder and the session's quota due dates; nullopt when the folder has
// no such taxpayer. Throws declaration::FolderError or dbf::TableError as the reading does.
std::optional<darf::Sources> read_work_folder_darf(entry::Session& s, const std::string& cpf);

}  // namespace kx::printing
