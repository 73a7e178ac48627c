/*
 * Keeps ten window records and draws them on the Screen. Each record holds a rectangle, three
 * colour strings, a type and the window's last text. ABREJAN saves the screen area a window will
 * cover, together with the Screen's top layer id, and draws its frame. ESCRJAN expands runs and
 * lays the text out row by row, switching colours and adding a shadow for type 7. FECHAJAN puts
 * the saved cells back, and move chains these three calls to redraw a window elsewhere.
 */
#include "ui/windows.h"

#include <algorithm>

namespace kx::ui {

// The count is stored as a single byte, so only its low 8 bits count.
std::string REP(int count) {
  return std::string{'\x04', static_cast<char>(static_cast<unsigned char>(count))};
}

Windows::Windows(Screen& screen, ColourSettings& colours) : screen_(screen), colours_(colours) {
  // Every window starts with the whole screen as its rectangle, no frame, and the numbers 48, 112
  // and 7 turned into colour strings by ACHACOR.
  for (int i = 1; i <= kCount; ++i) DEFINEJAN(i, 48, 112, 7, 1, 1, 25, 80, 0);
}

WindowEntry* Windows::entry(int id) {
  return id >= 1 && id <= kCount ? &entries_[static_cast<std::size_t>(id - 1)] : nullptr;
}

void Windows::REDEFJAN(int id, int c1, int c2, int c3, int top, int left, int bottom, int right,
                       int type) {
  WindowEntry* w = entry(id);
  // A type 7 window's stored bottom is the given bottom plus 2.
  if (!w) return;
  *w = WindowEntry{id, ACHACOR(c1), ACHACOR(c2), ACHACOR(c3), top, left,
                   type == 7 ? bottom + 2 : bottom, right, type, {}};
}

void Windows::REDFATR(int id, int role, int attr) {
  WindowEntry* w = entry(id == 0 ? kMessageWindow : id);
  if (!w) return;
  // Roles other than 1 to 3 change nothing.
  std::string* c = role == 1 ? &w->colour1 : role == 2 ? &w->colour2 : role == 3 ? &w->colour3 : nullptr;
  if (c) *c = ACHACOR(attr);
}

// For type 1 the area reaches one row above and one column left of the rectangle, where the frame
// goes. For type 7 it reaches two rows down and one column right.
Rect Windows::saved_area(const WindowEntry& w) const {
  switch (w.type) {
    case 1:
      return {w.top - 1, w.left - 1, w.bottom, w.right};
    case 7:
      return {w.top, w.left, w.bottom + 2, w.right + 1};
    default:
      return {w.top, w.left, w.bottom, w.right};
  }
}

int Windows::wrap_column(const WindowEntry& w) const {
  return w.type == 1 || w.type == 7 ? w.right - 2 : w.right;
}

// kBoxChars holds the corners and edges clockwise from top-left, with corners at even indices and
// edges at odd ones. The edge loops skip the corner cells.
void draw_box(Screen& screen, Rect r, unsigned char attr) {
  auto put = [&](int row, int col, int k) {
    screen.put(row, col, Cell{static_cast<unsigned char>(kBoxChars[static_cast<std::size_t>(k)]), attr});
  };
  for (int c = r.left + 1; c < r.right; ++c) {
    put(r.top, c, 1);
    put(r.bottom, c, 5);
  }
  for (int row = r.top + 1; row < r.bottom; ++row) {
    put(row, r.left, 7);
    put(row, r.right, 3);
  }
  put(r.top, r.left, 0);
  put(r.top, r.right, 2);
  put(r.bottom, r.right, 4);
  put(r.bottom, r.left, 6);
}

bool Windows::is_open(int id) const {
  return std::any_of(saved_.begin(), saved_.end(), [&](const Saved& s) { return s.id == id; });
}

void Windows::ABREJAN(int id) {
  WindowEntry* w = entry(id);
  if (!w) return;
  FECHAJAN(id);  // re-opening in place never stacks two saves
  Rect area = saved_area(*w);
  // The top layer is recorded so that FECHAJAN can tell whether the dialog this was saved in still
  // exists.
  saved_.push_back({id, area, screen_.save(area), screen_.top_layer()});
  unsigned char frame = standard_colour(w->colour2);
  // Only types 1 and 2 draw a frame, in colour2. Type 1's frame sits one row up and one column
  // left of the rectangle and ends one short of its bottom and right.
  if (w->type == 1)
    draw_box(screen_, {w->top - 1, w->left - 1, w->bottom - 1, w->right - 1}, frame);
  if (w->type == 2) draw_box(screen_, {w->top, w->left, w->bottom, w->right}, frame);
}

void Windows::FECHAJAN(int id) {
  auto it = std::find_if(saved_.begin(), saved_.end(), [&](const Saved& s) { return s.id == id; });
  if (it == saved_.end()) return;
  // has_layer(0) is true, so saves made on the bare grid are always restored.
  if (screen_.has_layer(it->layer)) screen_.restore(it->area, it->cells);
  saved_.erase(it);
}

void Windows::reset_text_colours() {
  colours_.COR_1_CLI = "GR+/B";
  colours_.COR_2_CLI = "W+/B";
  colours_.COR_INI = "W+/B";
}

// Takes the first marker, builds its run and replaces every identical three-byte group in the
// string at once, repeating until no marker has two bytes after it. A marker too close to the end
// is left in place. For example, marker, 3, '-' becomes "---" everywhere it occurs.
std::string Windows::expand_runs(std::string_view text) {
  std::string s(text);
  for (;;) {
    auto pos = s.find('\x04');
    if (pos == std::string::npos || pos + 2 >= s.size()) return s;
    const std::string triple = s.substr(pos, 3);
    // A run of the marker itself would never end: it writes nothing.
    const std::string run = triple[2] == '\x04'
                                ? std::string()
                                : std::string(static_cast<unsigned char>(triple[1]), triple[2]);
    std::string out;
    std::size_t from = 0;
    for (auto at = s.find(triple); at != std::string::npos; at = s.find(triple, from)) {
      out.append(s, from, at - from);
      out += run;
      from = at + 3;
    }
    out.append(s, from);
    s = std::move(out);
  }
}

void Windows::ESCRJAN(int id, std::string_view raw) {
  WindowEntry* w = entry(id);
  if (!w) return;
  reset_text_colours();
  const std::string text = expand_runs(raw);
  // The stored text drops the colour codes, so redrawing it, as move does, uses colour1
  // throughout.
  w->text.clear();
  for (char c : text) {
    if (c != '\x01' && c != '\x02' && c != '\x03') w->text += c;
  }
  const unsigned char colours[3] = {standard_colour(w->colour1), standard_colour(w->colour2),
                                    standard_colour(w->colour3)};
  // colour3 serves both as the third text colour and as the shadow colour.
  const unsigned char shade = colours[2];
  const int wrap = wrap_column(*w);
  int row = w->top, col = w->left;
  unsigned char attr = colours[0];
  auto shadow_pair = [&](int r, int c) {
    screen_.put(r, c, Cell{kShadeChar, shade});
    screen_.put(r, c + 1, Cell{kShadeChar, shade});
  };
  for (char ch : text) {
    // The wrap test runs before each character, so a row fills up to the wrap column and only the
    // next character moves down. A type 1 window with left 10 and right 20 wraps after column 18,
    // with 9 characters per row. For type 7, each wrapped row after the first gets two shade cells
    // at the wrap position.
    if (col > wrap) {
      if (w->type == 7 && row != w->top) shadow_pair(row, col);
      ++row;
      col = w->left;
    }
    if (ch >= '\x01' && ch <= '\x03') {
      attr = colours[ch - 1];
      continue;
    }
    // A marker that expand_runs left at the end is skipped on screen.
    if (ch == '\x04') continue;
    screen_.put(row, col++, Cell{static_cast<unsigned char>(ch), attr});
  }
  // Type 7 closes with a shade pair after the last character and a shade row below the text,
  // starting one column in from the left.
  if (w->type == 7) {
    shadow_pair(row, col);
    for (int c = w->left + 1; c <= w->right; ++c) screen_.put(row + 1, c, Cell{kShadeChar, shade});
  }
}

void Windows::ESCRLCOL(int id, int row, int col, std::string_view text) {
  WindowEntry* w = entry(id);
  if (!w) return;
  reset_text_colours();
  // row and col are 1-based within the window, and the existing attributes are kept.
  screen_.write_chars(w->top + row - 1, w->left + col - 1, text);
}

void Windows::ESCRATR(int id, int row, int col, int attr, int len) {
  WindowEntry* w = entry(id);
  if (!w || len <= 0) return;
  // Finds the slice of stored text where ESCRJAN put it. The row width is the full width for type
  // 0 and two fewer for other types. So a type 1 window with left 10 and right 20 has 9 characters
  // per row, and row 2, column 3 starts at index 11.
  int width = w->type == 0 ? w->right - w->left + 1 : w->right - w->left - 1;
  long start = static_cast<long>(width) * (row - 1) + (col - 1);
  if (start < 0 || start >= static_cast<long>(w->text.size())) return;
  std::string part = w->text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len));
  screen_.write(w->top + row - 1, w->left + col - 1, part, standard_colour(ACHACOR(attr)));
}

void Windows::move(int id, int drow, int dcol) {
  WindowEntry* w = entry(id);
  if (!w) return;
  // A move that would take the rectangle past row 0, column 0, kRows or kCols is refused whole.
  if (w->top + drow < 0 || w->bottom + drow > kRows || w->left + dcol < 0 || w->right + dcol > kCols) {
    return;
  }
  // The window is closed, shifted and reopened, then its last text is rewritten at the new place.
  std::string text = w->text;
  FECHAJAN(id);
  w->top += drow;
  w->bottom += drow;
  w->left += dcol;
  w->right += dcol;
  ABREJAN(id);
  ESCRJAN(id, text);
}

// Any direction other than kDirectionUp moves down, or right for MOVEHOR.
void Windows::MOVEVER(int id, int direction) { move(id, direction == kDirectionUp ? -1 : 1, 0); }
void Windows::MOVEHOR(int id, int direction) { move(id, 0, direction == kDirectionUp ? -1 : 1); }

void Windows::ENCHETELA(unsigned char ch, std::string_view colour) {
  screen_.fill(Rect{0, 0, kRows - 1, kCols - 1}, Cell{ch, standard_colour(colour)});
}

}  // namespace kx::ui
