/*
 * Starts the program, runs its event loop and ends it. start() prepares in a fixed order: the
 * terminal number and program folder, colours and calendar, the configuration and main screen, the
 * shared settings with an optional update check, the work folder and the entry password. It then
 * opens the tables, completes any unfinished copy, save or cross-table change, and only then
 * builds the menu. run() takes screen events until `end` is set, and handle() sends each one to
 * the menu, the tick handler or a key action. stop() is the one place that sets `end`, and both
 * refuse() and ROTSAIDA end through it.
 */
#include "shell/program.h"

#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/open_declaration.h"
#include "shell/backup_reminder.h"
#include "shell/configuration.h"
#include "shell/folders.h"
#include "shell/menu_tree.h"
#include "shell/password.h"
#include "shell/update_check.h"
#include "store/access.h"
#include "store/folder.h"
#include "store/reorg.h"
#include "store/upgrade.h"
#include "ui/entry_field.h"
#include "ui/keys.h"
#include "utility/change_journal.h"
#include "utility/whole_copy.h"

namespace kx::shell {
namespace {

// kRegistry is the work area that start() checks with held(), and kAgenda is the number it passes
// to ABERTURA for the reminders.
constexpr int kRegistry = 9;
constexpr int kAgenda = 72;
constexpr int kTitleWindow = 7;
constexpr std::size_t kOperatorWidth = 22;  // NOMEAG as the configuration record holds it
constexpr std::size_t kUserWidth = 40;      // USUAR as the terminal prompt shows it

// The title box of the main screen: twelve rows of 42 columns.
constexpr std::string_view kTitleDrawing[] = {
    "                                          "_cp,
    "              ──┬──   ┌────┐              "_cp,
    "                │     │    │              "_cp,
    "                │     ├──┬─┘              "_cp,
    "                │     │  └┐               "_cp,
    "              ──┴──   ┴   └─              "_cp,
    "                                          "_cp,
    "    ──────┐  ┌─────┐    ─┐     ┌──────    "_cp,
    "          │  │     │     │     │          "_cp,
    "    ┌─────┘  │     │     │     └─────┐    "_cp,
    "    │        │     │     │           │    "_cp,
    "    └──────  └─────┘    ─┴─    ──────┘    "_cp,
};

}  // namespace

void FIMSISTEMA(entry::Session& s) { s.screen.discard_input(); }

// Clears the screen to the fill colour and opens window 7 at rows 3..17, columns 21..62. It then
// writes the drawing and a line with the terminal, version, operator and release date as one
// string; the rows are joined with no line breaks.
void draw_backdrop(entry::Session& s) {
  const store::Globals& g = s.globals;
  const ui::ColourSettings& c = s.colours;
  s.windows.ENCHETELA(' ', c.COR_ENCH_C);
  s.windows.REDEFJAN(kTitleWindow, c.COR_ENCHE, c.COR_TEL2, c.COR_TEL2, 3, 21, 17, 62, 0);
  s.windows.ABREJAN(kTitleWindow);
  std::string text;
  for (std::string_view row : kTitleDrawing) text += row;
  text += std::string(13, ' ') + "Terminal " + g.NUSU + std::string(" IR Versão "_cp) +
          std::string(kVersion) + "    " + text::pad_right(g.NOMEAG, kOperatorWidth) + "     " +
          " de " + std::string(kReleaseDate);
  s.windows.ESCRJAN(kTitleWindow, text);
}

// For example, day 5 of month 3 gives CARDIA "05", CARMES "03" and POSCALEN "01/03/" plus the
// four-column year. DIAINIC is the weekday of the first of that month, a date that exists for any
// month.
void set_calendar(store::Globals& g, Date today) {
  g.DATCALEN = g.HOJE = today;
  g.DIA = today.day();
  g.MESCALEN = today.month();
  g.ANOCALEN = today.year();
  g.CARDIA = text::strzero(g.DIA, 2);
  g.CARMES = text::strzero(g.MESCALEN, 2);
  g.CARANO = STR(g.ANOCALEN, 4);
  g.POSCALEN = "01/" + g.CARMES + "/" + g.CARANO;
  g.DIAINIC = Date::from_ymd(g.ANOCALEN, g.MESCALEN, 1)->weekday();
}

Program::Program(entry::Session& s, StartOptions options, MainLoopMenu& menu, UpdateSettings update)
    : s_(s), options_(std::move(options)), menu_(menu), update_(std::move(update)) {}

// Blanks the whole screen with attribute 0x07 and sets `end`, which makes run() leave its loop
// after the current event.
void Program::stop() {
  s_.workspace.close_all();
  s_.screen.fill({0, 0, ui::kRows - 1, ui::kCols - 1}, {' ', 0x07});
  end = true;
}

// Always returns false, so start() can write `return refuse(...)` and end in a single step.
bool Program::refuse(const std::vector<std::string>& lines) {
  s_.workspace.close_all();
  s_.messages.tell(lines);
  stop();
  return false;
}

// A non-empty DKAPRIX that names an existing folder replaces the current folder; if it does not
// exist, the operator is told and the current folder is kept. LOCARQ starts as ARQDEF and is
// replaced later by work_folder().
void Program::program_folder() {
  store::Globals& g = s_.globals;
  g.DIRDEF = options_.DKAPRIX;
  const std::string named(text::trim(options_.DKAPRIX));
  g.ROTADEF = options_.current_folder;
  if (!named.empty()) {
    if (store::VERDIR(named))
      g.ROTADEF = named;
    else
      s_.messages.tell({"<Dir> " + named + std::string("não encontrado. Assumindo o padrão!"_cp)});
  }
  g.ROTADEF = store::BAR_FORA(g.ROTADEF);
  g.ARQDEF = store::BAR_DIR(g.ROTADEF);
  g.LOCARQ = g.ARQDEF;
}

// Returns "00" when there is no network check or ROTADEF is not on the network. Otherwise it asks
// for the number in a centred box, six columns wider than the prompt on row 11. It starts from
// EQUIP when that is valid and asks the operator to confirm it, or from 0, asking the operator to
// give one.
std::string Program::QUAL_USUR() {
  if (!options_.on_network || !options_.on_network(s_.globals.ROTADEF)) return "00";
  const std::string_view equip = text::trim(options_.EQUIP);
  const int proposed = valid_terminal(equip) ? std::stoi(std::string(equip)) : 0;
  const std::string user = cp850::from_utf8(text::trim(options_.USUAR)).substr(0, kUserWidth);
  const std::string prompt =
      user + (proposed == 0 ? " Informe" : " Confirme") + " o nro. do terminal.";
  const int width = static_cast<int>(prompt.size()) + 6, row = 11;
  const int left = std::max(1, (ui::kCols - width) / 2);
  ui::LDialog& d = s_.frame.LDLGSHOW(row - 1, left - 1, row + 1, left + width, "Terminal");
  s_.screen.write(row, left + 1, prompt, ui::standard_colour(s_.frame.csColorWin));
  ui::Value number = Decimal(proposed);
  ui::EntryField field(s_.screen, row, left + 2 + static_cast<int>(prompt.size()), number, "@z 99",
                       ui::standard_colour(s_.frame.csColorGet),
                       ui::standard_colour(s_.frame.csColorGetActive));
  s_.screen.show_cursor(true);
  // d.reading is raised while the field reads keys and lowered afterwards, so the dialog knows a
  // read is in progress.
  ++d.reading;
  field.read(&s_.frame.keys(), &s_.frame);
  --d.reading;
  s_.screen.show_cursor(false);
  d.close();
  const auto* n = std::get_if<Decimal>(&number);
  // The reply is kept to two digits, so 7 becomes "07". A value that is not a Decimal gives "00".
  return text::strzero(n ? static_cast<int>(n->to_int()) % 100 : 0, 2);
}

// Measures the trimmed name after BAR_FORA against store::kFolderWidth. A longer name ends the
// program through refuse() with both lengths in the message.
bool Program::folder_fits(std::string_view folder, std::string_view what) {
  const std::size_t length = store::BAR_FORA(text::trim(folder)).size();
  const std::size_t limit = store::kFolderWidth;
  if (length <= limit) return true;
  return refuse({"O nome da " + std::string(what) + " tem " + std::to_string(length) +
                     std::string(" caracteres e o limite é "_cp) + std::to_string(limit) + ".",
                 "Use uma pasta de nome mais curto.",
                 std::string("O programa será encerrado."_cp)});
}

// When ROTADOANO is missing, answering no returns false and start() stops. Answering yes moves the
// work to ROTADEF and stores just that one field. A DIRTRAB that does not exist falls back to
// ROTA.
bool Program::work_folder() {
  store::Globals& g = s_.globals;
  if (!store::VERDIR(g.ROTADOANO)) {
    if (!s_.messages.ask({"A Pasta " + std::string(text::trim(g.ROTADOANO)) +
                              std::string(" não foi encontrada!"_cp),
                          "Sim - Assume: " + g.ROTADEF, std::string("Não - Sai do programa!"_cp)}))
      return false;
    g.ROTADOANO = g.ROTADEF;
    store_configuration(s_, {"ROTADOANO"});
  }
  g.ROTA = std::string(text::trim(g.ROTADOANO));
  if (!store::VERDIR(g.DIRTRAB)) g.DIRTRAB = g.ROTA;
  g.LOCARQ = store::BAR_DIR(g.ROTA);
  g.LOCTRAB = store::BAR_DIR(text::trim(g.DIRTRAB));
  g.DIRORIG = g.LOCARQ;
  return true;
}

// program_folder() must run before QUAL_USUR, because the network check reads ROTADEF. The menu is
// built last, so no command can run before the recovery steps above it have finished.
bool Program::start() {
  store::Globals& g = s_.globals;
  g.NUSU = terminal_number(options_);
  program_folder();
  if (g.NUSU.empty()) g.NUSU = QUAL_USUR();
  if (!folder_fits(g.ROTADEF, "pasta do programa")) return false;
  CRIACOR(s_);
  set_calendar(g, s_.clock.today());
  store::Access a = s_.access();
  store::CORRECAO(a, 1);
  if (!CONFIGURA(s_, options_.drives))
    return refuse({std::string("Arquivo de configuração sendo usado no momento"_cp)});
  draw_backdrop(s_);
  remind_backup(s_);

  store::CORRECAO(a, 43);
  // If the shared settings load and VER_ATUAL is not "N", an update the operator chooses ends the
  // program. The settings table is closed whether or not it loaded.
  if (load_shared_settings(s_)) {
    // Four decimals at width 6 leave one integer digit before the point; a value whose digits need
    // more than 6 columns shows "******".
    g.CVALDOLAR = STR(g.NVALDOLAR, 6, 4);
    if (g.VER_ATUAL != "N" && INTER(s_, 0, update_) == UpdateOutcome::chosen) {
      stop();
      return false;
    }
  }
  s_.workspace.close(kSharedSettingsTable);

  if (!work_folder()) {
    stop();
    return false;
  }
  if (!folder_fits(g.ROTADOANO, "pasta de trabalho")) return false;
  s_.windows.REDFATR(ui::Windows::kMessageWindow, 1, s_.colours.COR_TEL2);
  s_.windows.REDFATR(ui::Windows::kMessageWindow, 2, s_.colours.COR_TEL1);
  s_.windows.REDFATR(ui::Windows::kMessageWindow, 3, s_.colours.COR_TEL2);
  CRIA_SEQ(s_, system_printer);
  // With a width of 1, ten or more copies show as "*".
  g.VIAS_CAR = STR(g.NRO_VIAS, 1);
  if (!check_entry_password(s_)) {
    stop();
    return false;
  }
  // A plain copy killed while it replaced the work folder's tables is completed first.
  utility::finish_copy(store::fs_path(g.LOCARQ));
  // If ABERTURA(a, 0) fails, the terminal is taken to be in use and the program ends.
  if (!store::ABERTURA(a, 0))
    return refuse({"O programa KAPRIX no terminal " + g.NUSU + std::string(" está em uso"_cp)});
  select_current_folder(s_);
  g.LESTOUNADECL = g.LRECUPERA = false;
  // imported is cleared here, so the exit reorganises the tables only when an import ran in this
  // session.
  g.imported = false;
  if (store::ABERTURA(a, kAgenda) && load_reminders) load_reminders(s_);
  if (!s_.workspace.held(kRegistry)) store::MUDADIR(a, g.LOCARQ);
  // A save this terminal left unfinished is completed from its working copies.
  std::string reason;
  // A failed redo is told to the operator, but start-up goes on.
  if (declaration::finish_interrupted_save(a, &reason) == declaration::Redo::failed)
    s_.messages.tell({reason});
  // So is a change across tables or folders (a move, a deletion, a CPF change).
  utility::roll_forward(a);
  menu_.build();
  return true;
}

void Program::handle(const ui::Event& e) {
  switch (e.kind) {
    case ui::EventKind::kTick:
      s_.screen.run_tick_handler();
      break;
    case ui::EventKind::kMenu:
      menu_.menu_event(e);
      break;
    case ui::EventKind::kKey:
      if (e.code == ui::key::alt('T'))
        menu_.select(kLeave, 0);
      else if (e.code == ui::key::alt('I'))
        menu_.select(kOpenDeclaration, 0);
      else if (e.code == ui::key::kEsc)
        ROTSAIDA(kLeave);
      else if (char letter = ui::key::alt_letter(e.code)) open_menu(letter);
      break;
    default:
      break;
  }
  if (!end && check_reminders) check_reminders(s_);
}

void Program::open_menu(char letter) {
  ui::LDialog& main = s_.frame.LWINDOWMAIN();
  if (!main.oMenu || !main.oMenu->created()) return;
  // bar_item_for returns a negative index for a letter that no bar menu uses, and then nothing
  // opens.
  if (int index = main.oMenu->bar_item_for(letter); index >= 0) s_.frame.open_menu(index);
}

void Program::run() {
  while (!end) {
    // The wait of -1 is passed to next_event for each event. Empty results and events the screen
    // filter takes are skipped.
    const auto e = s_.screen.next_event(-1);
    if (!e || s_.screen.filter(*e)) continue;
    handle(*e);
  }
}

// Only kLeave asks for confirmation; any other code leaves at once. Every exit stores the
// configuration fields and closes the tables before REORG rebuilds the work folder after an
// import, and returns true once stop() has run.
bool Program::ROTSAIDA(int code) {
  if (code == kLeave && !s_.messages.ask({std::string("Confirma saída do programa?"_cp)})) return false;
  store_configuration(s_, exit_fields());
  s_.workspace.close_all();  // the folder's own tables are rebuilt only when no one holds them
  if (s_.globals.imported) {
    store::Access a = s_.access();
    store::REORG(a, s_.globals.ROTADOANO, store::ReorgMode::declarations);
  }
  stop();
  return true;
}

}  // namespace kx::shell
