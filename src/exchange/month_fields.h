// The names of the fields of a family kept by month, shared by the export and the import.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace kx::exchange {

// The field of `month` (1..12): the prefix, the month in two digits and the suffix ("REC_MES" 3
// gives "REC_MES03"; "I3_" 3 "OD" gives "I3_03OD").
inline std::string month_field(std::string_view prefix, int month, std::string_view suffix = {}) {
  return std::string(prefix) + text::strzero(month, 2) + std::string(suffix);
}

}  // namespace kx::exchange
