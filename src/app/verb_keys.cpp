// `kaprix keys`: a check of the terminal's keys that needs no program folder. Every key read is
// named with its number on row 10 and its bytes shown on row 11; a paste shows its first 60
// characters on row 12 and a click its cell on row 13. Esc twice in a row ends it.
#include <cstdio>
#include <string>

#include "app/verbs.h"
#include "base/clock.h"
#include "base/cp850.h"
#include "base/text.h"
#include "ui/keys.h"
#include "ui/ncurses_terminal.h"
#include "ui/screen.h"

namespace kx::app {
namespace {

constexpr unsigned char kAttr = 0x07;

void show(ui::Screen& screen, int row, std::string_view text) {
  screen.write(row, 0, text::pad_right(text, static_cast<std::size_t>(ui::kCols)), kAttr);
}

std::string hex(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", b);
    out += (out.empty() ? "" : " ") + std::string(two);
  }
  return out;
}

}  // namespace

int verb_keys(const Args& args) {
  if (!args.empty()) {
    std::fputs("Uso: kaprix keys\n", stderr);
    return 2;
  }
  SystemClock clock;
  ui::NcursesTerminal terminal(clock);
  ui::Screen screen(terminal, clock);
  screen.fill({0, 0, ui::kRows - 1, ui::kCols - 1}, ui::Cell{' ', kAttr});
  show(screen, 1, "Teste de teclas: Esc duas vezes termina");
  bool escape = false;  // the last event was Esc
  for (;;) {
    const auto e = screen.next_event(-1);
    if (!e) continue;
    switch (e->kind) {
      case ui::EventKind::kKey:
        show(screen, 10, "Tecla: " + ui::key::name(e->code) + " (" + std::to_string(e->code) + ")");
        show(screen, 11, "Bytes: " + hex(terminal.last_bytes()));
        if (e->code == ui::key::kEsc && escape) return 0;
        escape = e->code == ui::key::kEsc;
        break;
      case ui::EventKind::kPaste:
        show(screen, 12, "Colado: " + e->text.substr(0, 60));
        escape = false;
        break;
      case ui::EventKind::kMouse:
        show(screen, 13, "Clique: linha " + std::to_string(e->row) + ", coluna " +
                             std::to_string(e->col) + std::string(", botão "_cp) +
                             std::to_string(e->button));
        escape = false;
        break;
      case ui::EventKind::kMenu:
      case ui::EventKind::kTick:
      case ui::EventKind::kResize:
        break;
    }
  }
}

}  // namespace kx::app
