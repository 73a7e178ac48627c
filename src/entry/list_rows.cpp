/*
 * Scans the table once per reload to record which records belong and the index of each, then moves
 * by index through that list and puts the table on each row's record.
 */
#include "entry/list_rows.h"

#include <algorithm>

namespace kx::entry {

ListRows::ListRows(dbf::Table& table, Belongs belongs)
    : table_(table), belongs_(std::move(belongs)) {
  reload();
}

void ListRows::reload() {
  const long previous = bookmark();
  rows_.clear();
  place_.clear();
  for (table_.go_top(); !table_.eof(); table_.skip(1)) {
    if (!belongs(table_.record())) continue;
    place_.emplace(table_.recno(), static_cast<long>(rows_.size()));
    rows_.push_back(table_.recno());
  }
  current_ = 0;
  // If the previous record is no longer a row, the cursor goes to the first row; on an empty list
  // at(0) fails and current_ stays 0.
  if (!go_to(previous)) at(0);
}

bool ListRows::at(long i) {
  if (i < 0 || i >= static_cast<long>(rows_.size())) return false;
  current_ = i;
  table_.go_to(rows_[static_cast<std::size_t>(i)]);
  return true;
}

long ListRows::skip(long n) {
  if (rows_.empty()) return 0;
  const long to = std::clamp(current_ + n, 0L, static_cast<long>(rows_.size()) - 1);
  const long moved = to - current_;
  at(to);
  return moved;
}

long ListRows::bookmark() const {
  return rows_.empty() ? 0 : static_cast<long>(rows_[static_cast<std::size_t>(current_)]);
}

bool ListRows::go_to(long bookmark) {
  const auto it = place_.find(static_cast<uint32_t>(bookmark));
  return it != place_.end() && at(it->second);
}

}  // namespace kx::entry
