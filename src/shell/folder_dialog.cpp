/*
 * Shows a boxed browser over the folder list table (slot kFolderList) with a mark column, a folder
 * column and a trailing blank row for appending. Enter on the mark of a real row edits the mark,
 * Enter on the folder column or the blank row asks for a folder, and Del deletes the row. Every
 * edit is typed on a one-line prompt drawn on the box's bottom row, which the browser leaves free
 * by ending one row above it. Each edit positions the table on the browser's row, locks or appends
 * through the session's access, writes, unlocks, and then the list is selected again and the
 * browser refreshed.
 */
#include "shell/folder_dialog.h"

#include "base/cp850.h"
#include "base/text.h"
#include "entry/table_rows.h"
#include "shell/folders.h"
#include "store/access_lock.h"
#include "store/folder.h"
#include "ui/browser.h"
#include "ui/entry_field.h"
#include "ui/keys.h"

namespace kx::shell {
namespace {

// The browser gets rows kTop to kBottom-1, so row kBottom stays free for the edit line; the box is
// 73-16+1 = 58 columns wide.
constexpr int kTop = 2, kLeft = 16, kBottom = 18, kRight = 73;
constexpr int kEditRow = kBottom;
// Display width of the folder column, matching the S52 scroll picture the folder is typed through.
constexpr int kFolderShown = 52;

// Shared by the edit helpers: the session, the folder list table, and the normal and active
// colours of the edit line.
struct DialogContext {
  entry::Session& s;
  dbf::Table& list;
  unsigned char attr, active;
};

// Reads a value on the dialog's edit line; nullopt on Esc.
std::optional<std::string> edit_line(DialogContext& c, std::string_view label, std::string value,
                                     std::string_view picture) {
  // The label is padded to the full 58-column width, so a longer label from an earlier prompt
  // leaves nothing behind.
  c.s.screen.write(kEditRow, kLeft, text::pad_right(label, kRight - kLeft + 1), c.attr);
  ui::Value v = std::move(value);
  ui::EntryField field(c.s.screen, kEditRow, kLeft + static_cast<int>(label.size()), v, picture,
                       c.attr, c.active);
  const int k = field.read(&c.s.frame.keys(), &c.s.frame);
  // Cleared whatever the exit key was, so the bottom row is blank again before the browser
  // redraws.
  c.s.screen.write(kEditRow, kLeft, std::string(kRight - kLeft + 1, ' '), c.attr);
  if (k == ui::key::kEsc) return std::nullopt;
  // v was initialised with a string, so it is read back as one.
  return std::get<std::string>(v);
}

// The folder cell: a Windows form mapped; refused empty, relative or longer than the field;
// created when missing and the operator agrees.
std::optional<std::string> ask_folder(DialogContext& c, std::string current) {
  // A refusal or a declined creation loops back to the prompt; only Esc or an accepted folder
  // leaves.
  for (;;) {
    auto typed = edit_line(c, "Pasta: ", text::pad_right(current, store::kFolderWidth), "@S52");
    if (!typed) return std::nullopt;
    // stored_folder maps a Windows form through the session's drive table; an empty result is
    // refused with a message and asked again.
    const std::string folder = store::stored_folder(text::trim(*typed), c.s.globals.drives);
    if (folder.empty()) {
      c.s.messages.tell({std::string("É necessário preencher o nome da Pasta"_cp)});
      continue;
    }
    // An empty refusal means the text is acceptable, and CRI_NDIR then decides; when it returns
    // false the prompt repeats.
    if (const std::string refusal = store::folder_refusal(folder); !refusal.empty())
      c.s.messages.tell({refusal});
    else if (store::CRI_NDIR(c.s.op, folder, kOwnPurpose))
      return folder;
    // The prompt is shown again with the trimmed text as typed, not the mapped form, so the
    // operator corrects their own spelling.
    current = std::string(text::trim(*typed));
  }
}

// "S" is never written here: TROCASIM unmarks the other rows, marks this one and makes it the work
// folder. Empty or "N" is written directly under a record lock, and anything else is refused with
// a message.
void edit_mark(DialogContext& c) {
  const auto typed = edit_line(c, "Sel: ", c.list.get_text("SELEC"), "@!");
  if (!typed) return;
  const std::string mark(text::trim(*typed));
  if (mark == "S") {
    TROCASIM(c.s, 1);
    return;
  }
  if (!mark.empty() && mark != "N") {
    c.s.messages.tell({std::string("Digite S de sim ou N de não"_cp)});
    return;
  }
  // When REC_LOCK fails the row is left untouched.
  store::Access a = c.s.access();
  if (!store::REC_LOCK(a)) return;
  c.list.set_text("SELEC", mark);
  c.list.unlock_all();
}

// A blank row starts the prompt empty; an existing row starts from its stored folder without
// trailing blanks. A new row is appended with ADD_REC and given mark "N", so appending never
// selects a folder.
void edit_folder(DialogContext& c, bool new_row) {
  const auto folder = ask_folder(c, new_row ? "" : std::string(text::rtrim(c.list.get_text("DIRETOR"))));
  if (!folder) return;
  store::Access a = c.s.access();
  if (new_row ? !store::ADD_REC(a, 2) : !store::REC_LOCK(a)) return;
  c.list.set_text("DIRETOR", *folder);
  if (new_row) c.list.set_text("SELEC", "N");
  c.list.unlock_all();
}

}  // namespace

void folder_dialog(entry::Session& s) {
  dbf::Table& list = s.workspace.table(kFolderList);
  s.workspace.select(kFolderList);
  DialogContext c{s, list, ui::standard_colour(s.colours.CORNORM),
                  ui::colour_of(s.colours.CORNORM, ui::ColourRole::kEnhanced, 0x70)};
  s.frame.LDLGSHOW(kTop, kLeft, kBottom, kRight, "Pastas");
  entry::TableRows rows(list);
  ui::Browser browser(s.screen, {kTop, kLeft, kBottom - 1, kRight}, rows);
  browser.columns = {rows.column("SELEC", "Sel", "@!"),
                     rows.column("DIRETOR", "Drive e Pasta", "@S52")};  // shown as typed
  browser.columns[1].width = kFolderShown;
  browser.blank_row = true;
  // Returning true ends run(); every other path returns false and keeps browsing.
  browser.on_key = [&](int key, ui::Browser& b) {
    if (key == ui::key::kEsc) return true;
    // An empty list counts as the blank row, so Enter appends and Del does nothing.
    const bool blank = b.on_blank_row() || b.empty();
    // The helpers act on the table's current record, so the table is moved to the browser's row
    // first.
    if (!blank) list.go_to(static_cast<uint32_t>(b.row_bookmark()));
    if (key == ui::key::kEnter) {
      if (b.column() == 0 && !blank)
        edit_mark(c);
      else
        edit_folder(c, blank);
    } else if (key == ui::key::kDel && !blank) {
      // Del removes the row only when REC_LOCK succeeds.
      store::Access a = s.access();
      if (store::REC_LOCK(a)) {
        list.delete_record();
        list.unlock_all();
      }
    } else {
      // Unhandled keys go back to the browser with no refresh.
      return false;
    }
    // The list is selected again after every edit so the refresh and later moves act on it.
    s.workspace.select(kFolderList);
    b.refresh();
    return false;
  };
  browser.run();
  s.frame.LDLGCLOSE();
}

}  // namespace kx::shell
