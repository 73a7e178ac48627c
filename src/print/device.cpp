/*
 * Tracks the print head's row and column so each move emits only the form feed, line feeds,
 * carriage return and blanks needed from where it last stopped.
 */
#include "print/device.h"

#include <algorithm>
#include <string>

namespace kx::print {

namespace {
constexpr std::string_view kFormFeed = "\f\r";
constexpr std::string_view kNewLine = "\r\n";
}  // namespace

void Device::position(int row, int col) {
  row = std::max(row, 0);
  col = std::max(col, 0);
  if (row != row_) {
    // Going up means a new page: eject, then count line feeds from row 0.
    if (row < row_) {
      emit(kFormFeed);
      row_ = 0;
    }
    for (; row_ < row; ++row_) emit(kNewLine);
    col_ = 0;
  } else if (col < col_) {
    emit("\r");
    col_ = 0;
  }
  if (col > col_) {
    emit(std::string(static_cast<std::size_t>(col - col_), ' '));
    col_ = col;
  }
}

void Device::write(std::string_view text) {
  emit(text);
  col_ += static_cast<int>(text.size());
}

void Device::eject() {
  emit(kFormFeed);
  reset();
}

void Device::reset() {
  row_ = 0;
  col_ = 0;
}

}  // namespace kx::print
