/*
 * Edits the three fee rates and the idle minutes of the editing clock in one four-field dialog,
 * and checks each rate against the numeric field of the shared settings table it is stored in.
 * VAL_DECL copies `current` into form values, draws the box and its labels, and gives each rate a
 * hint shown on entry and a check that refuses a value field_refusal says does not fit. The result
 * is read back from the form values after the dialog closes; nothing is stored here.
 */
#include "utility/fees.h"

#include <array>

#include "base/cp850.h"
#include "base/text.h"
#include "store/catalogue.h"
#include "ui/form.h"
#include "ui/picture.h"
#include "ui/windows.h"

namespace kx::utility {
namespace {

constexpr int kSharedSettings = 43;
constexpr std::string_view kRateMask = "@EZ 999,999.99";

constexpr std::array<std::string_view, 4> kHints = {
    "Informe o valor a cobrar por minuto", "Informe o valor a cobrar por KByte de memória usada"_cp,
    "Informe o valor mínimo a cobrar."_cp, "Informe o tempo sem teclar para desligar o relógio"_cp};

// Centres the hint on an 80-column message line: a 34-character hint gets (80 - 34) / 2 = 23
// leading spaces.
void hint(entry::Session& s, int n) {
  const std::string text(MENS_VAL(n));
  s.messages.MENS(0, std::string((80 - text.size()) / 2, ' ') + text);
}

}  // namespace

std::string_view MENS_VAL(int n) {
  // A number outside 1..4 gives an empty hint rather than reading past the table.
  return n >= 1 && n <= 4 ? kHints[static_cast<std::size_t>(n - 1)] : "";
}

std::string field_refusal(const dbf::Field& field, const Decimal& value) {
  // A blank record just long enough to reach the end of the field lets put_number be tried without
  // a real record; the value fits only when put_number does not throw FieldOverflow and the value
  // is not negative.
  std::string record(static_cast<std::size_t>(field.offset + field.width), ' ');
  try {
    dbf::put_number(record, field, value);
    if (value >= Decimal(0)) return {};
  } catch (const dbf::FieldOverflow&) {
  }
  // Digits before the point are the width less the decimals and their point. Example: width 9,
  // decimals 2 gives 6 digits, so largest is "999999.99", shown through the mask as "999,999.99".
  const int digits = field.width - (field.decimals > 0 ? field.decimals + 1 : 0);
  std::string largest(static_cast<std::size_t>(digits), '9');
  if (field.decimals > 0) largest += "." + std::string(static_cast<std::size_t>(field.decimals), '9');
  return std::string("Valor não cabe no campo. Informe de 0 a "_cp) +
         std::string(text::trim(ui::transform(*Decimal::parse(largest), kRateMask)));
}

Fees VAL_DECL(entry::Session& s, const Fees& current) {
  // The terminal's shared settings layout supplies the field each rate is checked against.
  const dbf::Schema& layout = store::table_entry(kSharedSettings, s.globals.NUSU)->layout();
  ui::Value seg = current.VAL_SEG, byte = current.VAL_BYTE, min = current.VAL_MIN;
  ui::Value idle = Decimal(current.TEMP_DES);

  s.frame.LDLGSHOW(0, 0, 6, 25, "Valor a cobrar").sbDraw({});
  const unsigned char attr = ui::standard_colour(s.colours.CORNORM);
  ui::draw_box(s.screen, {0, 0, 6, 25}, attr);
  s.screen.write(1, 1, "Por Minuto", attr);
  s.screen.write(2, 1, "Por KByte", attr);
  s.screen.write(3, 1, "Mínimo"_cp, attr);
  s.screen.write(4, 0, "\xC3\xC4\xC4" "Contador do tempo" + std::string(5, '\xC4') + "\xB4", attr);
  s.screen.write(5, 1, "Desligar após      min."_cp, attr);

  ui::Form form(s.frame);
  const auto rate = [&](int n, int row, ui::Value& v, std::string_view field) {
    const dbf::Field* f = layout.find(field);
    // Each rate sits at column 14 of its row; entering shows hint n, and leaving runs
    // field_refusal on the typed value, telling the refusal and returning false so the value is
    // not accepted.
    form.add({row, 14, &v, std::string(kRateMask), [&s, n] { hint(s, n); return true; },
              [&s, &v, f] {
                const std::string refusal = field_refusal(*f, std::get<Decimal>(v));
                if (refusal.empty()) return true;
                s.messages.tell({refusal});
                return false;
              }});
  };
  rate(1, 1, seg, "VAL_SEG");
  rate(2, 2, byte, "VAL_BYTE");
  rate(3, 3, min, "VAL_MIN");
  // The idle minutes field has a hint but no check.
  form.add({5, 16, &idle, "@ez 99", [&s] { hint(s, 4); return true; }, {}});
  form.display();
  form.read();
  // The hint line is cleared before the dialog closes.
  s.messages.MENS(0, "");
  s.frame.LDLGCLOSE();
  return {std::get<Decimal>(seg), std::get<Decimal>(byte), std::get<Decimal>(min),
          static_cast<int>(std::get<Decimal>(idle).to_int())};
}

}  // namespace kx::utility
