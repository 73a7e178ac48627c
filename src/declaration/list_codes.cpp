/*
 * Checks codes typed into list cells against the reference tables that CodeTable entries describe.
 * `code_description` scans a table for the first row whose code matches, comparing numbers with
 * numbers and trimmed text with trimmed text. `checked_code` shows a known code's description and
 * keeps the code. Otherwise it opens the lookup list and takes the code from the chosen row's
 * named field. `checked_town` does the same for municipality names, matched in upper case and
 * filtered by state when one is given. Only `checked_code` reselects the previous work area.
 */
#include "declaration/list_codes.h"

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/list_box.h"
#include "store/access.h"

namespace kx::declaration {
namespace {

// Two Decimals are equal by value and two texts are equal after trimming. A Decimal and a text are
// never equal.
bool same_code(const ui::Value& a, const ui::Value& b) {
  if (const auto* x = std::get_if<Decimal>(&a))
    if (const auto* y = std::get_if<Decimal>(&b)) return *x == *y;
  const auto* x = std::get_if<std::string>(&a);
  const auto* y = std::get_if<std::string>(&b);
  return x && y && text::trim(*x) == text::trim(*y);
}

// A numeric field gives a Decimal and any other field its raw text, so that `same_code` compares
// like with like.
ui::Value field_of(const dbf::RecordView& r, const dbf::Field& f) {
  if (f.type == dbf::FieldType::numeric) return r.number(f);
  return std::string(r.text(f));
}

}  // namespace

std::optional<std::string> code_description(entry::Session& s, const CodeTable& t,
                                            const ui::Value& code) {
  store::Access a = s.access();
  // A table that cannot be opened gives nullopt, the same as an unknown code.
  if (!store::ABERTURA(a, t.table)) return std::nullopt;
  std::optional<std::string> found;
  s.workspace.table(t.table).scan([&](uint32_t, const dbf::RecordView& r) {
    if (!same_code(field_of(r, *r.schema().find(t.code)), code)) return true;
    found = std::string(text::trim(r.text(*r.schema().find(t.description))));
    return false;
  });
  return found;
}

std::optional<ui::Value> checked_code(Lookup& lookup, const CodeTable& t,
                                      const ui::Value& typed) {
  entry::Session& s = lookup.session();
  const int previous = s.workspace.current();
  const std::optional<std::string> description = code_description(s, t, typed);
  // The table scan changed the current work area, so it is selected back before messages or the
  // list run.
  s.workspace.select(previous);
  if (description) {
    s.messages.AVISOSN(box_lines(*description), 0);
    return typed;
  }
  LookupRequest request;
  request.field = std::string(t.list_field);
  request.value = typed;
  const std::optional<LookupChoice> choice = lookup.GERAL(request);
  s.workspace.select(previous);
  if (!choice) return std::nullopt;
  // The code is taken from the row entry named `row_field`. When no entry has that name, the
  // choice's own value is used.
  for (const auto& [name, value] : choice->row)
    if (name == t.row_field) return value;
  return choice->value;
}

std::optional<Town> checked_town(Lookup& lookup, std::string_view name,
                                 std::string_view state) {
  constexpr int kTownsTable = 64;
  entry::Session& s = lookup.session();
  const std::string wanted = cp850::upper(text::trim(name));
  std::optional<Town> found;
  store::Access a = s.access();
  if (store::ABERTURA(a, kTownsTable)) {
    s.workspace.table(kTownsTable).scan([&](uint32_t, const dbf::RecordView& r) {
      auto field = [&](std::string_view f) {
        return std::string(text::trim(r.text(*r.schema().find(f))));
      };
      const std::string uf = field("UNIFED");
      // Rows with a blank state are skipped, and names are compared in upper case on both sides,
      // so "santos" finds "SANTOS".
      if (uf.empty() || cp850::upper(field("NOMEMUNI")) != wanted) return true;
      if (!state.empty() && uf != state) return true;
      found = Town{field("NOMEMUNI"), field("NROMUNI"), uf};
      return false;
    });
  }
  if (found) return found;
  LookupRequest request;
  request.field = "MUNICIMO";
  request.value = std::string(name);
  const std::optional<LookupChoice> choice = lookup.GERAL(request);
  if (!choice) return std::nullopt;
  // The typed name and the given state are the defaults. The chosen row's MUNICIMO and CODMIMO
  // text replace the name and code, and the code stays empty when the row has no CODMIMO.
  Town picked{std::string(text::trim(name)), {}, std::string(state)};
  for (const auto& [field, value] : choice->row) {
    const auto* t = std::get_if<std::string>(&value);
    if (!t) continue;
    if (field == "MUNICIMO") picked.name = std::string(text::trim(*t));
    if (field == "CODMIMO") picked.code = std::string(text::trim(*t));
  }
  return picked;
}

}  // namespace kx::declaration
