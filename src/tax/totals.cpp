/*
 * Adds up the declaration's dependants, payment rows, education expenses and income rows into the
 * fields of a Result. recount_dependants fills person_numbers, which education then matches
 * against each payment's person number, so it has to run first. income_totals reads r.income,
 * r.rural and r.variable_income, so those must be filled before it. payment_totals and
 * income_totals add onto what r already holds, so calling either twice on the same Result counts
 * every row twice.
 */
#include "tax/totals.h"

#include <algorithm>
#include <map>

#include "base/cp850.h"
#include "tax/progressive.h"
#include "tax/rounding.h"

namespace kx::tax {

namespace {

// Inclusive at both ends: between(c, 1, 2) is true for 1 and for 2.
bool between(int code, int low, int high) { return code >= low && code <= high; }

// Yearly cost of a domestic employee from the employer's social security of a code 50 row.
Decimal employee_cost(const PaymentRow& p) {
  const Decimal factor = "8.333335"_dec;
  // With I6_4 zero and a positive I6_5, the cost comes from I6_5 divided by the factor; otherwise
  // I6_4 is multiplied by it. Example: I6_4 = 100 gives 833.3335 + 100, rounded to 933.33.
  if (p.I6_4.is_zero() && p.I6_5 > 0) return (p.I6_5 / factor + p.I6_5).round(2);
  return (p.I6_4 * factor + p.I6_4).round(2);
}

}  // namespace

void recount_dependants(const std::vector<Dependant>& dependants, Result& r) {
  // Rebuilt from scratch: codes below 98 count as dependants, 98 and 99 as DESPALIM, and codes
  // from 100 count in neither but still get a person number.
  r.N_DEPEN = 0;
  r.DESPALIM = 0;
  r.person_numbers.clear();
  for (size_t i = 0; i < dependants.size(); ++i) {
    const Dependant& dep = dependants[i];
    if (dep.CODIDEPEN < 98) ++r.N_DEPEN;
    else if (dep.CODIDEPEN <= 99) ++r.DESPALIM;
    // person_numbers stays index-aligned with dependants: the stored NRODEPEN, or the 1-based
    // position when it is 0, so the third entry without a number becomes 3.
    r.person_numbers.push_back(dep.NRODEPEN != 0 ? dep.NRODEPEN : static_cast<int>(i + 1));
  }
}

void payment_totals(const std::vector<PaymentRow>& payments, Result& r) {
  for (const PaymentRow& p : payments) {
    const int code = p.I6_3;
    const Decimal paid = p.I6_4;
    if (between(code, 1, 2)) {
      r.I13_13T += paid;
      // Overwritten by every code 1–2 row, so the last such row alone decides whether the mark is
      // set.
      r.DESPINST = paid > 0 ? "X" : "";
    } else if (between(code, 8, 26)) {
      // I13_14 takes the amount paid less I6_5, while I13_14D collects I6_5 only from rows with a
      // positive amount paid.
      r.I13_14 += paid - p.I6_5;
      if (paid > 0) r.I13_14D += p.I6_5;
    } else if (between(code, 30, 31)) {
      r.I13_15 += paid;
    } else if (between(code, 33, 34)) {
      r.I13_16 += paid;
    } else if (code == 36 || code == 38) {
      r.I13_11T += paid;
    } else if (code == 37) {
      r.NFUNPRESP += paid;
    } else if (code == 39) {
      r.I13_22C += paid;
    } else if (between(code, 40, 44)) {
      r.I13_22T += paid;
    } else if (between(code, 45, 46)) {
      r.I13_22P += paid;
    } else if (code == 50) {
      r.I13_24T += paid;
      // Code 50 feeds DESPDECLA with the derived employee cost rather than the amount paid, which
      // is why the tail below skips code 50.
      const Decimal cost = employee_cost(p);
      r.NTOTEMPREG += cost;
      r.DESPDECLA += cost;
    } else if (between(code, 51, 69)) {
      r.NADVOGADO += paid;
      r.DESPSIMP += paid;
    } else if (code == 70 || code == 76) {
      r.NALUGUEL += paid;
      r.DESPSIMP += paid;
    } else if (code == 71) {
      r.NADMINS += paid;
      r.DESPSIMP += paid;
    } else if (code == 72) {
      // Code 72 lowers these totals instead of raising them.
      r.NCORRETOR -= paid;
      r.DESPSIMP -= paid;
    } else if (code == 80 || code == 81) {
      r.NDOABENS += paid;
      r.DESPSIMP += paid;
    } else if (code == 90) {
      r.NAJUSTE += paid;
      r.DESPSIMP += paid;
    } else if (code == 98) {
      r.NPARTIDO += paid;
      r.DESPSIMP += paid;
    } else if (code == 99) {
      r.NOUTROS += paid;
      r.DESPSIMP += paid;
    }
    // DESPDECLA also takes rows matched by no branch above: a code 5 row of 100 reaches nothing
    // but DESPDECLA, while codes 91–97 never reach it.
    if (code == 72) r.DESPDECLA -= paid;
    else if (code != 50 && !between(code, 91, 97)) r.DESPDECLA += paid;
  }
}

void education(const std::vector<PaymentRow>& payments, const std::vector<Dependant>& dependants,
               const TaxConstants& k, Result& r) {
  // Person 0 always has a slot; each dependant with a code below 100 adds one under its person
  // number, and a number used twice shares one slot and one cap.
  std::map<int, Decimal> per_person{{0, Decimal()}};
  for (size_t i = 0; i < dependants.size() && i < r.person_numbers.size(); ++i)
    if (dependants[i].CODIDEPEN < 100) per_person.emplace(r.person_numbers[i], Decimal());
  for (const PaymentRow& p : payments) {
    if (!between(p.I6_3, 1, 2)) continue;
    // Only codes 1 and 2 count; a payment whose person number has no slot is reported and left out
    // of I13_13.
    auto slot = per_person.find(p.I6_6);
    if (slot == per_person.end()) {
      r.notices.push_back({NoticeKind::EducationPersonMissing,
                           {join({"Despesa com instrução da pessoa número "_cp, std::to_string(p.I6_6),
                                  " não dedutível:"_cp}),
                            std::string("não há dependente ou alimentando com esse número."_cp)}});
      continue;
    }
    // The cap applies to the running sum per person: with NVALESCOL 3000, payments of 2500 and
    // 1000 leave 3000.
    slot->second = Decimal::min(slot->second + p.I6_4, k.NVALESCOL);
  }
  r.I13_13 = Decimal();
  for (const auto& [number, amount] : per_person) r.I13_13 += amount;
}

Decimal rra_own_tax(const IncomeRow& row, const TaxConstants& k) {
  // Only type N rows with a positive I1_21 are taxed here; every other row yields zero at two
  // decimals.
  if (row.TIPOCR != "N" || row.I1_21 <= 0) return Decimal::raw(0, 2);
  const Decimal net = row.I1_4 - row.I1_6 - row.I1_12;
  // The bracket comes from the average: net 30000 with I1_21 = 10 looks up 3000, then the rate
  // applies to the whole net and the bracket's deduction is taken ten times.
  const Bracket b = monthly_bracket(k, net / row.I1_21);
  if (b.index == 0) return Decimal::raw(0, 2);
  return despreza(net * b.rate - b.deduction * row.I1_21, 15);
}

void income_totals(const Declaration& d, Result& r) {
  auto& I3 = r.I3;
  auto& I4 = r.I4;
  Decimal largest;
  for (size_t i = 0; i < d.income.size(); ++i) {
    const IncomeRow& row = d.income[i];
    const bool company = row.I1_1 == "J" || row.I1_1 == "D";
    if (company) {
      const bool titular = row.I1_1 == "J";
      // The payer of the J row with the largest I1_4 is kept, the first one on ties; while
      // CGCPAGADOR is empty, the first J row is taken whatever its amount.
      if (titular && (r.CGCPAGADOR.empty() || row.I1_4 > largest)) {
        largest = row.I1_4;
        r.CGCPAGADOR = row.I1_3;
      }
      Decimal& withheld = titular ? r.I13_27 : r.I13_28;
      if (row.I1_18 > 0) {  // serious illness: the 13th salary is exempt too
        withheld += row.I1_39;
        I3[7] += row.I1_18 + row.I1_7;
      } else {
        // Without that exemption I1_7 is taxable: I4[1] for the titular, I4[6] for a dependant.
        I4[titular ? 1 : 6] += row.I1_7;
      }
      (titular ? r.I13_01 : r.I13_02) += row.I1_4;
      withheld += row.I1_5;
      (titular ? r.NPREVTIT : r.NPREVDEP) += row.I1_6;
      I3[1] += row.I1_29;
      I3[3] += row.I1_30;
      I3[5] += row.I1_15;
      I3[6] += row.I1_17;
      I3[8] += row.I1_37;
      I3[9] += row.I1_16;
      I3[10] += row.I1_23;
      I3[12] += row.I1_31;
      I3[13] += row.I1_13;
      I3[14] += row.I1_14;
      I3[15] += row.I1_24;
      I3[16] += row.I1_25;
      I3[17] += row.I1_26;
      I3[18] += row.I1_27;
      I3[19] += row.I1_28;
      I3[24] += row.I1_9;
      I4[4] += row.I1_38;
      I4[8] += row.I1_32;
      I4[9] += row.I1_33;
      I4[10] += row.I1_34;
      r.EXGSUSP += row.I1_19 - row.I1_20;
      // A dependant's exempt and exclusive lines are also gathered apart, so the titular's share
      // can be derived after the loop.
      if (!titular) {
        r.I3_DEP += row.I1_29 + row.I1_30 + row.I1_15 + row.I1_17 + row.I1_37 + row.I1_16 +
                    row.I1_23 + row.I1_31 + row.I1_13 + row.I1_14 + row.I1_24 + row.I1_25 +
                    row.I1_26 + row.I1_27 + row.I1_28 + row.I1_9 + row.I1_18;
        r.I4_DEP += row.I1_38 + row.I1_32 + row.I1_33 + row.I1_34;
      }
    } else if (row.I1_1 == "A") {
      const bool titular = row.titular();
      if (row.TIPOCR == "N") {
        // Type N rows go apart as a net amount into I4[5] or I4[7]; their I1_20 is read from
        // r.income at the same index, so r.income needs a row for each income row.
        I4[titular ? 5 : 7] += row.I1_4 - row.I1_5 - row.I1_6 - row.I1_12;
        (titular ? r.I13_25A : r.I13_25B) += r.income[i].I1_20;
        (titular ? r.I13_34A : r.I13_34B) += row.I1_5;
      } else {
        (titular ? r.I13_05 : r.I13_06) += row.I1_4;
        (titular ? r.I13_27 : r.I13_28) += row.I1_5;
        (titular ? r.I13_10A : r.I13_10B) += row.I1_6;
        r.I13_17 += row.I1_12;
      }
    }
  }
  // Lines entered or produced by other computations.
  r.I3_04D = d.summary.I3_04GCPV + d.summary.I3_04UNIC + d.summary.I3_04REDU + d.summary.I3_04EXTR;
  r.I3_04C = d.summary.I3_04GCPVC + d.summary.I3_04UNICC + d.summary.I3_04REDUC;
  // These lines are copied from the summary and from the rural and variable-income results, so
  // those must already be computed.
  I3[2] = d.summary.I3_02;
  I3[4] = r.I3_04D + r.I3_04C;
  I3[11] = r.rural.I3_11;
  I3[20] = r.variable_income.totals.I3_20;
  I3[21] = d.summary.I3_21;
  I3[22] = d.summary.I3_22;
  I3[23] = d.summary.I3_23;
  I4[2] = d.summary.I4_02;
  I4[3] = r.variable_income.totals.I4_03;

  r.I13_09 = r.CARNEINSS + r.CARNEDEPEN + r.NPREVTIT + r.NPREVDEP + r.NFUNPRESP;
  r.I13_10 = r.I13_10A + r.I13_10B;
  r.I13_25 = r.I13_25A + r.I13_25B;
  r.I13_34 = r.I13_34A + r.I13_34B;
  r.I13_44 = Decimal();
  // Index 0 of I3 and I4 is left out of the totals.
  for (int n = 1; n <= 24; ++n) r.I13_44 += I3[n];
  r.I13_45 = Decimal();
  for (int n = 1; n <= 10; ++n) r.I13_45 += I4[n];
  // I4[6] and I4[7] hold only dependant amounts, so they join I4_DEP once here.
  r.I4_DEP += I4[6] + I4[7];
  r.I3_TIT = Decimal::max(r.I13_44 - r.I3_DEP, Decimal());
  // Example: I13_45 5000, I4_DEP 1200 and I4[1] 800 give I4_TIT 3000; a negative difference floors
  // at zero.
  r.I4_TIT = Decimal::max(r.I13_45 - r.I4_DEP - I4[1], Decimal());
}

}  // namespace kx::tax
