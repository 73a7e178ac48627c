/*
 * Turns the rows of the four rural tables into one tax::RuralActivity per country flag, and turns
 * computed values back into named values and updates of tables 15 and 16. Every row reaches
 * read_rural through each_row, which groups rows by ATV_BRASIL. The readers here give an empty
 * value for a field the layout lacks, so older layouts still load. rural_updates checks which
 * countries have a result row before building its updates.
 */
#include "declaration/rural_rows.h"

#include <map>

#include "base/text.h"

namespace kx::declaration {

namespace {

constexpr int kResult = 15, kProperties = 16, kDebts = 18, kCashBook = 19;

// Field readers that leave a field missing from an older layout at its empty value.
std::string text_of(const dbf::RecordView& view, std::string_view name) {
  const dbf::Field* f = view.schema().find(name);
  return f ? std::string(text::trim(view.text(*f))) : std::string();
}
Decimal number_of(const dbf::RecordView& view, std::string_view name) {
  const dbf::Field* f = view.schema().find(name);
  return f ? view.number(*f) : Decimal();
}

std::string month_field(int month, const char* kind) {
  return "I3_" + text::strzero(month, 2) + kind;
}

// Every value written back is given a scale of 2.
FieldValue money(Decimal x) { return x.with_scale(2); }

// Visits the rows of `table` with the activity each belongs to ("S" Brazil, "N" abroad); a row
// of neither belongs to no activity.
template <class Visit>
void each_row(DeclarationRows& rows, int table, Visit visit) {
  // Rows whose ATV_BRASIL is blank or anything other than S or N are skipped in every table.
  rows.visit(table, [&](const dbf::RecordView& view) {
    const std::string country = text_of(view, "ATV_BRASIL");
    if (country == "S" || country == "N") visit(country, view);
  });
}

}  // namespace

std::vector<tax::RuralActivity> read_rural(DeclarationRows& rows) {
  // std::greater sorts keys in descending order, which is what puts S ahead of N in the output.
  std::map<std::string, tax::RuralActivity, std::greater<>> by_country;  // "S" before "N"
  // Touching a country through this lambda creates its activity, so a country appears when any of
  // the four tables has a row for it, even without a result row.
  auto activity = [&](const std::string& country) -> tax::RuralActivity& {
    tax::RuralActivity& a = by_country[country];
    a.ATV_BRASIL = country;
    return a;
  };
  std::map<std::string, bool> result_read;
  each_row(rows, kResult, [&](const std::string& country, const dbf::RecordView& view) {
    tax::RuralActivity& a = activity(country);
    // Only the first result row of a country is read; later ones still create the activity but
    // change nothing.
    if (result_read[country]) return;
    result_read[country] = true;
    for (int m = 1; m <= 12; ++m) {
      a.I3_OR[m - 1] = number_of(view, month_field(m, "OR"));
      a.I3_OD[m - 1] = number_of(view, month_field(m, "OD"));
    }
    a.I4R_04 = number_of(view, "I4R_04");
    a.I5_09 = number_of(view, "I5_09");
    a.I5_10 = number_of(view, "I5_10");
    a.OPT_20 = text_of(view, "OPT_20");
    a.OPT_20E = text_of(view, "OPT_20E");
    const dbf::Field* only_totals = view.schema().find("SO_TOTAL");
    // SO_TOTAL is false when the field is missing.
    a.SO_TOTAL = only_totals && view.logical(*only_totals);
    // Herd fields are named I7_, then the column 1..5, then the kind's letter from
    // tax::kHerdKinds.
    for (std::size_t i = 0; i < a.herd.size(); ++i)
      for (int c = 1; c <= 5; ++c)
        a.herd[i][c - 1] =
            number_of(view, "I7_" + std::to_string(c) + std::string(tax::kHerdKinds[i].letter));
  });
  each_row(rows, kProperties, [&](const std::string& country, const dbf::RecordView& view) {
    activity(country).properties.push_back({number_of(view, "I2R_04"), number_of(view, "VALITR"),
                                            number_of(view, "RECEXT"), number_of(view, "DESEXT"),
                                            number_of(view, "VALUSE"), text_of(view, "I2R_01")});
  });
  each_row(rows, kDebts, [&](const std::string& country, const dbf::RecordView& view) {
    activity(country).debts.push_back({number_of(view, "I9R_2"), number_of(view, "I9R_3")});
  });
  each_row(rows, kCashBook, [&](const std::string& country, const dbf::RecordView& view) {
    const dbf::Field* date = view.schema().find("DT_LC");
    // A missing DT_LC gives a default Date(), and NROIMO is cut to an int.
    activity(country).cash_book.push_back(
        {date ? view.date(*date) : Date(), number_of(view, "VALOR"),
         static_cast<int>(number_of(view, "NROIMO").to_int()), text_of(view, "TIPOCR"),
         text_of(view, "TEMITR")});
  });
  std::vector<tax::RuralActivity> out;
  for (auto& [country, a] : by_country) out.push_back(std::move(a));
  return out;
}

std::vector<NamedValue> rural_result_values(const tax::RuralActivityOut& out) {
  std::vector<NamedValue> v;
  for (int m = 1; m <= 12; ++m) {
    v.push_back({month_field(m, "OR"), money(out.I3_OR[m - 1])});
    v.push_back({month_field(m, "OD"), money(out.I3_OD[m - 1])});
  }
  const tax::RuralChain& c = out.chain;
  // I4R_04 is not among the lines written back.
  const std::pair<const char*, Decimal> lines[] = {
      {"I4R_01", c.I4R_01}, {"I4R_02", c.I4R_02}, {"I4R_03", c.I4R_03}, {"I4R_05", c.I4R_05},
      {"I4R_06", c.I4R_06}, {"I4R_07", c.I4R_07}, {"I5_08", c.I5_08},   {"I6_10", c.I6_10}};
  for (const auto& [name, value] : lines) v.push_back({name, money(value)});
  return v;
}

std::vector<NamedValue> rural_property_values(const tax::RuralActivityOut& out,
                                              std::size_t position) {
  std::vector<NamedValue> v = {{"VALITR", money(out.VALITR[position])}};
  // The three abroad values are added only for the N activity, read from out.abroad at the same
  // position as VALITR.
  if (out.ATV_BRASIL == "N") {
    const tax::AbroadResult& a = out.abroad[position];
    v.push_back({"RESUS", money(a.RESUS)});
    v.push_back({"OPC20US", money(a.OPC20US)});
    v.push_back({"OPC20RS", money(a.OPC20RS)});
  }
  return v;
}

std::vector<RowUpdate> rural_updates(DeclarationRows& rows, const tax::Result& result) {
  std::map<std::string, bool> has_result;
  // A country with no result row gets no result update; the map reads false for it.
  each_row(rows, kResult,
           [&](const std::string& country, const dbf::RecordView&) { has_result[country] = true; });
  std::vector<RowUpdate> updates;
  for (const tax::RuralActivityOut& out : result.rural.activities) {
    if (has_result[out.ATV_BRASIL])
      updates.push_back({kResult, rural_result_values(out), out.ATV_BRASIL, 0});
    // Each position of VALITR gives a property update tagged with its index, whatever has_result
    // says.
    for (std::size_t i = 0; i < out.VALITR.size(); ++i)
      updates.push_back(
          {kProperties, rural_property_values(out, i), out.ATV_BRASIL, static_cast<int>(i)});
  }
  return updates;
}

}  // namespace kx::declaration
