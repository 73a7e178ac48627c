/*
 * Tests choose_queue, which lists the print queues with the default first, tagged "(padrão)", even
 * when the list lacks it. The function returns the queue picked, or nothing on Esc. With no
 * queues, it shows a message and returns nothing. The key hook reads the row order from the first
 * snapshot.
 */
#include "printing/queue_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ui/harness.h"

namespace kx::printing {
namespace {

TEST(QueueChoice, TheDefaultComesFirstAndEscPrintsNothing) {
  struct Case {
    std::vector<std::string> queues;
    std::string default_queue, keys;
    std::optional<std::string> chosen;
    std::vector<std::string> shown;  // the list, from its first row
  } cases[] = {
      {{"laser", "office", "label"}, "office", "<Enter>", "office",
       {"office (padrão)", "laser", "label"}},
      {{"laser", "office", "label"}, "office", "<Down><Down><Enter>", "label",
       {"office (padrão)", "laser", "label"}},
      {{"laser", "office"}, "", "<Down><Enter>", "office", {"laser", "office"}},
      // A default the list lacks is still offered.
      {{"laser"}, "office", "<Down><Enter>", "laser", {"office (padrão)", "laser"}},
      {{"laser", "office"}, "office", "<Esc>", std::nullopt, {"office (padrão)", "laser"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys + " default " + c.default_queue);
    ui::ScreenHarness h;
    std::vector<std::string> shown;
    h.terminal.on_key = [&](const ui::Event&) {
      // Only the first snapshot is read, taken before any key moves or closes the list.
      if (!shown.empty()) return;
      const std::string screen = h.terminal.dump();
      std::vector<std::pair<std::size_t, std::string>> found;  // in the order of the rows
      for (const std::string& q : c.shown)
        if (const auto at = screen.find(" " + q + " "); at != std::string::npos) found.emplace_back(at, q);
      // Sorting by screen offset turns the matches into row order, since rows lower on the screen
      // come later in the dump.
      std::sort(found.begin(), found.end());
      for (const auto& [at, q] : found) shown.push_back(q);
    };
    h.type(c.keys);
    EXPECT_EQ(choose_queue(h.messages, c.queues, c.default_queue), c.chosen);
    EXPECT_TRUE(h.terminal.script_done());
    EXPECT_EQ(shown, c.shown);
    // Only the base window is left, so the list window was closed on every path.
    EXPECT_EQ(h.frame.window_count(), 1);
  }
}

TEST(QueueChoice, WithoutQueuesNothingIsPrinted) {
  ui::ScreenHarness h;
  bool told = false;
  h.terminal.on_key = [&](const ui::Event&) {
    // Each key overwrites the flag; this script has a single Enter, which dismisses the message.
    told = h.terminal.dump().find("Nenhuma impressora instalada.") != std::string::npos;
  };
  h.type("<Enter>");
  EXPECT_EQ(choose_queue(h.messages, {}, ""), std::nullopt);
  EXPECT_TRUE(told);
}

}  // namespace
}  // namespace kx::printing
