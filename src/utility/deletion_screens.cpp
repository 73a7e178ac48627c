/*
 * Runs the deletion and recovery commands. EXCLUI clears the registry's marks, lets the operator
 * mark taxpayers in a list, confirms, and commits one deletion per marked taxpayer while drawing
 * progress. DES_DELETA recovers every CPF in the recovery store and then lists those that are live
 * again.
 */
#include "utility/deletion_screens.h"

#include <string>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/cpf_prompt.h"
#include "declaration/taxpayer_screens.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "utility/change_screens.h"
#include "utility/deletion.h"

namespace kx::utility {
namespace {

constexpr int kRegistry = 9;

std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// Gives "s" only above one, so 0 and 1 both stay singular.
std::string plural(std::size_t n) { return n > 1 ? "s" : ""; }

struct Taxpayer {
  std::string cpf, name;
  bool rural = false;
};

// Clears every mark of the registry (under its lock) and gives its rows in CPF order.
std::vector<Taxpayer> unmarked_rows(entry::Session& s) {
  store::Access a = s.access();
  s.workspace.select(kRegistry);
  dbf::Table& t = s.workspace.table(kRegistry);
  t.set_filter({});
  t.set_order(1);
  const bool locked = store::FIL_LOCK(a, 5);
  std::vector<Taxpayer> out;
  for (t.go_top(); !t.eof(); t.skip()) {
    // Only rows whose mark is not already "N" are written, which avoids needless commits.
    if (locked && text::rtrim(t.get_text("IMPRE")) != "N") {
      t.set_text("IMPRE", "N");
      t.commit();
    }
    out.push_back({std::string(text::rtrim(t.get_text("CPF"))),
                   std::string(text::rtrim(t.get_text("NOMECONTR"))),
                   text::rtrim(t.get_text("TEMRURAL")) == "S"});
  }
  if (locked) t.unlock_file();
  return out;
}

// Reads the marks left in IMPRE after the list. With `rural_only`, rows without rural activity are
// skipped.
std::vector<Taxpayer> marked_rows(entry::Session& s, bool rural_only) {
  dbf::Table& t = s.workspace.table(kRegistry);
  t.set_order(1);
  std::vector<Taxpayer> out;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (text::rtrim(t.get_text("IMPRE")) != "S") continue;
    if (rural_only && text::rtrim(t.get_text("TEMRURAL")) != "S") continue;
    out.push_back({std::string(text::rtrim(t.get_text("CPF"))),
                   std::string(text::rtrim(t.get_text("NOMECONTR"))), true});
  }
  return out;
}

}  // namespace

void EXCLUI(entry::Session& s, int mode, std::string_view title) {
  if (mode == 3) {
    DES_DELETA(s);
    return;
  }
  store::Access a = s.access();
  // The registry is opened when it is not held; a failure to open ends the command silently.
  if (!s.workspace.held(kRegistry) && !store::ABERTURA(a, kRegistry)) return;
  const std::vector<Taxpayer> rows = unmarked_rows(s);
  if (rows.empty()) {
    s.op.message_box({cp("Não háregistro para ser selecionado")});
    return;
  }
  // rural_only is true only in mode 2 with at least one rural row. When no row is rural, mode 2
  // still deletes as rural but does not filter the marked rows.
  const bool rural_only = mode == 2 && std::any_of(rows.begin(), rows.end(),
                                                   [](const Taxpayer& t) { return t.rural; });
  s.frame.LDLGSHOW(4, 4, 24, 70, title);
  declaration::marking_list(s, 51, "Elim.");
  s.frame.LDLGCLOSE();
  const std::vector<Taxpayer> marked = marked_rows(s, rural_only);
  if (marked.empty()) return;
  if (!s.op.ask({cp("Confirma a Exclusão de ") + std::to_string(marked.size()) + " contribuinte" +
                     plural(marked.size()) + "?",
                 "da pasta " + std::string(text::rtrim(s.globals.LOCARQ))}))
    return;
  const std::string folder = current_folder(s);
  const Deletion kind = mode == 2 ? Deletion::rural : Deletion::whole;
  int done = 0;
  for (const Taxpayer& t : marked) {
    // The count rises before the permission check, so a skipped taxpayer still moves the bar. With
    // 3 marked, the second taxpayer draws 15 and then 30.
    ++done;
    if (!may_change_here(s, folder, t.cpf, t.name)) continue;
    declaration::MOSTR_PAG(s, t.cpf, t.name);
    draw_progress(s, 45 * (done - 1) / static_cast<int>(marked.size()));
    s.op.show_message(cp(kind == Deletion::whole ? "Excluindo os dados..."
                                                 : "Excluindo os dados da Atividade Rural..."));
    commit_told(s, deletion_change(a, folder, t.cpf, kind), t.name);
    draw_progress(s, 45 * done / static_cast<int>(marked.size()));
  }
  s.op.clear_message();
  s.workspace.table(kRegistry).go_top();
}

// Returns false when the store is empty or the operator declines, and true otherwise, even when
// some CPFs were not recovered.
bool DES_DELETA(entry::Session& s) {
  const std::string folder = current_folder(s);
  const std::vector<std::string> cpfs = deleted_cpfs(folder);
  if (cpfs.empty()) {
    s.op.message_box({cp("Não há declaração para ser recuperada")});
    return false;
  }
  std::string count = std::to_string(cpfs.size());
  // The count is padded to three places, so 7 shows as "  7".
  count = text::pad_left(count, 3);
  if (!s.op.ask({"Recupera " + count + " contribuinte" + plural(cpfs.size())})) return false;
  store::Access a = s.access();
  std::vector<std::string> live;
  for (const std::string& cpf : cpfs) {
    const Recovery r = recovery_change(a, folder, cpf);
    // A CPF that is live again keeps its file and is listed as "cpf name" in the closing message.
    if (!r.change) {
      live.push_back(cpf + " " + r.name);
      continue;
    }
    if (!may_change_here(s, folder, cpf, r.name)) continue;
    declaration::MOSTR_PAG(s, cpf, r.name);
    s.op.show_message(cp("Recuperando os dados..."));
    commit_told(s, *r.change, r.name);
  }
  s.op.clear_message();
  if (!live.empty()) {
    std::vector<std::string> lines = {cp("Não recuperados: já estão de novo na pasta")};
    lines.insert(lines.end(), live.begin(), live.end());
    s.op.message_box(lines);
  }
  // The registry is repositioned only when this session holds it.
  if (s.workspace.held(kRegistry)) s.workspace.table(kRegistry).go_top();
  return true;
}

}  // namespace kx::utility
