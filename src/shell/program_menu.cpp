/*
 * Builds the table of menu commands (MenuOperations) that the main menu runs: each entry is a
 * lambda capturing `this` and working on the session `s_` when the command is chosen, wiring the
 * printing, utility, password and settings operations to the menu. The table is made once, while
 * the constructor builds `menu_`. `leave` and `update_check` dereference `program_` without a
 * test, so it must point to the running Program before those commands can be chosen; `repaint`
 * also works while it is unset. `more` runs last, so it can add entries or replace any set here.
 */
#include "shell/program_menu.h"

#include <cstdlib>
#include <string>

#include "declaration/editing.h"
#include "print/pdf.h"
#include "print/queue.h"
#include "print/output.h"
#include "print/port.h"
#include "printing/declaration_reading.h"
#include "printing/darf_run.h"
#include "printing/hand_off.h"
#include "printing/print_run.h"
#include "printing/printer_dialogs.h"
#include "printing/queue_choice.h"
#include "printing/viewer.h"
#include "shell/configuration_printer.h"
#include "shell/folder_dialog.h"
#include "shell/folders.h"
#include "shell/menu_settings.h"
#include "shell/password.h"
#include "base/text.h"
#include "store/access.h"
#include "store/folder.h"
#include "store/reorg.h"
#include "utility/check_screen.h"
#include "utility/copy_screens.h"
#include "utility/deletion.h"
#include "utility/deletion_screens.h"
#include "utility/folder_dialog.h"
#include "utility/hand_over_screens.h"
#include "utility/import_screens.h"
#include "utility/transfer_screens.h"
#include "utility/fees.h"
#include "utility/plain_copy.h"
#include "utility/selic.h"
#include "utility/status_commands.h"
#include "utility/table_export.h"

