/*
 * Builds the DARF counts of a declaration from its rows. Carnê-leão months come from each positive
 * I2_7mm amount of table 12. Capital-gain months come from table 7's rows that are not variable
 * income, summed month by month as tax due less tax paid. Variable-income months use the principal
 * the DARF computation gives each month. MonthTotals turns these monthly sums into a count and a
 * total, and the quota count and value pass through unchanged.
 */
#include "declaration/darf_counts.h"

#include <array>
#include <string>

#include "base/text.h"
#include "darf/principal.h"
#include "declaration/variable_income_rows.h"

namespace kx::declaration {

namespace {

constexpr int kMonthlyGrid = 12, kGains = 7;

// A field the schema lacks reads as zero, so it counts nothing.
Decimal number(const dbf::RecordView& row, const std::string& name) {
  const dbf::Field* f = row.schema().find(name);
  return f ? row.number(*f) : Decimal();
}

struct MonthTotals {
  std::array<Decimal, 13> month{};
  int counted = 0;  // sales or operations seen

  // Number and sum of the months above 0; -1 when there were sales but no month to pay.
  std::pair<int, Decimal> result() const {
    int n = 0;
    Decimal sum;
    for (int m = 1; m <= 12; ++m) {
      // Only positive months count, so a month where more was paid than was due adds nothing.
      if (month[m] > Decimal(0)) {
        ++n;
        sum += month[m];
      }
    }
    // For example, gains with sales seen but every month at zero or below give {-1, 0}; with no
    // sales seen they give {0, 0}.
    return {n == 0 && counted > 0 ? -1 : n, sum};
  }
};

// The variable-income DARF of each month: the principal of its slip, from the matrices computed
// from the stored rows.
void variable_income_months(DeclarationRows& rows, MonthTotals& variable) {
  const std::vector<tax::VariableIncomeRow> stored = read_variable_income(rows);
  // Every stored row counts as an operation seen, so rows with no month owing make the count -1.
  variable.counted = static_cast<int>(stored.size());
  darf::Sources sources;
  sources.result.variable_income = tax::variable_income(stored);
  darf::Choice choice;
  choice.kind = darf::Kind::variable_income;
  for (int m = 1; m <= 12; ++m) {
    choice.number = m;
    // Each month's principal comes from the same computed matrices, with only the choice's number
    // changed.
    variable.month[m] = darf::BUS_IMPO(sources, choice).IMPO_REAL;
  }
}

}  // namespace

DarfCounts darf_counts(DeclarationRows& rows, int quotas, Decimal quota_value) {
  DarfCounts c;
  rows.visit(kMonthlyGrid, [&](const dbf::RecordView& row) {
    for (int m = 1; m <= 12; ++m) {
      const Decimal v = number(row, "I2_7" + text::strzero(m, 2));
      if (v > Decimal(0)) {
        ++c.NRCLEAO;
        c.DFCLEAO += v;
      }
    }
  });
  MonthTotals gains, variable;
  rows.visit(kGains, [&](const dbf::RecordView& row) {
    if (is_variable_income(row)) return;
    const Decimal sale = number(row, "VAL_ALI"), cost = number(row, "CUS_ATUAL");
    // A sale without a gain or without a taxed value is seen but adds nothing.
    if (sale <= cost || number(row, "VAL_TRIBU") == Decimal(0)) {
      ++gains.counted;
      return;
    }
    for (int m = 1; m <= 12; ++m) {
      const Decimal due = number(row, "IMP_DEV" + text::strzero(m, 2));
      // For example, 100 due and 30 paid in a month add 70 to that month.
      gains.month[m] += due - number(row, "IMP_PAG" + text::strzero(m, 2));
      // This counts months with tax due rather than rows, which only matters for telling 0 from
      // -1.
      if (due > Decimal(0)) ++gains.counted;
    }
  });
  variable_income_months(rows, variable);
  std::tie(c.NRGCAPIT, c.DFGCAPIT) = gains.result();
  std::tie(c.NRRVARIV, c.DFRVARIV) = variable.result();
  c.NRQUOTA = quotas;
  c.DFQUOTA = quota_value;
  return c;
}

std::vector<NamedValue> darf_values(const DarfCounts& c) {
  return {{"NRCLEAO", c.NRCLEAO},   {"DFCLEAO", c.DFCLEAO},   {"NRGCAPIT", c.NRGCAPIT},
          {"DFGCAPIT", c.DFGCAPIT}, {"NRRVARIV", c.NRRVARIV}, {"DFRVARIV", c.DFRVARIV},
          {"NRQUOTA", c.NRQUOTA},   {"DFQUOTA", c.DFQUOTA}};
}

}  // namespace kx::declaration
