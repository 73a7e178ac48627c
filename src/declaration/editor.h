// The declaration editor on the screen: the entry of the one-taxpayer commands (DECLARA), the
// declaration's menu bar and its dispatcher, the screen sequence (GIRO), the editing keys, the
// intermediate and automatic saves and the leaving of a declaration.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/cp850.h"
#include "declaration/editor_menu.h"
#include "declaration/editor_services.h"
#include "declaration/giro.h"
#include "entry/session.h"

namespace kx::declaration {

// Runs screen `screen` at sub-screen `sub` and returns the key that ended it (0 when the
// declaration is being left, see DeclarationEditor::leaving()).
using ScreenRunner = std::function<int(int screen, int sub)>;

// Hands the declaration of a CPF, as stored in the work folder, over to the official program.
using HandOver = std::function<void(const std::string& cpf)>;

// The open declaration's state that the screens read.
struct EditorState {
  int TELA = 0, OPCIR_1 = 0, ULTTECLA = 0, TELANT = 0;
  bool PVEZ = false;
  bool debt_half = false;       // screens 22, 23
  std::string INI = "N";        // "S" save, "I" discard, "N" not decided
  bool SEMHORA = false;         // editing clock stopped
  int64_t SEM_SALV = 0;         // monotonic ms of the last save
  int QTD_DEP = 0;
  std::string I1_1 = "J", I1_11 = "S", DAY_TRADE;
  int TIPO_BEM = 0;
};

class DeclarationEditor {
 public:
  DeclarationEditor(entry::Session& session, EditorServices& services);

  // The runner of the entry screens (DeclarationScreens::run); without one a screen asked for
  // ends at once as with Esc.
  void set_screen_runner(ScreenRunner runner) { runner_ = std::move(runner); }
  // The hand-over of command 61 and of a declaration ended with a final save when OPTTRAN asks
  // for it; without one the operator is told it is not available.
  void set_hand_over(HandOver hand_over) { hand_over_ = std::move(hand_over); }

  // The one-taxpayer command globals.OPCAO_1.
  void DECLARA();

  void MENU2SELECT(int code);
  void GIRO();
  void SAL_DEC();
  // True when leaving is decided.
  bool SAI_DA_DEC(int code);
  // Seconds spent on the declaration.
  long VETEMPO();
  // Bytes of declaration data, into TAM_USO; on screen 7 the summary and registry values are
  // first written into their working copies.
  long VETAMHO();

  bool leaving() const { return leaving_; }
  const EditorState& state() const { return state_; }
  EditorState& state() { return state_; }
  // TECLAMUDA: a screen asked for (by a key, a menu choice or a screen's rule) ends the screen
  // shown; the sequence goes on there.
  bool screen_asked() const { return pending_.has_value(); }
  void ask_screen(Place p) { pending_ = p; }
  void forget_screen() { pending_.reset(); }
  // ESTATUS is STATRAVA: the declaration cannot be saved; the message that says so.
  bool protected_status() const;
  void protection_message();

 private:
  enum class After { kPrompt, kEnd };
  After edit(const CpfChoice& choice);
  // Runs `work`; a table, file or value error is shown in a message box instead of ending the
  // command. False when one was.
  bool guarded(const std::function<void()>& work);
  ui::KeyAction guarded_key(std::function<void()> work);
  bool load(const std::string& cpf, Origin origin, bool restore);
  int status() const;  // ESTATUS of the open declaration
  // OPTTRAN 1, or 2 with the declaration's status SOESTE: a final save hands it over.
  bool hands_over_at_end() const;
  void hand_over(const std::string& cpf);
  void bind_keys(ui::KeyScope& keys);
  void function_key(int key);
  void draw_screen_line();
  GiroFlags giro_flags() const;
  MenuFlags menu_flags() const;
  std::string text(std::string_view name) const;
  void not_available();
  // A screen asked for or the leaving decided while a field is read ends the read; when the field
  // refuses its value both are undone.
  void end_reads();

  entry::Session& s_;
  EditorServices& data_;
  ScreenRunner runner_;
  HandOver hand_over_;
  EditorState state_;
  std::optional<Place> pending_;  // a screen asked for from the menu bar
  bool leaving_ = false;
  ui::LDialog* window_ = nullptr;
};

// The message of a final save that failed: the operator stays in the declaration.
inline constexpr std::string_view kNotSaved =
    "Os dados NÃO foram salvos. Continue na declaração e tente salvar de novo."_cp;

}  // namespace kx::declaration
