// "Altera data Darf" (declared in darf_dialog.h).
#include <array>

#include "base/cp850.h"
#include "printing/darf_dialog.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "ui/colour.h"
#include "ui/form.h"
#include "ui/keys.h"

namespace kx::printing {
namespace {

// The workspace slot of the shared settings table; the same slot is held, opened, selected and
// closed in store_due_dates, so all four uses must agree.
constexpr int kSettings = 43;  // DEFINE
// The box spans rows 6 to 16: the eight quota rows fall on kTop + 1 + i, which is 7 to 14, the
// dollar rate on row 15, and the frame closes on kDollarRow + 1.
constexpr int kTop = 6, kLeft = 25, kDollarRow = kTop + 9;

// Writes the due dates and the dollar rate into the shared settings' record under its lock.
bool store_due_dates(entry::Session& s) {
  store::Access a = s.access();
  // A table that is already held stays open afterwards; only a table opened here is closed again
  // at the end.
  const bool opened = !s.workspace.held(kSettings);
  if (opened && !store::ABERTURA(a, kSettings)) return false;
  dbf::Table& t = s.workspace.table(kSettings);
  s.workspace.select(kSettings);
  t.go_top();
  // Only the first record is written, and only if the record lock is taken; an empty table or a
  // refused lock writes nothing and returns false.
  const bool stored = !t.eof() && store::REC_LOCK(a);
  if (stored) {
    // One field per entry of DAT_VENC, named from 1: entry 0 goes to VCTO1 and entry 7 to VCTO8.
    for (std::size_t i = 0; i < s.globals.DAT_VENC.size(); ++i)
      t.set_date("VCTO" + std::to_string(i + 1), s.globals.DAT_VENC[i]);
    t.set_number("VAL_DOLAR", s.globals.NVALDOLAR);
    t.commit();
    t.unlock_all();
  }
  if (opened) s.workspace.close(kSettings);
  return stored;
}

}  // namespace

bool altera_data_darf(entry::Session& s) {
  store::Globals& g = s.globals;
  std::array<ui::Value, 8> dates;
  // The form edits copies, so Esc leaves the globals exactly as they were.
  for (std::size_t i = 0; i < dates.size(); ++i) dates[i] = g.DAT_VENC[i];
  ui::Value dollar = g.NVALDOLAR;
  ui::LDialog& dialog =
      s.frame.LDLGSHOW(kTop, kLeft, kDollarRow + 1, kLeft + 30, "Data vencimento do DARF");
  const unsigned char attr = ui::standard_colour(s.frame.csColorWin);
  ui::Form form(s.frame);
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const int row = kTop + 1 + static_cast<int>(i);
    s.screen.write(row, kLeft + 2, std::to_string(i + 1) + "a quota", attr);
    form.add({row, kLeft + 14, &dates[i], "@d", {}, {}});
  }
  s.screen.write(kDollarRow, kLeft + 2, "Valor US$", attr);
  form.add({kDollarRow, kLeft + 14, &dollar, "@z 99.9999", {}, {}});
  ++dialog.reading;
  const int key = form.read();
  --dialog.reading;
  dialog.close();
  if (key == ui::key::kEsc || key == ui::key::kReadKilled || s.frame.read_killed()) return false;
  // The globals are updated before the write, so when store_due_dates returns false the new dates
  // and rate still hold for the session.
  for (std::size_t i = 0; i < dates.size(); ++i) g.DAT_VENC[i] = std::get<Date>(dates[i]);
  g.NVALDOLAR = std::get<Decimal>(dollar);
  return store_due_dates(s);
}

}  // namespace kx::printing
