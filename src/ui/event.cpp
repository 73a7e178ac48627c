/*
 * Renders an event as one short line chosen by its kind: key names come from key::name, and every
 * other field is printed as a decimal number.
 */
#include "ui/event.h"

#include "ui/keys.h"

namespace kx::ui {

std::string describe(const Event& e) {
  switch (e.kind) {
    case EventKind::kKey:
      return "Key " + key::name(e.code);
    case EventKind::kMenu:
      return "Menu " + std::to_string(e.code);
    case EventKind::kTick:
      return "Tick";
    case EventKind::kMouse:
      // Button 1 adds nothing, so a right click at 3,10 reads "Click 3,10 button 3".
      return "Click " + std::to_string(e.row) + "," + std::to_string(e.col) +
             (e.button == 1 ? "" : " button " + std::to_string(e.button));
    case EventKind::kResize:
      return "Resize " + std::to_string(e.row) + "x" + std::to_string(e.col);
    case EventKind::kPaste:
      return "Paste " + std::to_string(e.text.size()) + " characters";
  }
  return "?";
}

}  // namespace kx::ui
