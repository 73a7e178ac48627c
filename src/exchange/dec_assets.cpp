// Assets (record 27) and debts (record 28): a 2015 file rewrites the taxpayer's rows in place,
// in their order, keeping the fields the file does not carry, and removes the rows left over; a
// 2014 file adds its rows with the closing values as both values.
#include <string>

#include "exchange/dec_declaration_steps.h"

namespace kx::exchange::dec {
namespace {

// Asset codes whose current value a 2014 file gives as 0.01.
bool token_value_code(int code) { return (code >= 41 && code <= 50) || (code >= 61 && code <= 79); }

// The row for the `index`-th record (from 0) of table `n`: the taxpayer's row at that place
// when rewriting in place, else a new one.
ImportRow& row_for(State& s, int n, bool in_place, std::size_t index) {
  auto& rows = s.rows(n);
  if (in_place && index < rows.size()) return rows[index];
  return s.add(n);
}

void drop_rows_after(State& s, int n, std::size_t kept) {
  std::size_t index = 0;
  s.remove_if(n, [&](const ImportRow&) { return index++ >= kept; });
}

// Records of `type` into table `n`, each through `fill` (its row, the record, its place); a 2014
// record worth 0 is passed over when `skip_worthless`.
template <typename Fill>
void replace_rows(State& s, std::string_view type, int n, bool skip_worthless, Fill fill) {
  const bool in_place = s.year == 2015;
  std::size_t written = 0;
  s.each(type, [&](const Record& r) {
    if (!in_place && skip_worthless && r.number("value").is_zero()) return;
    ImportRow& row = row_for(s, n, in_place, written);
    row.carry(r);
    fill(row, r, written);
    ++written;
  });
  if (in_place) drop_rows_after(s, n, written);
}

}  // namespace

void convert_assets(State& s) {
  const bool y2015 = s.year == 2015;
  int item = 1;
  bool continuation = false;
  replace_rows(s, "27", 4, true, [&](ImportRow& row, const Record& r, std::size_t place) {
    const Decimal value = r.number("value");
    const int code = whole(r.number("code"));
    std::string country = r.text("country");
    if (y2015) {
      row.set("I7_4", value);
      if (country == "000") country.clear();
    } else {
      row.set("I7_3", value);
      row.set("I7_4", token_value_code(code) ? "0.01"_dec : value);
      if (r.text("abroad") == "0") country.clear();
    }
    row.set("I7_0", Decimal(static_cast<int64_t>(place * 10 + 1)));
    row.set("I7_1", Decimal(continuation ? 0 : item));
    row.set("I7_5", Decimal(continuation ? 0 : code));
    row.set("I7_9", row.number("I7_3"));
    row.set("I7_8", country);
    row.set("I7_7", country.empty() ? "" : "S");
    const bool worth = row.number("I7_3") > Decimal(0) || row.number("I7_4") > Decimal(0);
    if (worth) ++item;
    continuation = row.number("I7_3").is_zero() && row.number("I7_4").is_zero();
  });
}

void convert_debts(State& s) {
  const bool y2015 = s.year == 2015;
  replace_rows(s, "28", 5, false, [&](ImportRow& row, const Record& r, std::size_t place) {
    if (!y2015) row.set("I8_3", r.number("value"));
    row.set("I8_4", r.number("value"));
    row.set("I8_0", Decimal(static_cast<int64_t>(place * 10 + 1)));
    row.set("I8_1", Decimal(static_cast<int64_t>(place + 1)));
    row.set("I8_6", row.number("I8_3"));
  });
}

}  // namespace kx::exchange::dec
