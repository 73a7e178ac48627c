#include "shell/program_menu.h"

#include <cstdlib>
#include <string>

#include "declaration/editing.h"
#include "shell/folder_dialog.h"
#include "shell/folders.h"
#include "shell/password.h"
#include "store/access.h"
#include "store/reorg.h"
#include "utility/plain_copy.h"

namespace kx::shell {
namespace {

constexpr int kAgendaTable = 72;

std::string home() {
  const char* h = std::getenv("HOME");
  return h ? h : "";
}

}  // namespace

ProgramMenu::ProgramMenu(entry::Session& s, UpdateSettings update,
                         const std::function<void(MenuOperations&)>& more)
    : s_(s), update_(std::move(update)), menu_(s, operations(more)) {}

MenuOperations ProgramMenu::operations(const std::function<void(MenuOperations&)>& more) {
  MenuOperations ops;
  ops.leave = [this](int code) { program_->ROTSAIDA(code); };
  ops.folder_dialog = [this] { folder_dialog(s_); };
  ops.declaration_entry = [this](std::string_view) {
    declaration::run_declaration_command(s_, [this] { folder_dialog(s_); });
  };
  ops.select_area = [this](int n) { SELAREA(s_, n, home()); };
  ops.update_check = [this](int mode) {
    if (INTER(s_, mode, update_) == UpdateOutcome::chosen) program_->ROTSAIDA(kEndAtOnce);
  };
  ops.reindex = [this] {
    store::Access a = s_.access();
    // REINDEXA keeps the folder list and leaves the registry open; the agenda is open again.
    store::REINDEXA(a);
    if (!s_.workspace.held(kAgendaTable)) store::ABERTURA(a, kAgendaTable);
  };
  ops.repaint = [this] {
    if (!program_ || !program_->end) draw_backdrop(s_);
  };
  ops.password_exists = [this] { return has_password(s_.globals.ARQDEF, s_.globals.NUSU); };
  ops.password_verify = [this](std::string_view password) {
    return verify_password(s_.globals.ARQDEF, s_.globals.NUSU, password);
  };
  ops.password_set = [this](std::string_view password) {
    set_password(s_.globals.ARQDEF, s_.globals.NUSU, password);
  };
  // The plain copies; the compressed backups are not available yet.
  ops.backup = [this](int code, int argument) {
    if (code == 71) return utility::FAZ_COPIA(s_, argument);
    if (code == 74) return utility::TRAZ_COPIA(s_, argument);
    s_.messages.tell({std::string(ui::kNotAvailable)});
    return false;
  };
  if (more) more(ops);
  return ops;
}

}  // namespace kx::shell
