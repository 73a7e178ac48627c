// The matrix editor (MBROWSE, GETMTX, MOSBROW): a fixed table of cells held in memory (numbers
// or text, shown through their column's mask), one screen row a row of cells, the cursor on one
// cell, moved as in the table browser (ui/browser.h).
//
// Enter, or a printable key as its first keystroke, edits the current cell with its column's
// mask (GETMTX) unless `editable` refuses the cell, in which case the key is ignored; Esc
// abandons the edit. Alt-M copies the current cell into the copy buffer and Alt-C pastes it into
// an editable cell of the same kind. Tab, Shift-Tab and Esc end the editor. The caller's key
// handler sees every key first (Enter included) and may take it or end the editor with it; a key
// nobody takes runs the action the frame binds to it (a save, the calculator), and an action that
// kills the read ends the editor with key::kReadKilled.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/browser.h"
#include "ui/frame.h"
#include "ui/row_source.h"

namespace kx::ui {

struct MatrixColumn {
  std::string heading;  // CP850
  int width = 10;
  std::string picture;
};

class MatrixBrowser {
 public:
  using Cells = std::vector<std::vector<Value>>;
  enum class KeyUse { pass, taken, end };

  MatrixBrowser(Frame& frame, Rect area, std::vector<MatrixColumn> columns, Cells cells,
                BrowseColours colours = {});
  MatrixBrowser(const MatrixBrowser&) = delete;
  MatrixBrowser& operator=(const MatrixBrowser&) = delete;

  // Columns kept at the left while the others pan.
  void set_frozen(int columns) { browser_.frozen = columns; }
  // GETMTX's refusals: false leaves the cell (row, column: 0-based) as it is.
  std::function<bool(int row, int column)> editable;
  // A cell was typed or pasted; its new value is in place.
  std::function<void(int row, int column)> accepted;
  // Every key before the editor's own.
  std::function<KeyUse(int key)> on_key;
  // The copy buffer of Alt-M and Alt-C (the editor's own unless the caller shares one).
  Value* buffer = &own_buffer_;

  // MBROWSE: runs until a key ends it; returns that key.
  int run();

  Value& cell(int row, int column);
  int row() const { return static_cast<int>(browser_.row_bookmark()); }
  int column() const { return browser_.column(); }
  void go_to(int row, int column) { browser_.position(row, column); }
  void set_heading(int column, std::string heading);
  // Draws the cells again (after the caller changed them).
  void refresh() { browser_.refresh(); }
  // GETMTX on the current cell; `first` the key that started it (0: Enter).
  void edit(int first = 0);

 private:
  bool take(int k);
  void paste();

  Frame& frame_;
  Screen& screen_;
  std::vector<MatrixColumn> columns_;
  ArraySource source_;
  Browser browser_;
  BrowseColours colours_;
  Value own_buffer_;
  int ended_ = 0;
};

// MOSBROW's window: a framed layer over `outer` with `title` on its top line, closed when the
// window goes; the editor goes inside().
class MatrixWindow {
 public:
  MatrixWindow(Screen& screen, Rect outer, std::string_view title, BrowseColours colours = {});
  ~MatrixWindow();
  MatrixWindow(const MatrixWindow&) = delete;
  MatrixWindow& operator=(const MatrixWindow&) = delete;

  Rect inside() const { return {outer_.top + 1, outer_.left + 1, outer_.bottom - 1, outer_.right - 1}; }

 private:
  Screen& screen_;
  Rect outer_;
  int layer_;
};

}  // namespace kx::ui
