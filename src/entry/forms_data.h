// The form catalogue by group of screens (forms.h collects them).
#pragma once

#include <span>

#include "entry/forms.h"

namespace kx::entry {

std::span<const Form> income_forms();          // screens 1, 3 and 4
std::span<const Form> carne_leao_forms();      // screen 2
std::span<const Form> assets_forms();          // screen 5 and its forms, 22, 23
std::span<const Form> identification_forms();  // screens 6 and 11
std::span<const Form> result_forms();          // screens 7 and 10
std::span<const Form> other_forms();           // screens 8, 9 and 12-17

// The mask of amounts unless a form says otherwise.
inline constexpr std::string_view kAmount = "@Ez 999,999,999.99";

}  // namespace kx::entry
