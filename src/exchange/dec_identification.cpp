// Record 16 into the registry, and the receipt numbers alone.
#include <algorithm>
#include <cctype>
#include <string>

#include "base/text.h"
#include "exchange/dec_import_state.h"

namespace kx::exchange::dec {
namespace {

// A telephone part right-aligned in `width`: its number without leading zeros when it is all
// digits, else its text as it is. Blank stays blank.
std::string phone_part(std::string_view text, std::size_t width) {
  // An all-digit part loses its leading zeros but keeps at least one digit: "0011" becomes "11",
  // and "0000" becomes "0" because npos is capped at size minus 1. The result is padded on the
  // left to the width and is never cut when it is longer.
  std::string_view t = text::trim(text);
  if (t.empty()) return {};
  if (std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
    t.remove_prefix(std::min(t.find_first_not_of('0'), t.size() - 1));
  }
  return text::pad_left(t, std::max(width, t.size()));
}

void normalise_phones(ImportRow& registry) {
  struct Part {
    std::string_view field;
    std::size_t width;
  };
  for (Part part : {Part{"DDDTEL", 4}, Part{"DDDFAX", 4}, Part{"TELEFO", 9}, Part{"NROFAX", 9}})
    registry.set(part.field, phone_part(registry.text(part.field), part.width));
}

// DECFINAL and DECSAIDA of the declaration kind ("A" normal, "E" estate, "S" departure).
void set_declaration_kind(ImportRow& summary, std::string_view kind) {
  // Any other kind leaves both flags as they were.
  if (kind != "A" && kind != "E" && kind != "S") return;
  summary.set("DECFINAL", kind == "E" ? "S" : "N");
  summary.set("DECSAIDA", kind == "S" ? "S" : "N");
}

}  // namespace

void convert_identification(State& s) {
  const Record& record = s.file.identification();
  s.current = &record;
  ImportRow& registry = s.registry();
  registry.carry(record);
  // Any value other than S counts as living in Brazil, so EXTERIOR and EBRASIL are always
  // opposite.
  const bool abroad = record.text("abroad") == "S";
  registry.set("EXTERIOR", abroad ? "S" : "N");
  registry.set("EBRASIL", abroad ? "N" : "S");
  registry.set("USAPADRAO", record.text("model_option"));
  normalise_phones(registry);
  // Without a lookup function the description is left blank; the lookups give "" for an unknown
  // code.
  registry.set("OCUPACAO",
               s.context.occupation ? s.context.occupation(registry.text("CDPRO")) : "");
  registry.set("DESCRAT", s.context.nature ? s.context.nature(registry.text("CODAT")) : "");
  registry.set("TEMRURAL", "N");
  // A 2014 file resets these flags and counters and stores its receipt as RECIBOANT. A 2015 file
  // stores its receipt as RECIBOATU and takes the previous receipt from record 16 for a draft,
  // otherwise from the file.
  if (s.year == 2014) {
    for (std::string_view field : {"RETIFICA", "NOVOEND", "E_INVALIDO", "I9_4", "I9_5"})
      registry.set(field, "N");
    registry.set("PROCBRASIL", "");
    registry.set("ESTATUS", Decimal(1));
    for (std::string_view field : {"TEM_USO", "TAM_USO", "I9_2", "I9_3"})
      registry.set(field, Decimal(0));
    registry.set("RECIBOANT", s.file.receipt);
  } else {
    registry.set("RECIBOATU", s.file.receipt);
    registry.set("RECIBOANT", s.file.draft ? record.text("receipt_before") : s.file.receipt_before);
  }
  registry.set("IMPRE", " ");
  registry.set("ORDEM", Decimal(0));
  // A status of 0 is raised to 1; a 2014 file has already set it to 1 above.
  if (registry.number("ESTATUS").is_zero()) registry.set("ESTATUS", Decimal(1));
  // Only a 2015 record that has a kind changes the summary flags. This runs before
  // convert_declaration, whose file kind and records 30, 38 and 39 may overwrite them.
  if (s.year == 2015 && record.has("kind")) set_declaration_kind(s.summary(), record.text("kind"));
}

// Receipts mode changes only the registry: a 2015 file overwrites both receipts, while a 2014 file
// fills RECIBOANT only when the taxpayer has none yet.
void convert_receipts(State& s) {
  s.current = &s.file.identification();
  ImportRow& registry = s.registry();
  if (s.year == 2015) {
    registry.set("RECIBOATU", s.file.receipt);
    registry.set("RECIBOANT", s.file.receipt_before);
  } else if (registry.text("RECIBOANT").empty()) {
    registry.set("RECIBOANT", s.file.receipt);
  }
}

}  // namespace kx::exchange::dec
