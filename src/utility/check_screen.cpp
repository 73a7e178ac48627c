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

constexpr int kLineRow = 19, kGroupColumn = 15;
constexpr std::array<int, 3> kCountColumns = {42, 53, 65};  // errors, dangers, attentions
constexpr std::string_view kChecking =
    "Conferindo !!                       Erro     Perigo     Atenção"_cp;
constexpr std::string_view kChecked = "Conferido.  Resultado =======>  ";
constexpr std::string_view kReady = "Declaraçção OK e pronta para transferir"_cp;

// The "Conferindo !!" line of the dialog: the group being checked and the counts so far.
class CheckLine {
 public:
  explicit CheckLine(entry::Session& s)
      : s_(s), attr_(ui::standard_colour(s.colours.CORNORM)) {
    s_.screen.write(kLineRow, 2, kChecking, attr_);
  }
  void group(int g) { s_.screen.write(kLineRow, kGroupColumn, kCheckGroups[g], attr_); }
  void count(Grade g) {
    const int i = static_cast<int>(g) - 1;
    ++counts_[i];
    show_counts();
  }
  void done() {
    s_.screen.write(kLineRow, 2, text::pad_right(kChecked, kChecking.size()), attr_);
    show_counts();
  }
  int total() const { return counts_[0] + counts_[1] + counts_[2]; }

 private:
  void show_counts() {
    for (int i = 0; i < 3; ++i)
      s_.screen.write(kLineRow, kCountColumns[i], text::pad_left(std::to_string(counts_[i]), 2),
                      attr_);
    s_.screen.flush();
  }

  entry::Session& s_;
  unsigned char attr_;
  std::array<int, 3> counts_{};
};

std::string fs(const std::string& settings_folder) {
  return store::fs_path(text::rtrim(settings_folder));
}

// The declaration checked and its notes stored; false when it could not be read or stored
// (told).
bool check_and_store(entry::Session& s, const std::string& cpf, CheckLine& line,
                     std::vector<Note>& notes) {
  const std::string folder = fs(s.globals.LOCARQ), program = fs(s.globals.ARQDEF);
  const CheckMessages messages = read_check_messages(program, s.clock);
  std::optional<CheckDeclaration> d;
  {
    declaration::WorkFolder work(folder, declaration::WorkFolder::Use::read, s.clock);
    declaration::FolderRows rows(work, cpf);
    d = read_check_declaration(rows, declaration::tax_context({s.clock, program}));
  }
  if (!d) return false;
  const std::vector<CheckFinding> findings = check_declaration(*d, messages);
  for (int g = 0; g < static_cast<int>(kCheckGroups.size()); ++g) {
    line.group(g);
    for (const CheckFinding& f : findings)
      if (f.group == g) line.count(f.grade);
  }
  dbf::Table table = declaration::open_declaration_table(folder, kNotesTable,
                                                         dbf::OpenMode::shared, s.clock);
  store::Access a = s.access();
  const dbf::LockWait wait{declaration::kRecordWaitSeconds * 1000, 250,
                           [&a] { return a.op.escape_pressed(); }};
  if (!store_check_notes(table, cpf, {findings.begin(), findings.end()}, wait)) {
    s.messages.tell({std::string(store::kRecordNotSaved)});
    return false;
  }
  notes = notes_of(table, cpf);
  return true;
}

}  // namespace

void CONFERE(entry::Session& s, const std::string& cpf) {
  const std::string name = std::string(text::rtrim(s.globals.NOMECONTR)).substr(0, 30);
  s.frame.LDLGSHOW(1, 6, 21, 70, std::string("Conferência da declaração de "_cp) + name);
  CheckLine line(s);
  std::vector<Note> notes;
  bool checked = false;
  try {
    checked = check_and_store(s, cpf, line, notes);
  } catch (const MessagesMissing&) {
    s.messages.tell({std::string("Tabela de mensagens LisErro não encontrada.  "_cp)});
  }
  if (checked) {
    line.done();
    if (line.total() == 0) {
      s.messages.tell({std::string(kReady)});
    } else {
      std::vector<std::string> texts;
      for (const Note& n : notes) texts.push_back(text::pad_right(n.text, kNoteWidth));
      ui::PickList list(s.screen, ui::Rect{2, 2, 17, 63}, texts,
                        ui::standard_colour(s.colours.CORNORM),
                        ui::standard_colour(s.colours.CORSELE));
      list.run();
    }
  }
  s.frame.LDLGCLOSE();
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
