/*
 * Reads the capital-gain input from the declaration's rows and writes the computed results back
 * into the working copies of tables 7 and 8. gains::fields gives name and pointer pairs that drive
 * both reading a row (read_row) and picking result values (values). Sales and costs are paired by
 * BEM_NRO, and costs also by RVAR_NRO. match pairs repeated numbers in order, so the n-th row with
 * a number goes with the n-th computed item with it. An update finds its row by position among all
 * rows of its table. store_gains_rows turns that position into a record number by scanning the
 * table.
 */
#include "declaration/gains_rows.h"

#include <algorithm>

#include "base/text.h"
#include "declaration/row_values.h"
#include "declaration/variable_income_rows.h"
#include "gains/fields.h"

namespace kx::declaration {

namespace {

constexpr int kAssets = 4, kSales = kGainSalesTable, kCosts = kGainCostsTable, kRegistry = 9;

template <class Row>
Row read_row(const dbf::RecordView& view) {
  Row row;
  for (auto& [name, ref] : gains::fields(row)) {
    const dbf::Field* f = view.schema().find(name);
    if (!f) continue;
    std::visit(
        [&](auto* target) {
          using T = std::remove_pointer_t<decltype(target)>;
          if constexpr (std::is_same_v<T, Decimal>) *target = view.number(*f);
          else if constexpr (std::is_same_v<T, int>) *target = static_cast<int>(view.number(*f).to_int());
          else if constexpr (std::is_same_v<T, Date>) *target = view.date(*f);
          else *target = std::string(text::rtrim(view.text(*f)));
        },
        ref);
  }
  return row;
}

int number(const dbf::RecordView& view, std::string_view name) {
  // An absent field reads as 0, so a row without BEM_NRO pairs with sale number 0.
  const dbf::Field* f = view.schema().find(name);
  return f ? static_cast<int>(view.number(*f).to_int()) : 0;
}

template <class Row>
std::vector<NamedValue> values(Row row, const std::vector<std::string>& names) {
  std::vector<NamedValue> out;
  for (auto& [name, ref] : gains::fields(row))
    if (std::find(names.begin(), names.end(), name) != names.end())
      std::visit([&](auto* p) { out.push_back({name, FieldValue(*p)}); }, ref);
  return out;
}

// The row of a numbered item among rows of the same numbers not yet matched.
template <class Row>
const Row* match(const std::vector<Row>& rows, std::vector<bool>& used, auto same) {
  // Each row is used at most once. With two sales numbered 3, the first table row numbered 3 takes
  // the first sale, the second row takes the second, and a third row gets nullptr.
  for (size_t i = 0; i < rows.size(); ++i)
    if (!used[i] && same(rows[i])) {
      used[i] = true;
      return &rows[i];
    }
  return nullptr;
}

}  // namespace

gains::Input read_gains(DeclarationRows& rows) {
  gains::Input in;
  rows.visit(kSales, [&](const dbf::RecordView& view) {
    // Variable-income rows of table 7 are not read as sales.
    if (!is_variable_income(view)) in.sales.push_back(read_row<gains::Sale>(view));
  });
  rows.visit(kCosts, [&](const dbf::RecordView& view) {
    // A cost joins the first sale with its BEM_NRO. A cost with no such sale is dropped.
    const int sale = number(view, "BEM_NRO");
    for (gains::Sale& s : in.sales)
      if (s.BEM_NRO == sale) {
        s.costs.push_back(read_row<gains::CostRow>(view));
        break;
      }
  });
  rows.visit(kAssets, [&](const dbf::RecordView& view) {
    if (const auto asset = property_asset(view)) in.assets.push_back(*asset);
  });
  bool registry = false;
  rows.visit(kRegistry, [&](const dbf::RecordView& view) {
    // Only the first registry row is read; fields the schema lacks keep their defaults.
    if (registry) return;
    registry = true;
    const dbf::Schema& s = view.schema();
    if (const dbf::Field* f = s.find("EXTERIOR")) in.EXTERIOR = std::string(text::rtrim(view.text(*f)));
    if (const dbf::Field* f = s.find("ULTIMOV")) in.ULTIMOV = view.date(*f);
    if (const dbf::Field* f = s.find("ULTRESI")) in.ULTRESI = view.date(*f);
  });
  // The sort is stable, so costs with equal RVAR_NRO keep their table order.
  for (gains::Sale& s : in.sales)
    std::stable_sort(s.costs.begin(), s.costs.end(), [](const auto& a, const auto& b) {
      return a.RVAR_NRO < b.RVAR_NRO;
    });
  return in;
}

gains::Sale sale_of(const dbf::RecordView& row) { return read_row<gains::Sale>(row); }

std::optional<gains::PropertyAsset> property_asset(const dbf::RecordView& row) {
  const dbf::Schema& s = row.schema();
  const dbf::Field* code = s.find("I7_5");
  const dbf::Field* before = s.find("I7_3");
  const dbf::Field* after = s.find("I7_4");
  // All three fields are needed; if a table lacks any of them, no asset is read.
  if (!code || !before || !after) return std::nullopt;
  return gains::PropertyAsset{static_cast<int>(row.number(*code).to_int()), row.number(*before),
                              row.number(*after)};
}
gains::CostRow cost_of(const dbf::RecordView& row) { return read_row<gains::CostRow>(row); }

std::vector<NamedValue> sale_values(const gains::Sale& sale) {
  return values(sale, gains::sale_result_fields());
}

std::vector<NamedValue> cost_values(const gains::CostRow& row) {
  return values(row, gains::cost_result_fields());
}

std::vector<RowUpdate> gains_row_updates(DeclarationRows& rows, const tax::Result& result) {
  std::vector<gains::Sale> sales;
  for (const gains::ComputedSale& c : result.gains.sales) sales.push_back(c.sale);
  std::vector<RowUpdate> updates;
  std::vector<bool> sale_used(sales.size());
  // `item` counts every row of table 7, variable-income rows included, so it is the row's position
  // in the table and not among the sales.
  int item = 0;
  rows.visit(kSales, [&](const dbf::RecordView& view) {
    const int number_of_row = number(view, "BEM_NRO");
    if (!is_variable_income(view))
      if (const gains::Sale* s = match(sales, sale_used, [&](const gains::Sale& x) {
            return x.BEM_NRO == number_of_row;
          }))
        updates.push_back({kSales, sale_values(*s), {}, item});
    ++item;
  });
  item = 0;
  std::vector<std::vector<bool>> cost_used;
  // One used-flag vector per computed sale, sized to that sale's computed costs.
  for (const gains::Sale& s : sales) cost_used.emplace_back(s.costs.size());
  rows.visit(kCosts, [&](const dbf::RecordView& view) {
    const int sale = number(view, "BEM_NRO"), part = number(view, "RVAR_NRO");
    // Only the first sale with the cost's BEM_NRO is tried, as in read_gains. A cost whose
    // RVAR_NRO finds no unused computed cost gets no update but still advances `item`.
    for (size_t i = 0; i < sales.size(); ++i) {
      if (sales[i].BEM_NRO != sale) continue;
      if (const gains::CostRow* c = match(sales[i].costs, cost_used[i], [&](const gains::CostRow& x) {
            return x.RVAR_NRO == part;
          }))
        updates.push_back({kCosts, cost_values(*c), {}, item});
      break;
    }
    ++item;
  });
  return updates;
}

void store_gains_rows(DeclarationRows& rows, dbf::Table& sales, dbf::Table& costs,
                      const tax::Result& result) {
  const std::vector<RowUpdate> updates = gains_row_updates(rows, result);
  for (dbf::Table* t : {&sales, &costs}) {
    const int table = t == &sales ? kSales : kCosts;
    std::vector<uint32_t> recnos;
    // Record numbers are taken in scan order. An update's position, counted while rows.visit walks
    // the rows, then picks the record at the same place; both walks must see the rows in the same
    // order.
    t->scan([&](uint32_t recno, const dbf::RecordView&) {
      recnos.push_back(recno);
      return true;
    });
    bool changed = false;
    for (const RowUpdate& u : updates) {
      // Updates of the other table, and positions past the last record, are skipped.
      if (u.table != table || static_cast<size_t>(u.position) >= recnos.size()) continue;
      t->go_to(recnos[u.position]);
      const std::string current(t->record().bytes());
      std::string updated;
      // with_values rebuilds the record bytes with the new values. A StoreError drops the whole
      // update and leaves the record as stored.
      try {
        updated = with_values(t->schema(), current, u.values);
      } catch (const StoreError&) {
        continue;
      }
      if (updated == current) continue;
      const dbf::RecordView view(t->schema(), updated);
      for (const dbf::Field& f : t->schema().fields()) {
        // Only fields whose bytes differ are written, each through the setter of its type. For
        // example, a row whose only change is one computed gain writes that one numeric field.
        if (current.compare(f.offset, f.width, updated, f.offset, f.width) == 0) continue;
        if (f.type == dbf::FieldType::numeric) t->set_number(f.name, view.number(f));
        else if (f.type == dbf::FieldType::date) t->set_date(f.name, view.date(f));
        else t->set_text(f.name, view.text(f));
      }
      changed = true;
    }
    // A commit happens only when a field of this table changed.
    if (changed) t->commit();
  }
}

}  // namespace kx::declaration
