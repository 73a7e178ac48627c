/*
 * Two browse dialogs and a one-field prompt, over the taxpayer registry (slot 9) and the status
 * codes (slot 66). adjustment_list shows the kAdjustment columns over the registry, one of them a
 * description computed from the status code; F1 to F3 switch the index order, and Enter edits
 * cells past the frozen ones. status_codes lists the codes with a blank row for additions and lets
 * Del remove a code. Both lists pass cell editing to edit_cell, which reads one masked value over
 * the cell and writes it under a record lock or into a new record. MUDA_ESTATUS closes slot 66
 * after either list.
 */
#include "utility/status_commands.h"

#include <array>
#include <string_view>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/lookup.h"
#include "entry/table_rows.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "ui/browser.h"
#include "ui/entry_field.h"
#include "ui/form.h"
#include "ui/keys.h"

namespace kx::utility {
namespace {

constexpr int kRegistry = 9, kStatus = 66;

// An empty field marks a column computed rather than read from the table.
struct ListColumn {
  std::string_view heading, field, picture;
};

// List 52: the three first columns stay and are not edited.
constexpr std::array<ListColumn, 8> kAdjustment{{{" CPF ", "CPF", "@R 999.999.999-99"},
                                                 {" Nome do Contribuinte ", "NOMECONTR", "@S23"},
                                                 {"Descrição"_cp, "", "@s13"},
                                                 {"St.", "ESTATUS", "@ 99"},
                                                 {"Cobrar", "VALOREC", "@EZ 999,999.99"},
                                                 {"Tempo(s)", "TEM_USO", "@Ez 999,999"},
                                                 {"Recibo 2015", "RECIBOATU", "@r 999999999999"},
                                                 {"Recibo 2014", "RECIBOANT", "@r 999999999999"}}};
// Browser columns with an index below 3 are frozen on screen, and Enter on them does nothing.
constexpr int kFixed = 3;

constexpr std::array<ListColumn, 2> kCodes{{{"Cod", "COD", "@z 99"},
                                            {"Descrição"_cp, "DESCRICAO", "@s13"}}};

// F1, F2, F3: the registry's orders by name, CPF and status.
constexpr std::array<std::pair<int, int>, 3> kOrders{
    {{ui::key::f(1), 2}, {ui::key::f(2), 1}, {ui::key::f(3), 3}}};

// Edits the current cell of `browser` in place with its column's mask and writes the value into
// the row (a new row when the browser is on its blank row) under the row's lock.
void edit_cell(entry::Session& s, ui::Browser& browser, dbf::Table& t, int slot,
               const ListColumn& c) {
  // Finds the screen column of the current browse column; if that column is not shown, col stays
  // 0.
  int col = 0;
  for (const auto& [index, left] : browser.shown_columns())
    if (index == browser.column()) col = left;
  // A new row is written when the cursor is on the blank row or the list has no rows.
  const bool append = browser.on_blank_row() || browser.empty();
  if (!append) t.go_to(static_cast<uint32_t>(browser.row_bookmark()));
  const dbf::Field& f = t.field(c.field);
  // The starting value is the field's current content, or for a new row zero, or blanks the width
  // of the field.
  ui::Value v = !append                             ? entry::field_value(t, c.field)
                : f.type == dbf::FieldType::numeric ? ui::Value(Decimal(0))
                                                    : ui::Value(std::string(f.width, ' '));
  const unsigned char attr = ui::standard_colour(s.colours.CORNORM);
  const unsigned char active = ui::colour_of(s.colours.CORNORM, ui::ColourRole::kEnhanced, attr);
  ui::EntryField field(s.screen, browser.current_screen_row(), col, v, c.picture, attr, active);
  // Esc or an unchanged value returns without touching the table.
  if (field.read(&s.frame.keys(), &s.frame) == ui::key::kEsc || !field.changed()) return;
  store::Access a = s.access();
  s.workspace.select(slot);
  // The slot is made current before the lock or the append. If either fails, the function returns
  // with nothing written.
  if (append ? !store::ADD_REC(a, 2) : !store::REC_LOCK(a)) return;
  // The variant's type decides the setter: a Decimal goes to a numeric field, anything else is
  // written as text.
  if (const auto* d = std::get_if<Decimal>(&v))
    t.set_number(c.field, *d);
  else
    t.set_text(c.field, std::get<std::string>(v));
  t.commit();
  t.unlock_all();
}

void adjustment_list(entry::Session& s) {
  dbf::Table& t = s.workspace.table(kRegistry);
  // The F keys change the registry's order, so the order in use is saved here and restored on
  // exit.
  const int order = t.order();
  declaration::DeclarationValues none;
  declaration::Lookup lookup(s, none);
  s.frame.LDLGSHOW(0, 0, 23, 79, "Ajuste do Status, valor a cobrar, tempo de uso e numero do recibo")
      .sbDraw({});
  entry::TableRows rows(t);
  ui::Browser browser(s.screen, {1, 1, 22, 78}, rows);
  for (const ListColumn& c : kAdjustment) {
    if (c.field.empty()) {
      ui::BrowseColumn description;
      description.heading = std::string(c.heading);
      description.width = 13;
      // Computed for each row drawn, from that row's ESTATUS through VE_STAT. It captures t and
      // lookup by reference, and both outlive the browser.
      description.value = [&] {
        return ui::Value(declaration::VE_STAT(lookup, static_cast<int>(t.get_number("ESTATUS").to_int()), 3)
                             .description);
      };
      browser.columns.push_back(description);
    } else {
      browser.columns.push_back(rows.column(c.field, std::string(c.heading), std::string(c.picture)));
    }
  }
  browser.columns[1].width = 23;
  browser.frozen = kFixed;
  // Returning true ends the browse, which only Esc does here; every other key returns false.
  browser.on_key = [&](int key, ui::Browser& b) {
    if (key == ui::key::kEsc) return true;
    for (const auto& [k, o] : kOrders) {
      if (key != k) continue;
      t.set_order(o);
      // After a change of order, the cursor goes back to the first row before the redraw.
      b.first_row();
      b.refresh();
      return false;
    }
    // Browser column indexes match kAdjustment indexes because the columns were pushed in that
    // order, so the column's mask and field can be looked up directly.
    if (key == ui::key::kEnter && b.column() >= kFixed && !b.empty()) {
      edit_cell(s, b, t, kRegistry, kAdjustment[static_cast<std::size_t>(b.column())]);
      b.refresh();
    }
    return false;
  };
  browser.run();
  s.frame.LDLGCLOSE();
  t.set_order(order);
}

void status_codes(entry::Session& s) {
  store::Access a = s.access();
  // If STATUS cannot be opened, nothing is shown; MUDA_ESTATUS still closes slot 66.
  if (!store::ABERTURA(a, kStatus)) return;
  dbf::Table& t = s.workspace.table(kStatus);
  s.frame.LDLGSHOW(4, 1, 19, 25, "Status");
  entry::TableRows rows(t);
  ui::Browser browser(s.screen, {5, 2, 17, 22}, rows);
  for (const ListColumn& c : kCodes)
    browser.columns.push_back(rows.column(c.field, std::string(c.heading), std::string(c.picture)));
  // The blank row lets a code be added even when the table is empty.
  browser.blank_row = true;
  browser.on_key = [&](int key, ui::Browser& b) {
    if (key == ui::key::kEsc) return true;
    if (key == ui::key::kEnter) {
      edit_cell(s, b, t, kStatus, kCodes[static_cast<std::size_t>(b.column())]);
    } else if (key == ui::key::kDel && !b.on_blank_row() && !b.empty()) {
      // Del deletes the row under the cursor only after locking it; if the lock fails, the
      // function returns without a refresh.
      t.go_to(static_cast<uint32_t>(b.row_bookmark()));
      s.workspace.select(kStatus);
      if (!store::REC_LOCK(a)) return false;
      t.delete_record();
      t.unlock_all();
    } else {
      return false;
    }
    b.refresh();
    return false;
  };
  browser.run();
  s.frame.LDLGCLOSE();
}

}  // namespace

void MUDA_ESTATUS(entry::Session& s, int n) {
  if (n == 1) adjustment_list(s);
  if (n == 2) status_codes(s);
  // Slot 66 is closed for any n, including n=1, which never opens it.
  s.workspace.close(kStatus);
}

// The field's column comes from the prompt's length; the typed value has no range check. Any key
// but Esc returns the value, and slot 66 is closed either way.
std::optional<int> locking_status(entry::Session& s, int current) {
  const std::string prompt(
      "Informe o status onde uma declaração passa ser inalteravel:"_cp);
  s.frame.LDLGSHOW(0, 0, 5, 65, "Status para travar alteração"_cp);
  const unsigned char attr = ui::standard_colour(s.colours.CORNORM);
  s.screen.write(2, 1, prompt, attr);
  ui::Value v = Decimal(current);
  ui::Form form(s.frame);
  form.add({2, 2 + static_cast<int>(prompt.size()), &v, "@z 99", {}, {}});
  form.display();
  const int k = form.read();
  s.frame.LDLGCLOSE();
  s.workspace.close(kStatus);
  if (k == ui::key::kEsc) return std::nullopt;
  return static_cast<int>(std::get<Decimal>(v).to_int());
}

}  // namespace kx::utility
