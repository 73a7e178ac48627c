/*
 * FolderEditing answers the editor's data requests through one optional OpenDeclaration. Load
 * builds a new one, save and discard act on it, and failures show the declaration's own reason.
 * run_declaration_command wires the editor, screens and list editor together through callbacks and
 * runs DECLARA. After these objects are destroyed, it marks the end of the declaration for the CPF
 * in globals, except for command 51.
 */
#include "declaration/editing.h"

#include "declaration/editor.h"
#include "declaration/list_editor.h"
#include "declaration/screens.h"
#include "ui/colour.h"

namespace kx::declaration {
namespace {

constexpr int kDependantsTable = 3;
// The progress bar: row 4 of the CPF window (rows 16..22, columns 1..72) from its column 18.
constexpr int kBarRow = 20, kBarColumn = 19;
constexpr unsigned char kBarCell = 0xB0;  // "░"

}  // namespace

FolderEditing::FolderEditing(entry::Session& s, std::function<void()> choose_folder) : s_(s) {
  // The marker is read from globals each time the prompt asks; without one the prompt gets nullopt
  // and has no unfinished declaration to offer.
  prompt_.unfinished = [this]() -> std::optional<Unfinished> {
    const auto marker = unfinished_declaration(s_.globals);
    if (!marker) return std::nullopt;
    return Unfinished{marker->folder, marker->cpf};
  };
  prompt_.choose_folder = std::move(choose_folder);
}

// Prompts again on any outcome other than leaving (nullopt) or a chosen CPF.
std::optional<CpfChoice> FolderEditing::choose_cpf() {
  for (;;) {
    const PromptResult r = GET_CODIGO(s_, s_.globals.OPCAO_1, prompt_);
    if (r.outcome == PromptResult::Outcome::left) return std::nullopt;
    if (r.chosen())
      return CpfChoice{r.cpf, r.is_new ? Origin::new_taxpayer : Origin::existing, r.restore};
  }
}

// Passes ok through unchanged; on failure it shows the open declaration's reason if it is not
// empty. Callers run it before resetting open_, so the reason can still be read.
bool FolderEditing::told(bool ok) {
  if (!ok && open_ && !open_->reason().empty()) s_.messages.tell({open_->reason()});
  return ok;
}

// A call with 0 cells starts a bar and also redraws the page header, with the CPF and name from
// the open declaration or, while none is open yet, from globals. Every call repaints all
// kProgressCells, so cells 3 draws three ░ followed by spaces.
void FolderEditing::draw_progress(int cells) {
  const unsigned char attr = ui::standard_colour(s_.colours.COR_SAY);
  if (cells == 0) {
    const std::string name =
        open_ && open_->is_open() ? open_->values().text("NOMECONTR") : s_.globals.NOMECONTR;
    MOSTR_PAG(s_, open_ && open_->is_open() ? open_->cpf() : s_.globals.CPF, name);
  }
  for (int i = 0; i < OpenDeclaration::kProgressCells; ++i)
    s_.screen.put(kBarRow, kBarColumn + i, {i < cells ? kBarCell : static_cast<unsigned char>(' '),
                                            attr});
  s_.screen.flush();
}

bool FolderEditing::load(const std::string& cpf, Origin origin, bool restore) {
  // The old declaration is destroyed before the new one is built, so two are never open at once.
  open_.reset();
  open_.emplace(s_.access(), s_.globals.NOMEAG);
  open_->set_progress([this](int cells) { draw_progress(cells); });
  const int command = s_.globals.OPCAO_1;
  const bool ok = restore ? open_->restore(cpf, command) : open_->INIC_VAR(cpf, origin, command);
  if (ok && open_->restored()) s_.globals.LRECUPERA = true;
  // A failed load leaves no declaration open.
  if (!told(ok)) open_.reset();
  return ok;
}

// Mode 1 is the final save; any other mode is intermediate.
bool FolderEditing::save(int mode) {
  if (!open_) return false;
  return told(open_->SALVATUDO(mode == 1 ? SaveMode::final : SaveMode::intermediate));
}

void FolderEditing::discard() {
  // The declaration is dropped only when discard succeeds; after a failure it stays open.
  if (open_ && told(open_->discard())) open_.reset();
}

// Counts the rows of working-copy table 3; 0 when nothing is open.
int FolderEditing::dependants() {
  if (!open_) return 0;
  int rows = 0;
  open_->copy(kDependantsTable).scan([&](uint32_t, const dbf::RecordView&) {
    ++rows;
    return true;
  });
  return rows;
}

void run_declaration_command(entry::Session& s, std::function<void()> choose_folder,
                             HandOver hand_over) {
  {
    FolderEditing editing(s, std::move(choose_folder));
    DeclarationEditor editor(s, editing);
    DeclarationScreens screens(s, editor, [&editing] { return editing.open(); });
    DeclarationLists lists(s, editor, screens, [&editing] { return editing.open(); });
    screens.set_list_editor([&lists](int n, const ListArea& area) { return lists.EDITA(n, area); });
    editor.set_screen_runner([&screens](int screen, int sub) { return screens.run(screen, sub); });
    editor.set_hand_over(std::move(hand_over));
    editor.DECLARA();
  }
  const int command = s.globals.OPCAO_1;
  if (command != 51) {
    store::Access a = s.access();
    end_of_declaration(a, s.globals.CPF);
  }
}

}  // namespace kx::declaration
