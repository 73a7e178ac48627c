// One row of a table held apart from it: its layout and its bytes, fields read by name.
#pragma once

#include <string>
#include <string_view>

#include "base/date.h"
#include "base/decimal.h"
#include "dbf/schema.h"

namespace kx::store {

// Fields are read by name; a name the layout lacks is a fault of the caller (std::logic_error).
class Row {
 public:
  Row(const dbf::Schema& schema, std::string bytes) : schema_(&schema), bytes_(std::move(bytes)) {}
  // A row of blanks: empty texts and dates, numbers 0.
  static Row blank(const dbf::Schema& schema) {
    return {schema, std::string(static_cast<std::size_t>(schema.record_length()), ' ')};
  }

  const dbf::Schema& schema() const { return *schema_; }
  const std::string& bytes() const { return bytes_; }
  dbf::RecordView view() const { return {*schema_, bytes_}; }
  bool has(std::string_view name) const { return schema_->find(name) != nullptr; }

  std::string_view raw(std::string_view name) const;  // padded CP850
  std::string text(std::string_view name) const;      // trimmed CP850
  Decimal number(std::string_view name) const;
  Date date(std::string_view name) const;
  bool logical(std::string_view name) const;

 private:
  const dbf::Field& field(std::string_view name) const;
  const dbf::Schema* schema_;
  std::string bytes_;
};

}  // namespace kx::store
