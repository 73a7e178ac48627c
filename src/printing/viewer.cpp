/*
 * Pages a printed stream on the whole screen and then asks whether to print it. The Viewer keeps
 * three positions: the page, its first line shown and its first column shown. Each key changes
 * these positions, clamped to the current page, and the loop then redraws every screen row and the
 * status bar. The pages are held by reference, so they must outlive run().
 */
#include "printing/viewer.h"

#include <algorithm>
#include <string>

#include "base/cp850.h"
#include "base/text.h"
#include "ui/keys.h"

namespace kx::printing {
namespace {

constexpr int kRows = ui::kRows;  // lines of a page shown at once
constexpr int kCols = ui::kCols;
constexpr int kColumnStep = 10;

class Viewer {
 public:
  Viewer(ui::Screen& screen, ui::LDialog& window, const std::vector<print::StreamPage>& pages,
         unsigned char attr)
      : screen_(screen), window_(window), pages_(pages), attr_(attr) {}

  // Runs until Esc.
  void run() {
    for (;;) {
      draw();
      switch (screen_.wait_key()) {
        case ui::key::kEsc: return;
        case ui::key::kPgDn: to_page(page_ + 1); break;
        case ui::key::kPgUp: to_page(page_ - 1); break;
        case ui::key::kHome: to_page(0); break;
        case ui::key::kEnd: to_page(last_page()); break;
        // last_top keeps the last screenful full: were kRows 25, a 30-line page would stop with
        // top_ at 5. On a page that fits the screen, Down does nothing.
        case ui::key::kDown: top_ = std::min(top_ + 1, last_top()); break;
        case ui::key::kUp: top_ = std::max(top_ - 1, 0); break;
        // Right stops once the widest line's end reaches the last column. last_left is 0 on a page
        // no wider than the screen.
        case ui::key::kRight: left_ = std::min(left_ + kColumnStep, last_left()); break;
        case ui::key::kLeft: left_ = std::max(left_ - kColumnStep, 0); break;
        default: break;
      }
    }
  }

 private:
  const print::StreamPage& page() const { return pages_[static_cast<std::size_t>(page_)]; }
  int last_page() const { return static_cast<int>(pages_.size()) - 1; }
  int lines() const { return static_cast<int>(page().size()); }
  // This is recomputed from the current page on every call, so the column limits follow the page.
  int width() const {
    std::size_t widest = 0;
    for (const print::StreamLine& l : page()) widest = std::max(widest, l.text.size());
    return static_cast<int>(widest);
  }
  int last_top() const { return std::max(lines() - kRows, 0); }
  int last_left() const { return std::max(width() - kCols, 0); }

  // A new page is shown from its first line; the columns stay where they were while it has them.
  void to_page(int n) {
    n = std::clamp(n, 0, last_page());
    // Staying on the same page keeps the line position, so Home on the first page does not scroll
    // back to the top.
    if (n == page_) return;
    page_ = n;
    top_ = 0;
    // The new page may be narrower than the old one, so the column is clamped to what it has.
    left_ = std::min(left_, last_left());
  }

  void draw() {
    for (int row = 0; row < kRows; ++row) {
      const int line = top_ + row;
      std::string text;
      if (line < lines()) {
        const std::string& t = page()[static_cast<std::size_t>(line)].text;
        // A line that ends before the current column shows as blank instead of calling substr past
        // its end.
        if (static_cast<std::size_t>(left_) < t.size()) text = t.substr(static_cast<std::size_t>(left_), kCols);
      }
      // Every row is padded to the full width, so text from the previous draw is overwritten.
      screen_.write(row, 0, text::pad_right(text, kCols), attr_);
    }
    window_.oStatusBar->setText(0, status());
  }

  std::string status() const {
    // For first 0, count 25 and total 10 this gives "1-10 de 10". An empty page gives "0-0 de 0",
    // because min(first + 1, last) never exceeds last.
    const auto range = [](int first, int count, int total) {
      const int last = std::min(first + count, total);
      return std::to_string(std::min(first + 1, last)) + "-" + std::to_string(last) + " de " +
             std::to_string(total);
    };
    return std::string("Página "_cp) + std::to_string(page_ + 1) + " de " +
           std::to_string(pages_.size()) + "   Linhas " + range(top_, kRows, lines()) +
           "   Colunas " + range(left_, kCols, width()) + "   Esc=Sai";
  }

  ui::Screen& screen_;
  ui::LDialog& window_;
  const std::vector<print::StreamPage>& pages_;
  unsigned char attr_;
  int page_ = 0, top_ = 0, left_ = 0;
};

}  // namespace

bool view_pages(ui::Messages& m, const std::vector<print::StreamPage>& pages) {
  if (pages.empty()) {
    m.tell({"Nada para imprimir!!"});
    return false;
  }
  ui::Frame& frame = m.frame();
  ui::LDialog& window =
      frame.LDLGSHOW(0, 0, kRows - 1, kCols - 1, "Visualização da impressão"_cp);
  window.sbDraw({std::string(kCols, ' ')});
  Viewer(frame.screen(), window, pages, ui::standard_colour(frame.csColorWin)).run();
  const bool print = std::get<std::string>(m.AVISOSN({std::string("Imprime as páginas mostradas?"_cp)}, 2)) == "S";
  // The window is closed only after the question, so the viewer stays behind it while the operator
  // answers.
  window.close();
  return print;
}

}  // namespace kx::printing
