// The persons' list (list 3): dependants, alimony recipients and heirs. The rules of their cells
// and the deletion of a person with the rows that name them.
#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/list_editing.h"
#include "declaration/person_changes.h"
#include "declaration/person_rules.h"
#include "store/access.h"
#include "ui/identifiers.h"

namespace kx::declaration {
namespace {

using entry::CellRule;

constexpr int kRelationCodes = 47;
constexpr std::size_t kBoxWidth = 60;

// `text` in lines of at most kBoxWidth characters, broken between words.
std::vector<std::string> wrapped(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::string_view rest = text::trim(text); !rest.empty();) {
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : text::trim(rest.substr(blank));
    if (!line.empty() && line.size() + 1 + word.size() > kBoxWidth) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

int whole(const ui::Value& v) {
  const auto* d = std::get_if<Decimal>(&v);
  return d ? static_cast<int>(d->to_int()) : 0;
}

// The description of relation code `code` in the table of relation codes; nullopt when the
// code is not there.
std::optional<std::string> relation(entry::Session& s, int code) {
  store::Access a = s.access();
  const int previous = s.workspace.current();
  if (!store::ABERTURA(a, kRelationCodes)) return std::nullopt;
  std::optional<std::string> found;
  s.workspace.table(kRelationCodes).scan([&](uint32_t, const dbf::RecordView& r) {
    if (r.number(*r.schema().find("CODDEP")).to_int() != code) return true;
    found = std::string(text::trim(r.text(*r.schema().find("DESCRICAO"))));
    return false;
  });
  s.workspace.select(previous);
  return found;
}

// "Dependente", "Alimentando" or "Herdeiro" by the list's option.
std::string_view person_kind(int option) {
  switch (option) {
    case 42: return "Alimentando";
    case 45: return "Herdeiro";
    default: return "Dependente";
  }
}

// The row shown after `current` is deleted: the next one, else the one before.
uint32_t row_after_deletion(const entry::ListRows& rows, uint32_t current) {
  const auto& all = rows.records();
  const auto it = std::find(all.begin(), all.end(), current);
  if (it == all.end()) return 0;
  if (it + 1 != all.end()) return *(it + 1);
  return it == all.begin() ? 0 : *(it - 1);
}

}  // namespace

bool DeclarationLists::people_rule(Editing& e, CellPhase p, Cell& c) {
  if (p != CellPhase::valid) return true;
  switch (c.column.rule) {
    case CellRule::dependency_code: {
      const int code = whole(c.value);
      if (const std::optional<std::string> description = relation(s_, code)) {
        s_.messages.AVISOSN(wrapped(*description), 0);
        return true;
      }
      lookup_.emplace(s_, v());
      LookupRequest request;
      request.field = "CODIDEPEN";
      request.value = c.value;
      const std::optional<LookupChoice> choice = lookup_->GERAL(request);
      if (!choice || !choice->COD) return false;
      c.value = *choice->COD;
      return true;
    }
    case CellRule::recipient_code: {
      const int code = whole(c.value);
      if (recipient_code(code) != code) {
        s_.messages.AVISOSN({"Informe com 99 se alimentando no Brasil ",
                             "ou com 98 se alimentando  no Exterior"},
                            0);
      }
      c.value = Decimal(recipient_code(code));
      return true;
    }
    case CellRule::birth_date: {
      const auto* born = std::get_if<Date>(&c.value);
      if (!born || born->empty() || !on_row(e)) return true;
      const int code = static_cast<int>(e.table.get_number("CODIDEPEN").to_int());
      const std::vector<std::string> warning = age_warning(code, born->year());
      if (!warning.empty()) s_.messages.AVISOSN(warning, 0);
      return true;
    }
    case CellRule::person_cpf: {
      const std::string typed = std::get<std::string>(c.value);
      const ui::IdCheck check = ui::VAL_CPF(typed, false);
      if (!check.message.empty()) s_.messages.AVISOSN(check.message, 0);
      if (!check.ok) return false;
      // The rows naming the person by the old CPF take the new one in the same change.
      if (on_row(e))
        change_person_cpf(d(), static_cast<uint32_t>(e.browser.row_bookmark()), cpf_digits(typed));
      return true;
    }
    case CellRule::heir_id: {
      const std::string formatted = ui::CONTAPONTO(std::get<std::string>(c.value));
      const ui::IdCheck check = ui::CPFCGC(formatted, false);
      if (!check.message.empty()) s_.messages.AVISOSN(check.message, 0);
      if (!check.ok) return false;
      c.value = formatted;
      return true;
    }
    default:
      return true;
  }
}

void DeclarationLists::delete_person(Editing& e) {
  const auto record = static_cast<uint32_t>(e.browser.row_bookmark());
  e.table.go_to(record);
  const int option = e.def.variant;
  const std::string cpf = cpf_digits(e.table.get_text("CPFDEPEN"));
  PersonDeletion what{record, false, option != 45};
  if (option == 41) {
    const PersonData found = find_person_data(d(), cpf);
    if (found.any()) {
      std::vector<std::string> question = wrapped("Esse dependente tem " + found.text());
      question.emplace_back("que também serão retirados. Exclui mesmo assim? "_cp);
      if (!s_.messages.ask(question)) return;
      what.data = true;
    }
  }
  if (!what.data &&
      !s_.messages.ask({std::string("Confirma a Exclusão desse "_cp) +
                        std::string(person_kind(option)) + "?"}))
    return;
  const uint32_t next = row_after_deletion(e.rows, record);
  declaration::delete_person(d(), what);
  changed(e, next);
}

}  // namespace kx::declaration
