/*
 * Picks separator lines by printer model: for the "NAO DOS" model the first two lines are one and
 * three characters longer, and the run separators use underscores instead of dots.
 */
#include "print/page_layout.h"

#include "base/text.h"

namespace kx::print {

namespace {

Separators separators(char c, int first, int second) {
  return {std::string(first, c), std::string(second, c), std::string(105, c)};
}

}  // namespace

bool is_nao_dos(std::string_view NOMEIMP) {
  return text::rtrim(NOMEIMP) == "NAO DOS";
}

Separators page_separators(std::string_view NOMEIMP) {
  return is_nao_dos(NOMEIMP) ? separators('-', 80, 135) : separators('-', 79, 132);
}

Separators run_separators(std::string_view NOMEIMP) {
  return is_nao_dos(NOMEIMP) ? separators('_', 80, 135) : separators('.', 79, 132);
}

void MUDAIMP(Device& device, const ControlStrings& STRING, ControlStringNumber n) {
  // The enum's value indexes STRING directly.
  device.write(STRING[static_cast<std::size_t>(n)]);
}

}  // namespace kx::print
