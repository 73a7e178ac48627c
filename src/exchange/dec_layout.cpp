/*
 * Joins the three groups of layouts into one table sorted by record type, built once on first use
 * and kept for the rest of the run. Both lookups walk that table from the start, so the first
 * match wins. find_field checks the record's years and then each field's years, so a name listed
 * once per year resolves to the entry read in the file's year.
 */
#include "exchange/dec_layout.h"

#include <algorithm>
#include <vector>

namespace kx::exchange::dec {

namespace {

// The order of record_layouts(): the two header lines, then the record types as the files
// hold them, "T9" last.
int rank(std::string_view type) {
  if (type == "header") return 0;
  if (type == "draft header") return 1;
  if (type == "T9") return 1000;
  // Two digits rank 2 plus their value: "16" ranks 18 and "99" ranks 101, after the headers (0, 1)
  // and before any other type (999) and "T9" (1000).
  if (type.size() == 2 && type[0] >= '0' && type[0] <= '9' && type[1] >= '0' && type[1] <= '9')
    return 2 + (type[0] - '0') * 10 + (type[1] - '0');
  return 999;
}

std::vector<RecordLayout> joined() {
  std::vector<RecordLayout> all;
  for (auto part : {header_layouts(), declaration_layouts(), variable_rural_gain_layouts()})
    all.insert(all.end(), part.begin(), part.end());
  // A stable sort keeps equal ranks in the order the groups were joined.
  std::stable_sort(all.begin(), all.end(), [](const RecordLayout& a, const RecordLayout& b) {
    return rank(a.type) < rank(b.type);
  });
  return all;
}

}  // namespace

std::span<const RecordLayout> record_layouts() {
  // A function-local static, initialized once; the returned span refers to it and stays valid.
  static const std::vector<RecordLayout> all = joined();
  return all;
}

const RecordLayout* find_layout(std::string_view type) {
  for (const RecordLayout& layout : record_layouts())
    if (layout.type == type) return &layout;
  return nullptr;
}

const Field* find_field(const RecordLayout& layout, std::string_view name, int year) {
  if (!read_in(layout.years, year)) return nullptr;
  for (const Field& field : layout.fields)
    if (field.name == name && read_in(field.years, year)) return &field;
  return nullptr;
}

}  // namespace kx::exchange::dec
