/*
 * Maps upper-case field names to the members of each input and result type, so callers can read or
 * write a value by its table name. Each field() overload owns a static FieldTable that a lambda
 * builds on the first call; later calls only look names up. Entries come from KX_FIELD for members
 * named like their fields, from add_months for twelve-month families and from loops for indexed
 * families. Each entry is a getter that returns the member's address in the row passed to find.
 * The two *_result_fields lists give fixed orders of Result field names, and the Result table
 * resolves each of them.
 */
#include "tax/fields.h"

#include <functional>
#include <map>

#include "base/cp850.h"
#include "base/text.h"

namespace kx::tax {

namespace {

// Field name (upper case) -> member of T.
template <class T>
class FieldTable {
 public:
  using Getter = std::function<FieldRef(T&)>;
  // emplace leaves an existing key alone, so if a name is added twice the first getter stays; keys
  // must be upper case, since find upper-cases only the query.
  void add(std::string name, Getter getter) { by_name_.emplace(std::move(name), std::move(getter)); }
  // The match ignores the case of the query: "i13_01" becomes "I13_01" through cp850::upper before
  // the search. An unknown name gives nullopt.
  std::optional<FieldRef> find(T& row, std::string_view name) const {
    auto it = by_name_.find(cp850::upper(name));
    if (it == by_name_.end()) return std::nullopt;
    // The getter is applied to this row, so the result refers to a member of `row` itself.
    return it->second(row);
  }

