// rendPFTitular and rendPFDependente: monthly income from persons and abroad.
#include <array>

#include "exchange/income_parts.h"
#include "exchange/item_writing.h"
#include "exchange/value_forms.h"
#include "tax/constants.h"

namespace kx::exchange::income {

namespace {

// The columns of the monthly table.
enum Column {
  // Data columns start at 2. Columns 0 and 1 are never filled, and kMonth uses 0 to mean the
  // month's number. kColumns ends up as 10.
  persons = 2,
  abroad,
  cash_book,
  dependants,
  social_security,
  alimony,
  darf_paid,
  carne_leao,
  kColumns
};
// Grid rows 0 to 11 hold the months, and row kYear holds their sums.
constexpr int kYear = 12;  // the row after the twelve months
using Grid = std::array<std::array<Decimal, kColumns>, kYear + 1>;

struct GridAttr {
  std::string_view name;
  int column;  // 0: the month's number
};

// No carneLeao total is written, although each month has one.
constexpr GridAttr kTotals[] = {
    {"totalDarfPago", darf_paid},     {"totalDependentes", dependants},
    {"totalExterior", abroad},        {"totalLivroCaixa", cash_book},
    {"totalPensao", alimony},         {"totalPessoaFisica", persons},
    {"totalPrevidencia", social_security},
};

constexpr GridAttr kMonth[] = {
    {"carneLeao", carne_leao},  {"darfPago", darf_paid}, {"dependentes", dependants},
    {"exterior", abroad},       {"livroCaixa", cash_book}, {"mes", 0},
    {"pensao", alimony},        {"pessoaFisica", persons}, {"previdencia", social_security},
};

// The monthly income row's value `n` (I2_n) of `month`.
Decimal monthly(const Row& r, int n, int month) {
  // `month` is 1-based, and callers pass m + 1. For example, n = 5 and month = 3 read
  // month_field("I2_5", 3).
  return r.number(month_field("I2_" + std::to_string(n), month));
}

// The DARF paid: the larger of I2_5 and I2_6, or I2_5 alone when only receipts count.
Decimal paid(const Row& r, int month, bool receipts_only) {
  const Decimal darf = monthly(r, 5, month);
  // For example, I2_5 = 100,00 and I2_6 = 150,00 give 150,00, or 100,00 when SO_REC holds.
  return receipts_only ? darf : Decimal::max(darf, monthly(r, 6, month));
}

void add_year(Grid& g) {
  // Recomputes the year row from the twelve months, so it must run after every month value is
  // final.
  for (int c = persons; c < kColumns; ++c) {
    g[kYear][c] = Decimal();
    for (int m = 0; m < kYear; ++m) g[kYear][c] += g[m][c];
  }
}

void write_totals(XmlWriter& w, const Grid& g) {
  for (const GridAttr& a : kTotals) write_value(w, a.name, Form::money, g[kYear][a.column]);
}

void write_months(XmlWriter& w, const Grid& g) {
  for (int m = 0; m < kYear; ++m) {
    // kMonthNames is indexed from 0 for January.
    w.start(kMonthNames[static_cast<std::size_t>(m)]);
    for (const GridAttr& a : kMonth)
      write_value(w, a.name, a.column == 0 ? Form::whole : Form::money,
                  a.column == 0 ? Decimal(m) : g[m][a.column]);
    w.close();
  }
}

// Counts dependant rows whose CODIDEPEN is below 97.
int dependant_count(const ExportInput& in) {
  int n = 0;
  for (const Row& r : in.rows(kDependants))
    if (r.number("CODIDEPEN") < Decimal(97)) ++n;
  return n;
}

// A person's row of the monthly income table in the columns of the table written.
Grid person_grid(const Row& r, bool receipts_only) {
  Grid g{};
  for (int m = 0; m < kYear; ++m) {
    auto& month = g[m];
    month[persons] = monthly(r, 1, m + 1);
    month[abroad] = monthly(r, 2, m + 1);
    month[cash_book] = monthly(r, 3, m + 1);
    month[social_security] = monthly(r, 4, m + 1);
    // darf_paid depends on SO_REC, but carne_leao always takes I2_6.
    month[darf_paid] = paid(r, m + 1, receipts_only);
    month[carne_leao] = monthly(r, 6, m + 1);
  }
  add_year(g);
  return g;
}

// The holder's row, with social security from the monthly sources, alimony from the payments
// and the dependants' deduction in months with income.
Grid holder_grid(const ExportInput& in) {
  const auto& rows = in.rows(kMonthly);
  // The holder's monthly row is the first one without a dependant CPF. With none, the holder's
  // grid starts at zero.
  const auto own = std::find_if(rows.begin(), rows.end(),
                                [](const Row& r) { return r.text("CPFDEPEN").empty(); });
  Grid g = own == rows.end() ? Grid{} : person_grid(*own, in.summary().logical("SO_REC"));
  // The monthly row's social security is discarded and rebuilt from "P" paying-sources rows whose
  // I1_11 is not "N", using their month values of I1_4.
  for (int m = 0; m < kYear; ++m) g[m][social_security] = Decimal();
  for (const Row& r : in.rows(kSources))
    if (of_kind(r, "P") && r.text("I1_11") != "N")
      for (int m = 0; m < kYear; ++m) g[m][social_security] += r.number(month_field("I1_4", m + 1));
  for (const Row& r : in.rows(kPayments)) {
    const Decimal code = r.number("I6_3");
    // Payments coded 30 to 34 inclusive add their monthly I6_4 to alimony.
    if (code >= Decimal(30) && code <= Decimal(34))
      for (int m = 0; m < kYear; ++m) g[m][alimony] += r.number(month_field("I6_4", m + 1));
  }
  // For example, two counted dependants give 2 × NVALDEPEN in each month with positive persons or
  // abroad income, and 0 in the others.
  const Decimal per_month = Decimal(dependant_count(in)) * tax::TaxConstants{}.NVALDEPEN;
  for (int m = 0; m < kYear; ++m) {
    const bool income = g[m][persons] > Decimal() || g[m][abroad] > Decimal();
    g[m][dependants] = income ? per_month : Decimal();
  }
  // Runs again because the holder-specific columns replaced what person_grid summed.
  add_year(g);
  return g;
}

// Looks only at the twelve months, not the year row, and only positive values count.
bool any_amount(const Grid& g) {
  for (int m = 0; m < kYear; ++m)
    for (const Decimal& v : g[m])
      if (v > Decimal()) return true;
  return false;
}

constexpr std::string_view kDependantItems = "serpro.ppgd.irpf.rendpf.ItemRendPFDependente";

// Totals go on the start tag and the twelve months become children.
void write_holder(Writing& out) {
  const Grid g = holder_grid(out.in);
  out.w.start("rendPFTitular");
  write_totals(out.w, g);
  out.w.open();
  write_months(out.w, g);
  out.w.end("rendPFTitular");
}

void write_dependants(Writing& out) {
  XmlWriter& w = out.w;
  const ExportInput& in = out.in;
  const auto& people = in.rows(kDependants);
  // When every dependant row has CODIDEPEN 100, or there are none, the element is closed empty
  // with zero totals.
  const bool anyone = std::any_of(people.begin(), people.end(), [](const Row& r) {
    return r.number("CODIDEPEN") != Decimal(100);
  });
  w.start("rendPFDependente");
  w.attr("tipoItens", kDependantItems);
  if (!anyone) {
    write_totals(w, Grid{});
    w.close();
    return;
  }
  const bool receipts_only = in.summary().logical("SO_REC");
  std::vector<std::pair<const Row*, Grid>> rows;
  Grid sum{};
  for (const Row& r : in.rows(kMonthly)) {
    // Rows with a dependant CPF are the dependants' monthly rows, in table order.
    if (r.text("CPFDEPEN").empty()) continue;
    rows.emplace_back(&r, person_grid(r, receipts_only));
    // Adds the year row too, so the year row of `sum` equals the sum of the dependants' year rows.
    for (int m = 0; m <= kYear; ++m)
      for (int c = persons; c < kColumns; ++c) sum[m][c] += rows.back().second[m][c];
  }
  write_totals(w, sum);
  w.open();
  for (const auto& [row, grid] : rows) {
    // Dependants with no positive month value get no item, but their amounts still count in the
    // totals written above.
    if (!any_amount(grid)) continue;
    w.start("item");
    // The dependant's CPF is formatted through cpf.
    w.attr("cpf", cpf(row->text("CPFDEPEN")));
    w.attr("fooValoresPreenchidos", "0,00");
    w.open();
    w.start("rendimentos");
    write_totals(w, grid);
    w.open();
    write_months(w, grid);
    w.end("rendimentos");
    w.end("item");
  }
  w.end("rendPFDependente");
}

}  // namespace

void write_monthly(Writing& out) {
  write_holder(out);
  write_dependants(out);
}

}  // namespace kx::exchange::income
