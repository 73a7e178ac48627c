/*
 * Runs the consistency check on screen and stores its findings as the taxpayer's notes. CheckLine
 * draws the "Conferindo !!" line, counting findings group by group and then showing the result.
 * The CPF form of CONFERE reads the declaration from the work folder, checks it and stores the
 * notes under a record lock, then opens the notes list when there are findings. The
 * open-declaration form checks the declaration in the editor and writes the findings only into its
 * working copy of the notes. check_command prompts for the CPF and runs the CPF form.
 */
#include "utility/check_screen.h"

#include <array>
#include <functional>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/cpf_prompt.h"
#include "declaration/editing.h"
#include "declaration/editor.h"
#include "declaration/list_editor.h"
#include "declaration/open_declaration.h"
#include "declaration/work_folder.h"
#include "declaration/work_folder_reading.h"
#include "store/access_lock.h"
#include "store/folder.h"
#include "ui/colour.h"
#include "utility/check_notes.h"
#include "utility/check_reading.h"
#include "utility/check_rules.h"

namespace kx::utility {

namespace {

// The check line sits on row 19 inside the dialog and on row 22 on the declaration's screens;
// group names start at column 15.
constexpr int kDialogLineRow = 19, kScreenLineRow = 22, kGroupColumn = 15;
// Indexed by grade minus one, so a grade-1 finding is counted at column 42 and a grade-3 finding
// at column 65.
constexpr std::array<int, 3> kCountColumns = {42, 53, 65};  // errors, dangers, attentions
constexpr std::string_view kChecking =
    "Conferindo !!                       Erro     Perigo     Atenção"_cp;
constexpr std::string_view kChecked = "Conferido.  Resultado =======>  ";

// The "Conferindo !!" line (in the dialog, or on the declaration's screen): the group being
// checked and the counts so far, then the result.
class CheckLine {
 public:
  // The heading is drawn at construction, so the line shows before the slow reads of the check
  // begin.
  CheckLine(entry::Session& s, int row)
      : s_(s), row_(row), attr_(ui::standard_colour(s.colours.CORNORM)) {
    s_.screen.write(row_, 2, kChecking, attr_);
  }
  // The groups named in turn as their findings are counted.
  void show(const std::vector<CheckFinding>& findings) {
    // The counts add up across groups. With a grade-1 finding in group 0 and a grade-3 finding in
    // group 2, the line shows 1 0 0 after group 0 and 1 0 1 from group 2 on; a group outside 0..5
    // is never counted.
    for (int g = 0; g < static_cast<int>(kCheckGroups.size()); ++g) {
      s_.screen.write(row_, kGroupColumn, kCheckGroups[g], attr_);
      for (const CheckFinding& f : findings)
        if (f.group == g) ++counts_[static_cast<int>(f.grade) - 1];
      show_counts();
    }
    // The padding blanks the line to the heading's full width, which also wipes the count columns,
    // so the counts are drawn again next.
    s_.screen.write(row_, 2, text::pad_right(kChecked, kChecking.size()), attr_);
    show_counts();
  }

 private:
  // Each count is right-aligned in two places; the flush lets the operator watch the counts as
  // each group is passed.
  void show_counts() {
    for (int i = 0; i < 3; ++i)
      s_.screen.write(row_, kCountColumns[i], text::pad_left(std::to_string(counts_[i]), 2),
                      attr_);
    s_.screen.flush();
  }