 private:
  // std::less<> makes the comparator transparent, so lookups can use key types other than
  // std::string.
  std::map<std::string, Getter, std::less<>> by_name_;
};

// The rural totals of the summary and of the registry.
void add_rural_results(FieldTable<Result>& t) {
  // The three scalar totals sit directly in r.rural; the loops below generate the per-country
  // lines.
  t.add("EMPRUR", [](Result& r) -> FieldRef { return &r.rural.EMPRUR; });
  t.add("AMORUR", [](Result& r) -> FieldRef { return &r.rural.AMORUR; });
  t.add("PREJRUR", [](Result& r) -> FieldRef { return &r.rural.PREJRUR; });
  using Part = CountryTotals RuralOut::*;
  // Each suffix is paired with the CountryTotals member of RuralOut that it selects, so "_EX"
  // reads r.rural.EX.
  const std::pair<const char*, Part> parts[] = {{"_BR", &RuralOut::BR}, {"_EX", &RuralOut::EX}};
  Decimal CountryTotals::*const lines[] = {&CountryTotals::TRIB, &CountryTotals::NTRIB,
                                           &CountryTotals::PREJU, &CountryTotals::DIVAD};
  // names must stay in the same order as lines: entry i of one names entry i of the other, giving
  // eight fields from TRIB_BR to DIVAD_EX.
  const char* names[] = {"TRIB", "NTRIB", "PREJU", "DIVAD"};
  for (const auto& [suffix, part] : parts)
    for (std::size_t i = 0; i < std::size(lines); ++i)
      t.add(std::string(names[i]) + suffix,
            [country = part, line = lines[i]](Result& r) -> FieldRef {
              // Both pointers-to-member are captured by value, so "NTRIB_BR" evaluates
              // &(r.rural.BR.NTRIB).
              return &((r.rural.*country).*line);
            });
}

// The member name is stringized into the key, so field name and member name are the same text. The
// generic lambda lets one macro serve every FieldTable<T>; it needs a local table named t in
// scope.
#define KX_FIELD(NAME) t.add(#NAME, [](auto& o) -> FieldRef { return &o.NAME; })

// A monthly family: prefix + mm for mm = 01..12.
template <class T, class Get>
void add_months(FieldTable<T>& t, const std::string& prefix, Get get) {
  // Month m maps to index m - 1: with prefix "I1_4", "I1_401" is January and "I1_412" December.
  // The yearly member registered under the bare prefix is a separate key.
  for (int m = 1; m <= 12; ++m)
    t.add(prefix + text::strzero(m, 2), [get, m](T& row) -> FieldRef { return &get(row)[m - 1]; });
}

}  // namespace

std::optional<FieldRef> field(Registry& row, std::string_view name) {
  // Built once, on the first call, by the immediately invoked lambda; after that the table is
  // const and every later lookup on any Registry shares it.
  static const FieldTable<Registry> table = [] {
    FieldTable<Registry> t;
    KX_FIELD(CPF); KX_FIELD(NASCIMENTO); KX_FIELD(CODAT); KX_FIELD(TEMRURAL); KX_FIELD(USAPADRAO);
    KX_FIELD(ATV_BRASIL);
    KX_FIELD(DEBITAUT); KX_FIELD(SO_SIMPLES); KX_FIELD(SOMAG); KX_FIELD(CPFCONJU); KX_FIELD(I9_4);
    KX_FIELD(I9_5); KX_FIELD(CONJPAD); KX_FIELD(I9_2); KX_FIELD(I9_3); KX_FIELD(I13_1C); KX_FIELD(I13_2C);
    KX_FIELD(I13_3C); KX_FIELD(I13_4C); KX_FIELD(I13_5C);
    return t;
  }();
  return table.find(row, name);
}

// Summary has its own table, so names it shares with Result, such as QTD_QUOTA, resolve against
// whichever type the caller passes.
std::optional<FieldRef> field(Summary& row, std::string_view name) {
  static const FieldTable<Summary> table = [] {
    FieldTable<Summary> t;
    KX_FIELD(I3_02); KX_FIELD(I3_21); KX_FIELD(I3_22); KX_FIELD(I3_23);
    KX_FIELD(I3_04GCPV); KX_FIELD(I3_04UNIC); KX_FIELD(I3_04REDU); KX_FIELD(I3_04EXTR);
    KX_FIELD(I3_04GCPVC); KX_FIELD(I3_04UNICC); KX_FIELD(I3_04REDUC);
    KX_FIELD(I4_02); KX_FIELD(I13_46); KX_FIELD(I13_48); KX_FIELD(I13_31); KX_FIELD(I13_32);
    KX_FIELD(I13_33);
    KX_FIELD(DECFINAL); KX_FIELD(DECSAIDA); KX_FIELD(DECJUDI); KX_FIELD(DATAPARTI);
    KX_FIELD(DATADECIS); KX_FIELD(DATASAIDA); KX_FIELD(DATALAVRA); KX_FIELD(QTD_QUOTA);
    KX_FIELD(CARNEINSS); KX_FIELD(CARNEDEPEN);
    KX_FIELD(OUTREC); KX_FIELD(VALFUTUR); KX_FIELD(OUTRDES); KX_FIELD(PREJVEN1); KX_FIELD(DESPNAO);
    KX_FIELD(IMPOANTER); KX_FIELD(CUSTOANT); KX_FIELD(CUSTOANO); KX_FIELD(ENTRADGP);
    KX_FIELD(ISENTNAO); KX_FIELD(INDALERTA); KX_FIELD(CAL_AUTO); KX_FIELD(SO_REC);
    return t;
  }();
  return table.find(row, name);
}

std::optional<FieldRef> field(IncomeRow& row, std::string_view name) {
  static const FieldTable<IncomeRow> table = [] {
    FieldTable<IncomeRow> t;
    KX_FIELD(I1_1); KX_FIELD(I1_2); KX_FIELD(I1_3); KX_FIELD(I1_8); KX_FIELD(I1_11);
    KX_FIELD(TIPOCR); KX_FIELD(DT_LC); KX_FIELD(I1_22); KX_FIELD(I1_35); KX_FIELD(I1_36);
    KX_FIELD(I1_4); KX_FIELD(I1_5); KX_FIELD(I1_6); KX_FIELD(I1_7); KX_FIELD(I1_9);
    KX_FIELD(I1_10); KX_FIELD(I1_12); KX_FIELD(I1_13); KX_FIELD(I1_14); KX_FIELD(I1_15);
    KX_FIELD(I1_16); KX_FIELD(I1_17); KX_FIELD(I1_18); KX_FIELD(I1_19); KX_FIELD(I1_20);
    KX_FIELD(I1_21); KX_FIELD(I1_23); KX_FIELD(I1_24); KX_FIELD(I1_25); KX_FIELD(I1_26);
    KX_FIELD(I1_27); KX_FIELD(I1_28); KX_FIELD(I1_29); KX_FIELD(I1_30); KX_FIELD(I1_31);
    KX_FIELD(I1_32); KX_FIELD(I1_33); KX_FIELD(I1_34); KX_FIELD(I1_37); KX_FIELD(I1_38);
    KX_FIELD(I1_39);
    // The lambda returns a reference to the row's Months array; add_months then takes the address
    // of one element of it.
    add_months(t, "I1_4", [](IncomeRow& r) -> Months& { return r.I1_4m; });
    add_months(t, "I1_5", [](IncomeRow& r) -> Months& { return r.I1_5m; });
    add_months(t, "I1_6", [](IncomeRow& r) -> Months& { return r.I1_6m; });
    return t;
  }();
  return table.find(row, name);
}

std::optional<FieldRef> field(PaymentRow& row, std::string_view name) {
  static const FieldTable<PaymentRow> table = [] {
    FieldTable<PaymentRow> t;
    KX_FIELD(I6_1); KX_FIELD(I6_2); KX_FIELD(I6_3); KX_FIELD(I6_4); KX_FIELD(I6_5);
    KX_FIELD(I6_6); KX_FIELD(I6_7);
    add_months(t, "I6_4", [](PaymentRow& r) -> Months& { return r.I6_4m; });
    return t;
  }();
  return table.find(row, name);
}

std::optional<FieldRef> field(Dependant& row, std::string_view name) {
  static const FieldTable<Dependant> table = [] {
    FieldTable<Dependant> t;
    KX_FIELD(NOMEDEPEN); KX_FIELD(CPFDEPEN); KX_FIELD(CODIDEPEN); KX_FIELD(DATADEPEN);
    KX_FIELD(NRODEPEN);
    return t;
  }();
  return table.find(row, name);
}

std::optional<FieldRef> field(MonthlyRow& row, std::string_view name) {
  static const FieldTable<MonthlyRow> table = [] {
    FieldTable<MonthlyRow> t;
    KX_FIELD(CPFDEPEN);
    // Generates 13 × 7 = 91 names of the form I2_ + x + mm. x has one digit, so "I2_313" is x 3,
    // mm 13 (the year column), resolving to r.at(3, 13).
    for (int mm = 1; mm <= 13; ++mm)
      for (int x = 1; x <= 7; ++x)
        t.add("I2_" + std::to_string(x) + text::strzero(mm, 2),
              [x, mm](MonthlyRow& r) -> FieldRef { return &r.at(x, mm); });
    return t;
  }();
  return table.find(row, name);
}

std::optional<FieldRef> field(Asset& row, std::string_view name) {
  static const FieldTable<Asset> table = [] {
    FieldTable<Asset> t;
    KX_FIELD(I7_3); KX_FIELD(I7_4); KX_FIELD(I7_9);
    return t;
  }();
  return table.find(row, name);
}

std::optional<FieldRef> field(Debt& row, std::string_view name) {
  static const FieldTable<Debt> table = [] {
    FieldTable<Debt> t;
    KX_FIELD(I8_3); KX_FIELD(I8_4); KX_FIELD(I8_6);
    return t;
  }();
  return table.find(row, name);
}

std::optional<FieldRef> field(Result& result, std::string_view name) {
  static const FieldTable<Result> table = [] {
    FieldTable<Result> t;
    KX_FIELD(I13_01); KX_FIELD(I13_02); KX_FIELD(I13_03); KX_FIELD(I13_04); KX_FIELD(I13_05);
    KX_FIELD(I13_06); KX_FIELD(I13_07); KX_FIELD(I13_08); KX_FIELD(I13_09); KX_FIELD(I13_10);
    KX_FIELD(I13_11); KX_FIELD(I13_12); KX_FIELD(I13_13); KX_FIELD(I13_14); KX_FIELD(I13_15);
    KX_FIELD(I13_16); KX_FIELD(I13_17); KX_FIELD(I13_18); KX_FIELD(I13_19); KX_FIELD(I13_20);
    KX_FIELD(I13_21); KX_FIELD(I13_22); KX_FIELD(I13_23); KX_FIELD(I13_24); KX_FIELD(I13_25);
    KX_FIELD(I13_26); KX_FIELD(I13_27); KX_FIELD(I13_28); KX_FIELD(I13_29); KX_FIELD(I13_30);
    KX_FIELD(I13_31); KX_FIELD(I13_32); KX_FIELD(I13_33); KX_FIELD(I13_34); KX_FIELD(I13_35);
    KX_FIELD(I13_36); KX_FIELD(I13_37); KX_FIELD(I13_38); KX_FIELD(I13_39); KX_FIELD(I13_40);
    KX_FIELD(I13_41); KX_FIELD(I13_42); KX_FIELD(I13_43); KX_FIELD(I13_44); KX_FIELD(I13_45);
    KX_FIELD(I13_46); KX_FIELD(I13_47); KX_FIELD(I13_48); KX_FIELD(I13_49); KX_FIELD(I13_50);
    // I3 and I4 leave index 0 unused, so n indexes them directly: "I3_05" is r.I3[5]. The bounds
    // 24 and 10 fit the array sizes 25 and 11.
    for (int n = 1; n <= 24; ++n)
      t.add("I3_" + text::strzero(n, 2), [n](Result& r) -> FieldRef { return &r.I3[n]; });
    for (int n = 1; n <= 10; ++n)
      t.add("I4_" + text::strzero(n, 2), [n](Result& r) -> FieldRef { return &r.I4[n]; });
    KX_FIELD(QTD_QUOTA); KX_FIELD(CARNEINSS); KX_FIELD(CARNEDEPEN); KX_FIELD(EMPREST);
    KX_FIELD(DESPDECLA); KX_FIELD(DESPADRAO); KX_FIELD(DESPINST); KX_FIELD(DESPALIM);
    KX_FIELD(CGCPAGADOR); KX_FIELD(SALDO); KX_FIELD(INDGAS); KX_FIELD(IMPPGRE);
    KX_FIELD(EXGSUSP); KX_FIELD(DEBITAUT);
    KX_FIELD(DESCON); KX_FIELD(LIMMAX); KX_FIELD(N_DEPEN); KX_FIELD(NFUNPRESP);
    KX_FIELD(NPREVTIT); KX_FIELD(NPREVDEP); KX_FIELD(PENSAOM); KX_FIELD(NTOTDEP);
    KX_FIELD(I13_10A); KX_FIELD(I13_10B); KX_FIELD(I13_25A); KX_FIELD(I13_25B);
    KX_FIELD(I13_34A); KX_FIELD(I13_34B); KX_FIELD(I13_11T); KX_FIELD(I13_13T);
    KX_FIELD(I13_14D); KX_FIELD(I13_22T); KX_FIELD(I13_22C); KX_FIELD(I13_22P);
    KX_FIELD(I13_24T); KX_FIELD(DESPSIMP); KX_FIELD(NTOTEMPREG); KX_FIELD(I3_04D);
    KX_FIELD(NADVOGADO); KX_FIELD(NALUGUEL); KX_FIELD(NADMINS); KX_FIELD(NCORRETOR);
    KX_FIELD(NDOABENS); KX_FIELD(NAJUSTE); KX_FIELD(NPARTIDO); KX_FIELD(NOUTROS);
    KX_FIELD(I3_04C); KX_FIELD(I3_TIT); KX_FIELD(I3_DEP); KX_FIELD(I4_TIT); KX_FIELD(I4_DEP);
    KX_FIELD(RECEITA); KX_FIELD(DESPESA); KX_FIELD(DESPDECL); KX_FIELD(VARPATR); KX_FIELD(I10_1);
    KX_FIELD(I10_2); KX_FIELD(NREC); KX_FIELD(NTOTBANT1); KX_FIELD(NTOTDANT1);
    KX_FIELD(DF_PAGTO); KX_FIELD(I9_2); KX_FIELD(I9_3); KX_FIELD(I13_1C); KX_FIELD(I13_2C);
    KX_FIELD(I13_3C); KX_FIELD(I13_4C); KX_FIELD(I13_5C);
    t.add("LUCRRVA", [](Result& r) -> FieldRef { return &r.variable_income.totals.LUCRRVA; });
    t.add("PREJRVA", [](Result& r) -> FieldRef { return &r.variable_income.totals.PREJRVA; });
    // Each gains summary name gets a getter that asks gains::summary_field for the member of
    // r.gains.totals that this name selects.
    for (const char* gain : gains::kSummaryFields)
      t.add(gain, [gain](Result& r) -> FieldRef { return gains::summary_field(r.gains.totals, gain); });
    t.add("ULTRESI", [](Result& r) -> FieldRef { return &r.gains.ULTRESI; });
    t.add("ULTIMOV", [](Result& r) -> FieldRef { return &r.gains.ULTIMOV; });
    // Adds EMPRUR, AMORUR, PREJRUR and the eight country lines.
    add_rural_results(t);
    return t;
  }();
  return table.find(result, name);
}

#undef KX_FIELD

// The first loop interleaves the two families (I3_01, I4_01 ... I3_10, I4_10), then lists I3_11 to
// I3_24 alone. There are 97 names before the gains fields, and field(Result&) resolves each one.
const std::vector<std::string>& summary_result_fields() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int n = 1; n <= 24; ++n) {
      v.push_back("I3_" + text::strzero(n, 2));
      if (n <= 10) v.push_back("I4_" + text::strzero(n, 2));
    }
    v.push_back("DESPINST");
    v.push_back("DESPALIM");
    for (int n = 1; n <= 50; ++n) v.push_back("I13_" + text::strzero(n, 2));
    for (const char* name : {"QTD_QUOTA", "CARNEINSS", "CARNEDEPEN", "EMPREST", "DESPDECLA",
                             "DESPADRAO", "LUCRRVA", "PREJRVA", "EMPRUR", "AMORUR", "PREJRUR"})
      v.push_back(name);
    for (const char* name : gains::kSummaryFields) v.push_back(name);
    return v;
  }();
  return names;
}

// A fixed order built once, like the summary list. Each name, including the rural lines TRIB_EX to
// DIVAD_BR, resolves through field(Result&).
const std::vector<std::string>& registry_result_fields() {
  static const std::vector<std::string> names = {
      "CGCPAGADOR", "I9_2",   "I9_3",   "DEBITAUT", "SALDO",  "INDGAS", "IMPPGRE",
      "I13_20",     "I13_24", "I13_27", "I13_28",   "I13_35", "I13_44", "I13_45",
      "EXGSUSP",    "QTD_QUOTA", "I13_1C", "I13_2C", "I13_3C", "I13_4C", "I13_5C",
      "ULTRESI",    "ULTIMOV",   "TRIB_EX",  "NTRIB_EX", "PREJU_EX", "DIVAD_EX", "TRIB_BR",
      "NTRIB_BR",   "PREJU_BR",  "DIVAD_BR"};
  return names;
}

}  // namespace kx::tax
