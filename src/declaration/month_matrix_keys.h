// The keys the month matrices of the declaration screens share (the carnê-leão grid, the rural
// months): Enter on a month opens that month's list where the screen allows it, and a key that
// leaves the screen, typed in the matrix or in the list, ends the matrix.
#pragma once

#include <functional>
#include <optional>

#include "ui/matrix_browser.h"

namespace kx::declaration {

class MonthMatrixKeys {
 public:
  // `editor_left`: whether the editor is being left or another screen was asked for.
  explicit MonthMatrixKeys(std::function<bool()> editor_left)
      : editor_left_(std::move(editor_left)) {}

  // Enter runs `open_list` when given (it returns the list's last key, or nothing when no list
  // opened); a last key that leaves the screen, or the editor being left, ends the matrix. A
  // screen key other than Tab and Shift-Tab ends it; any other key passes.
  ui::MatrixBrowser::KeyUse take(int k, const std::function<std::optional<int>()>& open_list);

  // The key that ended the matrix: that of the list when a list ended it, else `k`.
  int ended(int k);

 private:
  std::function<bool()> editor_left_;
  std::optional<int> ended_with_;
};

}  // namespace kx::declaration
