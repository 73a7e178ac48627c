/*
 * Builds the monthly carnê-leão grid of the titular and each dependant and the declaration lines
 * taken from it. persons lists the grid rows, and in fill modes 1 and 3 fill_from_rows rebuilds
 * their columns from income and payment rows. carne_leao then adds the dependant deduction to the
 * titular, and complete_grid_row works out the due tax, the corrected shortfalls and the year
 * totals that feed the lines. The remaining functions support typed grids.
 */
#include "tax/carne_leao.h"

#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"
#include "tax/late_payment.h"
#include "tax/progressive.h"
#include "tax/rounding.h"

namespace kx::tax {

namespace {

constexpr int kYear = 13;  // the totals row of a grid

// Monthly sums of one person, before they are written into the grid.
struct PersonSums {
  Months persons{}, abroad{}, cash_book{}, pension{}, paid{};
  Decimal pension_year;
};

// An empty CPF selects titular rows; otherwise it selects a dependant row whose trimmed I1_8
// equals the CPF.
bool same_person(const IncomeRow& row, const std::string& dependant_cpf) {
  if (dependant_cpf.empty()) return row.titular();
  return !row.titular() && text::trim(row.I1_8) == dependant_cpf;
}

// Finds the row of a CPF or appends one, so each CPF gets at most one row; the returned reference
// can dangle after a later append, so it is used at once.
MonthlyRow& row_of(std::vector<MonthlyRow>& rows, const std::string& dependant_cpf) {
  for (auto& row : rows)
    if (row.CPFDEPEN == dependant_cpf) return row;
  rows.push_back(MonthlyRow{dependant_cpf, {}});
  return rows.back();
}

// The persons with a grid: the titular, every dependant with a stored row, then every dependant
// with income rows of the grid's kinds.
std::vector<MonthlyRow> persons(const Declaration& d) {
  std::vector<MonthlyRow> rows;
  row_of(rows, "");
  // A stored row replaces the columns of the row with the same trimmed CPF, the titular's included
  // when its CPFDEPEN is blank.
  for (const auto& stored : d.monthly) {
    const std::string cpf(text::trim(stored.CPFDEPEN));
    row_of(rows, cpf) = MonthlyRow{cpf, stored.I2};
  }
  for (const auto& income : d.income) {
    const bool grid_kind = income.I1_1.size() == 1 &&
                           std::string_view("FELPI").find(income.I1_1[0]) != std::string_view::npos;
    if (!income.titular() && grid_kind) row_of(rows, std::string(text::trim(income.I1_8)));
  }
  return rows;
}

// Fill modes 1 and 3: the month columns of one person from the income rows.
void fill_from_rows(const Declaration& d, int mode, MonthlyRow& grid, Result& r) {
  const bool titular = grid.CPFDEPEN.empty();
  PersonSums sums;
  for (size_t i = 0; i < d.income.size(); ++i) {
    const IncomeRow& row = d.income[i];
    if (!same_person(row, grid.CPFDEPEN)) continue;
    Months* target = nullptr;
    if (row.I1_1 == "F") target = &sums.persons;
    else if (row.I1_1 == "E") target = &sums.abroad;
    else if (row.I1_1 == "L") target = &sums.cash_book;
    else if (row.I1_1 == "P") target = &sums.pension;
    else if (row.I1_1 == "I") target = &sums.paid;
    if (target == nullptr) continue;
    // The year amount of pension rows goes to CARNEINSS or CARNEDEPEN, which carne_leao resets
    // first because they are added to here.
    if (row.I1_1 == "P") sums.pension_year += row.I1_4;
    Months months = row.I1_4m;
    // In mode 3 a dated F or L row puts its whole year amount I1_4 into the month of DT_LC, so 900
    // dated in May adds 900 to month 5 only; the copy written to r.income keeps the row's other
    // monthly values.
    if (mode == 3 && (row.I1_1 == "F" || row.I1_1 == "L")) {
      if (row.DT_LC.empty()) continue;  // an undated entry counts nowhere
      months[row.DT_LC.month() - 1] = row.I1_4;
      r.income[i].I1_4m = months;
      (*target)[row.DT_LC.month() - 1] += row.I1_4;
      continue;
    }
    for (int m = 0; m < 12; ++m) (*target)[m] += months[m];
  }
  (titular ? r.CARNEINSS : r.CARNEDEPEN) += sums.pension_year;

  Months alimony{};
  // Payments coded 30 to 34 count monthly as deductions of the titular only, and their year total
  // goes to PENSAOM.
  if (titular) {
    for (const PaymentRow& p : d.payments)
      if (p.I6_3 >= 30 && p.I6_3 <= 34)
        for (int m = 0; m < 12; ++m) alimony[m] += p.I6_4m[m];
    r.PENSAOM = Decimal();
    for (int m = 0; m < 12; ++m) r.PENSAOM += alimony[m];
  }
  // These writes replace columns 1 to 5 of a stored row, so typed values in them do not survive
  // modes 1 and 3.
  for (int m = 1; m <= 12; ++m) {
    grid.at(kFromPersons, m) = sums.persons[m - 1];
    grid.at(kFromAbroad, m) = sums.abroad[m - 1];
    grid.at(kCashBook, m) = sums.cash_book[m - 1];
    grid.at(kPaid, m) = sums.paid[m - 1];
    grid.at(kDeductions, m) = sums.pension[m - 1] + alimony[m - 1];
  }
}

}  // namespace

int fill_mode(int CAL_AUTO) { return CAL_AUTO >= 1 && CAL_AUTO <= 4 ? CAL_AUTO : 1; }

Date assumed_payment_date(Date today) {
  if (today.empty()) return today;
  return due_date(today.month(), today.year(), 1);
}

void complete_grid_row(MonthlyRow& row, Date payment_date, const Context& context,
                       std::vector<Notice>& notices) {
  const TaxConstants& k = context.constants;
  bool outdated = false;
  for (int m = 1; m <= 12; ++m) {
    // 3000 from persons, 0 from abroad, 500 of cash book and 400 of deductions give a base of 2100
    // for monthly_tax.
    const Decimal base = row.at(kFromPersons, m) + row.at(kFromAbroad, m) - row.at(kCashBook, m) -
                         row.at(kDeductions, m);
    const Decimal due = monthly_tax(k, base);
    row.at(kDue, m) = due;
    const Decimal paid = row.at(kPaid, m);
    // With no shortfall the correction is zero; otherwise late_charge works on the unpaid part
    // only, from the month's due date in BASE_YEAR to the assumed payment date.
    if (due <= paid) {
      row.at(kCorrected, m) = Decimal::raw(0, 2);
      continue;
    }
    const LateCharge charge =
        late_charge(due - paid, due_date(m, k.BASE_YEAR, 2), payment_date, context.selic);
    row.at(kCorrected, m) = charge.total;
    outdated = outdated || charge.register_incomplete;
  }
  // Runs after the month loop, so the year totals include the due and corrected columns just
  // written.
  for (int x = 1; x <= 7; ++x) {
    Decimal year;
    for (int m = 1; m <= 12; ++m) year += row.at(x, m);
    row.at(x, kYear) = year;
  }
  const auto already = [&notices] {
    return std::any_of(notices.begin(), notices.end(),
                       [](const Notice& n) { return n.kind == NoticeKind::SelicOutdated; });
  };
  // All persons share one notice list, so the SelicOutdated notice appears once however many rows
  // are incomplete.
  if (outdated && !already())
    notices.push_back({NoticeKind::SelicOutdated,
                       {std::string(selic_outdated_notice())}});
}

void carne_leao(const Declaration& d, const Context& context, Result& r) {
  const TaxConstants& k = context.constants;
  const int mode = fill_mode(d.summary.CAL_AUTO);
  r.DF_PAGTO = assumed_payment_date(context.today);
  r.monthly = persons(d);
  r.CARNEINSS = Decimal();
  r.CARNEDEPEN = Decimal();
  r.NTOTDEP = Decimal();
  if (mode == 1 || mode == 3) {
    const Decimal per_month = Decimal(r.N_DEPEN) * k.NVALDEPEN;
    for (MonthlyRow& grid : r.monthly) {
      fill_from_rows(d, mode, grid, r);
      if (!grid.CPFDEPEN.empty()) continue;
      // The titular's dependants count in a month whose income reaches their deduction.
      for (int m = 1; m <= 12; ++m) {
        // N_DEPEN 2 and NVALDEPEN 100 make 200: a month with 150 of income gets no dependant
        // deduction and one with 200 gets it. This runs before complete_grid_row so the due tax
        // includes it.
        if (grid.at(kFromPersons, m) + grid.at(kFromAbroad, m) >= per_month && per_month > 0) {
          grid.at(kDeductions, m) += per_month;
          r.NTOTDEP += per_month;
        }
      }
    }
  } else {
    r.CARNEINSS = d.summary.CARNEINSS;
    r.CARNEDEPEN = d.summary.CARNEDEPEN;
  }
  for (MonthlyRow& grid : r.monthly) complete_grid_row(grid, r.DF_PAGTO, context, r.notices);

  for (const MonthlyRow& grid : r.monthly) {
    const bool titular = grid.CPFDEPEN.empty();
    Decimal tax_paid;
    for (int m = 1; m <= 12; ++m)
      tax_paid += d.summary.SO_REC ? grid.at(kPaid, m)
                                   : Decimal::max(grid.at(kPaid, m), grid.at(kDue, m));
    (titular ? r.I13_03 : r.I13_04) += grid.at(kFromPersons, kYear);
    (titular ? r.I13_49 : r.I13_50) += grid.at(kFromAbroad, kYear);
    // I13_18 takes the cash book of every person, titular and dependants alike, and like the other
    // lines it is added to rather than reset.
    r.I13_18 += grid.at(kCashBook, kYear);
    (titular ? r.I13_29 : r.I13_30) += tax_paid;
  }
}

InverseMonth inverse_month(Decimal paid, Decimal deductions, const TaxConstants& k) {
  InverseMonth found;
  for (int bracket = 3; bracket >= 0; --bracket) {
    const Decimal rate = k.RATES[bracket];
    // Solves paid = (gross - deductions) x rate - NDEDUME for gross at this bracket's rate, then
    // checks that guess against monthly_tax.
    found.gross = (paid + k.NDEDUME[bracket] + deductions * rate) / rate;
    found.paid = monthly_tax(k, found.gross - deductions);
    if (found.paid.round(0) == paid.round(0)) {
      found.paid = paid;
      break;
    }
  }
  found.gross = found.gross.round(2);
  return found;  // when no bracket agrees, the lowest bracket's try with its tax
}

void inverse_grid_month(MonthlyRow& row, int m, const TaxConstants& k) {
  const InverseMonth found =
      inverse_month(row.at(kPaid, m), row.at(kCashBook, m) + row.at(kDeductions, m), k);
  row.at(kFromPersons, m) = Decimal::max(found.gross - row.at(kFromAbroad, m), Decimal::raw(0, 2));
  row.at(kPaid, m) = found.paid;
}

Decimal to_dollars(Decimal reais, int month, const TaxConstants& k) {
  return despreza(reais / k.TAB_DOLAR[month - 1], 15);
}

Decimal to_reais(Decimal dollars, int month, const TaxConstants& k) {
  return despreza(dollars * k.TAB_DOLAR[month - 1], 15);
}

// A total of 200 gives 200 / 0.2 x 0.12 = 120 before despreza.
Decimal gps_employer_part(Decimal gps_total) { return despreza(gps_total / "0.2"_dec * "0.12"_dec, 15); }

}  // namespace kx::tax
