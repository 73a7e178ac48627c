// The declaration step: the main record, then records 17 to 39, 45, 47, 58 and 59 by table.
#include <algorithm>

#include "exchange/dec_declaration_steps.h"

namespace kx::exchange::dec {
namespace {

// Both flags are always written together, so whichever of records 30, 38 and 39 is handled last
// decides whether the declaration is final, a departure or neither.
void set_final_and_departure(ImportRow& summary, bool final, bool departure) {
  summary.set("DECFINAL", final ? "S" : "N");
  summary.set("DECSAIDA", departure ? "S" : "N");
}

void convert_summary_records(State& s) {
  if (s.year == 2015) {
    for (std::string_view type : {"17", "19", "23", "24"})
      s.each(type, [&](const Record& r) { s.summary().carry(r); });
    s.each("19", [&](const Record& r) { s.registry().carry(r); });
  }
  s.each("29", [&](const Record& r) {
    ImportRow& registry = s.registry();
    registry.carry(r);
    if (s.year != 2015) return;
    registry.set("I9_3", registry.number("I9_2"));
    registry.set("I9_4", "N");
    registry.set("I9_5", "S");
  });
  // Records 30, 38 and 39 are handled in this order, so a later type overwrites the final and
  // departure flags set by an earlier one.
  s.each("30", [&](const Record& r) {
    s.summary().carry(r);
    set_final_and_departure(s.summary(), false, false);
  });
  s.each("38", [&](const Record& r) {
    ImportRow& summary = s.summary();
    summary.carry(r);
    // The partner fields are copied only when MORTE2, just carried from the record, is S;
    // otherwise the summary keeps whatever it held.
    if (summary.text("MORTE2") == "S") {
      summary.set("NOMCOMPA", r.text("partner_name"));
      summary.set("CPFCOMPA", r.text("partner_cpf"));
      summary.set("INVCONJ", r.text("partner_inventory"));
    }
    set_final_and_departure(summary, true, false);
  });
  s.each("39", [&](const Record& r) {
    s.summary().carry(r);
    set_final_and_departure(s.summary(), false, true);
  });
}

}  // namespace

void convert_declaration(State& s) {
  s.current = &s.file.identification();
  ImportRow& summary = s.summary();
  // The file kind sets the flags first, and records 30, 38 or 39 read later in
  // convert_summary_records can overwrite them.
  if (s.file.kind == "ESPL") set_final_and_departure(summary, true, false);
  if (s.file.kind == "SAID") set_final_and_departure(summary, false, true);
  // Every paying-source row the taxpayer had is dropped here, so table 2 holds only what the
  // following steps build from the file.
  s.remove_if(2, [](const ImportRow&) { return true; });

  // The following calls share `steps` to pass values to one another, so they must stay in this
  // order.
  DeclarationSteps steps;
  convert_summary_records(s);
  convert_sources(s, steps);
  convert_dependants(s, steps);
  convert_payments(s, steps);
  convert_alimony(s, steps);
  convert_assets(s);
  convert_debts(s);
  convert_heirs(s);
}

}  // namespace kx::exchange::dec
