/*
 * Checks the list catalogue against the table layouts. Every column must name a field of its
 * list's table, use a date mask exactly when the field is a date, cut no wider than the field and
 * open as an editable cell. Numeric columns must also show zero without '*' and keep no more
 * decimals than the field. Columns that repeat a field need conditions that cannot hold together.
 * Lookup by number and option is checked, along with unique number and variant pairs, frozen and
 * first-column bounds, windows on screen and order fields that are shown.
 */
#include "entry/lists.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "store/layout.h"
#include "ui/entry_field.h"
#include "ui/harness.h"
#include "ui/picture.h"

namespace kx::entry {
namespace {

const dbf::Schema& layout_of(const ListDef& l) {
  // Tables up to kDeclarationTables use declaration layouts; higher numbers try the creation
  // layout first, then the reference layout.
  if (l.table <= store::kDeclarationTables) return store::declaration_layout(l.table);
  const dbf::Schema* s = store::creation_layout(l.table);
  return s ? *s : *store::reference_layout(l.table);
}

// A failure label such as "list 3/42 CPFHERDE".
std::string where(const ListDef& l, const ListColumn& c) {
  return "list " + std::to_string(l.number) + "/" + std::to_string(l.variant) + " " +
         std::string(c.field);
}

TEST(ListCatalogue, EveryColumnIsAFieldOfItsTableShownByAMaskOfItsKind) {
  for (const ListDef& l : all_lists()) {
    const dbf::Schema& s = layout_of(l);
    for (const ListColumn& c : l.columns) {
      const dbf::Field* f = s.find(c.field);
      ASSERT_NE(f, nullptr) << where(l, c);
      const ui::Picture p = ui::Picture::parse(c.mask);
      EXPECT_EQ(p.date, f->type == dbf::FieldType::date) << where(l, c);
      EXPECT_LE(c.cut, f->width) << where(l, c);
      if (f->type == dbf::FieldType::numeric) {
        // Zero shows, and the mask keeps no more decimals than the field.
        EXPECT_EQ(ui::format(p, Decimal(0)).find('*'), std::string::npos) << where(l, c);
        EXPECT_LE(p.decimals(), f->decimals) << where(l, c);
      }
      // The cell can be edited through its mask.
      ui::ScreenHarness h;
      // The blank value of the field's kind: zero at its decimals, a default date, or spaces of
      // its width.
      ui::Value v = f->type == dbf::FieldType::numeric ? ui::Value(Decimal::raw(0, f->decimals))
                    : f->type == dbf::FieldType::date  ? ui::Value(Date())
                                                       : ui::Value(std::string(static_cast<std::size_t>(f->width), ' '));
      ui::EntryField e(h.screen, 0, 0, v, c.mask, 0, 0);
      EXPECT_GT(e.shown_width(), 0) << where(l, c);
    }
  }
}

// Where a column may belong: the conditions of one list that hold together.
bool together(ListCond a, ListCond b) {
  // always holds alongside anything, and a condition holds alongside itself, so such pairs count
  // as together.
  if (a == ListCond::always || b == ListCond::always || a == b) return true;
  // Each set lists conditions of which only one can hold. Two different members of one set are
  // exclusive; conditions from different sets may hold together.
  const std::set<std::set<ListCond>> exclusive = {
      {ListCond::final_estate, ListCond::departure_only, ListCond::other_kind},
      {ListCond::rural_brazil, ListCond::rural_abroad},
      {ListCond::receipt, ListCond::expense},
      {ListCond::dependant, ListCond::titular},
      {ListCond::type_F, ListCond::type_E, ListCond::type_L, ListCond::type_P, ListCond::type_I},
  };
  for (const auto& e : exclusive) {
    if (e.count(a) && e.count(b)) return false;
  }
  return true;
}

TEST(ListCatalogue, AFieldIsOneColumnWhereverItsConditionsHold) {
  for (const ListDef& l : all_lists()) {
    for (std::size_t i = 0; i < l.columns.size(); ++i) {
      for (std::size_t j = i + 1; j < l.columns.size(); ++j) {
        if (l.columns[i].field != l.columns[j].field) continue;
        EXPECT_FALSE(together(l.columns[i].when, l.columns[j].when)) << where(l, l.columns[i]);
      }
    }
  }
}

TEST(ListCatalogue, ListsAreFoundByNumberAndOption) {
  EXPECT_EQ(list(3, 42)->columns[1].heading, "Nome Completo do Alimentando");
  EXPECT_EQ(list(3, 45)->columns[1].field, "CPFHERDE");
  // Without an option, list 3 resolves to variant 41; list 7 does not exist.
  EXPECT_EQ(list(3)->variant, 41);
  EXPECT_EQ(list(4, 43)->number, 4);
  EXPECT_EQ(list(7), nullptr);
  std::set<std::pair<int, int>> seen;
  for (const ListDef& l : all_lists()) {
    EXPECT_TRUE(seen.insert({l.number, l.variant}).second) << l.number;
    // Frozen columns must leave at least one column free, and scrolling starts at or after them.
    EXPECT_LT(l.frozen, static_cast<int>(l.columns.size())) << l.number;
    EXPECT_GE(l.first_column, l.frozen) << l.number;
    EXPECT_LE(l.window.rect.right, ui::kCols - 1) << l.number;
    // order_fields is comma separated: for "A,B" the pieces are "A" then "B", and the last piece
    // ends at the string's end, after which i passes the size and the loop stops.
    for (std::size_t i = 0, n = 0; i < l.order_fields.size(); i = n + 1) {
      n = l.order_fields.find(',', i);
      if (n == std::string_view::npos) n = l.order_fields.size();
      const std::string_view f = l.order_fields.substr(i, n - i);
      bool shown = false;
      for (const ListColumn& c : l.columns) shown |= c.field == f;
      EXPECT_TRUE(shown) << l.number << " orders by " << f;
    }
  }
}

}  // namespace
}  // namespace kx::entry
