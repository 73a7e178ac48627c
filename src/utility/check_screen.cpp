#include "utility/check_screen.h"

#include <array>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/command_environment.h"
#include "declaration/cpf_prompt.h"
#include "declaration/open_declaration.h"
#include "declaration/work_folder.h"
#include "store/access_lock.h"
#include "store/folder.h"
#include "ui/colour.h"
#include "ui/pick_list.h"
#include "utility/check_notes.h"
#include "utility/check_reading.h"
#include "utility/check_rules.h"

namespace kx::utility {

namespace {

constexpr int kDialogLineRow = 19, kScreenLineRow = 22, kGroupColumn = 15;
constexpr std::array<int, 3> kCountColumns = {42, 53, 65};  // errors, dangers, attentions
constexpr std::string_view kChecking =
    "Conferindo !!                       Erro     Perigo     Atenção"_cp;
constexpr std::string_view kChecked = "Conferido.  Resultado =======>  ";

// The "Conferindo !!" line (in the dialog, or on the declaration's screen): the group being
// checked and the counts so far, then the result.
class CheckLine {
 public:
  CheckLine(entry::Session& s, int row)
      : s_(s), row_(row), attr_(ui::standard_colour(s.colours.CORNORM)) {
    s_.screen.write(row_, 2, kChecking, attr_);
  }
  // The groups named in turn as their findings are counted.
  void show(const std::vector<CheckFinding>& findings) {
    for (int g = 0; g < static_cast<int>(kCheckGroups.size()); ++g) {
      s_.screen.write(row_, kGroupColumn, kCheckGroups[g], attr_);
      for (const CheckFinding& f : findings)
        if (f.group == g) ++counts_[static_cast<int>(f.grade) - 1];
      show_counts();
    }
    s_.screen.write(row_, 2, text::pad_right(kChecked, kChecking.size()), attr_);
    show_counts();
  }

 private:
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

std::string fs(const std::string& settings_folder) {
  return store::fs_path(text::rtrim(settings_folder));
}

// The declaration of `cpf` in the work folder checked, its notes stored; nullopt when it could
// not be read or its notes not stored (told).
std::optional<std::vector<CheckFinding>> check_and_store(entry::Session& s, const std::string& cpf,
                                                         CheckLine& line) {
  const std::string folder = fs(s.globals.LOCARQ), program = fs(s.globals.ARQDEF);
  const CheckMessages messages = read_check_messages(program, s.clock);
  std::optional<CheckDeclaration> d;
  {
    declaration::WorkFolder work(folder, declaration::WorkFolder::Use::read, s.clock);
    declaration::FolderRows rows(work, cpf);
    d = read_check_declaration(rows, declaration::tax_context({s.clock, program}));
  }
  if (!d) return std::nullopt;
  std::vector<CheckFinding> findings = check_declaration(*d, messages);
  line.show(findings);
  dbf::Table table = declaration::open_declaration_table(folder, kNotesTable,
                                                         dbf::OpenMode::shared, s.clock);
  store::Access a = s.access();
  const dbf::LockWait wait{declaration::kRecordWaitSeconds * 1000, 250,
                           [&a] { return a.op.escape_pressed(); }};
  if (!store_check_notes(table, cpf, {findings.begin(), findings.end()}, wait)) {
    s.messages.tell({std::string(store::kRecordNotSaved)});
    return std::nullopt;
  }
  return findings;
}

void tell(entry::Session& s, const std::vector<std::string>& lines) {
  if (!lines.empty()) s.messages.tell(lines);
}

const char kNoMessages[] = "Tabela de mensagens LisErro não encontrada.";

}  // namespace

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
  if (findings && findings->empty()) {
    tell(s, check_message(*findings, 1));
  } else if (findings) {
    std::vector<std::string> texts;
    const std::string folder = fs(s.globals.LOCARQ);
    dbf::Table table = declaration::open_declaration_table(folder, kNotesTable,
                                                           dbf::OpenMode::read_only, s.clock);
    for (const Note& n : notes_of(table, cpf)) texts.push_back(text::pad_right(n.text, kNoteWidth));
    ui::PickList list(s.screen, ui::Rect{2, 2, 17, 63}, texts,
                      ui::standard_colour(s.colours.CORNORM),
                      ui::standard_colour(s.colours.CORSELE));
    list.run();
  }
  s.frame.LDLGCLOSE();
}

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

void check_command(entry::Session& s, std::function<void()> choose_folder) {
  declaration::PromptServices services;
  services.choose_folder = std::move(choose_folder);
  for (;;) {
    const declaration::PromptResult r = declaration::GET_CODIGO(s, 13, services);
    if (r.outcome == declaration::PromptResult::Outcome::left) return;
    if (!r.chosen() || r.is_new) continue;
    s.globals.ULT_CPF = s.globals.CPF = r.cpf;
    CONFERE(s, r.cpf);
    store::Access a = s.access();
    declaration::end_of_declaration(a, r.cpf);
    return;
  }
}

}  // namespace kx::utility
