// The income sections in the order the file writes them, and the totals they share.
#include "exchange/income_parts.h"

namespace kx::exchange {

namespace income {

// Rows of kind "J" add to the holder's totals and rows of kind "D" add to the dependants'; any
// other row is skipped. The pension thirteenth is summed once for both, not per person.
Gathered gather(const ExportInput& in) {
  Gathered g;
  Decimal top_holder, top_dependants;
  bool seen_holder = false, seen_dependants = false;
  for (const Row& r : in.rows(kSources)) {
    const bool holder = of_kind(r, "J");
    if (!holder && !of_kind(r, "D")) continue;
    PersonTotals& t = holder ? g.holder : g.dependants;
    Decimal& top = holder ? top_holder : top_dependants;
    bool& seen = holder ? seen_holder : seen_dependants;
    const Decimal received = r.number("I1_4");
    // A person's first row sets the largest source. A later row replaces it only when strictly
    // greater, so among equal amounts the earliest row's I1_3 stays.
    if (!seen || received > top) {
      seen = true;
      top = received;
      t.largest_source = r.text("I1_3");
    }
    t.income += received;
    t.social_security += r.number("I1_6");
    if (pension_row(r)) {
      g.pension_thirteenth += r.number("I1_7");
      t.pension_withheld += r.number("I1_5");
      t.pension_thirteenth_withheld += r.number("I1_39");
    } else {
      t.thirteenth += r.number("I1_7");
      t.withheld += r.number("I1_5");
      t.thirteenth_withheld += r.number("I1_39");
    }
  }
  return g;
}

// Zero when no source row is of `kind`.
Decimal sum_over(const ExportInput& in, std::string_view field, std::string_view kind) {
  Decimal sum;
  for (const Row& r : in.rows(kSources))
    if (of_kind(r, kind)) sum += r.number(field);
  return sum;
}

// Leaves out every entry named `name`, not only the first, and keeps the order of the rest.
std::vector<Attr> without(std::span<const Attr> attrs, std::string_view name) {
  std::vector<Attr> kept;
  for (const Attr& a : attrs)
    if (a.name != name) kept.push_back(a);
  return kept;
}

}  // namespace income

void write_income(Writing& out) {
  income::write_companies(out);
  income::write_monthly(out);
  income::write_accumulated(out);
  income::write_boards(out);
}

// Tables of the companies, accumulated and boards parts in that order; write_monthly's part adds
// none here.
std::vector<SectionTable> income_tables() {
  std::vector<SectionTable> all;
  for (auto part : {income::companies_tables, income::accumulated_tables, income::boards_tables})
    for (const SectionTable& t : part()) all.push_back(t);
  return all;
}

}  // namespace kx::exchange
