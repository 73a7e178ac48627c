// The dollar converter of a sale value (declared in monthly_amounts.h).
#include "base/cp850.h"
#include "declaration/monthly_amounts.h"
#include "tax/carne_leao.h"
#include "ui/colour.h"
#include "ui/form.h"
#include "ui/keys.h"

namespace kx::declaration {

// Shows a three-field dialog (month, reais, dollars). Editing the month or reais recomputes
// dollars with tax::to_dollars. Editing dollars recomputes reais with tax::to_reais. The reais
// value in the form when Esc or a killed read ends the loop is returned.
Decimal dollar_converter(entry::Session& s, Decimal reais, int month) {
  const tax::TaxConstants k;
  constexpr int kTop = 10, kLeft = 22;
  constexpr std::string_view kAmount = "@Ez 999,999,999.99";
  ui::Value month_value = Decimal(month);
  ui::Value reais_value = reais;
  ui::Value dollars_value = Decimal();
  // The lambdas read the fields through these captured references, so a value typed into one field
  // is used by the next conversion.
  auto month_of = [&] { return static_cast<int>(std::get<Decimal>(month_value).to_int()); };
  auto dollars = [&] {
    dollars_value = tax::to_dollars(std::get<Decimal>(reais_value), month_of(), k);
    return true;
  };
  // Dollars are filled in before the dialog is drawn, from the month and reais passed in, without
  // the 1..12 check the month field makes.
  dollars();
  ui::LDialog& dialog = s.frame.LDLGSHOW(kTop, kLeft, kTop + 2, kLeft + 34, "Conversor do Dólar"_cp);
  const unsigned char attr = ui::standard_colour(s.frame.csColorWin);
  s.screen.write(kTop, kLeft + 1, "Mês"_cp, attr);
  s.screen.write(kTop + 1, kLeft + 1, "Reais", attr);
  s.screen.write(kTop + 2, kLeft + 1, "Dólares"_cp, attr);
  ui::Form form(s.frame);
  form.add({kTop, kLeft + 10, &month_value, "99", {}, [&] {
              // A month outside 1..12 beeps and returns false, so no conversion is made with it.
              if (month_of() >= 1 && month_of() <= 12) return dollars();
              s.messages.BEEP_ERRO();
              return false;
            }});
  form.add({kTop + 1, kLeft + 10, &reais_value, std::string(kAmount), {}, dollars});
  form.add({kTop + 2, kLeft + 10, &dollars_value, std::string(kAmount), {}, [&] {
              reais_value = tax::to_reais(std::get<Decimal>(dollars_value), month_of(), k);
              return true;
            }});
  ++dialog.reading;
  for (;;) {
    const int key = form.read();
    if (key == ui::key::kEsc || key == ui::key::kReadKilled || s.frame.read_killed()) break;
  }
  --dialog.reading;
  dialog.close();
  return std::get<Decimal>(reais_value);
}

}  // namespace kx::declaration
