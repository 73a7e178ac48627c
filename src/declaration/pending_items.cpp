// The pending items of a registry row (F11): the notes of table 11 of that taxpayer, in the order
// of their codes, edited in the folder's table itself. A note is written under its record lock,
// a new one appended under the append lock; Del deletes one after the question. While the
// registry marks the declaration open on a terminal the notes are only shown: the declaration's
// working copy of them would be saved over any change made here.
#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/taxpayer_screens.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "ui/browser.h"
#include "ui/entry_field.h"
#include "ui/keys.h"

namespace kx::declaration {

namespace {

// The registry's table number: its current row gives the taxpayer whose notes are shown.
constexpr int kRegistry = 9;
// The notes' table number, opened here with ABERTURA when the workspace does not already hold it.
constexpr int kNotes = 11;
constexpr ui::Rect kArea{2, 9, 16, 70};
// A 60-character text mask, shared by the entry field and the browser column, so a new note starts
// as 60 blanks.
constexpr std::string_view kMask = "@s60";

// The notes of one taxpayer in the order of their codes (CODERR), then of their records.
class NoteRows : public ui::RowSource {
 public:
  // Positions are taken at construction, so the browser sees the notes from its first draw.
  NoteRows(dbf::Table& notes, std::string cpf) : t_(notes), cpf_(std::move(cpf)) { reload(); }

  // Rebuilds the row list after any write: a note appended or deleted changes both membership and
  // order, so positions are reread from the table rather than patched.
  void reload() {
    std::vector<std::pair<int64_t, uint32_t>> found;  // code, record
    // Order 1 is the one the CPF is sought on; the loop stops at the first row of another CPF or
    // at eof.
    t_.set_order(1);
    for (bool on = t_.seek(cpf_); on && !t_.eof() && text::trim(t_.get_text("CPF")) == cpf_;
         t_.skip())
      found.emplace_back(t_.get_number("CODERR").to_int(), t_.recno());
    // Stable, so notes with equal codes keep the order in which the index scan met them.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    rows_.clear();
    for (const auto& f : found) rows_.push_back(f.second);
    // Keeps the cursor inside the shrunken list: with 3 rows and the cursor on the last, a
    // deletion leaves 2 rows and the cursor on the second.
    at_ = std::min(at_, rows_.empty() ? 0 : rows_.size() - 1);
    if (!rows_.empty()) t_.go_to(rows_[at_]);
  }
  bool go_top() override { return at(0); }
  bool go_bottom() override { return at(static_cast<long>(rows_.size()) - 1); }
  // Returns the rows actually moved, clamped at either end: on row 1 of 3, skip(5) lands on row 2
  // and returns 1.
  long skip(long n) override {
    if (rows_.empty()) return 0;
    const long to = std::clamp(static_cast<long>(at_) + n, 0L, static_cast<long>(rows_.size()) - 1);
    const long moved = to - static_cast<long>(at_);
    at(to);
    return moved;
  }
  // Bookmarks are record numbers, so they survive a reload that reorders the rows; 0 stands for an
  // empty list.
  long bookmark() const override { return rows_.empty() ? 0 : static_cast<long>(rows_[at_]); }
  bool go_to(long bookmark) override {
    const auto it = std::find(rows_.begin(), rows_.end(), static_cast<uint32_t>(bookmark));
    return it != rows_.end() && at(it - rows_.begin());
  }