namespace kx::shell {
namespace {

// Slot of the agenda table; a reindex reopens it when the workspace no longer holds it.
constexpr int kAgendaTable = 72;

// The HOME folder given to SELAREA; empty when HOME is unset.
std::string home() {
  const char* h = std::getenv("HOME");
  return h ? h : "";
}

// The hand-off of a NAO DOS file to the system's printing: the viewer, the queues, the PDF.
printing::HandOffServices hand_off_services() {
  printing::HandOffServices h;
  h.view = [](entry::Session& s, const std::vector<print::StreamPage>& pages) {
    return printing::view_pages(s.messages, pages);
  };
  h.choose_queue = [](entry::Session& s) {
    return printing::choose_queue(s.messages, print::queues(), print::default_queue());
  };
  h.default_queue = print::default_queue;
  // The raw printer stream is split into pages first, and the PDF is made from those pages.
  h.pdf = [](std::string_view stream) { return print::pdf_bytes(print::stream_pages(stream)); };
  h.submit = [](const std::string& queue, const std::string& file,
                std::string_view title) -> std::optional<std::string> {
    // An empty optional means the job was sent; otherwise it carries the reason the queue gave.
    const print::JobResult r = print::submit(queue, file, title, print::JobFormat::document);
    if (r.sent) return std::nullopt;
    return r.reason;
  };
  return h;
}

}  // namespace

// `operations(more)` runs while `menu_` is built; the lambdas only capture `this`, and their
// bodies run later, when a command is chosen.
ProgramMenu::ProgramMenu(entry::Session& s, UpdateSettings update,
                         const std::function<void(MenuOperations&)>& more)
    : s_(s), update_(std::move(update)), menu_(s, operations(more)) {}

MenuOperations ProgramMenu::operations(const std::function<void(MenuOperations&)>& more) {
  MenuOperations ops;
  // The result of ROTSAIDA (false when the operator stays) is not used here.
  ops.leave = [this](int code) { program_->ROTSAIDA(code); };
  ops.folder_dialog = [this] { folder_dialog(s_); };
  // The menu's text argument is ignored; the folder dialog and PREPARA are handed over as
  // callbacks for the declaration command to call.
  ops.declaration_entry = [this](std::string_view) {
    declaration::run_declaration_command(s_, [this] { folder_dialog(s_); },
                                         [this](const std::string& cpf) { utility::PREPARA(s_, cpf); });
  };
  ops.hand_over_many = [this](int code) { utility::hand_over_many(s_, code); };
  ops.recover_index = [this] { utility::RECUP_INDICE(s_); };
  ops.import_previous_year = [this] {
    utility::ImportHooks hooks;
    hooks.importer = {utility::scan_folder, utility::import_file};
    // Each field/value pair from the import is written into the configuration table's record.
    hooks.store_settings = [this](const auto& settings) {
      store_settings(s_, kConfigTable, [&](dbf::Table& t) {
        for (const auto& [field, value] : settings) t.set_text(field, value);
      });
    };
    utility::CONVERT(s_, hooks);
  };
  ops.choose_printer = [this](int argument) {
    // A model change rebuilds the control strings and, as the start-up does, takes the system's
    // default queue (kept when there is none).
    if (argument == 1)
      printing::ESC_IMP(s_, [](store::Globals& g) {
        build_control_strings(g);
        if (std::string queue = print::default_queue(); !queue.empty()) g.NOMEREDE = queue;
      });
    if (argument == 2) printing::MUDA_PORTA(s_);
  };
  ops.print = [this] {
    // The references are loaded once per print command from the program folder. `run.read`
    // captures them by reference, which holds only because SELECIONA runs before this lambda
    // returns.
    const exchange::References references =
        exchange::References::load(store::fs_path(text::rtrim(s_.globals.ARQDEF)), s_.clock);
    printing::RunServices run;
    run.open_output = print::open_output;
    run.ready = [](entry::Session& s, const std::string& port) {
      return printing::PRONTO(s.messages, [&port] {
        const print::PortStatus status = print::port_status(port);
        // A port whose state cannot be told counts as ready, so an unknown status does not block
        // printing.
        return status == print::PortStatus::ready || status == print::PortStatus::cannot_tell;
      });
    };
    run.read = [&references](entry::Session& s, const std::string& cpf) {
      return printing::read_work_folder_print(s, cpf, references);
    };
    run.read_darf = printing::read_work_folder_darf;
    run.print_taxpayer = printing::print_taxpayer;
    run.choose_folder = [this] { folder_dialog(s_); };
    run.hand_off = hand_off_services();
    printing::SELECIONA(s_, run);
  };
  ops.reprint = [this] {
    printing::IMP_TXT(s_, hand_off_services(),
                      {2, store::fs_path(store::in_folder(s_.globals.LOCTRAB, "NAO-DOS.TXT")), ""});
  };
  ops.check = [this] { utility::check_command(s_, [this] { folder_dialog(s_); }); };
  ops.select_area = [this](int n) { SELAREA(s_, n, home()); };
  ops.update_check = [this](int mode) {
    // When an update is chosen, the program ends through kEndAtOnce, which does not ask for
    // confirmation.
    if (INTER(s_, mode, update_) == UpdateOutcome::chosen) program_->ROTSAIDA(kEndAtOnce);
  };
  ops.reindex = [this] {
    store::Access a = s_.access();
    // REINDEXA keeps the folder list and leaves the registry open; the agenda is open again.
    // Reindexing makes deletions final: the recovery store goes with the deleted rows.
    if (store::REINDEXA(a))
      utility::empty_recovery_store(store::fs_path(text::rtrim(s_.globals.LOCARQ)));
    // The agenda is opened only when the workspace does not already hold it, so a reindex that
    // left it open is not opened twice.
    if (!s_.workspace.held(kAgendaTable)) store::ABERTURA(a, kAgendaTable);
  };
  ops.exclusion = [this](int argument, std::string_view title) {
    utility::EXCLUI(s_, argument, title);
  };
  ops.transfer = [this] {
    // The dialog again after refused folders; Esc or a transfer carried out ends the command.
    const auto switch_folder = [this](const std::string& folder) {
      // The current work folder is saved so that a refused folder leaves it in place: if selecting
      // the new one or TROCASIM fails, LOCARQ is restored and reselected, and false goes back to
      // the transfer.
      const std::string current = s_.globals.LOCARQ;
      s_.globals.LOCARQ = folder;
      if (select_current_folder(s_) && TROCASIM(s_, 1)) return true;
      s_.globals.LOCARQ = current;
      select_current_folder(s_);
      return false;
    };
    // The loop ends when TRANOME gives no folders or a transfer returns true; otherwise the dialog
    // opens again.
    while (const auto folders = utility::TRANOME(s_, utility::FolderDialogMode::transfer))
      if (utility::transfer_declarations(s_, folders->origin, folders->destination, switch_folder))
        return;
  };
  ops.change_cpf = [this] { utility::MUDA_CPF(s_); };
  ops.copy_part = [this](int argument) { utility::TRANF_PARTE(s_, argument); };
  ops.repaint = [this] {
    // Nothing is drawn once the program is ending, so the exit screen is not covered by the
    // backdrop.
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
    // Only codes 71 and 74 have an operation; any other code shows the not-available message and
    // returns false.
    if (code == 71) return utility::FAZ_COPIA(s_, argument);
    if (code == 74) return utility::TRAZ_COPIA(s_, argument);
    s_.messages.tell({std::string(ui::kNotAvailable)});
    return false;
  };
  ops.fees = [this] {
    store::Globals& g = s_.globals;
    // The dialog starts from the current global values; the results go back to the globals and are
    // then stored in the define table, so the session and the stored record stay the same.
    const utility::Fees f = utility::VAL_DECL(s_, {g.VAL_SEG, g.VAL_BYTE, g.VAL_MIN, g.TEMP_DES});
    g.VAL_SEG = f.VAL_SEG;
    g.VAL_BYTE = f.VAL_BYTE;
    g.VAL_MIN = f.VAL_MIN;
    g.TEMP_DES = f.TEMP_DES;
    store_settings(s_, kDefineTable, [&](dbf::Table& t) {
      t.set_number("VAL_SEG", f.VAL_SEG);
      t.set_number("VAL_BYTE", f.VAL_BYTE);
      t.set_number("VAL_MIN", f.VAL_MIN);
      t.set_number("TEMP_DES", Decimal(f.TEMP_DES));
    });
  };
  ops.status = [this](int argument) {
    // Arguments other than 3 go to MUDA_ESTATUS. For 3, the locking status is changed and stored
    // only when locking_status returns a code; with none, nothing changes.
    if (argument != 3) return utility::MUDA_ESTATUS(s_, argument);
    if (const auto code = utility::locking_status(s_, s_.globals.STATRAVA)) {
      s_.globals.STATRAVA = *code;
      store_settings(s_, kDefineTable,
                     [&](dbf::Table& t) { t.set_number("STATRAVA", Decimal(*code)); });
    }
  };
  ops.selic = [this] { utility::CAD_UFIR(s_); };
  ops.export_table = [this](int argument) { utility::EXPORTA(s_, argument); };
  if (more) more(ops);
  return ops;
}

}  // namespace kx::shell
