/*
 * Builds the taxpayer lists over the registry table and the actions that read a choice from them.
 * `run_list` is the single driver: it builds a `ui::Browser` over `entry::TableRows` with one of
 * three column sets, handles keys, and restores the screen. `GERAL`, `pick_taxpayers`, `BNOME2`
 * and `taxpayer_lookup` each position the registry, call `run_list`, then read the chosen record's
 * CPF and name with `choice_of`. The registry's order, filter and record are shared state across
 * these calls. `run_list` resets the filter, and each entry point afterwards either sets CPF order
 * (1) or hands the old state back through `RegistryState`.
 */
#include "declaration/taxpayer_screens.h"

#include <map>
#include <set>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/folder_search.h"
#include "entry/table_rows.h"
#include "store/access.h"
#include "ui/browser.h"
#include "ui/keys.h"
#include "ui/picture.h"

namespace kx::declaration {

namespace {

constexpr int kRegistry = 9;
constexpr int kStatusTable = 66;

dbf::Table& registry(entry::Session& s) { return s.workspace.table(kRegistry); }

}  // namespace

// Reads every row of the status table into a code-to-text map; a code that appears twice keeps the
// text of its last row in scan order.
std::map<int, std::string> status_descriptions(entry::Session& s) {
  std::map<int, std::string> out;
  store::Access a = s.access();
  const int previous = s.workspace.current();
  // The table is opened here only if the workspace does not already hold it, and only such a table
  // is closed again at the end. A caller that already had it open keeps it open.
  const bool opened_here = s.workspace.held(kStatusTable) == nullptr;
  if (opened_here && !store::ABERTURA(a, kStatusTable)) return out;
  dbf::Table& t = s.workspace.table(kStatusTable);
  const dbf::Field& code = t.field("COD");
  const dbf::Field& description = t.field("DESCRICAO");
  t.scan([&](uint32_t, const dbf::RecordView& row) {
    out[static_cast<int>(row.number(code).to_int())] = std::string(row.text(description));
    return true;
  });
  if (opened_here) s.workspace.close(kStatusTable);
  // Opening or closing a table can change the selected work area, so the area that was current on
  // entry is selected again.
  s.workspace.select(previous);
  return out;
}

namespace {

// Any value that is not a string, such as a number, gives an empty text.
std::string text_of(const ui::Value& v) {
  if (const auto* t = std::get_if<std::string>(&v)) return *t;
  return {};
}

// A column that shows the first `width` characters of a text field.
ui::BrowseColumn text_column(entry::TableRows& rows, const char* field, std::string heading,
                             int width) {
  ui::BrowseColumn c;
  c.heading = std::move(heading);
  c.width = width;
  // The lambda holds `rows` by reference, so the `TableRows` must outlive every browser that uses
  // this column. `field` is a pointer kept as is, so string literals are passed.
  c.value = [&rows, field, width] {
    return ui::Value(text::pad_right(text_of(rows.value(field)), static_cast<std::size_t>(width)));
  };
  return c;
}

ListChoice choice_of(dbf::Table& t) {
  return {std::string(text::trim(t.get_text("CPF"))),
          std::string(text::rtrim(t.get_text("NOMECONTR")))};
}

// The footers of the full list: under the first six columns where they are shown (they follow
// the columns when the list pans), each text whole up to the list's right edge.
void draw_footers(entry::Session& s, const std::vector<std::string>& footers, const ui::Rect& area,
                  ui::Browser& browser, unsigned char attr) {
  // The footer takes the last two rows of `area`: a rule on the row above the bottom row, and the
  // texts on the bottom row. `run_list` shrinks the browse area by two rows for this.
  const int row = area.bottom;
  s.screen.fill({row - 1, area.left, row, area.right}, ui::Cell{' ', attr});
  for (int x = area.left; x <= area.right; ++x) s.screen.put(row - 1, x, ui::Cell{0xC4, attr});
  for (const auto& [c, x] : browser.shown_columns()) {
    // A column's end mark is drawn only when it falls inside the area. For example, a column at x
    // 70 with width 13 would end at 83, which is past a right edge of 78, so it gets no mark.
    const int end = x + browser.columns[static_cast<std::size_t>(c)].width;
    if (end <= area.right) s.screen.put(row - 1, end, ui::Cell{0xC1, attr});
  }
  for (const auto& [c, x] : browser.shown_columns()) {
    if (static_cast<std::size_t>(c) >= footers.size()) continue;
    const std::string& text = footers[static_cast<std::size_t>(c)];
    // Each text is cut at the right edge: a column starting at x 70 with right edge 78 shows at
    // most 9 characters.
    s.screen.write(row, x, text.substr(0, static_cast<std::size_t>(area.right - x + 1)), attr);
  }
}

// The footer texts of the first six columns of the full list. The shares take "@Z 999.99": a
// folder of one model only shows 100.00.
std::vector<std::string> footer_texts(const ListTotals& t) {
  // An absent share is shown as six blanks, so the "% Simples" and "% Compl" labels still line up.
  const auto share = [](std::optional<Decimal> d) {
    return d ? ui::transform(*d, "@Z 999.99") : std::string(6, ' ');
  };
  return {
      ui::transform(Decimal(t.rows), "@e 9999") + std::string(" Declaraçöes"_cp),
      share(t.simplified_share()) + "% Simples",
      share(t.complete_share()) + "% Compl",
      ui::transform(Decimal(t.rural), "@e 999"),
      ui::transform(Decimal(t.simplified), "@e 999"),
      "simp. " + ui::transform(Decimal(t.complete), "@e 999") + " comp.",
  };
}

// The quick search of a typed character: CPF order for a digit, name order otherwise; at the
// end of the table the last row.
void quick_search(entry::TableRows& rows, ui::Browser& browser, unsigned char c) {
  dbf::Table& t = rows.table();
  // The table's order is switched only for the seek and then put back, so the list keeps its shown
  // order. The browser is moved to the found record by bookmark.
  const int order = t.order();
  // A digit searches order 1 and any other character searches order 2. For example, typing 'm'
  // seeks "M" in order 2.
  t.set_order(c >= '0' && c <= '9' ? 1 : 2);
  const std::string key(1, static_cast<char>(cp850::upper(c)));
  // When no key starts with the character, the list goes to its last row.
  if (!rows.seek(key)) rows.go_bottom();
  const long found = rows.bookmark();
  t.set_order(order);
  browser.position(found, browser.column());
}

enum class ListKind {
  full,     // the sixteen columns with the folder's totals
  names,    // name and CPF (the name search)
  charges,  // name, CPF and the fee (the bank slips)
};

// Callers fill this struct by aggregate initialisation in member order (area, kind, rural_only,
// search, row_views, exits), so reordering the fields changes what every call passes.
struct ListShape {
  ui::Rect area;
  ListKind kind = ListKind::full;
  bool rural_only = false;
  bool search = true;     // typed characters search
  bool row_views = true;  // F6 and F11
  std::set<int> exits;    // further keys that end the list
};

// How a list ended: the record chosen with Enter (0: none) or the exit key pressed (0: none).
struct ListEnd {
  long chosen = 0;
  int key = 0;
};

std::vector<ui::BrowseColumn> columns_of(ListKind kind, entry::TableRows& rows,
                                         const std::map<int, std::string>& statuses) {
  // `columns_of` returns early for the `names` and `charges` lists; only the `full` list falls
  // through to the sixteen columns below.
  switch (kind) {
    case ListKind::names:
      return {text_column(rows, "NOMECONTR", "Nome do Contribuinte", 53),
              rows.column("CPF", "CPF", "@R 999.999.999-99")};
    case ListKind::charges:
      return {text_column(rows, "NOMECONTR", "Nome do Contribuinte", 30),
              rows.column("CPF", "CPF", "@R 999.999.999-99"),
              rows.column("VALOREC", "Cobrar", "@EZ 999,999.99")};
    case ListKind::full: break;
  }
  ui::BrowseColumn status;
  status.heading = "Descrição"_cp;
  status.width = 13;
  // `statuses` is captured by reference, so the map must live as long as the browser. The value
  // assumes ESTATUS is numeric; a code with no description shows 13 blanks.
  status.value = [&rows, &statuses] {
    const auto it =
        statuses.find(static_cast<int>(std::get<Decimal>(rows.value("ESTATUS")).to_int()));
    return ui::Value(text::pad_right(it == statuses.end() ? "" : it->second, 13));
  };
  return {
      text_column(rows, "NOMECONTR", "Nome do Contribuinte", 21),
      rows.column("CPF", "CPF", "@R 999.999.999-99"),
      status,
      rows.column("TEMRURAL", "MVN", "@!"),
      rows.column("USAPADRAO", "Sim", "@!"),
      rows.column("IMPPGRE", "Impo/Rest.", "@Ez 9999,999.99"),
      rows.column("INDGAS", " % ->", "@z 999.99"),
      rows.column("NRQUOTA", "Qt", "@Z9"),
      rows.column("DFQUOTA", "Quota IR", "@Ez 9999,999.99"),
      rows.column("NRCLEAO", "Qt", "@Z99"),
      rows.column("DFCLEAO", std::string("Carnê Leao"_cp), "@Ez 9999,999.99"),
      rows.column("NRGCAPIT", "Qt", "@Z99"),
      rows.column("DFGCAPIT", "Gan.Capital", "@Ez 9999,999.99"),
      rows.column("NRRVARIV", "Qt", "@Z99"),
      rows.column("DFRVARIV", std::string("R.Variável"_cp), "@Ez 9999,999.99"),
      rows.column("NOMEAG", "Operador", "@!"),
  };
}

// The list over the registry in `order`, starting at its current row (the rows before it fill
// the window above it), or at its first row when the registry is at its end; without filter but
// the rural restriction. The registry is left without filter, in the order shown last, on the
// row chosen or the row of the exit key, the keyboard buffer cleared.
ListEnd run_list(entry::Session& s, ListOrder order, const ListShape& shape) {
  dbf::Table& t = registry(s);
  // The filter is cleared before the totals are computed, so the totals cover the whole registry.
  // Rural-only filtering is applied later, on the `TableRows` and not on the table.
  t.set_filter({});
  const bool footers = shape.kind == ListKind::full;
  const std::vector<std::string> footer_lines =
      footers ? footer_texts(list_totals(t)) : std::vector<std::string>{};
  // The start record is taken before the order change below, so the list opens on the same record
  // in its new order.
  const long start = t.eof() ? 0 : static_cast<long>(t.recno());
  t.set_order(static_cast<int>(order));
  const std::map<int, std::string> statuses =
      shape.kind == ListKind::full ? status_descriptions(s) : std::map<int, std::string>{};
  dbf::Table::Filter filter;
  if (shape.rural_only) {
    const dbf::Field& rural = t.field("TEMRURAL");
    // The filter holds the field by reference into `t`, which stays open for the whole list.
    filter = [&rural](const dbf::RecordView& r) { return r.text(rural) == "S"; };
  }
  ListEnd end;
  {
    entry::TableRows rows(t, filter);
    const unsigned char cell = ui::standard_colour(s.colours.COR_CLI_HE);
    // When the highlight colour equals the colour otherwise used for selection, a different colour
    // is chosen so the selected row stays visible.
    const unsigned char selected = s.colours.COR_CLI_HE == s.colours.COR_ESC_CL
                                       ? ui::standard_colour(s.colours.COR_2_CLI)
                                       : ui::standard_colour(s.colours.COR_ESC_CL);
    ui::Rect browse_area = shape.area;
    if (footers) browse_area.bottom -= 2;
    // The full area, footer included, is saved here and restored after `run()`.
    const std::vector<ui::Cell> under = s.screen.save(shape.area);
    ui::Browser browser(s.screen, browse_area, rows, {cell, selected, cell, cell});
    browser.rule = 0xCD;
    browser.columns = columns_of(shape.kind, rows, statuses);
    if (footers) {
      browser.on_draw = [&](ui::Browser& b) {
        draw_footers(s, footer_lines, shape.area, b, cell);
      };
    }
    // Returning true ends the browser; returning false keeps it running. An exit key moves the
    // table onto the highlighted row so the caller finds it there. An empty list leaves the table
    // where it was.
    browser.on_key = [&](int key, ui::Browser& b) {
      if (shape.exits.count(key)) {
        if (!b.empty()) rows.go_to(b.row_bookmark());
        end.key = key;
        return true;
      }
      switch (key) {
        case ui::key::kEnter:
          // `chosen` stays 0 when the list is empty or the move to the row fails, so Enter then
          // ends the list just as Esc does.
          if (!b.empty() && rows.go_to(b.row_bookmark())) end.chosen = b.row_bookmark();
          return true;
        case ui::key::kEsc:
        case ui::key::kCtrlEnter: return true;
        case ui::key::f(1):
        case ui::key::f(2):
        case ui::key::f(3): {
          const long at = b.row_bookmark();
          // F1 sets order 2, F2 order 1 and F3 order 3. The highlighted record stays highlighted
          // when it is still in the list; otherwise the list goes to its first row.
          t.set_order(key == ui::key::f(1) ? 2 : key == ui::key::f(2) ? 1 : 3);
          if (!b.position(at, b.column())) b.first_row();
          b.refresh();
          return false;
        }
        case ui::key::f(6):
        case ui::key::f(11):
          // The detail and pending views work on the registry's current record, so the table is
          // moved onto the highlighted row before either one is called.
          if (shape.row_views && !b.empty() && rows.go_to(b.row_bookmark())) {
            if (key == ui::key::f(6))
              MOS_DETAL(s);
            else
              MOS_PEND(s);
            b.refresh();
          }
          return false;
        default:
          // Only characters above the space search; other keys, and every key when `shape.search`
          // is off, are ignored.
          if (const unsigned char c = ui::key::character(key); shape.search && c > ' ') {
            quick_search(rows, b, c);
            b.refresh();
          }
          return false;
      }
    };
    // `position_filled` places the start record so that the rows before it fill the window above
    // it; if that fails, the list opens at its first row.
    if (start == 0 || !browser.position_filled(start, 0)) browser.first_row();
    browser.run();
    s.screen.restore(shape.area, under);
  }
  // Input typed during the list is dropped so it does not reach the next prompt, and the filter is
  // cleared again on the way out.
  s.screen.discard_input();
  t.set_filter({});
  return end;
}

// The first and third values are the top and bottom rows, and the second and fourth are the left
// and right columns, as `draw_footers` reads them. The three lists differ only in width.
constexpr ui::Rect kFullList{3, 1, 16, 78};
constexpr ui::Rect kNameList{3, 1, 16, 69};
constexpr ui::Rect kChargeList{3, 1, 16, 57};

std::string field_name(std::string_view field) {
  // The name is upper-cased and any "M->" prefix is removed: "m->cpf" becomes "CPF".
  std::string f = cp850::upper(field);
  if (f.rfind("M->", 0) == 0) f.erase(0, 3);
  return f;
}

// The registry as a lookup found it: order, position and filter, given back at the end; closed
// when the lookup opened it.
class RegistryState {
 public:
  RegistryState(entry::Session& s, bool opened_here)
      : s_(s),
        opened_here_(opened_here),
        previous_(s.workspace.current()),
        order_(registry(s).order()),
        record_(registry(s).recno()),
        filter_(registry(s).filter()) {}
  // The destructor catches everything so that unwinding is never ended by a second exception. It
  // restores the filter and order before `go_to`, and does so only while the registry is still
  // held.
  ~RegistryState() {
    try {
      if (opened_here_) {
        s_.workspace.close(kRegistry);
      } else if (s_.workspace.held(kRegistry)) {
        dbf::Table& t = registry(s_);
        t.set_filter(filter_);
        t.set_order(order_);
        t.go_to(record_);
      }
      s_.workspace.select(previous_);
    } catch (...) {
    }
  }
  RegistryState(const RegistryState&) = delete;
  RegistryState& operator=(const RegistryState&) = delete;

