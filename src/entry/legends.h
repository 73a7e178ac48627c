// The key legends of the declaration's screens and lists, written on the message line.
#pragma once

#include <string>
#include <string_view>

namespace kx::entry {

// What the legends with a variable part depend on.
struct LegendState {
  bool complete = false;  // USAPADRAO "N"
  int CAL_AUTO = 1;       // fill mode of the carnê-leão grid
  bool SO_REC = true;     // the grid's lines take the carnê-leão paid
  bool SO_TOTAL = false;  // the rural months are typed
};

// MRODAPE(k), k 1..20, and MRODAPER(k) of the rural screens (1-6, 13, 14); CP850. Any other k
// gives "": the message line is cleared.
std::string MRODAPE(int k, const LegendState& state = {});
std::string MRODAPER(int k, const LegendState& state = {});
// "INS=Inclui DEL=Elimina TAB=" + t; "Alt U=valor mensal TAB=" + t.
std::string MRODA(std::string_view t);
std::string MRODA1(std::string_view t);

}  // namespace kx::entry
