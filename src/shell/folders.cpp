/*
 * Keeps the work folder settings, held in the session globals and in the folder list table (slot
 * kFolderList). TROCASIM makes the list's current row the single marked one and, in mode 1, the
 * work folder; it then reopens the registry for LOCARQ and saves ROTADOANO. When that reopen
 * fails, it restores the previous globals and marks. select_current_folder finds or appends the
 * row matching LOCARQ and hands it to TROCASIM. NOVA_ROTA prompts for a path with validation and
 * creation, and SELAREA stores its result as the auxiliary or the official folder settings.
 */
#include "shell/folders.h"

#include <set>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "shell/configuration.h"
#include "store/access_lock.h"
#include "store/folder.h"
#include "store/folder_marks.h"
#include "store/upgrade.h"
#include "ui/entry_field.h"
#include "ui/keys.h"

namespace kx::shell {
namespace {

// The folder of the folder list's current row, a Windows form mapped.
std::string folder_of_row(const dbf::Table& t, const os::DriveMap& drives) {
  // Each row is compared in its mapped form, whatever spelling it was typed with.
  return store::stored_folder(t.get_text("DIRETOR"), drives);
}

// Stores `folder` in the current row when it differs from what the row holds and fits; a path
// is never stored cut.
void store_folder(dbf::Table& list, const std::string& folder) {
  // A folder longer than DIRETOR's width is not written, so the row keeps its old text rather than
  // a cut path. For example, a 70-character folder against a 60-wide field changes nothing. An
  // equal value also skips the write.
  const dbf::Field& field = list.field("DIRETOR");
  if (folder.size() <= static_cast<std::size_t>(field.width) &&
      folder != text::rtrim(list.get_text("DIRETOR")))
    list.set_text("DIRETOR", folder);
}

}  // namespace

std::string DIRPADRAO(std::string_view home) {
  // home is joined with the fixed relative path through a leading "/"; for example, "/home/u"
  // gives "/home/u/ProgramasRFB/IRPF2015/aplicacao/dados".
  return std::string(home) + "/ProgramasRFB/IRPF2015/aplicacao/dados";
}

bool TROCASIM(entry::Session& s, int mode) {
  store::Access a = s.access();
  store::Globals& g = s.globals;
  dbf::Table& list = s.workspace.table(kFolderList);
  s.workspace.select(kFolderList);
  // With an empty list there is no current row: current is 0 and no other marks are touched.
  const bool empty = list.record_count() == 0;
  const uint32_t current = empty ? 0 : list.recno();
  // The rows whose "S" this call took away.
  const std::vector<uint32_t> unmarked =
      empty ? std::vector<uint32_t>{} : store::unmark_other_folders(a, current);
  // The three folder globals are kept so that a failed reopen can put them back exactly.
  const std::string before_rotadoano = g.ROTADOANO, before_rota = g.ROTA,
                    before_locarq = g.LOCARQ;
  if (mode == 1) {
    // An empty list gets a row appended to hold the folder; otherwise the current row must be
    // locked. Either failure returns false before any global changes.
    if (empty) {
      if (!store::ADD_REC(a, 2)) return false;
    } else if (!store::REC_LOCK(a)) {
      return false;
    }
    std::string folder = folder_of_row(list, g.drives);
    // A blank row takes the program's own folder, BAR_FORA of ARQDEF. A non-blank one goes through
    // CRI_NDIR, and when that returns false the lock is released and false returned.
    if (text::is_blank(folder)) {
      folder = store::BAR_FORA(g.ARQDEF);
    } else if (!store::CRI_NDIR(s.op, folder, kOwnPurpose)) {
      list.unlock_all();
      return false;
    }
    store_folder(list, folder);
    list.set_text("SELEC", "S");
    list.unlock_all();
    // ROTADOANO and ROTA hold the folder as stored; LOCARQ holds BAR_DIR of it.
    g.ROTADOANO = g.ROTA = folder;
    g.LOCARQ = store::BAR_DIR(folder);
    store::CORRECAO(a, 0);
  }
  // Runs in both modes; outside mode 1 only the marks move, and the registry of the unchanged
  // LOCARQ is reopened.
  if (!store::MUDADIR(a, g.LOCARQ)) {
    // The folder's registry could not be opened: the previous folder stays the work folder,
    // with its registry and its mark, so nothing points at a folder that is not in use.
    const uint32_t chosen = list.recno();
    g.ROTADOANO = before_rotadoano;
    g.ROTA = before_rota;
    g.LOCARQ = before_locarq;
    // The restoring MUDADIR's result is not checked; false is returned either way.
    store::MUDADIR(a, g.LOCARQ);
    // Only mode 1 wrote an "S" on the chosen row, so only then is it set back to "N".
    if (mode == 1 && chosen != 0) store::set_folder_mark(a, chosen, "N");
    // Each row whose "S" this call took away gets it back, which restores the earlier selection.
    for (uint32_t r : unmarked) store::set_folder_mark(a, r, "S");
    s.workspace.select(kFolderList);
    return false;
  }
  // Only ROTADOANO is written to the configuration record.
  store_configuration(s, {"ROTADOANO"});
  s.workspace.select(kFolderList);
  return true;
}

bool select_current_folder(entry::Session& s) {
  store::Access a = s.access();
  dbf::Table& list = s.workspace.table(kFolderList);
  s.workspace.select(kFolderList);
  // LOCARQ is passed through BAR_FORA before each row is compared against it.
  const std::string folder = store::BAR_FORA(s.globals.LOCARQ);
  for (list.go_top(); !list.eof(); list.skip()) {
    // The first row that same_folder matches wins; if it is already marked "S", true is returned
    // without calling TROCASIM.
    if (!store::same_folder(folder_of_row(list, s.globals.drives), folder)) continue;
    if (text::trim(list.get_text("SELEC")) == "S") return true;
    return TROCASIM(s, 1);
  }
  // With no matching row, a folder longer than the DIRETOR field is not appended, because it would
  // be stored cut.
  if (folder.size() > static_cast<std::size_t>(list.field("DIRETOR").width)) return false;
  if (!store::ADD_REC(a, 2)) return false;
  list.set_text("DIRETOR", folder);
  list.unlock_all();
  // The appended row is current and unlocked, so TROCASIM mode 1 locks, marks and selects it.
  return TROCASIM(s, 1);
}

std::string NOVA_ROTA(entry::Session& s, std::string_view current, std::string_view purpose,
                      int width, std::string_view home) {
  constexpr int kEntryWidth = 76;
  const bool official = purpose == kOfficialPurpose;
  const std::string title = official ? "Local do programa da Receita"
                                     : "Pasta de Trabalho dos arquivos auxiliares";
  ui::LDialog& dialog = s.frame.LDLGSHOW(1, 1, 5, 78, title);
  const unsigned char attr = ui::standard_colour(s.colours.CORNORM);
  const unsigned char shown = ui::standard_colour(s.colours.COR_2_CLI);
  const unsigned char active = ui::colour_of(s.colours.CORNORM, ui::ColourRole::kEnhanced, attr);
  if (official)
    s.screen.write(2, 2, "Pasta vazia não transfere p/a Receita. ALT P preenche com o Padrão"_cp, attr);
  // result starts as the current value, so Esc, or an empty entry for the own purpose, returns it
  // unchanged.
  std::string result(text::rtrim(current));
  // Alt-P is passed to the field as an exit key only for the official purpose.
  const std::set<int> alt_p{ui::key::alt('P')};
  for (;;) {
    s.screen.write(3, 2, text::pad_right(std::string(text::rtrim(current)).substr(0, kEntryWidth), kEntryWidth), shown);
    // The field starts blank each round; the current value is shown on the line above, cut to 76
    // columns.
    ui::Value value = std::string(kEntryWidth, ' ');
    int k = 0;
    for (;;) {
      ui::EntryField field(s.screen, 4, 2, value, "@S76", attr, active);
      k = field.read(&s.frame.keys(), &s.frame, official ? &alt_p : nullptr);
      // Alt-P refills the field with DIRPADRAO padded to 76 and reads again; any other exit key
      // leaves the inner loop.
      if (k != ui::key::alt('P')) break;
      value = text::pad_right(DIRPADRAO(home), kEntryWidth);
    }
    if (k == ui::key::kEsc) break;
    std::string typed(text::trim(std::get<std::string>(value)));
    // For the official purpose, an empty entry warns and clears result, which then comes back as
    // all blanks.
    if (typed.empty()) {
      if (official) {
        s.messages.tell({std::string("Ao deixar em branco NÃO haverá transferência para o programa da receita!"_cp)});
        result.clear();
      }
      break;
    }
    // A Windows form lands where the drive table says; a drive alone gets its final bar.
    const bool drive = typed.size() == 2 && typed[1] == ':';
    typed = store::stored_folder(typed, s.globals.drives);
    if (drive) typed = store::BAR_DIR(typed);
    // The limit is the caller's width. A refused folder, or one CRI_NDIR rejects, loops back to a
    // blank field.
    if (const std::string refusal = store::folder_refusal(typed, static_cast<size_t>(width));
        !refusal.empty()) {
      s.messages.tell({refusal});
      continue;
    }
    if (!store::CRI_NDIR(s.op, typed, purpose)) continue;
    result = typed;
    break;
  }
  s.frame.LDLGCLOSE();
  (void)dialog;
  // Padded to width; SELAREA trims it again.
  return text::pad_right(result, static_cast<size_t>(width));
}

void SELAREA(entry::Session& s, int n, std::string_view home) {
  store::Globals& g = s.globals;
  if (n == 1) {
    // DIRTRAB is kept without padding, and LOCTRAB is derived from it with BAR_DIR.
    g.DIRTRAB = std::string(text::rtrim(NOVA_ROTA(s, g.DIRTRAB, kOwnPurpose, 80, home)));
    g.LOCTRAB = store::BAR_DIR(g.DIRTRAB);
    store_configuration(s, {"DIRTRAB"});
  } else {
    const std::string folder(text::rtrim(NOVA_ROTA(s, g.ROTAJAVA, kOfficialPurpose, 80, home)));
    // An empty official folder leaves LOCIRPF empty instead of applying BAR_DIR; AVISOSRF refuses
    // hand-over on a blank LOCIRPF.
    g.LOCIRPF = folder.empty() ? "" : store::BAR_DIR(folder);
    g.ROTAJAVA = g.ROTARECEI = folder;
    store_configuration(s, {"ROTAJAVA", "ROTARECEI"});
  }
}

}  // namespace kx::shell
