/*
 * MUDA_CPF loops on the two-CPF dialog until Esc. Each pair is checked, the taxpayer's name taken
 * from its registry row, and the change committed through the journal, with "Pronto" shown on
 * success. A refusal or a denied change sends the operator back to the dialog.
 */
#include "base/cp850.h"
#include "base/text.h"
#include "store/layout.h"
#include "utility/change_screens.h"
#include "utility/copy_screens.h"
#include "utility/cpf_change.h"
#include "utility/cpf_pair_dialog.h"
#include "utility/transfer.h"

namespace kx::utility {

void MUDA_CPF(entry::Session& s) {
  CpfPairDialog dialog(s, "Muda CPF", "Novo  CPF", false);
  const std::string folder = current_folder(s);
  for (;;) {
    const std::optional<CpfPair> p = dialog.read();
    if (!p) return;
    store::Access a = s.access();
    // The upper field holds the current CPF and the lower one the new CPF; a refusal is shown and
    // the dialog reads again.
    if (const auto refused = cpf_change_refused(a, folder, p->upper, p->lower)) {
      s.op.message_box({*refused});
      continue;
    }
    const std::string row = registry_row(a, folder, p->upper);
    const dbf::Schema& layout = store::declaration_layout(9);
    // The name comes from the NOMECONTR field of the registry layout, trimmed, and is used by the
    // checks and messages that follow.
    const std::string name(text::rtrim(dbf::RecordView(layout, row).text(*layout.find("NOMECONTR"))));
    if (!may_change_here(s, folder, p->upper, name)) continue;
    if (commit_told(s, cpf_change(a, folder, p->upper, p->lower), name))
      s.op.message_box({cp850::from_utf8("Pronto. CPF Trocado!")});
  }
}

}  // namespace kx::utility
