// One declaration of a generated work folder open for editing on a screen harness, with its
// screens and lists, as the running program has it.
#pragma once

#include <filesystem>
#include <string>

#include "declaration/editing.h"
#include "declaration/editor.h"
#include "declaration/list_editor.h"
#include "declaration/screens.h"
#include "declaration/work_folder.h"
#include "entry/screen_operator.h"
#include "support.h"
#include "ui/harness.h"

namespace kx::bench {

// One declaration of a generated folder of n taxpayers open for editing on a screen harness.
struct Editing {
  explicit Editing(int n) {
    h.frame.QZBASELSETUP();
    globals.NUSU = "98";
    globals.LOCARQ = generated_folder("SAVE", n) + "/";
    globals.LOCTRAB = data_folder() + "/SCREENS_AUX/";
    globals.ARQDEF = globals.LOCARQ;
    std::filesystem::remove_all(globals.LOCTRAB);  // nothing of an earlier run is left to restore
    std::filesystem::create_directories(globals.LOCTRAB);
    screens.set_list_editor(
        [this](int list, const declaration::ListArea& a) { return lists.EDITA(list, a); });
    declaration::WorkFolder folder(globals.LOCARQ, declaration::WorkFolder::Use::read,
                                   system_clock());
    globals.OPCAO_1 = declaration::kEditCommand;
    ok = editing.load(folder.cpfs().front(), declaration::Origin::existing, false);
  }
  ~Editing() {
    editing.discard();
    workspace.close_all();
  }
  // Screen `screen` at option `sub` fed `keys`.
  void run(int screen, int sub, const std::string& keys) {
    editor.state().TELA = screen;
    editor.state().OPCIR_1 = sub;
    h.type(keys);
    screens.run(screen, sub);
  }
  long full_redraw() {
    const long before = h.terminal.cells_drawn();
    h.screen.invalidate();
    h.screen.flush();
    return h.terminal.cells_drawn() - before;
  }

  ui::ScreenHarness h;
  store::Globals globals;
  store::Workspace workspace;
  entry::ScreenOperator op{h.messages};
  entry::Session session{h.clock,    h.screen, h.colours, h.frame, h.windows,
                         h.messages, globals,  workspace, op,      {}};
  declaration::FolderEditing editing{session, {}};
  declaration::DeclarationEditor editor{session, editing};
  declaration::DeclarationScreens screens{session, editor, [this] { return editing.open(); }};
  declaration::DeclarationLists lists{session, editor, screens, [this] { return editing.open(); }};
  bool ok = false;
};

}  // namespace kx::bench
