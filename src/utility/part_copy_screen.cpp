/*
 * Runs the part copy from the screen. A pair of CPFs is read until part_copy_refused lets it
 * through or ends the command. The operator then confirms and chooses to add or replace, and
 * may_change_here must accept the destination. part_copy builds the change and commit_told applies
 * it, and SAI_FORA ends every path past that point with a transferred or not-transferred message.
 */
#include "base/cp850.h"
#include "base/text.h"
#include "store/layout.h"
#include "utility/change_screens.h"
#include "utility/copy_screens.h"
#include "utility/cpf_pair_dialog.h"
#include "utility/part_copy.h"
#include "utility/transfer.h"

namespace kx::utility {
namespace {

std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// An empty registry row, meaning the CPF was not found, gives an empty name instead of being read.
std::string name_in(const std::string& registry_row) {
  if (registry_row.empty()) return {};
  const dbf::Schema& layout = store::declaration_layout(9);
  return std::string(
      text::rtrim(dbf::RecordView(layout, registry_row).text(*layout.find("NOMECONTR"))));
}

// SAI_FORA: "Dados " + ("não" for kind 1) + " transferidos".
void SAI_FORA(entry::Session& s, int kind) {
  // Kind 1 puts "não" in the message and any other kind leaves the gap empty; TRANF_PARTE passes 0
  // only when commit_told succeeds.
  s.op.clear_message();
  s.op.message_box({"Dados " + std::string(kind == 1 ? cp("não") : "") + " transferidos"});
}

}  // namespace

void TRANF_PARTE(entry::Session& s, int n) {
  const Part& p = part(n);
  const std::string folder = current_folder(s);
  PartCopyRequest r{folder, {}, {}, p.number, true};
  {
    CpfPairDialog dialog(s, cp("Transfere declaração"), "CPF  Destino", true);
    // A refusal that does not end the command reads a new pair from the same dialog, which stays
    // open until the block closes.
    for (;;) {
      const std::optional<CpfPair> pair = dialog.read();
      if (!pair) return;
      r.from = pair->upper;
      r.to = pair->lower;
      store::Access a = s.access();
      const auto refused = part_copy_refused(a, r);
      if (!refused) break;
      s.op.message_box(refused->lines);
      if (refused->end) return;
    }
  }
  store::Access a = s.access();
  const std::string source = registry_row(a, folder, r.from);
  const std::string destination_name = name_in(registry_row(a, folder, r.to));
  const dbf::Schema& layout = store::declaration_layout(9);
  const bool source_rural =
      text::rtrim(dbf::RecordView(layout, source).text(*layout.find("TEMRURAL"))) == "S";
  if (!s.op.ask({"Confirme..", confirmation_text(p, source_rural), "De   " + name_in(source),
                 "para " + destination_name}))
    return;
  // "Sim" keeps the destination's rows and adds the copied ones; "Não" sets add false, so the
  // copied rows replace them.
  r.add = s.op.ask({cp(" Encontrando Dados na declaração? "),
                    cp(" Sim - Acrecente os novos dados   "),
                    cp(" Não - Retire os dados anteriores ")});
  if (!may_change_here(s, folder, r.to, destination_name)) return;
  s.op.show_message("Copiando !!!");
  const PartCopy copy = part_copy(a, r);
  if (!copy.change) {
    s.op.message_box({copy.nothing});
    SAI_FORA(s, 1);
    return;
  }
  SAI_FORA(s, commit_told(s, *copy.change, destination_name) ? 0 : 1);
}

}  // namespace kx::utility
