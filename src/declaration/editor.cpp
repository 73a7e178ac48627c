/*
 * DeclarationEditor drives the editing of one taxpayer. DECLARA loops on the CPF prompt, and edit
 * loads the declaration, then alternates between the menu bar and GIRO's sequence of screens until
 * leaving_ is set, then saves or discards. Menu choices and function keys only set pending_ and
 * end the current read, so edit's loop then runs GIRO. GIRO asks the screen runner for each screen
 * and picks the next one from the key that ended it. Data goes through EditorServices, and calls
 * that can throw table, file or value errors run inside guarded.
 */
#include "declaration/editor.h"

#include <algorithm>

#include "dbf/index_file.h"
#include "dbf/table.h"
#include "declaration/declaration_rows.h"
#include "os/error.h"
#include "ui/keys.h"
#include "ui/picture.h"
#include "ui/windows.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;

}  // namespace

DeclarationEditor::DeclarationEditor(entry::Session& session, EditorServices& services)
    : s_(session), data_(services) {}

// A missing or non-text field gives "", so tests such as == "S" are false for it.
std::string DeclarationEditor::text(std::string_view name) const {
  const ui::Value* v = data_.values().find(name);
  if (!v || !std::holds_alternative<std::string>(*v)) return {};
  std::string t = std::get<std::string>(*v);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// A missing or non-Decimal ESTATUS counts as 0.
int DeclarationEditor::status() const {
  const ui::Value* v = data_.values().find("ESTATUS");
  return v && std::holds_alternative<Decimal>(*v) ? static_cast<int>(std::get<Decimal>(*v).to_int()) : 0;
}

bool DeclarationEditor::protected_status() const { return status() == s_.globals.STATRAVA; }

void DeclarationEditor::protection_message() {
  s_.messages.AVISOSN({std::string("Declaração com Status de proteção contra alteração."_cp),
                       std::string("Logo não é permitido salvar qualquer modificação!"_cp)},
                      0);
}

bool DeclarationEditor::hands_over_at_end() const {
  return s_.globals.OPTTRAN == 1 || (s_.globals.OPTTRAN == 2 && status() == s_.globals.SOESTE);
}

void DeclarationEditor::hand_over(const std::string& cpf) {
  if (!hand_over_) return not_available();
  guarded([&] { hand_over_(cpf); });
}

void DeclarationEditor::not_available() { s_.messages.AVISOSN({std::string(ui::kNotAvailable)}, 0); }

GiroFlags DeclarationEditor::giro_flags() const {
  return {text("TEMRURAL") == "S", text("ATV_BRASIL") == "N", state_.PVEZ};
}

MenuFlags DeclarationEditor::menu_flags() const {
  return {state_.QTD_DEP > 0,       text("TEMRURAL") == "S", text("ATV_BRASIL") == "N",
          text("USAPADRAO") == "S", text("DECFINAL") == "S", text("DECSAIDA") == "S"};
}

// Only the six listed exception types are caught; any other propagates out of guarded.
bool DeclarationEditor::guarded(const std::function<void()>& work) {
  auto report = [this](const std::exception& e) {
    s_.messages.AVISOSN({std::string("Erro inesperado na declaração:"_cp), e.what(),
                         std::string("A declaração continua aberta."_cp)},
                        0);
    return false;
  };
  try {
    work();
    return true;
  } catch (const dbf::TableError& e) {
    return report(e);
  } catch (const dbf::FieldOverflow& e) {
    return report(e);
  } catch (const dbf::IndexDamaged& e) {
    return report(e);
  } catch (const StoreError& e) {
    return report(e);
  } catch (const os::Error& e) {
    return report(e);
  } catch (const DecimalOverflow& e) {
    return report(e);
  }
}

ui::KeyAction DeclarationEditor::guarded_key(std::function<void()> work) {
  return [this, work = std::move(work)] { guarded(work); };
}

bool DeclarationEditor::load(const std::string& cpf, Origin origin, bool restore) {
  bool loaded = false;
  guarded([&] { loaded = data_.load(cpf, origin, restore); });
  return loaded;
}

// While the prompt runs, Alt-I and Alt-T are bound to empty actions; the scope undoes this on
// return.
void DeclarationEditor::DECLARA() {
  ui::KeyScope main_keys(s_.frame.keys());
  main_keys.set(key::alt('I'), {});
  main_keys.set(key::alt('T'), {});
  data_.close_copies();
  int command = s_.globals.OPCAO_1;
  if (command == 51) return not_available();
  for (;;) {
    s_.globals.LRECUPERA = false;
    std::optional<CpfChoice> choice = data_.choose_cpf();
    if (!choice) break;
    // CPF and ULT_CPF take the chosen CPF before any load is tried.
    s_.globals.ULT_CPF = s_.globals.CPF = choice->cpf;
    if (command == 11) {
      // kEnd ends DECLARA; kPrompt shows the CPF prompt again.
      if (edit(*choice) == After::kEnd) break;
      continue;
    }
    if (command == 61) {
      // The load settles an unfinished save of this terminal; the hand-over reads the folder.
      data_.close_copies();
      if (load(choice->cpf, Origin::existing, false)) {
        data_.close_copies();
        hand_over(choice->cpf);
      }
    } else {
      not_available();  // 12, 13, 51
    }
    // Every command other than 11 ends after one choice.
    break;
  }
  s_.globals.LESTOUNADECL = false;
}

void DeclarationEditor::bind_keys(ui::KeyScope& keys) {
  // F1..F12 and Alt-F1/F2 all go through function_key inside guarded.
  for (int n = 1; n <= 12; ++n) {
    keys.set(key::f(n), guarded_key([this, n] { function_key(key::f(n)); }));
  }
  keys.set(key::alt_f(1), guarded_key([this] { function_key(key::alt_f(1)); }));
  keys.set(key::alt_f(2), guarded_key([this] { function_key(key::alt_f(2)); }));
  // The Alt-W intermediate save is bound only when TEMP_SAL is below 99.
  if (s_.globals.TEMP_SAL < 99) keys.set(key::alt('W'), guarded_key([this] { SAL_DEC(); }));
  keys.set(key::alt('S'), [this] { not_available(); });
  keys.set(key::alt('H'), guarded_key([this] {
    state_.SEMHORA = !state_.SEMHORA;
    data_.stop_clock(state_.SEMHORA);
  }));
  keys.set(key::alt('T'), [this] {
    SAI_DA_DEC(111);
    end_reads();
    if (window_) window_->end();
  });
}

// Does nothing unless a screen is pending or leaving is set; the kill callback undoes both and
// sets INI back to "N".
void DeclarationEditor::end_reads() {
  if (!pending_ && !leaving_) return;
  s_.frame.kill_read([this] {
    pending_.reset();
    leaving_ = false;
    state_.INI = "N";
  });
}

void DeclarationEditor::function_key(int k) {
  if (k == key::f(1)) data_.store_summary();
  // Starts from an empty place, so the key alone chooses the screen.
  pending_ = next_place({}, k, giro_flags());
  if (window_) window_->end();
}

DeclarationEditor::After DeclarationEditor::edit(const CpfChoice& choice) {
  // A failed load returns to the CPF prompt.
  if (!load(choice.cpf, choice.origin, choice.restore)) return After::kPrompt;
  // State starts fresh for each declaration; SEM_SALV starts the automatic-save clock.
  state_ = EditorState{};
  state_.PVEZ = choice.origin == Origin::new_taxpayer;
  state_.SEM_SALV = s_.clock.monotonic_ms();
  leaving_ = false;
  pending_.reset();

  ui::KeyScope keys(s_.frame.keys());
  bind_keys(keys);
  guarded([this] { state_.QTD_DEP = data_.dependants(); });
  std::string title;
  // A title is built only when OPCIRPF is "J"; otherwise the window has none and LESTOUNADECL is
  // set.
  if (s_.globals.OPCIRPF == "J") {
    title = "CPF:" + ui::transform(choice.cpf, "@R 999.999.999-99") + " - " + text("NOMECONTR");
  } else {
    s_.globals.LESTOUNADECL = true;
  }
  ui::LDialog& window = s_.frame.LDLGSHOW(1, 0, 24, 79, title);
  window_ = &window;
  window.sbDraw({std::string(ui::kCols, ' ')});  // one part: the message and status line
  // A menu choice goes through MENU2SELECT, then ends the read and the window so the loop below
  // sees pending_ or leaving_.
  CREATEMAINMENU(window, s_.colours.CORMENU, state_.QTD_DEP > 0, [this](int code) {
    guarded([this, code] { MENU2SELECT(code); });
    end_reads();
    if (window_) window_->end();
  });
  auto menus = editor_menus();
  int highlight = 0;
  // For a new taxpayer the bar opens on the "&Iden." menu; if it were missing, find would give
  // menus.size().
  if (state_.PVEZ) {
    highlight = static_cast<int>(std::find(menus.begin(), menus.end(), "&Iden.") - menus.begin());
  }
  bool first = true;
  After after = After::kPrompt;
  for (;;) {
    // A pending screen runs GIRO; the first pass opens the menu; later passes activate the bar
    // until leaving is decided.
    while (!leaving_) {
      if (pending_) {
        if (!guarded([this] { GIRO(); })) state_.TELA = 0;  // back to the menu bar
        continue;
      }
      if (first) {
        first = false;
        s_.frame.open_menu(highlight);
        continue;
      }
      s_.frame.LACTIVATE(false);
    }
    // With INI "I" the declaration is discarded; otherwise a final save is tried. A failed save
    // shows kNotSaved, clears leaving_ and INI, and editing goes on.
    if (state_.INI == "I") {
      if (guarded([this] { data_.discard(); })) {
        after = After::kEnd;
        break;
      }
    } else {
      bool saved = false;
      // Whether to hand over is decided from the status before the save.
      const bool hand_over_after = hands_over_at_end();
      if (guarded([&] { saved = data_.save(1); }) && saved) {
        if (hand_over_after) hand_over(choice.cpf);
        after = s_.globals.OPCFIM == 1 ? After::kEnd : After::kPrompt;
        break;
      }
      s_.messages.AVISOSN({std::string(kNotSaved)}, 0);
    }
    leaving_ = false;
    state_.INI = "N";
  }
  window_ = nullptr;
  window.close();
  return after;
}

// Applies the decision from menu2select to the editor state. drop_spouse sets I9_4 and I9_5 to "N"
// and I13_1C..I13_5C to 0, each only when the field exists.
void DeclarationEditor::MENU2SELECT(int code) {
  state_.OPCIR_1 = code;
  MenuDecision d = menu2select(code, menu_flags());
  if (d.drop_spouse) {
    for (const char* name : {"I9_4", "I9_5"}) {
      if (data_.values().has(name)) data_.values().set(name, std::string("N"));
    }
    for (int n = 1; n <= 5; ++n) {
      std::string name = "I13_" + std::to_string(n) + "C";
      if (data_.values().has(name)) data_.values().set(name, Decimal(0));
    }
  }
  if (!d.message.empty()) s_.messages.AVISOSN(d.message, 0);
  // Empty or zero decision fields keep the values already in the state.
  if (!d.I1_1.empty()) state_.I1_1 = d.I1_1;
  if (!d.I1_11.empty()) state_.I1_11 = d.I1_11;
  if (d.TIPO_BEM) state_.TIPO_BEM = d.TIPO_BEM;
  if (!d.DAY_TRADE.empty()) state_.DAY_TRADE = d.DAY_TRADE;
  if (d.help) not_available();
  if (d.leave) SAI_DA_DEC(d.leave);
  if (code == 62) data_.refresh_notes();
  if (d.screen) pending_ = Place{d.screen, d.sub, d.debt_half};
  // Dependants are recounted after every menu choice.
  state_.QTD_DEP = data_.dependants();
}

long DeclarationEditor::VETEMPO() { return data_.elapsed_seconds(); }

long DeclarationEditor::VETAMHO() {
  if (state_.TELA == 7) {
    data_.store_summary();
    data_.store_registry();
  }
  long size = data_.data_size();
  // The size goes into TAM_USO only if the declaration has that field.
  if (data_.values().has("TAM_USO")) data_.values().set("TAM_USO", Decimal(size));
  return size;
}

// The index line in window 1 (colours COR_TEL2, COR_TEL1, COR_TEL3), then the editing time and
// the data size.
void DeclarationEditor::draw_screen_line() {
  const auto& c = s_.colours;
  s_.windows.REDEFJAN(1, c.COR_TEL2, c.COR_TEL1, c.COR_TEL3, 1, 0, 1, ui::kCols - 1, 0);
  s_.windows.ESCRJAN(1, index_line(state_.TELA));
  // Minutes are whole minutes of VETEMPO, so 125 seconds shows "Tempo: 2 min".
  std::string info = "Tempo: " + std::to_string(VETEMPO() / 60) + " min  Bytes: " +
                     std::to_string(VETAMHO());
  s_.screen.write(24, 0, info, static_cast<unsigned char>(c.COR_TEL1));
}

void DeclarationEditor::GIRO() {
  // Starts at the pending place, or at Place{} when none is set; normalise may turn it into screen
  // 0, which ends the sequence.
  Place p = pending_.value_or(Place{});
  pending_.reset();
  for (;;) {
    p = normalise(p, giro_flags());
    state_.TELA = p.screen;
    if (p.screen == 0) break;
    state_.OPCIR_1 = p.sub;
    state_.debt_half = p.debt_half;
    draw_screen_line();
    // Without a runner each screen ends at once as with Esc.
    int k = runner_ ? runner_(p.screen, p.sub) : key::kEsc;
    state_.ULTTECLA = k;
    if (leaving_) break;
    // Automatic save: with TEMP_SAL 10 and 600000 ms since SEM_SALV, minutes is 10 and SAL_DEC
    // runs. Only values 1..97 enable it.
    int minutes = static_cast<int>((s_.clock.monotonic_ms() - state_.SEM_SALV) / 60000);
    int every = s_.globals.TEMP_SAL;
    if (every >= 1 && every <= 97 && minutes >= every) SAL_DEC();
    if (k == key::f(1)) data_.store_summary();
    // A screen asked for while the screen ran takes priority over the one the key would choose.
    Place next = pending_ ? *pending_ : next_place(p, k, giro_flags());
    pending_.reset();
    // Leaving screen 6 ends the new-taxpayer state.
    if (p.screen == 6) state_.PVEZ = false;
    p = next;
  }
  state_.TELA = 0;
}

void DeclarationEditor::SAL_DEC() {
  if (protected_status()) return protection_message();
  // SEM_SALV moves only when the save succeeds, so a failed save is retried on the next screen
  // change.
  if (s_.globals.TEMP_SAL < 98 && data_.save(0)) state_.SEM_SALV = s_.clock.monotonic_ms();
}

// A protected declaration always leaves with INI "I", so edit discards it. Code 17 asks first: "N"
// stays, "I" discards, and any other answer saves. Other codes leave with INI unchanged, which
// edit treats as a save unless it is "I".
bool DeclarationEditor::SAI_DA_DEC(int code) {
  if (protected_status()) {
    protection_message();
    state_.INI = "I";
    return leaving_ = true;
  }
  if (code == 17) {
    ui::Value answer = s_.messages.AVISOSN(
        {std::string("Termina a Declaração?"_cp), "Sim...  Salva tudo e sai.       ",
         std::string("Não...  Volte para a declaração."_cp), std::string("Ignore. Sai sem salvar as alterações."_cp)},
        3);
    const std::string& a = std::get<std::string>(answer);
    if (a == "N") return false;
    state_.INI = a == "I" ? "I" : "S";
    return leaving_ = true;
  }
  return leaving_ = true;
}

}  // namespace kx::declaration