 private:
  // Out-of-range positions fail without moving the table, which go_top and go_bottom rely on for
  // an empty list.
  bool at(long i) {
    if (i < 0 || i >= static_cast<long>(rows_.size())) return false;
    at_ = static_cast<std::size_t>(i);
    t_.go_to(rows_[at_]);
    return true;
  }
  dbf::Table& t_;
  std::string cpf_;
  std::vector<uint32_t> rows_;
  std::size_t at_ = 0;
};

// The note under the cursor (a new one on the blank row) edited and written under its lock.
void edit_note(entry::Session& s, ui::Browser& browser, NoteRows& rows, const std::string& cpf,
               int first) {
  // `first` is the key that opened the edit, or 0 for Enter; pushed back as a key, it becomes the
  // note's first typed character.
  dbf::Table& notes = s.workspace.table(kNotes);
  const bool appending = browser.empty() || browser.on_blank_row();
  if (!appending) rows.go_to(browser.row_bookmark());
  ui::Value typed = appending ? ui::Value(std::string(60, ' ')) : ui::Value(notes.get_text("OBSERV"));
  const ui::BrowseColours colours;
  ui::EntryField f(s.screen, browser.current_screen_row(), kArea.left + 1, typed, kMask,
                   colours.cell, colours.selected);
  if (first) s.screen.push_keys({first});
  s.screen.show_cursor(true);
  const int k = f.read(&s.frame.keys(), &s.frame);
  s.screen.show_cursor(false);
  // An aborted read writes nothing and takes no lock.
  if (k == ui::key::kEsc || k == ui::key::kReadKilled || s.frame.read_killed()) return;
  store::Access a = s.access();
  s.workspace.select(kNotes);
  if (appending) {
    // When the append lock is not obtained the note is not written and the typed text is lost.
    if (!store::ADD_REC(a, 5)) return;
    notes.set_text("CPF", cpf);
  } else {
    // Goes back to the browsed record after selecting the notes area, since the lock is taken on
    // the current record.
    notes.go_to(static_cast<uint32_t>(browser.row_bookmark()));
    if (!store::REC_LOCK(a, 5)) return;
  }
  notes.set_text("OBSERV", std::get<std::string>(typed));
  const long record = notes.recno();
  // Releases the record or append lock as soon as the text is written, so other terminals can edit
  // the notes.
  notes.unlock_all();
  rows.reload();
  // The cursor follows the written record by number, wherever the reload sorted it.
  browser.position(record, 0);
}

void delete_note(entry::Session& s, ui::Browser& browser, NoteRows& rows) {
  if (browser.empty() || browser.on_blank_row()) return;
  if (!s.messages.ask({std::string("Confirma a Exclusão dessa linha?"_cp)})) return;
  dbf::Table& notes = s.workspace.table(kNotes);
  store::Access a = s.access();
  s.workspace.select(kNotes);
  notes.go_to(static_cast<uint32_t>(browser.row_bookmark()));
  if (!store::REC_LOCK(a, 5)) return;
  notes.delete_record();
  notes.unlock_all();
  rows.reload();
  // After the reload the clamped position names the neighbouring note; with no notes left the
  // browser goes to its first row.
  if (!browser.position(rows.bookmark(), 0)) browser.first_row();
}

}  // namespace

void MOS_PEND(entry::Session& s) {
  dbf::Table& registry = s.workspace.table(kRegistry);
  if (registry.eof()) return;
  const std::string cpf(text::trim(registry.get_text("CPF")));
  const std::string terminal(text::trim(registry.get_text("NUSUAT")));
  store::Access a = s.access();
  const int previous = s.workspace.current();
  // A notes table the workspace already held keeps its order and record, restored on leaving; one
  // opened here is closed again.
  const bool notes_open = s.workspace.held(kNotes) != nullptr;
  if (!notes_open && !store::ABERTURA(a, kNotes)) {
    s.workspace.select(previous);
    return;
  }
  dbf::Table& notes = s.workspace.table(kNotes);
  const int notes_order = notes.order();
  const uint32_t notes_record = notes.recno();
  // A registry row whose NUSUAT names a terminal means the declaration is open there.
  const bool read_only = !terminal.empty();
  if (read_only) {
    s.messages.AVISOSN({std::string("A declaração desse contribuinte está aberta no terminal "_cp) +
                            terminal,
                        std::string("As pendências só podem ser vistas, sem alteração."_cp)},
                       0);
  }
  {
    ui::LDialog& dialog = s.frame.LDLGSHOW(kArea.top, kArea.left, kArea.bottom, kArea.right,
                                           "Pendências"_cp);
    NoteRows rows(notes, cpf);
    const unsigned char cell = ui::standard_colour(s.colours.COR_CLI_HE);
    ui::Browser browser(s.screen, kArea, rows,
                        {cell, ui::standard_colour(s.colours.COR_ESC_CL), cell, cell});
    browser.columns = {{std::string("           Notas e observações"_cp), 60, std::string(kMask),
                        [&notes] { return ui::Value(notes.get_text("OBSERV")); }}};
    // Read-only browsing shows no blank row, so no note can be appended.
    browser.blank_row = !read_only;
    // True ends the browser; in read-only mode every key but Esc and a killed read is ignored.
    browser.on_key = [&](int key, ui::Browser& b) {
      if (key == ui::key::kEsc || key == ui::key::kReadKilled) return true;
      if (read_only) return false;
      if (key == ui::key::kEnter || ui::key::character(key)) {
        edit_note(s, b, rows, cpf, key == ui::key::kEnter ? 0 : key);
      } else if (key == ui::key::kDel) {
        delete_note(s, b, rows);
      }
      b.refresh();
      return false;
    };
    browser.first_row();
    browser.run();
    dialog.close();
  }
  if (notes_open) {
    notes.set_order(notes_order);
    notes.go_to(notes_record);
  } else {
    s.workspace.close(kNotes);
  }
  s.workspace.select(previous);
}

}  // namespace kx::declaration
