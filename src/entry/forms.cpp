/*
 * Gathers the form catalogue once from the grouped form lists, sorted so that a form's id is its
 * index. It also renders a form's background to text rows. Strokes are collected on a Canvas as
 * direction bits per cell and turned into box characters only at the end, so crossing strokes meet
 * in the right joint. Text written to a cell wins over the strokes there.
 */
#include "entry/forms.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "entry/forms_data.h"
#include "ui/grid.h"

namespace kx::entry {
namespace {

// The strokes through a cell, as the box character that joins them.
enum Joint : std::uint8_t { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

// The joint bits index the table directly: the top-left cell of a frame gets kRight from the rule
// and kDown from the side line, giving index 10, the down+right entry.
unsigned char box_char(std::uint8_t joints) {
  static constexpr std::array<unsigned char, 16> kChars = {
      ' ',  0xB3, 0xB3, 0xB3,  // none, up, down, up+down: │
      0xC4, 0xD9, 0xBF, 0xB4,  // left: ─, up+left: ┘, down+left: ┐, up+down+left: ┤
      0xC4, 0xC0, 0xDA, 0xC3,  // right: ─, up+right: └, down+right: ┌, up+down+right: ├
      0xC4, 0xC1, 0xC2, 0xC5,  // left+right: ─, ┴, ┬, ┼
  };
  return kChars[joints & 15];
}

class Canvas {
 public:
  Canvas(int rows, int cols)
      : rows_(rows), cols_(cols), joints_(static_cast<std::size_t>(rows * cols), 0),
        text_(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '\0')) {}

  // Cells outside the canvas are ignored, and joints are OR-ed so crossings combine: a rule
  // crossing a line yields all four bits, index 15.
  void join(int row, int col, std::uint8_t j) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    joints_[static_cast<std::size_t>(row * cols_ + col)] |= j;
  }
  // The end cells join only inwards, so together with a frame's side lines they form corners and
  // tees instead of plain strokes.
  void horizontal(int row) {
    join(row, 0, kRight);
    for (int c = 1; c < cols_ - 1; ++c) join(row, c, kLeft | kRight);
    join(row, cols_ - 1, kLeft);
  }
  // The top cell joins only down and the bottom only up; with top equal to bottom no bit is added.
  void vertical(int col, int top, int bottom) {
    for (int r = top; r <= bottom; ++r)
      join(r, col, static_cast<std::uint8_t>((r > top ? kUp : 0) | (r < bottom ? kDown : 0)));
  }
  void write(int row, int col, std::string_view text) {
    if (row < 0 || row >= rows_) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int c = col + static_cast<int>(i);
      if (c >= 0 && c < cols_) text_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = text[i];
    }
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (int r = 0; r < rows_; ++r) {
      std::string row(static_cast<std::size_t>(cols_), ' ');
      for (int c = 0; c < cols_; ++c) {
        const char t = text_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        // A cell with text shows the text; a cell with neither text nor joints becomes a space
        // (index 0).
        row[static_cast<std::size_t>(c)] =
            t ? t : static_cast<char>(box_char(joints_[static_cast<std::size_t>(r * cols_ + c)]));
      }
      out.push_back(std::move(row));
    }
    return out;
  }
  int cols() const { return cols_; }

 private:
  int rows_, cols_;
  std::vector<std::uint8_t> joints_;
  std::vector<std::string> text_;  // '\0': no text, the strokes show
};

std::vector<Form> collect() {
  std::vector<Form> all;
  for (auto group : {income_forms(), carne_leao_forms(), assets_forms(), identification_forms(), result_forms(),
                     other_forms()})
    all.insert(all.end(), group.begin(), group.end());
  // After sorting, id i must sit at index i. A gap or a duplicate id throws logic_error on first
  // use, which lets form() index the list directly.
  std::sort(all.begin(), all.end(), [](const Form& a, const Form& b) { return a.id < b.id; });
  for (std::size_t i = 0; i < all.size(); ++i)
    if (static_cast<std::size_t>(all[i].id) != i) throw std::logic_error("form catalogue: a form is missing or twice");
  return all;
}

const std::vector<Form>& forms() {
  static const std::vector<Form> all = collect();
  return all;
}

}  // namespace

// at() throws std::out_of_range for an id beyond the catalogue.
const Form& form(FormId id) { return forms().at(static_cast<std::size_t>(id)); }

std::span<const Form> all_forms() { return forms(); }

std::vector<std::string> paint(const Form& f, const std::function<bool(Cond)>& holds) {
  if (f.background.empty()) return {};
  // The canvas is clipped to the screen: a window with top 2 and bottom 30 on a 25-row screen gets
  // min(30, 24) - 2 + 1 = 23 rows.
  const int rows = std::min(f.window.bottom, ui::kRows - 1) - f.window.top + 1;
  const int cols = std::min(f.window.right, ui::kCols - 1) - f.window.left + 1;
  Canvas canvas(rows, cols);
  const int left = f.window.left;
  for (const Drawing& d : f.background) {
    // `holds` is consulted only for conditional drawings; those whose condition fails are skipped.
    if (d.when != Cond::always && !holds(d.when)) continue;
    switch (d.stroke) {
      case Stroke::frame:
        canvas.horizontal(d.at.row);
        canvas.horizontal(d.to);
        // The frame's sides always sit on the canvas's first and last columns, whatever column
        // `at` gives.
        canvas.vertical(0, d.at.row, d.to);
        canvas.vertical(canvas.cols() - 1, d.at.row, d.to);
        break;
      case Stroke::rule:
        canvas.horizontal(d.at.row);
        break;
      case Stroke::line:
        canvas.vertical(d.at.col, d.at.row, d.to);
        break;
      case Stroke::text:
        // Screen columns are shifted into the canvas by the window's left: with left 10, column 15
        // lands on canvas column 5. Columns that are already `from_left` are used as they are.
        canvas.write(d.at.row, d.at.from_left ? d.at.col : d.at.col - left, d.text);
        break;
    }
  }
  return canvas.rows();
}

}  // namespace kx::entry
