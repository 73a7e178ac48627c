// Stand-ins for the record layouts of the other groups until their own files land.
#include "exchange/dec_layout.h"

namespace kx::exchange::dec {

namespace {
constexpr RecordLayout end_only[] = {{"T9", "fim do arquivo", 0, Years::both, false, {}}};
}  // namespace

std::span<const RecordLayout> declaration_layouts() { return end_only; }
std::span<const RecordLayout> variable_rural_gain_layouts() { return {}; }

}  // namespace kx::exchange::dec
