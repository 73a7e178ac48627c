// The rows of an item list (ui/browser.h): the live records of a table that belong to the list,
// in the table's active order, kept as a list of record numbers read once when the list opens
// and again after every change of its rows (reload). Moving through them costs the same however
// many rows there are and however many records of the table belong to other lists. Cells are
// read from the table's current record, where go_to() leaves it.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "dbf/table.h"
#include "ui/row_source.h"

namespace kx::entry {

class ListRows : public ui::RowSource {
 public:
  using Belongs = std::function<bool(const dbf::RecordView&)>;
  // `belongs` empty: every live record. The table must outlive the rows.
  ListRows(dbf::Table& table, Belongs belongs);

  // Reads the rows again (after rows were added, deleted or their order key changed).
  void reload();
  std::size_t size() const { return rows_.size(); }
  // The record numbers of the rows, in order.
  const std::vector<uint32_t>& records() const { return rows_; }
  bool belongs(const dbf::RecordView& row) const { return !belongs_ || belongs_(row); }

  bool go_top() override { return at(0); }
  bool go_bottom() override { return at(static_cast<long>(rows_.size()) - 1); }
  long skip(long n) override;
  long bookmark() const override;
  // False when the record is not one of the rows (as read by the last reload()).
  bool go_to(long bookmark) override;

  dbf::Table& table() { return table_; }

 private:
  bool at(long i);

  dbf::Table& table_;
  Belongs belongs_;
  std::vector<uint32_t> rows_;
  std::unordered_map<uint32_t, long> place_;  // record number -> index in rows_
  long current_ = 0;
};

}  // namespace kx::entry
