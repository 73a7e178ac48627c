/*
 * Checks and normalizes identifiers typed into list cells, reads the declaration's persons, and
 * looks up numeric codes in reference tables. For an identifier, the digits are taken,
 * reformatted, and passed to a check from the ui identifier routines. The check's message is
 * shown, and only a passing value is written back into the cell. `persons` reads the person table
 * in row order. `code_lookup` first scans a reference table for the code, then falls back to the
 * lookup list. It reselects the work area that was current before.
 */
#include "declaration/list_checks.h"

#include <cctype>

#include "base/text.h"
#include "store/access.h"
#include "ui/identifiers.h"

namespace kx::declaration {
namespace {

// `formatted` put back into a cell as wide as `typed`, when `check` passes.
bool checked(ui::Messages& m, std::string& typed, std::string formatted, const ui::IdCheck& check) {
  // The message is shown whether or not the check passes. On failure, `typed` is left as it was.
  // On success, the formatted text is padded to at least the typed width: 11 digits typed into a
  // 14-wide cell come back with 3 trailing blanks.
  if (!check.message.empty()) m.AVISOSN(check.message, 0);
  if (!check.ok) return false;
  formatted.resize(std::max(typed.size(), formatted.size()), ' ');
  typed = formatted;
  return true;
}

std::string field_text(const dbf::RecordView& r, std::string_view name) {
  return std::string(text::trim(r.text(*r.schema().find(name))));
}

}  // namespace

std::string digits_of(std::string_view text) {
  std::string out;
  for (char c : text)
    if (std::isdigit(static_cast<unsigned char>(c))) out += c;
  return out;
}

bool company_or_person_id(ui::Messages& m, std::string& typed) {
  // A blank cell passes with no check and no change.
  if (text::is_blank(typed)) return true;
  std::string formatted = ui::CONTAPONTO(ui::TIRA_PONTO(typed));
  return checked(m, typed, formatted, ui::CPFCGC(formatted, false));
}

bool worker_id(ui::Messages& m, std::string& typed) {
  if (text::is_blank(typed)) return true;
  constexpr int kWorkerCode = 50;
  const std::string digits = ui::TIRA_PONTO(typed);
  std::string formatted(text::trim(ui::POEPONTO(digits, 1, kWorkerCode)));
  return checked(m, typed, formatted, ui::VAL_NIT(formatted));
}

bool person_cpf(ui::Messages& m, std::string& typed) {
  if (text::is_blank(typed)) return true;
  const std::string digits = digits_of(typed);
  // The check is given the digits followed by two blanks, while the cell gets back only the bare
  // digits.
  return checked(m, typed, digits, ui::VAL_CPF(digits + "  ", false));
}

// `position` counts every row scanned, starting at 1. It becomes the number of a row whose
// NRODEPEN is 0, so a third row without a number gets 3.
std::vector<Person> persons(dbf::Table& people) {
  std::vector<Person> out;
  int position = 0;
  people.scan([&](uint32_t, const dbf::RecordView& r) {
    ++position;
    Person p;
    const int number = static_cast<int>(r.number(*r.schema().find("NRODEPEN")).to_int());
    p.number = number ? number : position;
    p.code = static_cast<int>(r.number(*r.schema().find("CODIDEPEN")).to_int());
    p.name = field_text(r, "NOMEDEPEN");
    p.cpf = digits_of(field_text(r, "CPFDEPEN"));
    p.birth = r.date(*r.schema().find("DATADEPEN"));
    out.push_back(std::move(p));
    return true;
  });
  return out;
}

// A CPF with no digits matches no one. Heirs (codes above 99) are never matched, and the first
// dependant or recipient with equal digits is returned.
const Person* person_by_cpf(const std::vector<Person>& all, std::string_view cpf) {
  const std::string wanted = digits_of(cpf);
  if (wanted.empty()) return nullptr;
  for (const Person& p : all)
    if ((p.dependant() || p.recipient()) && p.cpf == wanted) return &p;
  return nullptr;
}

// The scan stops at the first row whose `key` equals `code`. When the code is not 0 and has a
// non-empty description, that description is shown and the code kept. Otherwise the list of
// `field` opens with the code. A choice that is not a Decimal gives nullopt.
std::optional<int> code_lookup(Lookup& lookup, int table, std::string_view key,
                               std::string_view description, std::string_view field, int code) {
  entry::Session& s = lookup.session();
  const int previous = s.workspace.current();
  std::string found;
  {
    // The access lives only in this block, so it is released before the previous work area is
    // selected again.
    store::Access a = s.access();
    if (store::ABERTURA(a, table)) {
      s.workspace.table(table).scan([&](uint32_t, const dbf::RecordView& r) {
        if (r.number(*r.schema().find(key)).to_int() != code) return true;
        found = field_text(r, description);
        return false;
      });
    }
  }
  s.workspace.select(previous);
  if (code != 0 && !found.empty()) {
    s.messages.AVISOSN({found}, 0);
    return code;
  }
  LookupRequest request;
  request.field = std::string(field);
  request.value = Decimal(code);
  const std::optional<LookupChoice> choice = lookup.GERAL(request);
  s.workspace.select(previous);
  if (!choice) return std::nullopt;
  const auto* chosen = std::get_if<Decimal>(&choice->value);
  return chosen ? std::optional<int>(static_cast<int>(chosen->to_int())) : std::nullopt;
}

}  // namespace kx::declaration
