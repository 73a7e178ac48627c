/*
 * Reads a field of a detached row by name. Each accessor looks the name up in the row's layout,
 * throwing std::logic_error when it is absent, then reads the row's bytes through a RecordView;
 * text() also trims the padding.
 */
#include "store/row.h"

#include <stdexcept>

#include "base/text.h"

namespace kx::store {

const dbf::Field& Row::field(std::string_view name) const {
  const dbf::Field* f = schema_->find(name);
  if (!f) throw std::logic_error("no field " + std::string(name) + " in the row's layout");
  return *f;
}

std::string_view Row::raw(std::string_view name) const { return view().raw(field(name)); }
std::string Row::text(std::string_view name) const { return std::string(text::trim(raw(name))); }
Decimal Row::number(std::string_view name) const { return view().number(field(name)); }
Date Row::date(std::string_view name) const { return view().date(field(name)); }
bool Row::logical(std::string_view name) const { return view().logical(field(name)); }

}  // namespace kx::store
