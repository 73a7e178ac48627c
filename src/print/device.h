// The positioned text device every report prints through: text written at (row, column) of a
// character page, turned into the exact bytes a line printer takes (CR, LF, form feed, blanks).
// Text arrives already formatted (a value through its picture mask) and in CP850.
#pragma once

#include <string_view>

#include "print/device_sink.h"

namespace kx::print {

class Device {
 public:
  explicit Device(ByteSink& sink) : sink_(sink) {}

  // The printer's current row and column.
  int PROW() const { return row_; }
  int PCOL() const { return col_; }

  // Moves to (row, col). Another row moves on: a smaller row than the current one first ejects
  // the page (form feed, CR; row 0), then CR LF up to the row, at column 0. On the same row a
  // smaller column returns the carriage (CR). Blanks then reach the column. Negative values
  // count as 0.
  void position(int row, int col);
  // The text at the current position; the column advances by its length, control bytes too.
  void write(std::string_view text);
  void write_at(int row, int col, std::string_view text) {
    position(row, col);
    write(text);
  }
  // Form feed and CR: the next page, at (0, 0).
  void eject();
  // (0, 0) without output.
  void reset();

 private:
  void emit(std::string_view bytes) { sink_.write(bytes); }

  ByteSink& sink_;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace kx::print