 private:
  entry::Session& s_;
  bool opened_here_;
  int previous_, order_;
  uint32_t record_;
  dbf::Table::Filter filter_;
};

}  // namespace

std::optional<ListChoice> GERAL(entry::Session& s, ListOrder order, bool rural_only,
                                bool row_views) {
  // Typed-character search is always on here, and `row_views` decides whether F6 and F11 work.
  const long chosen =
      run_list(s, order, {kFullList, ListKind::full, rural_only, true, row_views}).chosen;
  dbf::Table& t = registry(s);
  std::optional<ListChoice> out;
  if (chosen != 0) {
    t.go_to(static_cast<uint32_t>(chosen));
    out = choice_of(t);
  }
  // CPF order is set whether or not a row was chosen.
  t.set_order(1);
  return out;
}

void pick_taxpayers(entry::Session& s, const std::function<void(const ListChoice&)>& chosen,
                    const std::function<void()>& choose_folder) {
  const ui::Rect status_line{23, 0, 23, 79};
  const std::vector<ui::Cell> under = s.screen.save(status_line);
  bool rural_only = false;
  ListOrder order = ListOrder::name;
  for (;;) {
    // The registry is reopened on every pass because the handler or the folder dialog may have
    // closed it or replaced the folder.
    if (!reopen_registry(s)) break;
    s.screen.write(23, 1,
                   text::pad_right("ESC Sai - Ordenado por (F1=Nome F2=CPF F3=Status) F7=Pasta "
                                   "F8=So MVN",
                                   79),
                   ui::standard_colour(s.colours.COR_SAY));
    const ListEnd end = run_list(s, order,
                                 {kFullList, ListKind::full, rural_only, true, false,
                                  {ui::key::f(7), ui::key::f(8)}});
    dbf::Table& t = registry(s);
    // The order left by F1, F2 or F3 is kept for the next pass. The record is read before
    // `set_order(1)` so the F8 pass can return to it.
    order = static_cast<ListOrder>(t.order());
    const uint32_t at = t.recno();
    t.set_order(1);
    if (end.key == ui::key::f(7)) {
      change_folder(s, choose_folder);
    } else if (end.key == ui::key::f(8)) {
      rural_only = !rural_only;
      // Toggling the filter goes back to the record that was shown, so the next list opens on it.
      t.go_to(at);
    } else if (end.chosen != 0) {
      t.go_to(static_cast<uint32_t>(end.chosen));
      const ListChoice choice = choice_of(t);
      chosen(choice);
      // The handler may have closed or moved the registry: the list opens again on the choice.
      if (reopen_registry(s)) {
        dbf::Table& again = registry(s);
        again.set_filter({});
        again.set_order(1);
        // When the chosen CPF is no longer found, the next list opens at the top of the registry.
        if (!again.seek(choice.cpf)) again.go_top();
      }
    } else {
      // Esc, Ctrl-Enter, or Enter on an empty list end the loop.
      break;
    }
  }
  if (s.workspace.held(kRegistry)) registry(s).set_order(1);
  s.screen.restore(status_line, under);
}

std::optional<ListChoice> BNOME2(entry::Session& s, std::string_view name) {
  dbf::Table& t = registry(s);
  t.set_filter({});
  t.set_order(static_cast<int>(ListOrder::name));
  const std::string wanted = cp850::upper(text::rtrim(name));
  // A match counts as exact only when the soft seek reports success and the table's found flag is
  // set. Any other outcome leaves the table on the nearest row, or at its end.
  const bool exact = t.seek(wanted, dbf::SeekMode::soft) && t.found();
  std::optional<ListChoice> chosen;
  if (exact) {
    chosen = choice_of(t);
  } else {
    if (t.eof()) t.go_bottom();
    // The table is still at its end after `go_bottom` only when it holds no rows.
    if (t.eof()) {
      t.set_order(1);
      return std::nullopt;
    }
    const long record =
        run_list(s, ListOrder::name, {kNameList, ListKind::names, false, true, false}).chosen;
    if (record != 0) t.go_to(static_cast<uint32_t>(record));
    // When nothing was chosen, the row the table is on after the list is still returned, unless it
    // is at the end.
    if (!t.eof()) chosen = choice_of(t);
  }
  t.set_order(1);
  return chosen;
}

std::optional<LookupChoice> taxpayer_lookup(Lookup& lookup, std::string_view field,
                                            const LookupRequest& request, int mode) {
  entry::Session& s = lookup.session();
  const std::string name = field_name(field);
  const bool opened_here = s.workspace.held(kRegistry) == nullptr;
  // `RegistryState` is built after the reopen so that it captures the state of the open table;
  // with `opened_here` true, its destructor closes the table again.
  if (opened_here && !reopen_registry(s)) return std::nullopt;
  RegistryState state(s, opened_here);
  dbf::Table& t = registry(s);
  t.set_filter({});

  // The list starts at the field's value: a name in name order, a CPF in CPF order.
  const bool by_name = mode == 1 || name == "NOMECONTR";
  const std::string typed(text::trim(text_of(request.value)));
  // A DIRCONJU value is not a registry key, so the list does not seek on it. A failed seek, or one
  // that lands at the end, starts the list at the last row.
  if (!typed.empty() && name != "DIRCONJU") {
    // The seek may use CPF order, but `run_list` shows name order, starting from the record this
    // seek found.
    t.set_order(by_name ? 2 : 1);
    if (!t.seek(by_name ? cp850::upper(typed) : typed, dbf::SeekMode::soft) || t.eof())
      t.go_bottom();
  }
  ListShape shape{kFullList};
  if (mode == 1) {
    shape = {kNameList, ListKind::names};
  } else if (name == "CPFSAC") {
    shape = {kChargeList, ListKind::charges};
  }
  static const std::set<std::string> searched = {"CPF", "NOMECONTR", "CPF1", "CPF2", "DIRCONJU"};
  shape.search = searched.count(name) > 0;
  const long record = run_list(s, ListOrder::name, shape).chosen;
  if (record == 0) return std::nullopt;

  t.go_to(static_cast<uint32_t>(record));
  const std::string cpf(text::trim(t.get_text("CPF")));
  const std::string taxpayer(text::rtrim(t.get_text("NOMECONTR")));
  LookupChoice out;
  out.record = record;
  out.value = cpf;
  store::Globals& g = s.globals;
  if (name == "NOMECONTR") {
    out.value = taxpayer;
    out.values = {{"CPF", cpf}, {"NOMECONTR", taxpayer}};
  } else if (name == "CPF") {
    out.values = {{"CPF", cpf}, {"NOMECONTR", taxpayer}};
  } else if (name == "CPF1" || name == "CPF2") {
    (name == "CPF1" ? g.CPF1 : g.CPF2) = cpf;
    out.values = {{name, cpf}};
  } else if (name == "CPFEMAIL") {
    g.CPFEMAIL = cpf;
    g.CEMAIL_ENV = std::string(text::rtrim(t.get_text("EMAIL")));
    out.values = {{"CPFEMAIL", cpf}, {"CEMAIL_ENV", g.CEMAIL_ENV}};
  } else if (name == "CPFSAC") {
    g.CPFSAC = cpf;
    // The name is padded and then cut, so NOMESAC is always exactly 30 characters.
    g.NOMESAC = text::pad_right(taxpayer, 30).substr(0, 30);
    const Decimal fee = t.get_number("VALOREC");
    out.values = {{"CPFSAC", cpf}, {"NOMESAC", g.NOMESAC}, {"VALORDOC", fee}};
    // Only the CPFSAC choice also fills the edited row's fields, since the bank slip takes them
    // from there.
    out.row = out.values;
  } else if (name == "DIRCONJU") {
    out.value = request.value;
    out.values = {{"CPFCONJU", cpf}};
    // CPFCONJU is set only when the lookup's values already have that field; the DIRCONJU field
    // keeps its typed value.
    if (lookup.values().find("CPFCONJU")) lookup.values().set("CPFCONJU", cpf);
  }
  return out;
}

}  // namespace kx::declaration
