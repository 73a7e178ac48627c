// Records 80 to 99: income with suspended enforceability, the exempt and exclusively taxed
// income of the newer forms, and donations. Of a 2014 file only records 88 and 89 give rows,
// with their name and CNPJ and no value; records after 91 are not read.
#include <string>

#include "base/cp850.h"
#include "base/text.h"
#include "exchange/dec_declaration_steps.h"

namespace kx::exchange::dec {
namespace {

// A source record of the common or short layout: where its value goes and, for the short
// layout, the fixed name of its row.
struct SourceRecord {
  std::string_view type;
  std::string_view value;  // "" for record 97 (I1_9 or I1_34 by its flag)
  std::string_view name = {};
};
constexpr SourceRecord kSourceRecords[] = {
    {"82", "I1_23"},
    {"83", "I1_24"},
    {"84", "I1_25"},
    {"85", "I1_26", "Dissolucao sociedade conjugal"},
    {"86", "I1_27", "Ganho na Bolsa menos 20 mil no mes"},
    {"87", "I1_28", "Ganho em Ouro menos 20 mil no mes"},
    {"88", "I1_17"},
    {"89", "I1_16"},
    {"92", "I1_29"},
    {"93", "I1_30"},
    {"94", "I1_31"},
    {"95", "I1_32"},
    {"96", "I1_33"},
    {"97", ""},
    {"98", "I1_37"},
    {"99", "I1_38"},
};

constexpr int kChildFundCode = 39;

void convert_source(State& s, const SourceRecord& source, const Record& r) {
  ImportRow& row = add_holder_or_dependant_source(s, r);
  if (!source.name.empty()) row.set("I1_2", source.name);
  if (s.year != 2015) return;
  std::string_view field = source.value;
  if (field.empty()) field = r.text("flag") == "1" ? "I1_9" : "I1_34";
  row.set(field, r.number("value"));
}

// The payee of a donation to a child and adolescent fund, by the fund's kind.
std::string fund_payee(const Record& r) {
  const std::string kind = r.text("fund");
  const std::string state = r.text("state");
  if (kind == "E") return "Estadual - " + state;
  if (kind == "N") return "Nacional ";
  if (kind == "M") return std::string(text::trim(r.text("municipality"))) + " - " + state;
  return {};
}

// The rows of the source records whose type is between `first` and `last`, in type order.
void convert_sources(State& s, std::string_view first, std::string_view last) {
  for (const SourceRecord& source : kSourceRecords) {
    if (source.type < first || source.type > last) continue;
    s.each(source.type, [&](const Record& r) { convert_source(s, source, r); });
  }
}

void convert_donations(State& s) {
  s.each("90", [&](const Record& r) {
    ImportRow& row = s.add(6);
    row.carry(r);
    const auto code = r.number("code").to_int();
    row.set("I6_3", Decimal(code == 99 ? 49 : code));
    row.set("I6_6", Decimal(0));
  });
  s.each("91", [&](const Record& r) {
    ImportRow& row = s.add(6);
    row.carry(r);
    row.set("I6_3", Decimal(kChildFundCode));
    row.set("I6_6", Decimal(0));
    row.set("I6_1", fund_payee(r));
  });
}

}  // namespace

void convert_new_records(State& s) {
  if (s.year != 2015) {
    convert_sources(s, "88", "89");
    return;
  }
  s.each("80", [&](const Record& r) { add_source(s, r, "J"); });
  s.each("81", [&](const Record& r) { add_source(s, r, "D"); });
  convert_sources(s, "82", "89");
  convert_donations(s);
  convert_sources(s, "92", "99");
}

}  // namespace kx::exchange::dec
