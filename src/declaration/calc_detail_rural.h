// The rural lines of `kaprix calc --detail`.
#pragma once

#include <ostream>

#include "tax/result.h"

namespace kx::declaration {

// For each computed activity, "RUc.NAME=value" (c = ATV_BRASIL): the months I3_mmOR and I3_mmOD,
// I4R_01..I4R_07, I5_08, I6_10, NTOTANT, NTOTBASE, then VALITR.nn for the property at nn.
void print_rural_detail(std::ostream& out, const tax::Result& result);

}  // namespace kx::declaration
