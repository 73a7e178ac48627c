// One item list on the screen, as the list editor's parts share it (list_editor.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "declaration/list_editor.h"

namespace kx::declaration {

struct DeclarationLists::Editing {
  Editing(ui::Screen& screen, const entry::ListDef& list, const ListScope& rows_scope,
          dbf::Table& copy, std::vector<const entry::ListColumn*> shown,
          entry::ListRows::Belongs belongs, ui::Rect area)
      : def(list),
        scope(rows_scope),
        table(copy),
        columns(std::move(shown)),
        rows(copy, std::move(belongs)),
        browser(screen, area, rows) {}

  const entry::ListDef& def;
  ListScope scope;
  dbf::Table& table;
  std::vector<const entry::ListColumn*> columns;  // those that belong, in order
  entry::ListRows rows;
  ui::Browser browser;
  int ended = 0;  // the key that ends the list
  std::function<void()> after_edit;  // when the current cell's edit ends (a box beside it closes)
  long subtotal_from = 0;            // Alt-2: the first row of a subtotal (list 38)

  int number() const { return def.number; }
  // Append mode: the cursor is on the new row, not stored yet.
  bool appending() const { return browser.empty() || browser.on_blank_row(); }
  const entry::ListColumn& column() const {
    return *columns[static_cast<std::size_t>(browser.column())];
  }
  // The index of the column of `field` among those shown; -1 when it is not shown.
  int column_of(std::string_view field) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i]->field == field) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace kx::declaration
