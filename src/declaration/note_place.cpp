/*
 * Maps a pending-items note to where it points: the page gives the screen, and only on the
 * company-income screen do the note's code and text choose the option.
 */
#include "declaration/note_place.h"

namespace kx::declaration {
namespace {

constexpr int kCompanyIncome = 1;
constexpr int kTitular = 11, kAccumulated = 12, kDependants = 13, kAccumulatedDependants = 14;

// The company-income option a note names in its text.
int option_named(std::string_view text) {
  if (text.find("Titular") != std::string_view::npos) return kTitular;
  if (text.find("Acumula") != std::string_view::npos) return kAccumulated;
  if (text.find("Depende") != std::string_view::npos) return kDependants;
  // A text naming none of the three options falls back to the titular one.
  return kTitular;
}

int company_income_option(int code, std::string_view text, int current) {
  if (code == 26 || (code >= 81 && code <= 88)) return option_named(text);
  if (code >= 42 && code <= 45) return kDependants;
  if (code == 75) return kAccumulated;
  if (code > 88) return kTitular;
  // Any other code keeps the current option when it is one of this screen's four (11 to 14), else
  // the screen's default.
  const bool of_the_screen = current >= kTitular && current <= kAccumulatedDependants;
  return of_the_screen ? current : default_sub(kCompanyIncome);
}

}  // namespace

std::optional<Place> note_place(int page, int code, std::string_view text, int current_option) {
  const int screen = page - 1;
  // A page of 1 or less gives no screen.
  if (screen < 1) return std::nullopt;
  if (screen != kCompanyIncome) return Place{screen, default_sub(screen)};
  return Place{screen, company_income_option(code, text, current_option)};
}

}  // namespace kx::declaration
