/*
 * Connects the change journal to the session's screen. Each wrapper builds a store::Access from
 * the session and sends questions and failure reasons to its message boxes. The file also draws
 * the CPF window's progress bar and gives the current work folder.
 */
#include "utility/change_screens.h"

#include "base/cp850.h"
#include "base/text.h"
#include "store/folder.h"
#include "ui/colour.h"

namespace kx::utility {

bool ask_default_no(entry::Session& s, const std::vector<std::string>& lines) {
  // Buttons are Não (1) and Sim (2) with 1 as the default, so only an explicit Sim returns true.
  return s.frame.message_box(lines, {cp850::from_utf8("Não"), "Sim"}, "Aviso", 1) == 2;
}

bool may_change_here(entry::Session& s, const std::string& folder, const std::string& cpf,
                     const std::string& name) {
  store::Access a = s.access();
  return may_change(a, folder, cpf, name,
                    [&s](const std::vector<std::string>& lines) { return ask_default_no(s, lines); });
}

bool commit_told(entry::Session& s, const Change& c, const std::string& name) {
  store::Access a = s.access();
  const auto why = commit(a, c);
  if (!why) return true;
  s.op.message_box({cp850::from_utf8("Os dados de ") + std::string(text::rtrim(name)) +
                        cp850::from_utf8(" ficaram como estavam:"),
                    *why});
  return false;
}

void draw_progress(entry::Session& s, int cells) {
  constexpr int kRow = 20, kColumn = 19, kCells = 45;
  constexpr unsigned char kCell = 0xB0;  // "░"
  const unsigned char attr = ui::standard_colour(s.colours.COR_SAY);
  for (int i = 0; i < kCells; ++i)
    s.screen.put(kRow, kColumn + i, {i < cells ? kCell : static_cast<unsigned char>(' '), attr});
  s.screen.flush();
}

std::string current_folder(const entry::Session& s) {
  return store::fs_path(text::rtrim(s.globals.LOCARQ));
}

}  // namespace kx::utility
