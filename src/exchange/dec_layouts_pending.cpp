// Stand-ins for what the other groups of the import write, until their own files land: the
// layouts of the declaration and of the variable income, rural and gain records, and the
// conversion.
#include "exchange/dec_conversion.h"
#include "exchange/dec_layout.h"

namespace kx::exchange::dec {

namespace {
constexpr RecordLayout end_only[] = {{"T9", "fim do arquivo", 0, Years::both, false, {}}};
}  // namespace

std::span<const RecordLayout> declaration_layouts() { return end_only; }
std::span<const RecordLayout> variable_rural_gain_layouts() { return {}; }

std::variant<Conversion, Refusal> convert(const DecFile&, ImportMode, const TaxpayerRows&,
                                          const ConversionContext&) {
  return Conversion{};
}

}  // namespace kx::exchange::dec
