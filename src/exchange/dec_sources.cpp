// The paying-sources rows of records 21, 22, 31 to 33, 36, 37, 45 and 47.
#include <string>

#include "base/text.h"
#include "exchange/dec_declaration_steps.h"

namespace kx::exchange::dec {
namespace {

// The source whose contributions the general social-security fund now receives.
constexpr std::string_view kOldFundCnpj = "29.979.036/0001-40";
// These replace the name and CNPJ of a record-21 row whose I1_3 equals kOldFundCnpj.
constexpr std::string_view kFundName = "Fundo do Regime Geral de Previdencia Social";
constexpr std::string_view kFundCnpj = "16.727.230/0001-97";

// Pairs a column of the monthly table with the I1_2 text and the I1_1 letter of its row. The
// alimony column has no entry, so it never yields a row here.
struct MonthlyKind {
  MonthlyColumn column;
  std::string_view description;  // I1_2
  std::string_view letter;       // I1_1
};
constexpr MonthlyKind kMonthlyKinds[] = {
    {persons, "Diversas fontes pagadoras", "F"}, {abroad, "Rendimentos do Exterior", "E"},
    {cash_book, "Despesas livro caixa", "L"},    {social_security, "INSS", "P"},
    {tax_paid, "Receita Federal", "I"},
};

// One row per kind with a month above 0: the year's total and each such month.
void add_monthly_rows(State& s, const MonthlyTable& table, const std::string* dependant_cpf) {
  // The table is indexed by month 1..12, with index 13 holding the year's total. A kind gives a
  // row only when some month is above 0. I1_11 is "S" for the holder (null cpf) and "N" for a
  // dependant.
  for (const MonthlyKind& kind : kMonthlyKinds) {
    bool any = false;
    for (int m = 1; m <= 12; ++m) any = any || table[m][kind.column] > Decimal(0);
    if (!any) continue;
    ImportRow& row = s.add(2);
    if (dependant_cpf) row.set("I1_8", *dependant_cpf);
    row.set("I1_2", kind.description);
    row.set("I1_4", table[13][kind.column]);
    row.set("I1_11", dependant_cpf ? "N" : "S");
    row.set("I1_1", kind.letter);
    for (int m = 1; m <= 12; ++m)
      if (table[m][kind.column] > Decimal(0))
        row.set(month_field("I1_4", m), table[m][kind.column]);
  }
}

// A month outside 1..12 throws ValueTooWide. Only the first `columns` values are written, each
// into its month slot, and each is added to the total at index 13.
void put_month(MonthlyTable& table, const Record& r, std::size_t columns) {
  const Decimal month_number = r.number("month");
  if (month_number < Decimal(1) || month_number > Decimal(12))
    throw ValueTooWide("month", month_number.str());
  const auto month = static_cast<std::size_t>(month_number.to_int());
  const std::array<Decimal, kMonthlyColumns> values = {
      r.number("persons"),         r.number("abroad"),   r.number("cash_book"),
      r.number("social_security"), r.number("tax_paid"), r.number("alimony")};
  for (std::size_t c = 0; c < columns; ++c) {
    table[month][c] = values[c];
    table[13][c] += values[c];
  }
}

// Records 22: a dependant's rows when their December is read (or when the next person begins,
// or at the end, so that no month is lost), the holder's after the last record.
void convert_monthly(State& s, DeclarationSteps& steps) {
  // Runs only for 2015 files that have records 22. The monthly flag on the steps is set only in
  // that case.
  if (s.year != 2015 || !s.any("22")) return;
  steps.monthly = true;
  MonthlyTable dependant{};
  std::string dependant_cpf;
  bool pending = false;
  // Writes the pending dependant's rows and then clears the table, so each dependant's months
  // start from zero.
  auto flush = [&] {
    if (pending) add_monthly_rows(s, dependant, &dependant_cpf);
    dependant = {};
    pending = false;
  };
  s.each("22", [&](const Record& r) {
    if (r.text("dependant_flag") != "S") {
      put_month(steps.holder, r, kMonthlyColumns);
      return;
    }
    // A new dependant CPF closes the previous dependant even when that dependant's December was
    // never read.
    if (pending && r.text("person_cpf") != dependant_cpf) flush();
    dependant_cpf = r.text("person_cpf");
    pending = true;
    // Dependants take one column fewer than the holder, which leaves out alimony, the last value
    // of put_month's array.
    put_month(dependant, r, kMonthlyColumns - 1);
    if (r.number("month") == Decimal(12)) flush();
  });
  // Covers a last dependant whose records stop before December.
  flush();
  add_monthly_rows(s, steps.holder, nullptr);
}

}  // namespace

// Each source is a row of table 2 that carries the record's fields, with I1_1 set to the kind
// letter.
ImportRow& add_source(State& s, const Record& record, std::string_view kind) {
  ImportRow& row = s.add(2);
  row.carry(record);
  row.set("I1_1", kind);
  return row;
}

// Kind "T" marks the holder, who gets letter "J". Anyone else gets "D", with their CPF in I1_8.
ImportRow& add_holder_or_dependant_source(State& s, const Record& record) {
  const bool holder = record.text("kind") == "T";
  ImportRow& row = add_source(s, record, holder ? "J" : "D");
  if (!holder) row.set("I1_8", record.text("person_cpf"));
  return row;
}

void convert_sources(State& s, DeclarationSteps& steps) {
  s.each("21", [&](const Record& r) {
    ImportRow& row = add_source(s, r, "J");
    // The comparison runs after carry, so it checks the CNPJ copied from the record.
    if (row.text("I1_3") == kOldFundCnpj) {
      row.set("I1_2", kFundName);
      row.set("I1_3", kFundCnpj);
    }
    if (s.year == 2014) row.set("I1_4", "0.01"_dec);
    // Draft files get I1_39 cleared to zero.
    if (s.file.draft) row.set("I1_39", Decimal(0));
  });
  convert_monthly(s, steps);
  s.each("31", [&](const Record& r) {
    ImportRow& row = add_source(s, r, r.text("kind") == "T" ? "J" : "D");
    // I1_8 is set only when the record's person is not the declaration's own CPF.
    if (r.text("person_cpf") != s.cpf) row.set("I1_8", r.text("person_cpf"));
  });
  s.each("32", [&](const Record& r) { add_source(s, r, "D"); });
  struct Common {
    std::string_view type, value;
  };
  // Records 33, 36 and 37 share this handling, each with its own value field. Records 36 and 37
  // count only in 2015, and 33 counts in both years but gets its value only in 2015.
  for (Common c : {Common{"33", "I1_15"}, Common{"36", "I1_13"}, Common{"37", "I1_14"}}) {
    s.each(c.type, [&](const Record& r) {
      if (c.type != "33" && s.year != 2015) return;
      ImportRow& row = add_holder_or_dependant_source(s, r);
      if (s.year == 2015) row.set(c.value, r.number("value"));
    });
  }
  // Records 45 and 47 are read only from 2015 files. They differ only in I1_11, which is "S" for
  // 45 and "N" for 47.
  if (s.year != 2015) return;
  s.each("45", [&](const Record& r) { add_source(s, r, "A").set("I1_11", "S"); });
  s.each("47", [&](const Record& r) { add_source(s, r, "A").set("I1_11", "N"); });
}

}  // namespace kx::exchange::dec
