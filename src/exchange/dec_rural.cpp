// Records 50 to 56 of the rural activity: properties (table 16), the monthly receipts and
// expenses, the result and the herd of each place (table 15), assets (17) and debts (18).
#include <algorithm>
#include <array>
#include <string>

#include "exchange/dec_import_state.h"
#include "exchange/dec_step_notes.h"

namespace kx::exchange::dec {
namespace {

constexpr int kResult = 15;
constexpr int kProperties = 16;
constexpr int kAssets = 17;
constexpr int kDebts = 18;

constexpr std::string_view kRuralTypes[] = {"50", "51", "52", "53", "54", "55", "56"};

// The herd's species 1..5 name the fields I7_<column><suffix>.
constexpr std::string_view kSpecies[] = {"B", "S", "C", "A", "V1"};
// The herd's columns in the record's order.
constexpr std::string_view kHerdColumns[] = {"opening", "acquired", "born", "consumed", "sold"};

// The result row of a place ("S" Brazil, "N" abroad), added when missing.
ImportRow& place_row(State& s, const std::string& place) {
  auto& rows = s.rows(kResult);
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const ImportRow& row) {
    return row.text("ATV_BRASIL") == place;
  });
  if (found != rows.end()) return *found;
  ImportRow& row = s.add(kResult);
  row.set("ATV_BRASIL", place);
  return row;
}

void properties(State& s) {
  if (!s.any("50")) return;
  s.registry().set("TEMRURAL", "S");
  s.registry().set("ATV_BRASIL", "S");
  s.remove_if(kProperties, [](const ImportRow&) { return true; });
  s.each("50", [&](const Record& r) { s.add(kProperties).carry(r); });
}

void monthly_totals(State& s, const Record& r) {
  const int month = whole(r, "month");
  if (!month_named(s, month)) return;
  auto& rows = s.rows(kResult);
  const bool missing = std::none_of(
      rows.begin(), rows.end(), [](const ImportRow& row) { return row.text("ATV_BRASIL") == "S"; });
  ImportRow& row = place_row(s, "S");
  if (missing) row.set("SO_TOTAL", true);
  row.set(month_field("I3_", month, "OD"), r.number("expenses"));
  row.set(month_field("I3_", month, "OR"), r.number("receipts"));
}

void results(State& s) {
  // The options of both places go with every row, each set by the record of its place.
  std::string brazil_option = "N";
  std::string abroad_option = "N";
  s.each("52", [&](const Record& r) {
    const std::string place = r.text("ATV_BRASIL");
    if (r.has("option")) (place == "S" ? brazil_option : abroad_option) = r.text("option");
    ImportRow& row = place_row(s, place);
    row.carry(r);
    if (!r.has("I5_09")) row.set("I5_09", Decimal(0));
    row.set("OPT_20", brazil_option);
    row.set("OPT_20E", abroad_option);
  });
}

void herd(State& s, const Record& r) {
  const int species = whole(r, "species");
  if (species < 1 || species > 5) {
    notice(s, std::string("espécie "_cp) + std::to_string(species) +
                  std::string(" desconhecida; registro não importado."_cp));
    return;
  }
  const std::string_view suffix = kSpecies[species - 1];
  ImportRow& row = place_row(s, r.text("ATV_BRASIL"));
  const auto field = [&](int column) {
    return "I7_" + std::to_string(column) + std::string(suffix);
  };
  if (s.year == 2014) {
    // The closing stock of the year opens the next.
    row.set(field(1), r.number("opening") + r.number("acquired") + r.number("born") -
                          r.number("consumed") - r.number("sold"));
  } else {
    for (int column = 1; column <= 5; ++column)
      row.set(field(column), r.number(kHerdColumns[column - 1]));
  }
  if (species == 5) row.set("I7_V1", "OUTROS");
}

// Item numbers of assets and debts: ITEM 1, 2, 3, ... and the list's order 1, 11, 21, ...
void number_item(ImportRow& row, std::string_view order_field, int item) {
  row.set("ITEM", Decimal(item));
  row.set(order_field, Decimal(1 + 10 * (item - 1)));
}

void assets(State& s) {
  if (!s.any("54")) return;
  s.remove_if(kAssets, [](const ImportRow&) { return true; });
  int item = 0;
  s.each("54", [&](const Record& r) {
    ImportRow& row = s.add(kAssets);
    row.carry(r);
    number_item(row, "I8R_0", ++item);
  });
}

void debts(State& s) {
  if (!s.any("55")) return;
  s.remove_if(kDebts, [](const ImportRow&) { return true; });
  int item = 0;
  s.each("55", [&](const Record& r) {
    // A 2014 file carries the debts still owed at the end of the year, as the opening balance.
    const Decimal owed = r.number("balance");
    if (s.year == 2014 && owed <= Decimal(0)) return;
    ImportRow& row = s.add(kDebts);
    row.carry(r);
    number_item(row, "I9R_0", ++item);
    row.set("I9R_2", s.year == 2014 ? owed : r.number("balance_before"));
    row.set("I9R_3", s.year == 2014 ? Decimal(0) : owed);
  });
}

// The result abroad of one country into the first property abroad still without a country.
void abroad(State& s, const Record& r) {
  auto& rows = s.rows(kProperties);
  const auto found = std::find_if(rows.begin(), rows.end(), [](const ImportRow& row) {
    return row.text("ATV_BRASIL") == "N" && row.text("CODPAIS").empty();
  });
  if (found == rows.end()) {
    notice(s,
           "não há imóvel rural no exterior para esse resultado; "
           "registro não importado."_cp);
    return;
  }
  ImportRow& row = *found;
  row.carry(r);
  // VALUSE is kept with its field's two decimals, and the receipts in dollars come from it.
  row.set("VALUSE", r.number("result") / r.number("RESUS"));
  const Decimal receipts_20 = row.number("RECEXT") / row.number("VALUSE") * Decimal::raw(2, 1);
  row.set("OPC20US", receipts_20);
  row.set("OPC20RS", receipts_20 * s.context.dollar);
}

}  // namespace

void convert_rural(State& s) {
  if (std::none_of(std::begin(kRuralTypes), std::end(kRuralTypes),
                   [&](std::string_view type) { return s.any(type); }))
    return;
  properties(s);
  if (s.year == 2015) {
    s.remove_if(kResult, [](const ImportRow&) { return true; });
    s.each("51", [&](const Record& r) { monthly_totals(s, r); });
  }
  results(s);
  s.each("53", [&](const Record& r) { herd(s, r); });
  assets(s);
  debts(s);
  s.each("56", [&](const Record& r) { abroad(s, r); });
}

}  // namespace kx::exchange::dec
