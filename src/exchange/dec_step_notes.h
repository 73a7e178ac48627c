// Small helpers of the variable-income, rural and capital-gain steps: the notice about the
// record being converted, and the fields named by a month.
#pragma once

#include <string>
#include <string_view>

#include "base/cp850.h"
#include "base/text.h"
#include "exchange/dec_import_state.h"

namespace kx::exchange::dec {

// Tells the operator about the record being converted: "linha N, registro TT: TEXT" (CP850).
inline void notice(State& s, std::string_view what) {
  std::string line;
  if (s.current)
    line = "linha " + std::to_string(s.current->line()) + ", registro " +
           std::string(s.current->type()) + ": ";
  s.notices.push_back(line + std::string(what));
}

// Whether a record's month (1..12) names month fields; a notice when it does not.
inline bool month_named(State& s, int month) {
  if (month >= 1 && month <= 12) return true;
  notice(s, std::string("mês "_cp) + std::to_string(month) +
                std::string(" inválido; registro não importado."_cp));
  return false;
}

// A record's whole number (month, item, kind).
inline int whole(const Record& r, std::string_view name) { return whole(r.number(name)); }

}  // namespace kx::exchange::dec
