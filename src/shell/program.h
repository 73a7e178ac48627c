// The running program: start-up up to the main screen, the main loop and the orderly exit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/session.h"
#include "print/queue.h"
#include "shell/configuration_printer.h"
#include "shell/main_loop_menu.h"
#include "shell/start_options.h"
#include "shell/update_check.h"

namespace kx::shell {

inline constexpr int kOpenDeclaration = 11;  // main-menu command of Alt-I
inline constexpr int kLeave = 91;            // "Fim", Alt-T, Esc: asks first
inline constexpr int kEndAtOnce = 18;        // "Terminar (Alt T)": does not ask

// FIMSISTEMA: the agenda's "Sair": drops what was typed ahead and returns.
void FIMSISTEMA(entry::Session& s);

// The main-screen backdrop: the screen filled in COR_ENCH_C and the title box of window 7 with
// "IR 2015" drawn in box characters, the terminal, the version and the operator.
void draw_backdrop(entry::Session& s);

// The calendar on `today` (DATCALEN, HOJE, DIA, MESCALEN, ANOCALEN, CARDIA, CARMES, CARANO,
// POSCALEN, DIAINIC).
void set_calendar(store::Globals& g, Date today);

class Program {
 public:
  Program(entry::Session& s, StartOptions options, MainLoopMenu& menu, UpdateSettings update);

  // Every step from the terminal number to the menu bar. False when the program ended during
  // start-up (`end` is then set).
  bool start();
  // The main loop, until `end`.
  void run();
  // ROTSAIDA: code kLeave asks "Confirma saída do programa?" first. Stores the terminal's
  // settings, reindexes the work folder when an import ran in this run, closes every table and
  // sets `end`.
  // False when the operator chose to stay.
  bool ROTSAIDA(int code);

  bool end = false;

  // The agenda: loading today's reminders at start-up (ENCHEAG) and checking them after every
  // key and every second (VE_AGEN). Empty until the agenda is built.
  std::function<void(entry::Session&)> load_reminders;
  std::function<void(entry::Session&)> check_reminders;
  // The system's default printer, the network printer name of a new printer record.
  std::function<std::string()> system_printer = print::default_queue;

 private:
  void stop();
  // Tells why the start-up cannot go on and ends the program; false.
  bool refuse(const std::vector<std::string>& lines);
  void program_folder();
  // QUAL_USUR: the terminal number asked in the "Terminal" window when the program folder is on
  // a network file system; "00" on a local one.
  std::string QUAL_USUR();
  // Whether `folder` fits the folder fields of the configuration record and of the folder list;
  // when it does not, the operator is told (`what` names the folder) and the program ends.
  bool folder_fits(std::string_view folder, std::string_view what);
  bool work_folder();
  void handle(const ui::Event& e);
  // Alt + a hot key of the menu bar opens that menu.
  void open_menu(char letter);

  entry::Session& s_;
  StartOptions options_;
  MainLoopMenu& menu_;
  UpdateSettings update_;
};

}  // namespace kx::shell
