// What reports share about the page: its length, the separator lines by printer model, the
// control strings, and the page break every report makes the same way.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "print/device.h"

namespace kx::print {

inline constexpr int kPageLines = 60;        // NROLINHAS
inline constexpr int kLetterPageLines = 66;  // a letter's page

// A laser printer's page set-up: top margin 0, page length 74.
inline constexpr std::string_view kLaserSetUp = "\x1b&l0E\x1b&l74P";

// The control strings STRING0..STRING4, by number (MUDAIMP's argument).
enum ControlStringNumber : int {
  kNormal = 0,        // before 80-column text
  kCondensed = 1,     // before 132/135-column text
  kProportional = 2,
  kExpandedOn = 3,
  kExpandedOff = 4,
};
using ControlStrings = std::array<std::string, 5>;

struct Separators {
  std::string LIN_DIV1, LIN_DIV2, LIN_DIV3;
};

// Whether the model (NOMEIMP, blank-padded) prints through the system's printing: "NAO DOS".
bool is_nao_dos(std::string_view NOMEIMP);
// The declaration pages' separators: "-" 80, 135 and 105 times for "NAO DOS", else 79, 132, 105.
Separators page_separators(std::string_view NOMEIMP);
// The separators set at the start of a run, for reports outside the declaration pages: "_" 80,
// 135 and 105 times for "NAO DOS", else "." 79, 132, 105 times.
Separators run_separators(std::string_view NOMEIMP);

// MUDAIMP: control string `n` written at the current position.
void MUDAIMP(Device& device, const ControlStrings& STRING, ControlStringNumber n);

}  // namespace kx::print
