// A framed window of text lines over the screen, taken away when destroyed (the boxes shown
// beside a cell of an item list and the item lists' small forms).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace kx::declaration {

// `text` in lines of at most `width` characters, broken between words: a box's lines.
inline std::vector<std::string> box_lines(std::string_view text, std::size_t width = 60) {
  std::vector<std::string> lines;
  std::string line;
  for (std::string_view rest = text::trim(text); !rest.empty();) {
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : text::trim(rest.substr(blank));
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

class Box {
 public:
  Box(ui::Screen& screen, ui::Rect r, const std::vector<std::string>& lines, unsigned char attr)
      : screen_(screen), layer_(screen.open_bare_layer(r, {' ', attr})) {
    ui::draw_box(screen, r, attr);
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
