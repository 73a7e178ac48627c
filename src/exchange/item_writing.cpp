/*
 * Writes item and list tags for the exchange file through XmlWriter. Each attribute's value comes
 * from the row unless a caller-given value replaces it, and month names are padded for the month
 * tags.
 */
#include "exchange/item_writing.h"

#include <algorithm>

#include "base/text.h"

namespace kx::exchange {

void write_item(XmlWriter& w, std::string_view name, std::span<const Attr> attrs, const Row& row,
                const ExportInput& in, bool children, std::initializer_list<Given> given,
                std::initializer_list<std::string_view> skip) {
  w.start(name);
  for (const Attr& a : attrs) {
    // `skip` is checked first, so a name in both `skip` and `given` is left out.
    if (std::find(skip.begin(), skip.end(), a.name) != skip.end()) continue;
    const auto g = std::find_if(given.begin(), given.end(),
                                [&](const Given& x) { return x.name == a.name; });
    w.attr(a.name, g != given.end() ? g->value : attribute_value(a, row, in));
  }
  if (children) w.open();
  else w.close();
}

void start_list(XmlWriter& w, std::string_view name, std::string_view type) {
  w.start(name);
  w.attr("tipoItens", "serpro.ppgd.irpf." + std::string(type));
}

void write_list_start(XmlWriter& w, std::string_view name, std::string_view type, bool children) {
  start_list(w, name, type);
  if (children) w.open();
  else w.close();
}

std::string padded_month(int month) {
  // Month must be 1..12, or at() throws std::out_of_range. "maio" gets five blanks; "fevereiro"
  // stays as it is.
  std::string name(kMonthNames.at(static_cast<std::size_t>(month - 1)));
  name.resize(9, ' ');
  return name;
}

}  // namespace kx::exchange
