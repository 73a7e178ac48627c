// Screens 12-17 (rural activity): their frames, the rural result and herd forms, the stored
// totals.
#include "base/cp850.h"
#include "base/text.h"
#include "declaration/screens.h"
#include "tax/herd.h"
#include "tax/rural.h"
#include "ui/colour.h"
#include "ui/keys.h"
#include "ui/picture.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using entry::FormId;

}  // namespace

// Runs one of rural screens 12-17: the screen number picks the form from kForms (12 is
// identification through 17 is debts) and legend 101-106. Before calc, screen 15 fills each herd
// kind's I7_T total from its five I7_ columns, using zero when final_stock gives no value. Screens
// 12, 16 and 17 edit lists 34-36 inside the frame, and 12 repeats on Shift-Tab unless the editor
// is leaving or another screen is asked. Screen 13 runs the monthly matrix, 14 reads until ending
// gives a nonzero key, and 15 reads once. rural_rule accepts completion only when USAPADRAO is
// "N", shows the option 20 notice on "S", and for a herd field recomputes that kind's final stock,
// refusing a negative one.
int DeclarationScreens::rural(int screen) {
  static constexpr FormId kForms[] = {FormId::rural_identification, FormId::rural_cash,
                                      FormId::rural_result, FormId::rural_herd,
                                      FormId::rural_assets, FormId::rural_debts};
  auto f = form(kForms[screen - 12]);
  Showing showing(*this, f);
  f.draw();
  legend(100 + screen - 11);
  const entry::Form& def = f.form();
  const ui::Rect inside{def.window.top + 1, def.window.left + 1, def.window.bottom - 1,
                        def.window.right - 1};
  if (screen == 15)
    for (std::size_t i = 0; i < std::size(tax::kHerdKinds); ++i) {
      tax::HerdRow row;
      for (int c = 1; c <= 5; ++c)
        row[c - 1] = number("I7_" + std::to_string(c) + std::string(tax::kHerdKinds[i].letter));
      set("I7_T" + std::to_string(i + 1), tax::final_stock(row).value_or(Decimal()));
    }
  calc();
  int k = 0;
  switch (screen) {
    case 12:
      do k = list(34, {inside.top + 1, inside.left, inside.top + 15, inside.right});
      while (k == key::kShiftTab && !editor_.leaving() && !editor_.screen_asked());
      break;
    case 13:
      k = rural_months(f);
      break;
    case 14:
      while (!(k = ending(f.read()))) {
      }
      break;
    case 15:
      k = f.read();
      break;
    case 16:
      k = list(35, inside);
      break;
    case 17:
      k = list(36, {inside.top, inside.left, inside.top + 17, inside.right});
      break;
    default:
      break;
  }
  calc();
  return ending(k) ? ending(k) : key::kEsc;
}

bool DeclarationScreens::rural_rule(Rule r, Phase, const Field& f) {
  const std::string answer = typed(f);
  switch (r) {
    case Rule::rural_complete:
      return text("USAPADRAO") == "N";
    case Rule::opt20:
      if (answer == "S") {
        s_.messages.AVISOSN(tax::option20_notice(), 0);
        return true;
      }
      return answer == "N" || yes_no_words(f.name, tax::option20_words());
    case Rule::herd: {
      const std::string name(f.name);
      const std::string kind = name.substr(4);  // "I7_4B" -> "B"
      tax::HerdRow row;
      for (int c = 1; c <= 5; ++c) row[c - 1] = number("I7_" + std::to_string(c) + kind);
      const std::optional<Decimal> stock = tax::final_stock(row);
      if (!stock) return refuse({std::string("Atenção! Estoque Final negativo"_cp)});
      for (std::size_t i = 0; i < std::size(tax::kHerdKinds); ++i)
        if (tax::kHerdKinds[i].letter == kind) set("I7_T" + std::to_string(i + 1), *stock);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace kx::declaration
