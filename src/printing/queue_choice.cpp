/*
 * Shows the printer queues in a centred pick list, with the default queue first and marked, and
 * returns the name of the queue chosen. Each list item is its queue name with a blank on each
 * side. The chosen index maps straight back into `queues`, so the items and the queues must stay
 * in the same order.
 */
#include "printing/queue_choice.h"

#include <algorithm>

#include "base/cp850.h"
#include "ui/pick_list.h"

namespace kx::printing {
namespace {

constexpr int kMostShown = 15;
constexpr std::string_view kDefaultMark = " (padrão)"_cp;

}  // namespace

std::optional<std::string> choose_queue(ui::Messages& m, std::vector<std::string> queues,
                                        const std::string& default_queue) {
  // First erasing the default wherever it is and then inserting it at the front removes a
  // duplicate and adds a missing default: with {"A","B"} and default "B" this gives {"B","A"}.
  std::erase(queues, default_queue);
  if (!default_queue.empty()) queues.insert(queues.begin(), default_queue);
  if (queues.empty()) {
    m.tell({"Nenhuma impressora instalada."});
    return std::nullopt;
  }
  std::vector<std::string> items;
  std::size_t widest = 0;
  for (const std::string& q : queues) {
    items.push_back(" " + q + (q == default_queue ? std::string(kDefaultMark) : "") + " ");
    widest = std::max(widest, items.back().size());
  }
  // The window is at least 36 columns wide even for short names, and never wider than the screen
  // less 4.
  const int width = std::clamp(static_cast<int>(widest), 36, ui::kCols - 4);
  const int rows = std::min(static_cast<int>(items.size()), kMostShown);
  const int top = (ui::kRows - rows) / 2, left = (ui::kCols - width) / 2;
  ui::Frame& frame = m.frame();
  ui::LDialog& window =
      frame.LDLGSHOW(top, left, top + rows - 1, left + width - 1, "Impressoras existentes");
  window.sbDraw({std::string("Enter=Imprime nessa impressora   Esc=Não imprime"_cp)});
  const unsigned char attr = ui::standard_colour(frame.csColorWin);
  ui::PickList list(frame.screen(), {top, left, top + rows - 1, left + width - 1}, items, attr,
                    ui::colour_of(frame.csColorGetActive, ui::ColourRole::kStandard, attr));
  const int chosen = list.run();
  window.close();
  // run() gives 0 for Esc and otherwise the 1-based position of the item, which this mapping
  // relies on.
  if (chosen == 0) return std::nullopt;
  return queues[static_cast<std::size_t>(chosen - 1)];
}

}  // namespace kx::printing
