/*
 * Reads an origin and a destination folder for the transfer and the backups in one dialog, checks
 * them together, and offers the transfer's choice boxes. TRANOME takes the mode's title and table
 * check from kModes, proposes folders from the settings, and loops over the form: each typed
 * folder is mapped and checked by typed_folder, the pair by folders_usable, and only a pair that
 * passes ends the loop. On success the mode's remembered folder in the settings is updated.
 * scope_tables, transfer_choices and overwrite_equal_cpfs serve the transfer that follows the
 * dialog.
 */
#include "utility/folder_dialog.h"

#include <array>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/lookup.h"
#include "os/path.h"
#include "store/folder.h"
#include "ui/form.h"
#include "ui/key_bindings.h"
#include "ui/keys.h"
#include "ui/windows.h"

namespace kx::utility {
namespace {

// The fields sit on rows 2 and 4; their labels are written into the top border and the divider on
// row 3.
constexpr int kTop = 1, kLeft = 1, kBottom = 5, kRight = 78;
constexpr int kOriginRow = 2, kDestinationRow = 4, kFieldCol = 2;
constexpr std::string_view kPurpose = " KAPRIX";

// What each mode shows and proposes.
struct ModeText {
  FolderDialogMode mode;
  std::string_view title;
  // Passed to folders_usable as `with_tables`.
  bool checks_tables;  // the origin must hold the declaration tables 1..11
};

constexpr std::array<ModeText, 5> kModes{{
    {FolderDialogMode::transfer, "Transfere Declaração"_cp, true},
    {FolderDialogMode::backup, "Faz o Backup", true},
    {FolderDialogMode::restore, "Recupera o Backup", false},
    {FolderDialogMode::backup_official, "Faz o Backup", false},
    {FolderDialogMode::restore_official, "Recupera o Backup", false},
}};

// A mode not in the table falls back to the first entry, the transfer's.
const ModeText& mode_text(FolderDialogMode mode) {
  for (const ModeText& m : kModes)
    if (m.mode == mode) return m;
  return kModes.front();
}

// Each settings folder is right-trimmed; a restore proposes the backup's pair reversed, so
// ROTABACK is the origin.
FolderPair proposed(const store::Globals& g, FolderDialogMode mode) {
  const std::string current(text::rtrim(g.ROTADOANO)), back(text::rtrim(g.ROTABACK));
  const std::string transmitted(kTransmittedFolder);
  switch (mode) {
    case FolderDialogMode::transfer: return {current, std::string(text::rtrim(g.DESTINO))};
    case FolderDialogMode::backup: return {current, back};
    case FolderDialogMode::restore: return {back, current};
    case FolderDialogMode::backup_official: return {transmitted, back};
    case FolderDialogMode::restore_official: return {back, transmitted};
  }
  // Reached only for a value outside the enumerators; both folders are then empty.
  return {};
}

// A folder as typed: a Windows form mapped ("D:" alone is the drive's folder), nullopt with the
// reason told when it cannot name a folder the program can store.
std::optional<std::string> typed_folder(entry::Session& s, std::string_view typed) {
  const std::string_view t = text::trim(typed);
  if (t.empty()) {
    s.messages.tell({std::string("É necessário preencher o nome da Pasta"_cp)});
    return std::nullopt;
  }
  // The typed folder is mapped through the drive table; BAR_FORA is applied only to a result
  // longer than one character.
  std::string folder = store::stored_folder(t, s.globals.drives);
  if (folder.size() > 1) folder = store::BAR_FORA(folder);
  if (const std::string refusal = store::folder_refusal(folder); !refusal.empty()) {
    s.messages.tell({refusal});
    return std::nullopt;
  }
  return folder;
}

void draw_box(entry::Session& s, unsigned char attr) {
  ui::draw_box(s.screen, {kTop, kLeft, kBottom, kRight}, attr);
  // The divider spans the box: 78 - 1 - 1 = 76 fill characters between its two ends, 78 in all
  // from column 1 to column 78.
  const std::string rule = "\xC3" + std::string(kRight - kLeft - 1, '\xC4') + "\xB4";  // ├─┤
  s.screen.write(3, kLeft, rule, attr);
  s.screen.write(kTop, kLeft + 2, std::string("Drive e a Pasta ") + "Origem   ", attr);
  s.screen.write(3, kLeft + 2, std::string("Drive e a Pasta ") + "Destino  ", attr);
}

// The folder the case-blind lookup finds for a settings folder, or its plain path.
std::string resolved(const std::string& folder) {
  // Trailing slashes are dropped, except for a lone "/", before the case-blind lookup; when the
  // lookup finds nothing the plain path is used.
  std::string path = store::fs_path(text::rtrim(folder));
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const auto found = os::find_nocase(path);
  return found ? *found : path;
}

}  // namespace

bool folders_usable(store::Operator& op, const FolderPair& folders, bool with_tables) {
  // same_folder compares the names; same_file compares the resolved paths, so one folder spelt two
  // ways is refused too. The order matters: the destination is created by CRI_NDIR only after
  // every other check passed.
  if (store::same_folder(folders.origin, folders.destination) ||
      store::same_file(resolved(folders.origin), resolved(folders.destination))) {
    op.message_box({std::string("ATENÇÃO! As Pastas não podem ser iguais"_cp)});
    return false;
  }
  if (store::folder_presence(folders.origin) != os::Presence::present) {
    op.message_box(
        {std::string("Pasta de  origem "_cp) + folders.origin + std::string(" inexistente !!")});
    return false;
  }
  // Only an unknown presence stops here; a destination known to be missing goes on to CRI_NDIR,
  // which may create it.
  if (store::folder_presence(folders.destination) == os::Presence::unknown) {
    op.message_box({std::string("Foi colocado o Disquete?")});
    return false;
  }
  // A true result from VEJA_ARQ for the origin's tables 1..11 refuses the pair, only in the modes
  // with checks_tables.
  if (with_tables && store::VEJA_ARQ(op, 11, folders.origin, "IMP", "15")) return false;
  return store::CRI_NDIR(op, folders.destination, kPurpose);
}

std::optional<FolderPair> TRANOME(entry::Session& s, FolderDialogMode mode) {
  const ModeText& m = mode_text(mode);
  const FolderPair start = proposed(s.globals, mode);
  // Padded to the stored folder width so each field opens at full length.
  ui::Value origin = text::pad_right(start.origin, store::kFolderWidth);
  ui::Value destination = text::pad_right(start.destination, store::kFolderWidth);

  const unsigned char attr = ui::standard_colour(s.colours.CORNORM);
  const unsigned char active = ui::colour_of(s.colours.CORNORM, ui::ColourRole::kEnhanced, attr);
  s.frame.LDLGSHOW(kTop, kLeft, kBottom, kRight, std::string(m.title));
  draw_box(s, attr);

  ui::Form form(s.frame, attr, active);
  // Each field's leave check re-runs typed_folder on its own value, so a bad folder is told as the
  // operator leaves it.
  const auto folder_rule = [&s](ui::Value& v) {
    return [&s, &v] { return typed_folder(s, std::get<std::string>(v)).has_value(); };
  };
  form.add({kOriginRow, kFieldCol, &origin, "@S76", {}, folder_rule(origin)});
  form.add({kDestinationRow, kFieldCol, &destination, "@S76", {}, folder_rule(destination)});
  // F1: the folder list; the folder chosen fills the field being edited.
  declaration::DeclarationValues none;
  ui::KeyScope keys(s.frame.keys());
  keys.set(ui::key::f(1), [&s, &none] {
    ui::ClipboardField* field = s.frame.editing();
    // F1 outside a field does nothing; the chosen folder is padded to the field width before it
    // replaces the field's value.
    if (!field) return;
    declaration::Lookup lookup(s, none);
    if (const auto choice = lookup.GERAL3({"M->ORIGEM", field->value()}))
      field->assign(text::pad_right(std::get<std::string>(choice->value), store::kFolderWidth));
  });

  std::optional<FolderPair> chosen;
  std::size_t field = 0;
  for (;;) {
    form.display();
    // read starts in field `field`; Esc leaves `chosen` empty.
    if (form.read(field) == ui::key::kEsc) break;
    // Both folders are checked again once the form ends, whatever field the operator left last.
    const auto o = typed_folder(s, std::get<std::string>(origin));
    const auto d = typed_folder(s, std::get<std::string>(destination));
    if (!o || !d) {
      // With a bad origin the form goes back to field 0; only when the origin passed and the
      // destination failed does it go to field 1.
      field = o ? 1 : 0;
      continue;
    }
    const FolderPair folders{*o, *d};
    if (!folders_usable(s.op, folders, m.checks_tables)) {
      // A failed pair check always goes back to the origin.
      field = 0;
      continue;
    }
    chosen = folders;
    break;
  }
  s.frame.LDLGCLOSE();
  if (!chosen) return std::nullopt;
  // Reached only with a chosen pair: restores keep their origin in ROTABACK, backups their
  // destination, so a backup and its restore propose the same folder.
  switch (mode) {
    case FolderDialogMode::transfer: s.globals.DESTINO = chosen->destination; break;
    case FolderDialogMode::backup:
    case FolderDialogMode::backup_official: s.globals.ROTABACK = chosen->destination; break;
    case FolderDialogMode::restore:
    case FolderDialogMode::restore_official: s.globals.ROTABACK = chosen->origin; break;
  }
  return chosen;
}

std::vector<int> scope_tables(TransferScope scope) {
  std::vector<int> tables;
  const auto add = [&](int from, int to) {
    for (int n = from; n <= to; ++n)
      if (n != 9) tables.push_back(n);
  };
  switch (scope) {
    case TransferScope::everything: add(1, 20); break;
    case TransferScope::tax_only:
      add(1, 14);
      add(20, 20);
      break;
    case TransferScope::rural_only: add(15, 19); break;
  }
  return tables;
}

std::optional<TransferChoices> transfer_choices(entry::Session& s) {
  const auto box = [&s](std::string_view text, std::vector<std::string> buttons) {
    return s.messages.MSGALERT({std::string(text)}, std::move(buttons));
  };
  TransferChoices c;
  // MSGALERT numbers the buttons from 1 in their order and gives 0 when the box is closed without
  // one; any 0 abandons all three choices.
  const int extent = box("PARCIAL - Copia alguns selecionados ; TOTAL  - Copia todos da pasta      ",
                         {"Parcial", "Total "});
  if (extent == 0) return std::nullopt;
  c.partial = extent == 1;
  const int kind = box("COPIAR - Copia e mantem o original ; MOVER - Copia e APAGA o original  ",
                       {"Copiar", "Mover"});
  if (kind == 0) return std::nullopt;
  // "Mover" is the second button, so 2 means move.
  c.move = kind == 2;
  const int scope =
      box("Tudo - Transfere IR e MVN ;So IR - Transfere so o IR  ;So MVN Transfere so o MVN",
          {"Tudo", std::string("Só Ir"_cp), std::string("Só MVN"_cp)});
  if (scope == 0) return std::nullopt;
  // 1 is "Tudo", 2 "Só Ir", any other button "Só MVN".
  c.scope = scope == 1   ? TransferScope::everything
            : scope == 2 ? TransferScope::tax_only
                         : TransferScope::rural_only;
  return c;
}

bool overwrite_equal_cpfs(entry::Session& s) {
  // A Yes ("Sim") means overwrite, a No skips the CPF.
  return s.messages.ask({"Encontrando CPF iguais ", std::string("Sim - Sobrepõe os dados"_cp),
                         std::string("Não - Salta o CPF      "_cp)});
}

}  // namespace kx::utility
