/*
 * Decides how a key affects a month matrix. Enter opens the month's list through the caller's
 * callback and keeps the list's last key, which ended() returns once and then clears; other screen
 * keys except Tab end the matrix.
 */
#include "declaration/month_matrix_keys.h"

#include <utility>

#include "entry/form_screen.h"
#include "ui/keys.h"

namespace kx::declaration {

namespace {

namespace key = ui::key;
using Use = ui::MatrixBrowser::KeyUse;

bool screen_key(int k) {
  return k != key::kTab && k != key::kShiftTab && entry::screen_keys().count(k);
}

}  // namespace

Use MonthMatrixKeys::take(int k, const std::function<std::optional<int>()>& open_list) {
  if (k == key::kEnter && open_list) {
    const std::optional<int> last = open_list();
    if (!last) return Use::taken;
    if (*last != key::kReadKilled && !screen_key(*last) && !editor_left_()) return Use::taken;
    // A last key of 0 is stored as kReadKilled, so ended() still sees a set value.
    ended_with_ = *last ? *last : key::kReadKilled;
    return Use::end;
  }
  return screen_key(k) ? Use::end : Use::pass;
}

int MonthMatrixKeys::ended(int k) {
  return ended_with_ ? *std::exchange(ended_with_, std::nullopt) : k;
}

}  // namespace kx::declaration
