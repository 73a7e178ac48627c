/*
 * Prints the rural detail of a computed result as NAME=value lines with two decimals. Each
 * activity's lines are prefixed by "RU", its ATV_BRASIL and a dot.
 */
#include "declaration/calc_detail_rural.h"

#include "base/text.h"

namespace kx::declaration {

void print_rural_detail(std::ostream& out, const tax::Result& result) {
  for (const tax::RuralActivityOut& a : result.rural.activities) {
    const std::string prefix = "RU" + a.ATV_BRASIL + ".";
    auto line = [&](const std::string& name, const Decimal& value) {
      out << prefix << name << '=' << value.str(2) << '\n';
    };
    // Months 1 to 12 map to array indices 0 to 11. For example, m=3 prints I3_03OR from I3_OR[2]
    // and I3_03OD from I3_OD[2].
    for (int m = 1; m <= 12; ++m) {
      line("I3_" + text::strzero(m, 2) + "OR", a.I3_OR[m - 1]);
      line("I3_" + text::strzero(m, 2) + "OD", a.I3_OD[m - 1]);
    }
    const tax::RuralChain& c = a.chain;
    const std::pair<const char*, Decimal> lines[] = {
        {"I4R_01", c.I4R_01}, {"I4R_02", c.I4R_02},        {"I4R_03", c.I4R_03},
        {"I4R_04", c.I4R_04}, {"I4R_05", c.I4R_05},        {"I4R_06", c.I4R_06},
        {"I4R_07", c.I4R_07}, {"I5_08", c.I5_08},          {"I6_10", c.I6_10},
        {"NTOTANT", a.debts.NTOTANT}, {"NTOTBASE", a.debts.NTOTBASE}};
    for (const auto& [name, value] : lines) line(name, value);
    // VALITR entries are numbered from 01, so index 0 prints as VALITR.01. An empty vector prints
    // nothing.
    for (std::size_t i = 0; i < a.VALITR.size(); ++i)
      line("VALITR." + text::strzero(static_cast<long>(i) + 1, 2), a.VALITR[i]);
  }
}

}  // namespace kx::declaration
