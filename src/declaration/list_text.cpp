// Descriptions and notes as lines of text (Alt-Up, Alt-End, Alt-Down, Alt-J), the order of Alt-O
// and the boxes shown beside a cell while it is edited.
#include <algorithm>
#include <memory>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/list_box.h"
#include "declaration/list_editing.h"
#include "declaration/list_text.h"
#include "entry/table_rows.h"

namespace kx::declaration {
namespace {

using entry::CellRule;

// The copy buffer as text.
std::string buffer_text(const ui::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return std::string(text::trim(*s));
  if (const auto* d = std::get_if<Decimal>(&v)) return d->br(d->scale());
  if (const auto* dt = std::get_if<Date>(&v)) return dt->empty() ? std::string() : dt->dmy();
  return std::get<bool>(v) ? "S" : "N";
}

// A cell as a line of Alt-Up: text trimmed, amounts in 12 characters with 2 decimals.
std::string line_of(const ui::Value& v) {
  if (const auto* d = std::get_if<Decimal>(&v)) return text::pad_left(d->str(2), 12);
  return buffer_text(v);
}

// The value a row is ordered by: numbers and dates as such, text in upper case.
ui::Value order_value(const ui::Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return cp850::upper(text::trim(*s));
  return v;
}

bool listed(std::string_view fields, std::string_view field) {
  for (std::size_t at = 0; at <= fields.size();) {
    const std::size_t comma = std::min(fields.find(',', at), fields.size());
    if (fields.substr(at, comma - at) == field) return true;
    at = comma + 1;
  }
  return false;
}

// The field of a table whose numbers order its working copy (the assets', debts' and rural
// assets' line), "" for a copy kept in record order.
std::string_view line_field(const dbf::Table& t) {
  for (std::string_view f : {"I7_0", "I8_0", "I8R_0"})
    if (t.schema().find(f)) return f;
  return {};
}

}  // namespace

std::vector<std::string> pasted_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    at = end + 1;
  }
  return lines;
}

std::vector<std::string> note_pieces(std::string_view line, std::size_t width) {
  std::vector<std::string> pieces;
  do {
    pieces.emplace_back(line.substr(0, width));
    line.remove_prefix(std::min(width, line.size()));
  } while (!line.empty());
  return pieces;
}

void DeclarationLists::beside(Editing& e, const std::vector<std::string>& lines) {
  std::size_t width = 0;
  for (const std::string& l : lines) width = std::max(width, l.size());
  const int height = static_cast<int>(lines.size()) + 2;
  const int row = e.browser.current_screen_row();
  const int top = row + height < ui::kRows ? row + 1 : std::max(0, row - height);
  const int right = ui::kCols - 1;
  const ui::Rect r{top, right - static_cast<int>(width) - 1, top + height - 1, right};
  auto box = std::make_shared<Box>(s_.screen, r, lines, ui::BrowseColours{}.frame);
  e.after_edit = [box]() mutable { box.reset(); };
}

void DeclarationLists::order(Editing& e) {
  const std::string_view field = e.column().field;
  if (!listed(e.def.order_fields, field) || e.rows.size() < 2) return;
  dbf::Table& t = e.table;
  struct Row {
    std::vector<ui::Value> key;
    uint32_t record;
    std::string bytes;
  };
  std::vector<Row> rows;
  for (uint32_t r : e.rows.records()) {
    t.go_to(r);
    Row row{{}, r, std::string(t.record().bytes())};
    // The rural cash book keeps its own order (by date) before the chosen one.
    if (e.number() == 38) row.key.push_back(order_value(entry::field_value(t, "DT_LC")));
    row.key.push_back(order_value(entry::field_value(t, field)));
    rows.push_back(std::move(row));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.key < b.key; });
  CopyChange change(d(), {e.def.table});
  if (const std::string_view line = line_field(t); !line.empty()) {
    // The copy is ordered by its line numbers: they follow the new order.
    int64_t number = 0;
    for (const Row& row : rows) {
      t.go_to(row.record);
      t.set_number(line, Decimal(number += 10));
      t.commit();
    }
  } else {
    // A copy in record order: the list's records take its rows in the new order.
    std::vector<uint32_t> places = e.rows.records();
    std::sort(places.begin(), places.end());
    for (std::size_t i = 0; i < rows.size(); ++i) write_record(t, places[i], rows[i].bytes);
  }
  change.commit();
  e.rows.reload();
  changed(e, e.rows.records().front());
}

void DeclarationLists::copy_line(Editing& e) {
  if (!on_row(e)) return;
  lines_ += line_of(entry::field_value(e.table, e.column().field)) + "\r\n";
}

void DeclarationLists::clipboard_out() {
  if (!lines_.empty()) {
    s_.frame.LSETCLIPBOARD(ui::Value(lines_));
    lines_.clear();
  } else if (!buffer_text(clip_).empty()) {
    s_.frame.LSETCLIPBOARD(clip_);
    clip_ = std::string();
  }
}

void DeclarationLists::paste_lines(Editing& e) {
  const bool notes = e.number() == 11;
  const entry::ListColumn& c = e.column();
  if (!notes && c.rule != CellRule::description) return;
  const std::string text = s_.frame.clipboard_text();
  std::vector<std::string> lines = pasted_lines(text);
  if (lines.empty()) return;
  const std::size_t width = static_cast<std::size_t>(e.table.field(c.field).width);
  if (!notes && text.find('\n') == std::string::npos) {
    // One line without a break: the current row's description.
    store(e, c, text::pad_right(lines.front().substr(0, width), width));
    return;
  }
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    if (!notes) rows.push_back(line.substr(0, width));
    else for (std::string& piece : note_pieces(line, width)) rows.push_back(std::move(piece));
  }
  CopyChange change(d(), {e.def.table});
  uint32_t first = 0;
  for (const std::string& row : rows) {
    const uint32_t added = ADIC_REG(e);
    e.table.go_to(added);
    e.table.set_text(c.field, row);
    e.table.commit();
    if (!first) first = added;
  }
  change.commit();
  changed(e, first);
}

void DeclarationLists::join_description(Editing& e) {
  if (e.number() == 11 || !on_row(e)) return;
  const auto it = std::find_if(e.columns.begin(), e.columns.end(), [](const auto* c) {
    return c->rule == CellRule::description;
  });
  if (it == e.columns.end()) return;
  const entry::ListColumn& c = **it;
  if (!s_.messages.ask({std::string("Essa opção acrescenta os dados copiados com ALT M"_cp),
                        std::string(" para o fim dessa descrição.Confirma?"_cp)}))
    return;
  on_row(e);
  const std::size_t width = static_cast<std::size_t>(e.table.field(c.field).width);
  const std::string joined =
      std::string(text::trim(e.table.get_text(c.field))) + " " + buffer_text(clip_);
  store(e, c, text::pad_right(joined.substr(0, width), width));
}

}  // namespace kx::declaration
