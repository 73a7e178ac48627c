/*
 * Runs an in-memory table of values through the general browser, adding cell editing, a copy
 * buffer and key routing. The constructor wraps each column as a browser column whose value reads
 * the held rows. run() installs take() as the browser's key hook for one read, and take() gives
 * each key to the caller's handler before the editor's own keys and the frame's bindings. edit()
 * and paste() write into the held cells, call accepted and redraw. MatrixWindow draws the framed,
 * titled layer the editor sits inside and closes it on destruction.
 */
#include "ui/matrix_browser.h"

#include <algorithm>

#include "ui/entry_field.h"
#include "ui/keys.h"
#include "ui/windows.h"

namespace kx::ui {

MatrixBrowser::MatrixBrowser(Frame& frame, Rect area, std::vector<MatrixColumn> columns,
                             Cells cells, BrowseColours colours)
    : frame_(frame),
      screen_(frame.screen()),
      columns_(std::move(columns)),
      source_(std::move(cells)),
      browser_(frame.screen(), area, source_, colours),
      colours_(colours) {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    BrowseColumn b;
    b.heading = columns_[c].heading;
    b.width = columns_[c].width;
    b.picture = columns_[c].picture;
    // Captures this, so the browser always reads the cells held in source_ at draw time.
    b.value = [this, c] { return source_.cell(c); };
    browser_.columns.push_back(std::move(b));
  }
  browser_.refresh();
}

Value& MatrixBrowser::cell(int row, int column) {
  // Uses at(), so a row or column out of range throws std::out_of_range instead of reading outside
  // the table.
  return source_.rows().at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

void MatrixBrowser::set_heading(int column, std::string heading) {
  // Both copies change: browser_'s is the one drawn; the heading is copied there before it is
  // moved into columns_.
  browser_.columns.at(static_cast<std::size_t>(column)).heading = heading;
  columns_.at(static_cast<std::size_t>(column)).heading = std::move(heading);
}

int MatrixBrowser::run() {
  Frame::ReadScope reading(frame_);
  ended_ = 0;
  // The hook lives only for this run; take() returns true only through end(), which records the
  // key run() returns.
  browser_.on_key = [this](int k, Browser&) { return take(k); };
  browser_.run();
  browser_.on_key = nullptr;
  return ended_;
}

bool MatrixBrowser::take(int k) {
  auto end = [this](int with) {
    ended_ = with;
    return true;
  };
  // A key the caller marks taken skips the editor's keys but still ends the editor if the caller's
  // action killed the read.
  const KeyUse use = on_key ? on_key(k) : KeyUse::pass;
  if (use == KeyUse::end) return end(k);
  if (use == KeyUse::pass) {
    if (k == key::kEsc || k == key::kTab || k == key::kShiftTab || k == key::kReadKilled)
      return end(k);
    if (k == key::kEnter || key::character(k)) {
      edit(k == key::kEnter ? 0 : k);
    } else if (k == key::alt('M')) {
      *buffer = cell(row(), column());
    } else if (k == key::alt('C')) {
      paste();
    } else if ((frame_.keys().run(k) || frame_.menu_hot_key(k)) && frame_.read_killed()) {
      return end(key::kReadKilled);
    }
  }
  if (frame_.read_killed()) return end(key::kReadKilled);
  return false;
}

void MatrixBrowser::edit(int first) {
  const int r = row(), c = column();
  if (editable && !editable(r, c)) return;
  int x = 0;
  // x is the left edge of the cell's column as shown; it stays 0 when shown_columns() does not
  // list the column.
  for (auto [i, left] : browser_.shown_columns())
    if (i == c) x = left;
  Value typed = cell(r, c);
  EntryField field(screen_, browser_.current_screen_row(), x, typed,
                   columns_[static_cast<std::size_t>(c)].picture, colours_.cell, colours_.selected);
  // The starting key is queued so the field reads it as its first keystroke and handles it like
  // any typed key.
  if (first) screen_.push_keys({first});
  screen_.show_cursor(true);
  const int k = field.read(&frame_.keys(), &frame_);
  screen_.show_cursor(false);
  // Esc or a killed read drops the edit: the cell keeps its old value.
  if (k == key::kEsc || k == key::kReadKilled || frame_.read_killed()) {
    browser_.refresh();
    return;
  }
  cell(r, c) = typed;
  if (accepted) accepted(r, c);
  browser_.refresh();
  // Leaving the field with PgDn/Down or PgUp/Up moves the cursor a row, after the value is stored.
  if (k == key::kPgDn || k == key::kDown) browser_.down();
  if (k == key::kPgUp || k == key::kUp) browser_.up();
}

void MatrixBrowser::paste() {
  const int r = row(), c = column();
  if (editable && !editable(r, c)) return;
  // Pastes only between values of the same alternative, so text never lands in a number cell.
  if (buffer->index() != cell(r, c).index()) return;
  cell(r, c) = *buffer;
  if (accepted) accepted(r, c);
  browser_.refresh();
}

MatrixWindow::MatrixWindow(Screen& screen, Rect outer, std::string_view title,
                           BrowseColours colours)
    : screen_(screen), outer_(outer) {
  const unsigned char attr = colours.frame;
  layer_ = screen.open_bare_layer(outer, {' ', attr});
  draw_box(screen, outer, attr);
  const int room = outer.width() - 2;
  const std::string_view shown = title.substr(0, static_cast<std::size_t>(std::max(0, room)));
  // Centres the title on the top border, cut to the width inside the corners: width 20 and title
  // Totals give room 18 and column left + 1 + 6 = left + 7.
  screen.write(outer.top, outer.left + 1 + (room - static_cast<int>(shown.size())) / 2, shown, attr);
}

MatrixWindow::~MatrixWindow() { screen_.close_layer(layer_); }

}  // namespace kx::ui
