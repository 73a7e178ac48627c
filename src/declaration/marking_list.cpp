// The marking lists with which the commands that act on several taxpayers let the operator
// choose them (IMPRE "S").
#include <functional>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/taxpayer_screens.h"
#include "entry/legends.h"
#include "entry/table_rows.h"
#include "store/access_lock.h"
#include "ui/browser.h"
#include "ui/entry_field.h"
#include "ui/keys.h"
#include "ui/picture.h"

namespace kx::declaration {

namespace {

constexpr int kRegistry = 9;
constexpr int kImportedTaxpayers = 70;
// Seconds each file or record lock may wait. On a timeout the bulk mark or cell write is dropped
// without any message.
constexpr int kLockSeconds = 5;

// field and mark columns come from TableRows with their mask. name and status are computed by
// lambdas and padded to the column's width.
enum class Content { field, name, status, mark };

struct ListColumn {
  const char* heading;  // UTF-8; nullptr: the mark heading of the call
  Content content;
  const char* field;
  const char* mask;
  int width;              // name and status columns
  bool editable = false;  // edited in place (the mark column always is)
};

struct MarkingListLayout {
  int number;
  const char* title;  // UTF-8; empty: no title
  ui::Rect area;
  int fixed;  // columns that do not pan
  std::vector<ListColumn> columns;
  int table = kRegistry;
  // These are index numbers that F1, F2 and F3 switch to; status_order 0 disables F3.
  int name_order = 2, cpf_order = 1, status_order = 0;  // 0: the list has no such order
  // When true, Alt-plus marks only rows where has_several_slips holds; unmarking still covers
  // every row.
  bool mark_all_needs_quotas = false;  // marks only rows with several quotas or months
  bool footing = false;                // the count of rows with a CPF below the rows
};

const ListColumn kCpf{" CPF ", Content::field, "CPF", "@R 999.999.999-99", 0};
ListColumn name_column(int width) {
  return {" Nome do Contribuinte ", Content::name, "NOMECONTR", "", width};
}
ListColumn amount(const char* heading, const char* field) {
  return {heading, Content::field, field, "@Ez 9999,999.99", 0};
}
ListColumn mark(const char* heading) { return {heading, Content::mark, "IMPRE", "@!", 0}; }

// Five layouts: 51, 53, 54, 55 and 56. List 51 has an empty title, so it opens no dialog, and it
// is the only one with a status order. List 56 reads the imported-taxpayer table with the name and
// CPF orders swapped and shows a row count below.
const std::vector<MarkingListLayout>& marking_lists() {
  static const std::vector<MarkingListLayout> lists = {
      {.number = 51, .title = "", .area = {4, 4, 24, 70}, .fixed = 3,
       .columns = {kCpf, name_column(30), {"Status", Content::status, "ESTATUS", "", 12},
                   mark(nullptr)},
       .status_order = 3},
      {.number = 53, .title = "Impressao de varios contribuintes", .area = {10, 4, 22, 70},
       .fixed = 3,
       .columns = {kCpf, name_column(30), {"Status", Content::status, "ESTATUS", "", 13},
                   mark("Selec")}},
      {.number = 54, .title = "Impressao de Darf de varios contribuintes",
       .area = {10, 1, 22, 78}, .fixed = 2,
       .columns = {kCpf, name_column(20), mark("Sel"),
                   {"Deb.A.", Content::field, "DEBITAUT", "@!", 0, true},
                   {"Qt", Content::field, "NRQUOTA", "@Z9", 0}, amount("Quota IR", "DFQUOTA"),
                   {"Qt", Content::field, "NRCLEAO", "@Z99", 0}, amount("Carnê Leao", "DFCLEAO"),
                   {"Qt", Content::field, "NRGCAPIT", "@Z99", 0},
                   amount("Gan.Capital", "DFGCAPIT"),
                   {"Qt", Content::field, "NRRVARIV", "@Z99", 0},
                   amount("R.Variável", "DFRVARIV")},
       .mark_all_needs_quotas = true},
      {.number = 55, .title = "Selecao para Impressao de boletos", .area = {10, 4, 22, 70},
       .fixed = 2,
       .columns = {kCpf, name_column(30),
                   {"Valor ", Content::field, "VALOREC", "@EZ 999,999.99", 0, true},
                   mark("Selec")}},
      {.number = 56,
       .title = "Selecao para a importacao -  Alt + Marca todos / Alt - Desmarca",
       .area = {4, 4, 22, 70}, .fixed = 3,
       .columns = {kCpf, name_column(30), {"Origem", Content::field, "ORIGEM", "@s12", 0},
                   mark("Conve")},
       .table = kImportedTaxpayers, .name_order = 1, .cpf_order = 2, .footing = true},
  };
  return lists;
}

// Throws std::invalid_argument for any number other than the five layouts, so callers must pass
// one of them.
const MarkingListLayout& layout_of(int list) {
  for (const MarkingListLayout& layout : marking_lists()) {
    if (layout.number == list) return layout;
  }
  throw std::invalid_argument("no marking list " + std::to_string(list));
}

// Sets IMPRE on every row (that `wanted` accepts) of the table in `slot` under the table's lock.
void mark_all(entry::Session& s, int slot, const std::string& mark,
              const std::function<bool()>& wanted) {
  store::Access a = s.access();
  s.workspace.select(slot);
  // A file lock rather than per-row locks; if it cannot be had within kLockSeconds, no row
  // changes.
  if (!store::FIL_LOCK(a, kLockSeconds)) return;
  dbf::Table& t = s.workspace.table(slot);
  for (t.go_top(); !t.eof(); t.skip()) {
    // wanted is asked on the current row before each write; an empty function marks every row.
    // Each row is committed before skip.
    if (wanted && !wanted()) continue;
    t.set_text("IMPRE", mark);
    t.commit();
  }
  t.unlock_file();
}

// Counts rows whose CPF is not blank. The scan callback returns true so that every row is visited.
int rows_with_cpf(dbf::Table& t) {
  const dbf::Field& cpf = t.field("CPF");
  int n = 0;
  t.scan([&](uint32_t, const dbf::RecordView& row) {
    n += !text::is_blank(row.text(cpf));
    return true;
  });
  return n;
}

// Writes `value` into `field` of the current row of the table in `slot` under the row's lock.
void write_cell(entry::Session& s, int slot, const char* field, const ui::Value& value) {
  store::Access a = s.access();
  s.workspace.select(slot);
  // Without the row lock the edit is lost. The value's alternative picks set_number for a Decimal;
  // for anything else std::get expects a string and throws otherwise.
  if (!store::REC_LOCK(a, kLockSeconds)) return;
  dbf::Table& t = s.workspace.table(slot);
  if (const auto* number = std::get_if<Decimal>(&value))
    t.set_number(field, *number);
  else
    t.set_text(field, std::get<std::string>(value));
  t.commit();
  t.unlock_record(t.recno());
}

// True when any of the four counts is above 1. For example, NRQUOTA 3 gives true, while counts
// that are all 0 or 1 give false.
bool has_several_slips(const dbf::Table& t) {
  for (const char* field : {"NRQUOTA", "NRCLEAO", "NRGCAPIT", "NRRVARIV"}) {
    if (t.get_number(field) > Decimal(1)) return true;
  }
  return false;
}

}  // namespace

void marking_list(entry::Session& s, int list, std::string_view mark_heading) {
  const MarkingListLayout& layout = layout_of(list);
  dbf::Table& t = s.workspace.table(layout.table);
  // The filter is cleared so every row shows, and the current order is kept so it can be put back
  // after the browser closes.
  t.set_filter({});
  const int order = t.order();
  const std::map<int, std::string> statuses = status_descriptions(s);
  std::optional<std::reference_wrapper<ui::LDialog>> dialog;
  // A layout with an empty title, such as list 51, gets no dialog frame.
  if (*layout.title)
    dialog = s.frame.LDLGSHOW(layout.area.top, layout.area.left, layout.area.bottom,
                              layout.area.right, cp850::from_utf8(layout.title));
  // Saves the cells under the area before drawing; they are restored once the browser's block
  // ends.
  const std::vector<ui::Cell> under = s.screen.save(layout.area);
  const std::string help = entry::MRODAPE(10);
  s.screen.write(24, 0, text::pad_right(help, 80).substr(0, 80),
                 ui::standard_colour(s.colours.COR_SAY));
  {
    entry::TableRows rows(t);
    const unsigned char cell = ui::standard_colour(s.colours.COR_CLI_HE);
    ui::Rect browse_area = layout.area;
    // The footing takes the area's last row, so the browser gets one row fewer. The count is
    // computed once, on opening, and is not redrawn after marks or edits.
    if (layout.footing) {
      browse_area.bottom -= 1;
      s.screen.write(layout.area.bottom, layout.area.left,
                     cp850::from_utf8("Nro. de Declarações. ") +
                         ui::transform(Decimal(rows_with_cpf(t)), "@e 9999"),
                     cell);
    }
    ui::Browser browser(s.screen, browse_area, rows,
                        {cell, ui::standard_colour(s.colours.COR_ESC_CL), cell, cell});
    // editable has one entry per browser column, so b.column() indexes it directly.
    int mark_column = 0;
    std::vector<const ListColumn*> editable;  // by browser column; nullptr: not editable
    for (const ListColumn& c : layout.columns) {
      const std::string heading =
          c.heading ? cp850::from_utf8(c.heading) : std::string(mark_heading);
      // Read before the push_back, so the size equals the index the mark column is about to get.
      if (c.content == Content::mark) mark_column = static_cast<int>(browser.columns.size());
      editable.push_back(c.editable || c.content == Content::mark ? &c : nullptr);
      if (c.content == Content::field || c.content == Content::mark) {
        browser.columns.push_back(rows.column(c.field, heading, c.mask));
        continue;
      }
      ui::BrowseColumn column;
      column.heading = heading;
      column.width = c.width;
      const std::size_t width = static_cast<std::size_t>(c.width);
      if (c.content == Content::name) {
        // Both lambdas capture rows by reference. rows is declared before browser in the same
        // block, so it outlives the browser that calls them.
        column.value = [&rows, width] {
          return ui::Value(text::pad_right(std::get<std::string>(rows.value("NOMECONTR")), width));
        };
      } else {
        // A status code missing from status_descriptions shows as a blank cell rather than
        // failing.
        column.value = [&rows, &statuses, width] {
          const auto it =
              statuses.find(static_cast<int>(std::get<Decimal>(rows.value("ESTATUS")).to_int()));
          return ui::Value(text::pad_right(it == statuses.end() ? "" : it->second, width));
        };
      }
      browser.columns.push_back(std::move(column));
    }
    browser.frozen = layout.fixed;
    const unsigned char active = ui::standard_colour(s.colours.COR_ESC_CL);
    // Edits the current cell with its column's mask, starting with `first` when given; the
    // value is written under the row's lock. PgDn / PgUp then move to the next / previous row.
    const auto edit_cell = [&](ui::Browser& b, int first) {
      // Dereferences without a check: both callers first confirm, through on_editable, that the
      // column has an entry.
      const ListColumn& c = *editable[static_cast<std::size_t>(b.column())];
      int x = -1;
      for (const auto& [column, left] : b.shown_columns()) {
        if (column == b.column()) x = left;
      }
      // x stays -1 when the column is panned out of view; then, or if the row cannot be reached,
      // nothing is edited.
      if (x < 0 || !rows.go_to(b.row_bookmark())) return;
      ui::Value value = rows.value(c.field);
      // The typed key is queued so that the field opens with that character already entered.
      if (first != 0) s.screen.push_keys({first});
      ui::EntryField field(s.screen, b.current_screen_row(), x, value, c.mask, cell, active);
      const int k = field.read(&s.frame.keys(), &s.frame);
      // The row is sought again after the read because reading may move the table. Esc or an
      // unchanged value writes nothing.
      if (k != ui::key::kEsc && field.changed() && rows.go_to(b.row_bookmark()))
        write_cell(s, layout.table, c.field, value);
      if (k == ui::key::kPgDn) b.down();
      if (k == ui::key::kPgUp) b.up();
      b.refresh();
    };
    browser.on_key = [&](int key, ui::Browser& b) {
      // Returning true ends the browser; every other path returns false and keeps it running.
      if (key == ui::key::kEsc) return true;
      const bool on_editable =
          !b.empty() && editable[static_cast<std::size_t>(b.column())] != nullptr;
      // F1 switches to the name order and F2 to the CPF order. F3 reaches the status order only
      // where the layout has one. The bookmark keeps the same row, or the first row when it cannot
      // be repositioned.
      if (key == ui::key::f(1) || key == ui::key::f(2) ||
          (key == ui::key::f(3) && layout.status_order)) {
        const long at = b.row_bookmark();
        t.set_order(key == ui::key::f(1)   ? layout.name_order
                    : key == ui::key::f(2) ? layout.cpf_order
                                           : layout.status_order);
        if (!b.position(at, b.column())) b.first_row();
        b.refresh();
      } else if (key == ui::key::kAltEquals || key == ui::key::kAltPadPlus ||
                 key == ui::key::kAltMinus || key == ui::key::kAltPadMinus) {
        // Alt with = or keypad plus marks "S"; Alt with minus or keypad minus unmarks with "N".
        const bool marking = key == ui::key::kAltEquals || key == ui::key::kAltPadPlus;
        std::function<bool()> wanted;
        if (marking && layout.mark_all_needs_quotas) wanted = [&t] { return has_several_slips(t); };
        mark_all(s, layout.table, marking ? "S" : "N", wanted);
        b.first_row();
        b.refresh();
      } else if (const unsigned char c = cp850::upper(ui::key::character(key));
                 (c == 'S' || c == 'N') && b.column() == mark_column && !b.empty() &&
                 rows.go_to(b.row_bookmark())) {
        write_cell(s, layout.table, "IMPRE", std::string(1, static_cast<char>(c)));
        b.down();
        b.refresh();
      } else if (on_editable && key == ui::key::kEnter) {
        edit_cell(b, 0);
      } else if (on_editable && b.column() != mark_column && ui::key::character(key) >= ' ') {
        edit_cell(b, key);
      }
      return false;
    };
    browser.first_row();
    browser.run();
  }
  s.screen.restore(layout.area, under);
  if (dialog) dialog->get().close();
  // The saved order is restored; the filter cleared on entry is left cleared.
  t.set_order(order);
}

}  // namespace kx::declaration
