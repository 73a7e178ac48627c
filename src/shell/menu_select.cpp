/*
 * Runs the main menu bar. The bar is built from the session globals, and its command handler sends
 * each code to MENUSELECT. MENUSELECT opens the tables a command needs, runs it through run()
 * inside guarded(), reopens or closes what it touched, repaints and refreshes the bar. Many
 * commands forward to optional callbacks in MenuOperations, and several report not available when
 * the callback is missing. Others change settings in the globals and write them to the
 * configuration or define table with store_settings. The labels drawn last are kept in built_, so
 * refresh_bar rebuilds the bar only when one of them changed.
 */
#include "shell/menu_select.h"

#include "shell/password.h"

#include <algorithm>
#include <exception>
#include <initializer_list>

#include "base/cp850.h"
#include "base/text.h"
#include "os/error.h"
#include "os/path.h"
#include "shell/menu_settings.h"
#include "store/access.h"
#include "store/folder.h"
#include "ui/entry_field.h"
#include "ui/keys.h"

namespace kx::shell {
namespace {

// Workspace slots of the registry and of the status table.
constexpr int kRegistry = 9, kStatusTable = 66;

// The commands that hand the screen to another part of the program: the main screen is drawn
// again after them.
bool uses_the_screen(int code) {
  // The codes listed here trigger ops_.repaint after MENUSELECT; any other code leaves the screen
  // as the command left it.
  switch (code) {
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 22: case 25: case 27:
    case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 51: case 53: case 61:
    case 62: case 63: case 68: case 71: case 72: case 73: case 74: case 75: case 76:
      return true;
    default:
      return false;
  }
}

// Conversions between ints and the Decimal values used by fields and prompts; integer gives 0 for
// a value that does not hold a Decimal.
Decimal number(int n) { return Decimal(n); }
int integer(const ui::Value& v) {
  const auto* d = std::get_if<Decimal>(&v);
  return d ? static_cast<int>(d->to_int()) : 0;
}
// Yes/no settings are stored as "S" or "N" text.
std::string yes_no(bool yes) { return yes ? "S" : "N"; }
// AVISOSN takes a vector of strings, so the views are copied into one.
std::vector<std::string> owned(std::initializer_list<std::string_view> lines) {
  return {lines.begin(), lines.end()};
}

}  // namespace

MainMenu::MainMenu(entry::Session& session, MenuOperations operations)
    : s_(session), ops_(std::move(operations)) {
  // Labels are built once here; the print commands rebuild them after changing the globals.
  items = MONTA_ITENS(s_.globals);
}

// The values the bar shows that settings can change; refresh_bar compares a fresh copy with
// built_.
MenuLabels MainMenu::labels() const {
  const store::Globals& g = s_.globals;
  return {g.QUERSEN,   g.TEMP_SAL,  g.XDRIVE, std::string(text::rtrim(g.NOMEIMP)),
          items.ITEM6, items.ITEM7};
}

void MainMenu::MENUCOMMAND(int n) {
  // bar_ and built_ record what was drawn, so refresh_bar can tell whether to redraw.
  bar_ = n;
  built_ = labels();
  MenuHandlers handlers{
      [this](int code, int argument) { MENUSELECT(code, argument); },
      [this](int part) {
        // While LESTOUNADECL is set, the colour and password handlers do nothing, and MENUSELECT
        // returns after recording the code.
        if (s_.globals.LESTOUNADECL) return;
        // The screen is repainted only when call returns true for the colour editor.
        if (!call(ops_.colour_editor, part)) return;
        if (ops_.repaint) ops_.repaint();
      },
      [this] {
        if (!s_.globals.LESTOUNADECL) password_toggle();
      },
      [this] {
        if (!s_.globals.LESTOUNADECL) password_change();
      },
  };
  shell::MENUCOMMAND(s_.frame.LWINDOWMAIN(), n, built_, handlers);
}

void MainMenu::refresh_bar() {
  // Bar 1 is never rebuilt here; any other bar is rebuilt only when a label differs from what was
  // drawn.
  if (bar_ != 1 && labels() != built_) MENUCOMMAND(bar_);
}

void MainMenu::not_available() { tell({ui::kNotAvailable}); }

// AVISOSN mode 0 only shows the lines; ask uses mode 2 and counts an "S" answer as yes.
void MainMenu::tell(std::initializer_list<std::string_view> lines) { s_.messages.AVISOSN(owned(lines), 0); }
bool MainMenu::ask(std::initializer_list<std::string_view> lines) {
  return std::get<std::string>(s_.messages.AVISOSN(owned(lines), 2)) == "S";
}

void MainMenu::MENUSELECT(int code, int argument) {
  store::Globals& g = s_.globals;
  // OPCAO_1 takes the code even when the command is then skipped.
  g.OPCAO_1 = code;
  if (g.LESTOUNADECL) return;
  // Codes 21 to 36 run with the define and configuration tables open, the configuration table
  // positioned with seek on NUSU. Both tables are closed afterwards, whether the command ended
  // well or not.
  const bool settings_tables = code >= 21 && code <= 36;
  // These codes can close the registry (slot kRegistry), so it is reopened after them.
  const bool closes_registry = code == 17 || code == 52 || (code >= 71 && code <= 76);
  // Opening and running share one guarded call, so an exception while opening also skips the
  // command.
  guarded(code, [&] {
    if (settings_tables) {
      store::Access a = s_.access();
      store::ABERTURA(a, kDefineTable);
      if (store::ABERTURA(a, kConfigTable)) s_.workspace.table(kConfigTable).seek(g.NUSU);
    }
    run(code, argument);
  });
  // What the command closed is open again, whether it ended well or not.
  if (closes_registry) guarded(code, [&] { reopen_registry(); });
  if (settings_tables) {
    guarded(code, [&] {
      s_.workspace.close(kConfigTable);
      s_.workspace.close(kDefineTable);
    });
  }
  // The repaint and the bar refresh run after every command that got past the LESTOUNADECL check.
  if (uses_the_screen(code) && ops_.repaint) ops_.repaint();
  refresh_bar();
}

void MainMenu::guarded(int code, const std::function<void()>& work) {
  // Only these four exception types become a message; any other exception propagates out of
  // MENUSELECT.
  try {
    work();
  } catch (const dbf::TableError& e) {
    report_failure(code, e);
  } catch (const dbf::FieldOverflow& e) {
    report_failure(code, e);
  } catch (const os::Error& e) {
    report_failure(code, e);
  } catch (const DecimalOverflow& e) {
    report_failure(code, e);
  }
}

void MainMenu::report_failure(int code, const std::exception& e) {
  tell({"Erro inesperado no comando " + std::to_string(code) + ":", e.what(),
        "O comando foi interrompido."});
}

void MainMenu::run(int code, int argument) {
  store::Access a = s_.access();
  switch (code) {
    // Codes 11 to 13 and 61 all reach declaration_entry, told apart by the title passed.
    case 11: call(ops_.declaration_entry, "Declaracão"_cp); break;
    case 12: call(ops_.declaration_entry, "Lançamentos"_cp); break;
    // The check uses its own callback when present and otherwise opens declaration entry with
    // "Conferência".
    case 13:
      if (ops_.check) ops_.check();
      else call(ops_.declaration_entry, "Conferência"_cp);
      break;
    case 14: call(ops_.agenda); break;
    case 15: call(ops_.folder_dialog); break;
    case 16:
      call(ops_.exclusion, argument,
           argument == 1 ? "Exclusão de toda a declaração"_cp : "Exclusão apenas da Atividade Rural"_cp);
      break;
    case 17:
      // The registry is closed before the import; MENUSELECT reopens it because 17 is one of
      // closes_registry.
      if (!ops_.import_previous_year) return not_available();
      s_.workspace.close(kRegistry);
      ops_.import_previous_year();
      break;
    case 18:
    // 18 and 91 both go to leave, which receives the code to tell them apart.
    case 91: call(ops_.leave, code); break;
    case 21: call(ops_.select_area, 1); break;
    case 22:
      tell({"Para usar a transferência é preciso estar só. "_cp,
            "Se equipamento está na rede fique só em um terminal"_cp, "saindo do programa nos demais."});
      call(ops_.transfer);
      break;
    case 24: break;
    case 25: call(ops_.fees); break;
    case 26: save_mode(argument); break;
    case 27:
      if (!ops_.status) return not_available();
      // The status command needs the registry, so it is opened first when closed.
      reopen_registry();
      ops_.status(argument);
      break;
    case 28: call(ops_.selic); break;
    case 29:
      // When call reports success, the define and configuration tables are opened again and the
      // configuration repositioned on NUSU.
      if (call(ops_.reindex)) {
        store::ABERTURA(a, kDefineTable);
        if (store::ABERTURA(a, kConfigTable)) s_.workspace.table(kConfigTable).seek(s_.globals.NUSU);
      }
      break;
    case 30: call(ops_.change_cpf); break;
    case 31: call(ops_.copy_part, argument); break;
    case 32: call(ops_.export_table, argument); break;
    case 33: call(ops_.bank_slips, argument); break;
    case 34: call(ops_.email, argument); break;
    case 35: update_setting(); break;
    case 36: adjustments(argument); break;
    case 41:
    case 42:
    case 43:
    case 44: print_selection(code, argument); break;
    case 45:
    case 46:
    case 47: SELITEMIMP(code, argument); break;
    case 48:
      // 48 rebuilds the labels before showing the summary, then saves every print setting.
      items = MONTA_ITENS(s_.globals);
      MOS_CONFIMP();
      store_print_selection(true);
      break;
    case 51: call(ops_.print); break;
    case 52: reprint(); break;
    case 53: call(ops_.letters); break;
    case 61:
      if (!ops_.declaration_entry) return not_available();
      // Hand-over to the official program goes ahead only when AVISOSRF finds LOCIRPF set.
      if (AVISOSRF()) ops_.declaration_entry("Transferência para o programa da Receita"_cp);
      break;
    case 62:
    case 63:
      if (!ops_.hand_over_many) return not_available();
      if (AVISOSRF()) ops_.hand_over_many(code);
      break;
    case 64:
    case 65:
    case 66: transfer_settings(code, argument); break;
    case 67: call(ops_.select_area, 2); break;
    case 68: call(ops_.recover_index); break;
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 76: backup(code, argument); break;
    case 77: compressor(); break;
    case 78: processor(); break;
    default: break;
  }
}

bool MainMenu::AVISOSRF() {
  // LOCIRPF is blank when SELAREA(2) stored an empty folder.
  if (text::trim(s_.globals.LOCIRPF).empty()) {
    tell({"Preencha abaixo em Pasta do IRPF a pasta do programa da receita"});
    return false;
  }
  tell({"Evite o envio da declaração com o IRPF da Receita aberto. "_cp,
        "O programa aceita, mas pode causar problemas"});
  return true;
}

void MainMenu::reopen_registry() {
  // held gives null for a closed slot; an open registry is left as it is.
  if (!s_.workspace.held(kRegistry)) {
    store::Access a = s_.access();
    store::ABERTURA(a, kRegistry);
  }
}

void MainMenu::reprint() {
  // NAO-DOS.TXT is looked for in LOCTRAB with a case-insensitive match; without it, the command
  // only tells how to produce the file.
  const auto file =
      os::find_nocase(store::fs_path(store::in_folder(s_.globals.LOCTRAB, "NAO-DOS.TXT")));
  if (!file) return tell({"Gere antes o arquivo NAO DOS usando no item acima"});
  if (!ops_.reprint) return not_available();
  reopen_registry();
  ops_.reprint();
}

// ---- Print selection -------------------------------------------------------------------------

void MainMenu::print_selection(int code, int argument) {
  // choose_print_item changes the globals; the labels are rebuilt from them and every print
  // setting saved.
  choose_print_item(s_.globals, code, argument);
  items = MONTA_ITENS(s_.globals);
  store_print_selection(true);
}

// all=false writes only the four QUE* numbers; true also writes the display and page layout
// settings.
void MainMenu::store_print_selection(bool all) {
  const store::Globals& g = s_.globals;
  store_settings(s_, kConfigTable, [&](dbf::Table& t) {
    t.set_number("QUEIMP", number(g.QUEIMP));
    t.set_number("QUEMOD", number(g.QUEMOD));
    t.set_number("QUEPAG", number(g.QUEPAG));
    t.set_number("QUECON", number(g.QUECON));
    if (!all) return;
    t.set_number("COMPAGA", number(g.COMPAGA));
    t.set_text("IMPBEM", g.IMPBEM);
    t.set_text("IMPBAL", g.IMPBAL);
    t.set_text("MOSIMP", g.MOSIMP);
    t.set_text("MOSTEL", g.MOSTEL);
    t.set_text("MOSCPF", g.MOSCPF);
    t.set_number("MARESQ", number(g.MARESQ));
    t.set_number("INIFOL", number(g.INIFOL));
    t.set_number("LINETI", number(g.LINETI));
    t.set_number("NRO_LIN", number(g.NRO_LIN));
  });
}

void MainMenu::SELITEMIMP(int code, int argument) {
  store::Globals& g = s_.globals;
  switch (code) {
    case 45: {
      call(ops_.choose_printer, argument);
      break;
    }
    case 46:
      g.MOSIMP = yes_no(ask({"Mostre antes de imprimir as Impressoras Existentes"}));
      g.MOSTEL = yes_no(ask({"Mostre antes de imprimir no video o texto a ser impresso"}));
      g.MOSCPF = yes_no(ask({"Crie uma copia do arquivo TXT com o CPF do arquivo impresso?"}));
      store_print_selection(true);
      break;
    case 47: {
      ui::Value copies = number(g.NRO_VIAS);
      ui::MensArgs args;
      args.var = &copies;
      args.picture = "@ 9";
      args.col = 'C';
      s_.messages.MENS(4, "Informe o nro vias (vezes) a imprimir", args);
      // Any entry is clamped into 1 to 9; for example, 0 or a non-number gives 1, so VIAS_CAR
      // becomes "1" and ITEM7 "&7-Vias 1".
      g.NRO_VIAS = std::clamp(integer(copies), 1, 9);
      g.VIAS_CAR = std::to_string(g.NRO_VIAS);
      items.ITEM7 = "&7-Vias " + g.VIAS_CAR;
      store_print_selection(false);
      break;
    }
    default: break;
  }
}

void MainMenu::MOS_CONFIMP() {
  const std::string printer = "Impressora " + std::string(text::rtrim(s_.globals.NOMEIMP));
  // One message box summarises items 1 to 4, the printer name and item 7.
  s_.messages.AVISOSN({items.ITEM1, items.ITEM2, items.ITEM3, items.ITEM4, printer, items.ITEM7},
                      0, {}, "Selecao para impressao");
}

// ---- Settings of the declaration editor and of the hand-over ---------------------------------

void MainMenu::save_mode(int argument) {
  store::Globals& g = s_.globals;
  if (argument == 1) {
    // Argument 1 asks for minutes, 2 stores 0, 3 stores 99, and any other argument returns without
    // saving. A starting value of 0 or 99 and above is shown as 15.
    if (g.TEMP_SAL == 0 || g.TEMP_SAL >= 99) g.TEMP_SAL = 15;
    ui::LDialog& d = s_.frame.LDLGSHOW(0, 0, 5, 35, "Tempo de gravação "_cp);
    const std::string_view prompt = "Tempo para gravar em minutos";
    const unsigned char attr = ui::standard_colour(s_.frame.csColorWin);
    s_.screen.write(2, 1, prompt, attr);
    ui::Value minutes = number(g.TEMP_SAL);
    ui::EntryField field(s_.screen, 2, 1 + static_cast<int>(prompt.size()) + 1, minutes, "@z 99",
                         ui::standard_colour(s_.frame.csColorGet), ui::standard_colour(s_.frame.csColorGetActive));
    s_.screen.show_cursor(true);
    ++d.reading;
    int exit_key;
    // Reading repeats while the field holds less than 1 minute; only Esc leaves with such a value.
    do {  // at least one minute
      exit_key = field.read(&s_.frame.keys(), &s_.frame);
    } while (exit_key != ui::key::kEsc && integer(minutes) < 1);
    --d.reading;
    s_.screen.show_cursor(false);
    d.close();
    // TEMP_SAL changes only when the field holds at least 1. Otherwise it keeps the shown value,
    // which is 15 if it had been 0 or 99, and mode 1 is still saved.
    if (integer(minutes) >= 1) g.TEMP_SAL = integer(minutes);
  } else if (argument == 2) {
    g.TEMP_SAL = 0;
  } else if (argument == 3) {
    g.TEMP_SAL = 99;
  } else {
    return;
  }
  // COMO_SAL keeps the chosen mode beside the minutes; TEMP_DES is written back unchanged.
  g.COMO_SAL = argument;
  store_settings(s_, kDefineTable, [&](dbf::Table& t) {
    t.set_number("COMO_SAL", number(g.COMO_SAL));
    t.set_number("TEMP_SAL", number(g.TEMP_SAL));
    t.set_number("TEMP_DES", number(g.TEMP_DES));
  });
}

void MainMenu::update_setting() {
  store::Globals& g = s_.globals;
  // A yes both stores VER_ATUAL "S" and runs the update check at once.
  const bool always = ask({"Deseja fazer essa verificação sempre na entrada?"_cp});
  g.VER_ATUAL = yes_no(always);
  store_settings(s_, kDefineTable, [&](dbf::Table& t) { t.set_text("VER_ATUAL", g.VER_ATUAL); });
  if (always) call(ops_.update_check, 1);
}

void MainMenu::adjustments(int argument) {
  store::Globals& g = s_.globals;
  if (argument == 1) {
    // "J" stands for the windowed screen and "N" for the full screen.
    g.OPCIRPF = ask({"Sim - Tela da declaracao com janela", "Nao - Tela inteira na Declaracao"}) ? "J" : "N";
    store_settings(s_, kConfigTable, [&](dbf::Table& t) { t.set_text("OPCIRPF", g.OPCIRPF); });
  } else if (argument == 2) {
    g.OPCFIM = s_.messages.MSGALERT({"1 - Declaracao termina vai para o menu inicial",
                                     "2 - Declaracao termina e fica na selecao"},
                                    {"1", "2"}, "", "Escolha", true);
    store_settings(s_, kConfigTable, [&](dbf::Table& t) { t.set_number("OPCFIM", number(g.OPCFIM)); });
  }
}

std::optional<int> MainMenu::ask_status(std::string_view prompt, int current) {
  store::Access a = s_.access();
  // The status table is opened only when it was closed and closed again only in that case, so a
  // table the caller had open stays open.
  const bool was_open = s_.workspace.held(kStatusTable) != nullptr;
  if (!was_open && !store::ABERTURA(a, kStatusTable)) return std::nullopt;
  dbf::Table& statuses = s_.workspace.table(kStatusTable);
  // Scans every row on each call, moving the table's position.
  auto exists = [&](int code) {
    for (statuses.go_top(); !statuses.eof(); statuses.skip()) {
      if (statuses.get_number("COD") == number(code)) return true;
    }
    return false;
  };
  ui::Value value = number(current);
  ui::MensArgs args;
  args.var = &value;
  args.picture = "@z 99";
  args.col = 'C';
  // The prompt accepts only codes present in the status table.
  args.valid = [&](const ui::Value& v) { return exists(integer(v)); };
  s_.messages.MENS(4, prompt, args);
  const int code = integer(value);
  const bool valid = exists(code);  // Esc leaves the prompt with no valid code
  if (!was_open) s_.workspace.close(kStatusTable);
  // nullopt covers both a table that could not be opened and a code not found; callers then keep
  // the old setting.
  if (!valid) return std::nullopt;
  return code;
}

void MainMenu::transfer_settings(int code, int argument) {
  store::Globals& g = s_.globals;
  const auto only_status = [&] {
    tell({std::string("A partir de agora somente as declarações com o Status "_cp) + STR(g.SOESTE, 2),
          "serão transferidas para o IRPF ao terminar a declaração"_cp});
  };
  const auto never = [&] {
    tell({"A partir de agora nenhuma declaração será transferida"_cp, " para o IRPF ao terminar a declaração"_cp});
  };
  // OPTTRAN is 0 for no transfer, 1 for all and 2 for status SOESTE only. All four fields are
  // saved together, except when the 64/1 status prompt gives nothing or the code and argument
  // match no case.
  if (code == 64 && argument == 1) {
    auto status = ask_status("Informe o código do Estatus para declaração transferida! "_cp, g.SOESTE);
    if (!status) return;
    g.SOESTE = *status;
    only_status();
    g.OPTTRAN = 2;
  } else if (code == 64 && argument == 2) {
    never();
    g.OPTTRAN = 0;
  } else if (code == 65 && argument == 1) {
    tell({"A partir de agora todas as declarações independente do status"_cp,
          "serão transferidas para o IRPF ao terminar a declaração"_cp});
    g.OPTTRAN = 1;
  } else if (code == 65 && argument == 2) {
    // 65/2 keeps a status-only setting and otherwise turns transfer off.
    if (g.OPTTRAN == 2) {
      only_status();
    } else {
      never();
      g.OPTTRAN = 0;
    }
  } else if (code == 66) {
    if (ask({"Após o envio deseja que o Estatus passe para transmitidas?"_cp})) {
      g.ENV_STAT = 1;
      // When no status code comes back, OPC_TRAN keeps its value while ENV_STAT is already 1.
      if (auto status = ask_status("Informe o código do Estatus de declaração transmitidas? "_cp, g.OPC_TRAN))
        g.OPC_TRAN = *status;
    } else {
      g.ENV_STAT = 0;
    }
  } else {
    return;
  }
  store_settings(s_, kConfigTable, [&](dbf::Table& t) {
    t.set_number("OPTTRAN", number(g.OPTTRAN));
    t.set_number("SOESTE", number(g.SOESTE));
    t.set_number("ENV_STAT", number(g.ENV_STAT));
    t.set_number("OPC_TRAN", number(g.OPC_TRAN));
  });
}

// ---- Backups ---------------------------------------------------------------------------------

std::optional<std::string> MainMenu::ask_drive() {
  // The prompt starts from the last drive letter; a blank answer gives nullopt.
  ui::Value drive = s_.globals.XDRIVE;
  ui::MensArgs args;
  args.var = &drive;
  args.picture = "@ !";
  args.col = 'C';
  s_.messages.MENS(4, "Informe a letra do Drive", args);
  std::string letter(text::trim(std::get<std::string>(drive)));
  if (letter.empty()) return std::nullopt;
  return letter;
}

void MainMenu::backup(int code, int argument) {
  store::Globals& g = s_.globals;
  if (!ops_.backup) return not_available();
  bool made = false;
  switch (code) {
    case 71:
      if (argument == 1) {
        tell({"Essa opção faz uma cópia direta dos dados"_cp, "Somente de uma pasta escolhida.",
              "Para copiar todas as pastas use Compacta todos"});
      }
      made = ops_.backup(code, argument);
      break;
    case 72:
    case 75: {
      // 75 closes the registry before the prompt as well; both 72 and 75 close it before the
      // backup runs.
      if (code == 75) s_.workspace.close(kRegistry);
      auto drive = ask_drive();
      // An empty answer sets XDRIVE to "A" and skips the backup; the registry is still reopened
      // below.
      g.XDRIVE = drive.value_or("A");
      if (!drive) break;
      s_.workspace.close(kRegistry);
      made = ops_.backup(code, argument);
      break;
    }
    case 73:
    case 76:
      s_.workspace.close(kRegistry);
      made = ops_.backup(code, argument);
      break;
    case 74:
      if (argument == 1 &&
          !ask({"Atenção! Recuperar uma cópia significa copiar TODOS os CPF"_cp,
                "contidos na pasta de origem sobre a pasta destino. ",
                "Se a intenção é copiar apenas alguns CPFs feito em outro local"_cp,
                "deve ser usada em Opção / Transfere declaração. Continua?"_cp}))
        break;
      made = ops_.backup(code, argument);
      break;
    default: break;
  }
  reopen_registry();
  // Only a completed 71, 73 or 74 with argument 1 sets ULTBACK to today plus 4 and saves it with
  // XDRIVE and ROTABACK.
  if (made && argument == 1 && (code == 71 || code == 73 || code == 74)) {
    g.ULTBACK = s_.clock.today() + 4;
    store_settings(s_, kConfigTable, [&](dbf::Table& t) {
      t.set_date("ULTBACK", g.ULTBACK);
      t.set_text("XDRIVE", g.XDRIVE);
      t.set_text("ROTABACK", g.ROTABACK);
    });
  }
}

void MainMenu::store_compression() {
  const store::Globals& g = s_.globals;
  store_settings(s_, kDefineTable, [&](dbf::Table& t) {
    t.set_text("PROCESSA", g.PROCESSA);
    t.set_text("PROGCOMP", g.PROGCOMP);
  });
}

void MainMenu::compressor() {
  store::Globals& g = s_.globals;
  // PROGCOMP "S" stands for 7zip and any other value for ICE; declining still saves the unchanged
  // values.
  const bool seven = g.PROGCOMP == "S";
  const std::string current = seven ? "7zip" : "ICE", other = seven ? "ICE" : "7zip";
  if (ask({"Para compactar esta configurado para utilizar",
           "o programa " + current + ". Troca para o " + other + " ?"}))
    g.PROGCOMP = seven ? "N" : "S";
  store_compression();
}

void MainMenu::processor() {
  store::Globals& g = s_.globals;
  // With ICE chosen the bit setting is left alone; PROCESSA "S" stands for 32 bits.
  if (g.PROGCOMP == "N") {
    tell({"O programa ICE não funciona em 64 bits. Troque para o 7Z"_cp});
  } else {
    const bool bits32 = g.PROCESSA == "S";
    const std::string current = bits32 ? "32" : "64", other = bits32 ? "64" : "32";
    if (ask({"O programa para compactar esta configurado para ser ",
             "usado em processador de " + current + " bits. Troca para " + other + " bits?"}))
      g.PROCESSA = bits32 ? "N" : "S";
  }
  store_compression();
}

// ---- Password items --------------------------------------------------------------------------

bool MainMenu::password_ops() const {
  // Both password items need all three callbacks.
  return ops_.password_exists && ops_.password_verify && ops_.password_set;
}

void MainMenu::password_toggle() {
  store::Globals& g = s_.globals;
  if (!password_ops()) return not_available();
  if (!g.QUERSEN) {
    // Turning the password on with none set asks for a new one first; giving up leaves QUERSEN off
    // and nothing is saved.
    if (!ops_.password_exists()) {  // nothing to ask for yet: the password is set first
      const auto fresh = ask_new_password(std::nullopt);
      if (!fresh) return;
      ops_.password_set(*fresh);
    }
    tell({"Na próxima entrada será pedida a senha"_cp});
    g.QUERSEN = true;
  } else {
    // Turning it off needs the current password when one exists; a wrong entry keeps QUERSEN on
    // and saves nothing.
    if (ops_.password_exists() &&
        !ops_.password_verify(read_password(s_, "Informe a Senha Atual ")))
      return tell({"Senha inválida!"_cp});
    g.QUERSEN = false;
  }
  store_settings(s_, kConfigTable, [&](dbf::Table& t) { t.set_logical("QUERSEN", g.QUERSEN); });
  refresh_bar();
}

void MainMenu::password_change() {
  if (!password_ops()) return not_available();
  std::optional<std::string> current;
  if (ops_.password_exists()) {
    bool right = false;
    // Two tries at the current password; an empty entry leaves without a message.
    for (int attempt = 0; attempt < 2 && !right; ++attempt) {
      current = read_password(s_, "Digite a Senha Atual");
      if (current->empty()) return;
      right = ops_.password_verify(*current);
      if (!right) tell({"Senha inválida!"_cp});
    }
    if (!right) return;
  }
  // current is passed so that the new password must differ from it.
  if (const auto fresh = ask_new_password(current)) ops_.password_set(*fresh);
}

std::optional<std::string> MainMenu::ask_new_password(const std::optional<std::string>& current) {
  // Leaving without a new password says the old one was kept, but only when there was an old one.
  const auto give_up = [&]() -> std::optional<std::string> {
    if (current) tell({"ATENÇÃO! A senha anterior foi mantida"_cp});
    return std::nullopt;
  };
  std::string fresh;
  bool accepted = false;
  for (int attempt = 0; attempt < 2 && !accepted; ++attempt) {
    fresh = read_password(s_, "Digite a Nova Senha");
    if (fresh.empty()) return give_up();
    // With no current password, any non-empty entry compares unequal to nullopt and is accepted.
    accepted = fresh != current;
    if (!accepted) tell({"A senha anterior não serve mais - Digite outra"_cp});
  }
  if (!accepted) return give_up();

  bool repeated = false;
  // The repeat also gets two tries, and any empty entry abandons the change.
  for (int attempt = 0; attempt < 2 && !repeated; ++attempt) {
    const std::string again = read_password(s_, "Repita a Nova Senha");
    if (again.empty()) return give_up();
    repeated = again == fresh;
    if (!repeated) tell({"Senha não consistente. Digite-a novamente"_cp});
  }
  if (!repeated) return give_up();
  return fresh;
}

}  // namespace kx::shell
