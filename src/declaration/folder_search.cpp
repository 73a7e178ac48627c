/*
 * Finds which folder of the terminal's folder list (workspace slot 50) holds a taxpayer, and makes
 * a folder the current work folder through MUDADIR, with its registry in slot 9. Each other
 * folder's registry is opened read-only as a table of its own, outside slot 9, only to seek in it.
 * Each entry point saves the selected workspace slot and selects it again before returning.
 * make_folder_current is the routine in this file that changes LOCARQ and ROTADOANO: BUSCA_OUTRO
 * calls it on a hit, and change_folder calls it to go back when the new folder's registry fails.
 * Failure paths reopen the current folder's registry.
 */
#include "declaration/folder_search.h"

#include <optional>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/work_folder.h"
#include "os/path.h"
#include "store/access.h"
#include "store/folder.h"
#include "store/folder_marks.h"

namespace kx::declaration {

namespace {

// Workspace slots: 9 holds the current folder's registry, 50 the folder list.
constexpr int kRegistry = 9;
constexpr int kFolderList = 50;

// An open slot 50 is reused as it stands; ABERTURA is called only when it is empty. When that
// fails, callers skip the list.
bool open_folder_list(store::Access& a) {
  return a.workspace.held(kFolderList) || store::ABERTURA(a, kFolderList);
}

// The folder as the file system knows it, when it exists.
std::optional<std::string> existing_folder(const std::string& folder) {
  // The path is matched without regard to letter case; a match that is not a directory counts as
  // absent.
  const std::optional<std::string> found = os::find_nocase(store::fs_path(store::BAR_FORA(folder)));
  if (!found || !os::folder_exists(*found)) return std::nullopt;
  return found;
}

// The registry of `folder`, read-only; nullopt when the folder has none.
std::optional<dbf::Table> other_registry(entry::Session& s, const std::string& folder) {
  // Both the folder and its registry's DBF file must exist. A folder without one is skipped
  // quietly, and so is a table that fails to open.
  const std::optional<std::string> found = existing_folder(folder);
  if (!found || !os::find_nocase(*found + "/" + store::declaration_table_name(kRegistry) + ".DBF"))
    return std::nullopt;
  try {
    return open_declaration_table(*found, kRegistry, dbf::OpenMode::read_only, s.clock);
  } catch (const dbf::TableError&) {
    return std::nullopt;
  }
}

// The row of `folder` in the folder list gets SELEC "S" and the rows marked "S" before get "N".
// Nothing when the folder is not in the list.
void mark_selected(entry::Session& s, const std::string& folder) {
  // Saved because opening and scanning the folder list changes which table is current.
  const int previous = s.workspace.current();
  store::Access a = s.access();
  if (!open_folder_list(a)) return;
  uint32_t selected = 0;
  // The scan stops at the first listed folder equal to `folder`, so with duplicates only the first
  // is marked. While nothing matches, `selected` stays 0.
  s.workspace.table(kFolderList).scan([&](uint32_t recno, const dbf::RecordView& row) {
    const std::string listed =
        store::stored_folder(row.text(*row.schema().find("DIRETOR")), s.globals.drives);
    if (store::same_folder(listed, folder)) selected = recno;
    return selected == 0;
  });
  if (selected != 0) {
    // Other rows are unmarked first. The chosen row is written only when its SELEC is not already
    // "S", so repeating the switch writes nothing more.
    store::unmark_other_folders(a, selected);
    if (text::trim(s.workspace.table(kFolderList).get_text("SELEC")) != "S")
      store::set_folder_mark(a, selected, "S");
  }
  s.workspace.select(previous);
}

}  // namespace

std::vector<std::string> listed_folders(store::Access& a) {
  const int previous = a.workspace.current();
  std::vector<std::string> out;
  if (open_folder_list(a)) {
    dbf::Table& t = a.workspace.table(kFolderList);
    const dbf::Field& folder = t.field("DIRETOR");
    t.scan([&](uint32_t, const dbf::RecordView& row) {
      std::string f = store::stored_folder(row.text(folder), a.settings.drives);
      // Rows whose DIRETOR maps to an empty folder are dropped. When the list cannot be opened the
      // result is empty.
      if (!f.empty()) out.push_back(std::move(f));
      return true;
    });
  }
  a.workspace.select(previous);
  return out;
}

bool reopen_registry(entry::Session& s) {
  // An open registry is kept with its order and position. Only a freshly opened one is set to
  // order 1.
  if (s.workspace.held(kRegistry)) return true;
  store::Access a = s.access();
  const int previous = s.workspace.current();
  const bool ok = store::ABERTURA(a, kRegistry);
  s.workspace.select(previous);
  if (ok) s.workspace.table(kRegistry).set_order(1);
  return ok;
}

void change_folder(entry::Session& s, const std::function<void()>& choose_folder) {
  const std::string before = s.globals.LOCARQ;
  if (choose_folder) choose_folder();
  // Closed even when the dialog changed nothing, so slot 9 is always reopened from the folder
  // current now, and any old filter is cleared.
  s.workspace.close(kRegistry);
  if (reopen_registry(s)) {
    s.workspace.table(kRegistry).set_filter({});
    return;
  }
  // If the registry fails in a folder the dialog switched to, the previous folder is made current
  // again. If the folder did not change, slot 9 stays empty.
  if (!store::same_folder(before, s.globals.LOCARQ)) make_folder_current(s, before);
}

bool make_folder_current(entry::Session& s, const std::string& folder) {
  if (!existing_folder(folder)) {
    s.messages.AVISOSN({std::string("Pasta "_cp) + folder + std::string(" não encontrada."_cp)},
                       0);
    reopen_registry(s);
    return false;
  }
  store::Access a = s.access();
  const int previous = s.workspace.current();
  // MUDADIR names the row of CPF: the taxpayer chosen is the caller's to change.
  const std::string cpf = s.globals.CPF, name = s.globals.NOMECONTR;
  bool switched = false;
  try {
    // A TableError leaves `switched` false. Its text is shown and slot 9 is closed.
    switched = store::MUDADIR(a, folder);
  } catch (const dbf::TableError& e) {
    s.workspace.close(kRegistry);
    s.messages.AVISOSN({e.what()}, 0);
  }
  // Restored on both paths, so a failed switch also leaves the taxpayer as it was.
  s.globals.CPF = cpf;
  s.globals.NOMECONTR = name;
  s.workspace.select(previous);
  if (!switched) {
    // The slot may have been emptied on the way: the current folder's registry again.
    s.workspace.close(kRegistry);
    reopen_registry(s);
    return false;
  }
  // Set only after MUDADIR succeeded: LOCARQ in BAR_DIR form, ROTA and ROTADOANO in BAR_FORA form.
  // A failed switch keeps the old paths.
  s.globals.LOCARQ = store::BAR_DIR(folder);
  s.globals.ROTADOANO = s.globals.ROTA = store::BAR_FORA(folder);
  dbf::Table& registry = s.workspace.table(kRegistry);
  registry.set_order(1);
  // A blank CPF leaves the registry where MUDADIR positioned it.
  if (!text::is_blank(cpf)) registry.seek(cpf);
  mark_selected(s, folder);
  return true;
}

FolderSearch BUSCA_OUTRO(entry::Session& s, std::string_view variable, std::string& value,
                         int order, int mode) {
  // Only this variable name, in any letter case, selects the spouse behaviour.
  const bool spouse = cp850::upper(variable) == "M->CPFCONJU";
  const std::string wanted(text::rtrim(value));
  FolderSearch out;
  store::Access a = s.access();
  for (const std::string& folder : listed_folders(a)) {
    if (store::same_folder(folder, s.globals.LOCARQ)) continue;
    std::optional<dbf::Table> registry = other_registry(s, folder);
    if (!registry) continue;
    // Any order but 2 is treated as the CPF order 1.
    registry->set_order(order == 2 ? 2 : 1);
    // Order 2 needs the soft seek to report a match and a row before end of file. Order 1 needs an
    // exact CPF match.
    const bool hit = order == 2 ? registry->seek(wanted, dbf::SeekMode::soft) && !registry->eof()
                                : registry->seek(wanted);
    if (!hit) continue;
    const std::string cpf(text::trim(registry->get_text("CPF")));
    const std::string name(text::rtrim(registry->get_text("NOMECONTR")));
    // Closed before make_folder_current, which opens that same registry again in slot 9.
    registry->close();
    out.folder = folder;
    if (!spouse) {
      // The first hit ends the search even when the switch fails; later folders are not tried.
      if (!make_folder_current(s, folder)) {
        s.messages.AVISOSN({std::string("O contribuinte está na pasta "_cp) + folder,
                            std::string("que não pôde ser aberta agora."_cp)},
                           0);
        out.outcome = FolderSearch::Outcome::unavailable;
        return out;
      }
      s.globals.CPF = cpf;
      s.workspace.table(kRegistry).seek(cpf);
    }
    value = order == 2 ? name : cpf;
    if (mode == 1 && !spouse) s.globals.NOMECONTR = name;
    out.outcome = FolderSearch::Outcome::found;
    return out;
  }
  // Without a hit, slot 9 (when open) is put back in CPF order, since the caller may have searched
  // by name.
  if (s.workspace.held(kRegistry)) s.workspace.table(kRegistry).set_order(1);
  if (mode == 1) s.globals.NOMECONTR.clear();
  return out;
}

}  // namespace kx::declaration
