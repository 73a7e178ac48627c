/*
 * Turns the confirmed request into one taxpayer's slips by calling darf::make_slip for each quota
 * or month from first to last and keeping only real slips, and reads a taxpayer's DARF sources
 * from the work folder using the session's due dates.
 */
#include "printing/darf_run.h"

#include "declaration/darf_sources.h"
#include "declaration/work_folder_reading.h"

namespace kx::printing {

std::vector<darf::Slip> darf_slips(darf::Sources sources, const DarfRequest& request,
                                   bool several) {
  const darf::Choice& first = request.choice;
  if (several && first.kind == darf::Kind::quota && text::trim(sources.result.DEBITAUT) == "S")
    return {};
  sources.DAT_VENC = request.DAT_VENC;
  std::vector<darf::Slip> slips;
  for (int n = first.number; n <= request.last; ++n) {
    darf::Choice c = first;
    c.number = n;
    // The other numbers get blank due and first-late dates, so the operator's edits stay on the
    // slip shown.
    if (n != request.shown) c.due = c.first_late = Date();
    darf::Outcome outcome = darf::make_slip(sources, c);
    if (outcome.status == darf::Outcome::Status::slip) slips.push_back(std::move(outcome.slip));
  }
  return slips;
}

std::optional<darf::Sources> read_work_folder_darf(entry::Session& s, const std::string& cpf) {
  return declaration::read_from_work_folder(
      s, cpf, [&s](declaration::DeclarationRows& rows, const tax::Context& context) {
        return declaration::read_darf_sources(rows, context, s.globals.DAT_VENC);
      });
}

}  // namespace kx::printing
