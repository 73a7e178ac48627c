// PREENCHE: the revenue code, calculation period and five text lines of a DARF.
#pragma once

#include <array>
#include <string>

#include "darf/choice.h"
#include "darf/principal.h"

namespace kx::darf {

inline constexpr std::size_t kTextWidth = 35;

struct Texts {
  std::string DF_CODIG;
  Date DF_PERIODO;
  std::array<std::string, 5> DF_OUTR;  // CP850, kTextWidth characters each
};

// The monthly taxes show their figures when nothing was paid yet, or the difference still owed
// when part was paid; nothing when all was paid. A free slip keeps the typed values.
Texts PREENCHE(const Choice& choice, const Principal& principal, int QTD_QUOTA);

}  // namespace kx::darf
