// The choice of the printer queue before printing (MOSIMP "S").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/messages.h"

namespace kx::printing {

// The queues in a list, `default_queue` first (marked "(padrão)", added when missing); Enter
// chooses the highlighted one. nullopt after Esc, which prints nothing, and when there is no
// queue at all ("Nenhuma impressora instalada.").
std::optional<std::string> choose_queue(ui::Messages& m, std::vector<std::string> queues,
                                        const std::string& default_queue);

}  // namespace kx::printing
