/*
 * Shows a filtered view of a dbf table to the browser and builds its columns. The constructor
 * saves the table's filter and puts its own in place, and the destructor puts the saved one back,
 * so only one TableRows's filter is in force at a time. Moves go through the table and SKIPPED,
 * and a bookmark is a record number. Each column's reader captures the table by reference and
 * reads its current record at draw time, so the table must outlive the columns as well as the
 * rows.
 */
#include "entry/table_rows.h"

#include <algorithm>
#include <limits>

#include "store/access_skip.h"
#include "ui/picture.h"

namespace kx::entry {
namespace {

// The template of a numeric field's own shape: "9999999.99" for N(10,2).
std::string number_template(const dbf::Field& f) {
  // An integer field is all nines at its width, e.g. N(5,0) gives "99999".
  if (f.decimals <= 0) return std::string(static_cast<std::size_t>(f.width), '9');
  // The width counts the point, so N(10,2) leaves 10 - 2 - 1 = 7 whole digits; at least one is
  // kept, so N(2,2) gives "9.99".
  const int whole = std::max(f.width - f.decimals - 1, 1);
  return std::string(static_cast<std::size_t>(whole), '9') + "." +
         std::string(static_cast<std::size_t>(f.decimals), '9');
}

// Columns a value of `f` takes when shown through `p`.
std::size_t shown_width(const ui::Picture& p, const dbf::Field& f) {
  switch (f.type) {
    // The width comes from formatting a default value of the field's kind through the picture and
    // taking the length.
    case dbf::FieldType::numeric: return ui::format(p, Decimal{}).size();
    case dbf::FieldType::date: return ui::format(p, Date{}).size();
    case dbf::FieldType::logical: return 1;
    case dbf::FieldType::character:
      return ui::format(p, std::string(static_cast<std::size_t>(f.width), ' ')).size();
    // A memo has no picture width and is measured by its field width below.
    case dbf::FieldType::memo: break;
  }
  return static_cast<std::size_t>(f.width);
}

}  // namespace

TableRows::TableRows(dbf::Table& table, dbf::Table::Filter filter)
    : table_(table), filter_(std::move(filter)), previous_(table.filter()) {
  // previous_ was already read from the table in the initializer list, so replacing the filter
  // here does not lose it.
  table_.set_filter(filter_);
}

// The filter may refer to things that end with the rows: the table must not keep it.
TableRows::~TableRows() { table_.set_filter(std::move(previous_)); }

bool TableRows::go_top() {
  table_.go_top();
  return !table_.eof();
}

bool TableRows::go_bottom() {
  table_.go_bottom();
  return !table_.eof();
}

// SKIPPED does the move; the result is how many rows were actually passed, which can be fewer than
// n at either end.
long TableRows::skip(long n) { return static_cast<long>(store::SKIPPED(table_, n, false)); }

long TableRows::bookmark() const { return static_cast<long>(table_.recno()); }

bool TableRows::go_to(long bookmark) {
  // Record numbers start at 1 and must fit the table's 32-bit record number, so anything else is
  // refused without moving.
  if (bookmark < 1 || bookmark > std::numeric_limits<uint32_t>::max()) return false;
  table_.go_to(static_cast<uint32_t>(bookmark));
  // A jump by record number can land on a deleted or filtered-out record, so the row is checked
  // again here; on false the table stays on that record.
  return !table_.eof() && !table_.deleted() && (!filter_ || filter_(table_.record()));
}

bool TableRows::seek(std::string_view key) {
  // A soft seek stops on the next key when there is no exact match, so false means only that the
  // seek ran past the last row.
  table_.seek(key, dbf::SeekMode::soft);
  return !table_.eof();
}

ui::Value TableRows::value(dbf::FieldRef ref) const { return field_value(table_, ref); }

ui::BrowseColumn TableRows::column(dbf::FieldRef ref, std::string heading, std::string picture) {
  return field_column(table_, ref, std::move(heading), std::move(picture));
}

ui::Value field_value(const dbf::Table& table, dbf::FieldRef ref) {
  const dbf::Field& f = table.field(ref);
  switch (f.type) {
    case dbf::FieldType::numeric: return table.get_number(ref);
    case dbf::FieldType::date: return table.get_date(ref);
    case dbf::FieldType::logical: return table.get_logical(ref);
    case dbf::FieldType::memo: return table.get_memo(ref);
    case dbf::FieldType::character: break;
  }
  return table.get_text(ref);
}

ui::BrowseColumn field_column(dbf::Table& table, dbf::FieldRef ref, std::string heading,
                              std::string picture) {
  const dbf::Field& f = table.field(ref);
  // The column's reader captures the field's position in the schema, not the ref, so it can read
  // any later record.
  const int position = table.schema().index_of(f.name);
  ui::Picture p = ui::Picture::parse(picture);
  // A number without a template gets the field's own shape. A function part such as "@E" gets a
  // space first, giving "@E 9999999.99" for N(10,2).
  if (f.type == dbf::FieldType::numeric && p.tmpl.empty()) {
    if (!picture.empty() && picture.back() != ' ') picture += ' ';
    picture += number_template(f);
    p = ui::Picture::parse(picture);
  }
  ui::BrowseColumn c;
  c.width = static_cast<int>(std::max(shown_width(p, f), heading.size()));
  c.value = [&table, position] { return field_value(table, position); };
  // For a text with "@S28" the column is 28 wide, or as wide as its heading if that is longer, and
  // longer values are cut to 28 characters.
  if (p.scroll_width > 0 && f.type == dbf::FieldType::character) {
    // A scroll-width mask ("@S28") shows that many characters of the text.
    const auto width = static_cast<std::size_t>(p.scroll_width);
    c.width = static_cast<int>(std::max(width, heading.size()));
    c.value = [&table, position, width] {
      ui::Value v = field_value(table, position);
      if (auto* t = std::get_if<std::string>(&v)) t->resize(std::min(t->size(), width));
      return v;
    };
  }
  c.heading = std::move(heading);
  c.picture = std::move(picture);
  return c;
}

}  // namespace kx::entry
