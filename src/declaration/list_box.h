// A framed window of text lines over the screen, taken away when destroyed (the boxes shown
// beside a cell of an item list and the item lists' small forms).
#pragma once

#include <string>
#include <vector>

#include "ui/screen.h"
#include "ui/windows.h"

namespace kx::declaration {

class Box {
 public:
  Box(ui::Screen& screen, ui::Rect r, const std::vector<std::string>& lines, unsigned char attr)
      : screen_(screen), layer_(screen.open_bare_layer(r, {' ', attr})) {
    const std::string_view c = ui::kBoxChars;  // ┌─┐│┘─└│
    auto at = [&](int y, int x, char ch) {
      screen.put(y, x, {static_cast<unsigned char>(ch), attr});
    };
    for (int x = r.left + 1; x < r.right; ++x) {
      at(r.top, x, c[1]);
      at(r.bottom, x, c[5]);
    }
    for (int y = r.top + 1; y < r.bottom; ++y) {
      at(y, r.left, c[7]);
      at(y, r.right, c[3]);
    }
    at(r.top, r.left, c[0]);
    at(r.top, r.right, c[2]);
    at(r.bottom, r.right, c[4]);
    at(r.bottom, r.left, c[6]);
    for (std::size_t i = 0; i < lines.size(); ++i)
      screen.write(r.top + 1 + static_cast<int>(i), r.left + 1, lines[i], attr);
  }
  ~Box() { screen_.close_layer(layer_); }
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;

 private:
  ui::Screen& screen_;
  int layer_;
};

}  // namespace kx::declaration
