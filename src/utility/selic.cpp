/*
 * Keeps one SELIC rate per month in the register of slot 51, keyed by year and month as text.
 * CAD_UFIR opens the register, reads every row to choose a starting month with selic_start_row,
 * then runs a three-field form whose month and year checks reload the stored values of the typed
 * month through selic_of_month. After the form, a confirmation of "S" stores the typed rate with
 * store_rate, which either locks the month's existing row or appends one. Once the register has
 * opened, every path closes it before returning.
 */
#include "utility/selic.h"

#include "base/cp850.h"
#include "base/text.h"
#include "dbf/table.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/text_helpers.h"
#include "ui/windows.h"

namespace kx::utility {
namespace {

constexpr int kRegister = 51;
constexpr int kRow = 1, kLeft = 0, kBottom = 3, kRight = 24;

// Year padded with zeros to four digits, then month to two: year 2014 and month 3 give "201403",
// the form that both the seeks and the parse in CAD_UFIR depend on.
std::string key(int year, int month) {
  return text::strzero(year, 4) + text::strzero(month, 2);
}

// The register's rows in ANOMES order: whether each has a rate, and its record numbers.
std::vector<uint32_t> rows(dbf::Table& t, std::vector<bool>& has_rate) {
  // Walks the table from go_top in its current order; has_rate gains one entry per record,
  // parallel to the returned record numbers, true when TJM is nonzero.
  std::vector<uint32_t> out;
  for (t.go_top(); !t.eof(); t.skip()) {
    out.push_back(t.recno());
    has_rate.push_back(t.get_number("TJM") != Decimal(0));
  }
  return out;
}

bool store_rate(entry::Session& s, const SelicMonth& m) {
  store::Access a = s.access();
  s.workspace.select(kRegister);
  dbf::Table& t = s.workspace.table(kRegister);
  const std::string anomes = key(m.year, m.month);
  // A hit locks the found row so it can be overwritten; a miss appends a new row. If either fails,
  // nothing is written and the result is false.
  if (t.seek(anomes) ? !store::REC_LOCK(a) : !store::ADD_REC(a, 2)) return false;
  t.set_text("ANOMES", anomes);
  // The currency symbol is written again on every store, whether the row is new or old.
  t.set_text("SIMB_MOED", "R$  ");
  t.set_number("TJM", m.TJM);
  t.commit();
  // Releases the lock taken above, once the commit has been done.
  t.unlock_all();
  return true;
}

}  // namespace

// Example {T,T,F,F}: at starts at 3, steps back to 1, the last row with a rate, then moves to 2.
// With {T,T}, at stays at 1, the last row. With {F,F,F}, at stops at 0 and then moves to 1.
std::size_t selic_start_row(const std::vector<bool>& has_rate) {
  if (has_rate.empty()) return 0;
  std::size_t at = has_rate.size() - 1;
  while (!has_rate[at] && at > 0) --at;
  if (at + 1 < has_rate.size()) ++at;
  return at;
}

// Needs slot 51 open; the seek moves the record pointer. A month with no row reads as rate 1.
void selic_of_month(entry::Session& s, SelicMonth& m) {
  dbf::Table& t = s.workspace.table(kRegister);
  if (t.seek(key(m.year, m.month))) {
    m.MULTIPL = t.get_number("MULTIPL");
    m.TJM = t.get_number("TJM");
  } else {
    m.MULTIPL = Decimal(0);
    m.TJM = Decimal(1);
  }
}

// If the register cannot be opened, the result is false and nothing is shown.
bool CAD_UFIR(entry::Session& s) {
  store::Access a = s.access();
  if (!store::ABERTURA(a, kRegister)) return false;
  dbf::Table& t = s.workspace.table(kRegister);
  SelicMonth m;
  std::vector<bool> has_rate;
  const std::vector<uint32_t> recs = rows(t, has_rate);
  // An empty register starts on today's month, with MULTIPL and TJM left default.
  if (recs.empty()) {
    m.year = s.clock.today().year();
    m.month = s.clock.today().month();
  } else {
    t.go_to(recs[selic_start_row(has_rate)]);
    const std::string anomes = t.get_text("ANOMES");
    // ANOMES holds four characters of year, then two of month.
    m.year = std::stoi(anomes.substr(0, 4));
    m.month = std::stoi(anomes.substr(4, 2));
    m.MULTIPL = t.get_number("MULTIPL");
    m.TJM = t.get_number("TJM");
  }

  s.frame.LDLGSHOW(kRow - 1, kLeft, kBottom, kRight, "Cadastro da Selic Mensal");
  const unsigned char attr = ui::standard_colour(s.colours.CORNORM);
  ui::draw_box(s.screen, {kRow - 1, kLeft, kBottom, kRight}, attr);
  s.screen.write(kRow, 1, " Mês "_cp, attr);
  s.screen.write(kRow + 1, 1, "Selic", attr);
  s.screen.write(kRow + 1, 14, "%", attr);

  // The form edits these copies; the fields of m are updated only by look_up and on confirmation.
  ui::Value month = Decimal(m.month), year = Decimal(m.year), rate = m.TJM;
  const auto show_month = [&] {
    s.screen.write(kRow, 10, text::pad_right(ui::TRAZ_MES(m.month), 9), attr);
  };
  const auto look_up = [&] {
    m.month = static_cast<int>(std::get<Decimal>(month).to_int());
    m.year = static_cast<int>(std::get<Decimal>(year).to_int());
    selic_of_month(s, m);
    rate = m.TJM;
  };
  ui::Form form(s.frame);
  // A month outside 1..12 returns false without a lookup; a valid one reloads the rate and redraws
  // the month's name.
  form.add({kRow, 7, &month, "@ 99", {}, [&] {
              const int typed = static_cast<int>(std::get<Decimal>(month).to_int());
              if (typed < 1 || typed > 12) return false;
              look_up();
              show_month();
              return true;
            }});
  // The year has no range check; any value reloads the month's values.
  form.add({kRow, 20, &year, "@ 9999", {}, [&] {
              look_up();
              return true;
            }});
  form.add({kRow + 1, 7, &rate, "@Ez 999.99", {}, {}});
  show_month();
  bool stored = false;
  for (;;) {
    form.display();
    if (form.read() == ui::key::kEsc) break;
    // "N" shows the form again with the typed values; "S" stores; any other answer leaves without
    // storing.
    const std::string answer =
        std::get<std::string>(s.messages.AVISOSN({std::string("Confirma a alteração ?"_cp)}, 3));
    if (answer == "N") continue;
    if (answer == "S") {
      m.TJM = std::get<Decimal>(rate);
      stored = store_rate(s, m);
    }
    break;
  }
  s.frame.LDLGCLOSE();
  s.workspace.close(kRegister);
  return stored;
}

}  // namespace kx::utility
