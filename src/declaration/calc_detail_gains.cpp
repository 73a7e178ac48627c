/*
 * Prints the capital-gain detail lines of a computed result, one group per sale, using the field
 * layout of the gain-sales table to format each value.
 */
#include "declaration/calc_detail_gains.h"

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/gains_rows.h"
#include "declaration/row_values.h"
#include "gains/fields.h"
#include "store/layout.h"

namespace kx::declaration {

namespace {

// Zero decimals and zero integers count as blank; a value of any other alternative is never blank.
bool blank(const FieldValue& v) {
  if (const auto* d = std::get_if<Decimal>(&v)) return d->is_zero();
  if (const auto* i = std::get_if<int>(&v)) return *i == 0;
  return false;
}

}  // namespace

void print_gains_detail(std::ostream& out, const tax::Result& result) {
  const dbf::Schema& layout = store::declaration_layout(kGainSalesTable);
  for (const gains::ComputedSale& c : result.gains.sales) {
    // The sale number is zero-padded to two digits, so sale 3 prints as "GC03.".
    const std::string prefix = "GC" + text::strzero(c.sale.BEM_NRO, 2) + ".";
    out << prefix << "GANHO=" << c.figures.GANHO.str(2) << '\n';
    for (const NamedValue& v : sale_values(c.sale)) {
      // Month fields are skipped when blank, and any value whose name the layout lacks is skipped.
      if (gains::month_field(v.name) && blank(v.value)) continue;
      const dbf::Field* f = layout.find(v.name);
      if (!f) continue;
      out << prefix << v.name << '=' << cp850::to_utf8(dbase_text(*f, v.value)) << '\n';
    }
  }
}

}  // namespace kx::declaration