  entry::Session& s_;
  int row_;
  unsigned char attr_;
  std::array<int, 3> counts_{};
};

// The folder setting is trimmed of trailing blanks before it becomes a file-system path.
std::string fs(const std::string& settings_folder) {
  return store::fs_path(text::rtrim(settings_folder));
}

// `write` given the work folder's notes table, open shared, and the wait of a record lock; false
// when it wrote nothing (told).
bool write_notes(entry::Session& s,
                 const std::function<bool(dbf::Table&, const dbf::LockWait&)>& write) {
  // The notes table is opened shared. Record locks wait up to kRecordWaitSeconds and give up when
  // Escape is pressed.
  dbf::Table notes = declaration::open_declaration_table(fs(s.globals.LOCARQ), kNotesTable,
                                                         dbf::OpenMode::shared, s.clock);
  store::Access a = s.access();
  const dbf::LockWait wait{declaration::kRecordWaitSeconds * 1000, 250,
                           [&a] { return a.op.escape_pressed(); }};
  // Any refusal by `write`, for example a lock that timed out, is reported once here as record not
  // saved.
  if (write(notes, wait)) return true;
  s.messages.tell({std::string(store::kRecordNotSaved)});
  return false;
}

// The declaration of `cpf` in the work folder checked, its notes stored; nullopt when it could
// not be read or its notes not stored (told).
std::optional<std::vector<CheckFinding>> check_and_store(entry::Session& s, const std::string& cpf,
                                                         CheckLine& line) {
  // The messages are read first; when their table is missing, MessagesMissing propagates to
  // CONFERE, which reports it.
  const CheckMessages messages = read_check_messages(fs(s.globals.ARQDEF), s.clock);
  const std::optional<CheckDeclaration> d = declaration::read_from_work_folder(
      s, cpf, [](declaration::DeclarationRows& rows, const tax::Context& context) {
        return read_check_declaration(rows, context);
      });
  // A declaration that cannot be read returns before the line shows any count.
  if (!d) return std::nullopt;
  std::vector<CheckFinding> findings = check_declaration(*d, messages);
  // The counts are shown before storing, so they stay visible even when the store then fails.
  line.show(findings);
  const bool stored = write_notes(s, [&](dbf::Table& notes, const dbf::LockWait& wait) {
    return store_check_notes(notes, cpf, {findings.begin(), findings.end()}, wait);
  });
  if (!stored) return std::nullopt;
  return findings;
}

// check_message can return no lines, and this keeps an empty tell from opening a message.
void tell(entry::Session& s, const std::vector<std::string>& lines) {
  if (!lines.empty()) s.messages.tell(lines);
}

// Kept in UTF-8 and converted to CP850 where it is told.
const char kNoMessages[] = "Tabela de mensagens LisErro não encontrada.";

// List 11 over the notes of `cpf`, loaded with the declaration as command 13 loads it; what the
// operator changes there is stored back in the notes table, since the command's working copies
// are dropped when it ends.
void notes_list(entry::Session& s, const std::string& cpf) {
  declaration::FolderEditing editing(s, {});
  if (!editing.load(cpf, declaration::Origin::existing, false)) return;
  declaration::OpenDeclaration& d = *editing.open();
  declaration::DeclarationEditor editor(s, editing);
  declaration::DeclarationScreens screens(s, editor, [&d] { return &d; });
  declaration::DeclarationLists lists(s, editor, screens, [&d] { return &d; });
  // The working copy is read before and after the list, and the notes table is written only when
  // the operator changed something.
  dbf::Table& copy = d.copy(kNotesTable);
  const std::vector<Note> shown = notes_in_copy(copy);
  lists.EDITA(kNotesTable, {ui::Rect{0, 0, -1, -1}, false, declaration::ListScope{}});
  const std::vector<Note> kept = notes_in_copy(copy);
  // When the notes are unchanged nothing is written, and no lock is taken.
  if (kept == shown) return;
  write_notes(s, [&](dbf::Table& notes, const dbf::LockWait& wait) {
    return store_notes(notes, cpf, kept, wait);
  });
}

}  // namespace

// The name is trimmed and cut to 30 characters for the title. A clean check shows its message
// inside the dialog. Findings open the list only after the dialog has closed. A failed read or
// store ends with the dialog closed and nothing more.
void CONFERE(entry::Session& s, const std::string& cpf) {
  const std::string name = std::string(text::rtrim(s.globals.NOMECONTR)).substr(0, 30);
  s.frame.LDLGSHOW(1, 6, 21, 70, std::string("Conferência da declaração de "_cp) + name);
  CheckLine line(s, kDialogLineRow);
  std::optional<std::vector<CheckFinding>> findings;
  try {
    findings = check_and_store(s, cpf, line);
  } catch (const MessagesMissing&) {
    s.messages.tell({cp850::from_utf8(kNoMessages)});
  }
  if (findings && findings->empty()) tell(s, check_message(*findings, 1));
  s.frame.LDLGCLOSE();
  if (findings && !findings->empty()) notes_list(s, cpf);
}

// When messages are missing, this returns no findings without drawing counts or touching the notes
// copy. Otherwise the findings reach only the working copy, with no table lock taken here.
std::vector<CheckFinding> CONFERE(entry::Session& s, declaration::OpenDeclaration& d, int mode) {
  CheckLine line(s, kScreenLineRow);
  std::vector<CheckFinding> findings;
  try {
    const CheckMessages messages = read_check_messages(fs(s.globals.ARQDEF), s.clock);
    findings = check_declaration(read_open_declaration(d), messages);
  } catch (const MessagesMissing&) {
    s.messages.tell({cp850::from_utf8(kNoMessages)});
    return {};
  }
  line.show(findings);
  store_check_notes_in_copy(d.copy(kNotesTable), d.cpf(), {findings.begin(), findings.end()});
  tell(s, check_message(findings, mode));
  return findings;
}

// The prompt repeats until a CPF with a declaration is chosen or the operator leaves it; one check
// then ends the command.
void check_command(entry::Session& s, std::function<void()> choose_folder) {
  declaration::PromptServices services;
  services.choose_folder = std::move(choose_folder);
  for (;;) {
    const declaration::PromptResult r = declaration::GET_CODIGO(s, 13, services);
    if (r.outcome == declaration::PromptResult::Outcome::left) return;
    // A new CPF has no declaration to check, so the prompt is shown again.
    if (!r.chosen() || r.is_new) continue;
    // Both the current and the last CPF are set before the check runs.
    s.globals.ULT_CPF = s.globals.CPF = r.cpf;
    CONFERE(s, r.cpf);
    store::Access a = s.access();
    declaration::end_of_declaration(a, r.cpf);
    return;
  }
}

}  // namespace kx::utility
