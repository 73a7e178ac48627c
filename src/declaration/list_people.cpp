// The persons' list (list 3): dependants, alimony recipients and heirs. The rules of their cells
// and the deletion of a person with the rows that name them.
#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/list_box.h"
#include "declaration/list_codes.h"
#include "declaration/list_editing.h"
#include "declaration/person_changes.h"
#include "declaration/person_rules.h"
#include "store/access.h"
#include "ui/identifiers.h"

namespace kx::declaration {
namespace {

using entry::CellRule;


// A value that is not a Decimal reads as 0.
int whole(const ui::Value& v) {
  const auto* d = std::get_if<Decimal>(&v);
  return d ? static_cast<int>(d->to_int()) : 0;
}


// "Dependente", "Alimentando" or "Herdeiro" by the list's option.
std::string_view person_kind(int option) {
  // The options are the list's variants: 42 recipients, 45 heirs, and anything else dependants.
  switch (option) {
    case 42: return "Alimentando";
    case 45: return "Herdeiro";
    default: return "Dependente";
  }
}

// The row shown after `current` is deleted: the next one, else the one before.
uint32_t row_after_deletion(const entry::ListRows& rows, uint32_t current) {
  // Row order is the list's record order. For example, with [4, 7, 9], deleting 7 shows 9,
  // deleting 9 shows 7, and deleting a lone row gives 0.
  const auto& all = rows.records();
  const auto it = std::find(all.begin(), all.end(), current);
  if (it == all.end()) return 0;
  if (it + 1 != all.end()) return *(it + 1);
  return it == all.begin() ? 0 : *(it - 1);
}

}  // namespace

bool DeclarationLists::people_rule(Editing& e, CellPhase p, Cell& c) {
  // Only typed values are checked in this list.
  if (p != CellPhase::valid) return true;
  switch (c.column.rule) {
    case CellRule::dependency_code: {
      Lookup lookup(s_, v());
      const std::optional<ui::Value> code = checked_code(lookup, kRelationCodes, c.value);
      if (!code) return false;
      c.value = *code;
      return true;
    }
    case CellRule::recipient_code: {
      const int code = whole(c.value);
      // A value that recipient_code changes is warned about. Either way, the cell takes
      // recipient_code's result.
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
      // The age warning needs a date and a stored row, whose CODIDEPEN is read from the table.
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
      // A CPF names one person of the declaration: the rows of two would be one person's.
      const std::string digits = cpf_digits(typed);
      const uint32_t current = on_row(e) ? static_cast<uint32_t>(e.browser.row_bookmark()) : 0;
      // An empty digit string never counts as taken.
      bool taken = !digits.empty() && digits == cpf_digits(d().cpf());
      // Every other row's CPFDEPEN is compared by digits, and the scan stops at the first match.
      e.table.scan([&](uint32_t recno, const dbf::RecordView& r) {
        taken = taken || (!digits.empty() && recno != current &&
                          cpf_digits(r.text(*r.schema().find("CPFDEPEN"))) == digits);
        return !taken;
      });
      if (taken) {
        s_.messages.AVISOSN({std::string("Esse CPF já é do contribuinte ou de outra pessoa."_cp)}, 0);
        return false;
      }
      // The rows naming the person by the old CPF take the new one in the same change.
      if (on_row(e))
        change_person_cpf(d(), static_cast<uint32_t>(e.browser.row_bookmark()), cpf_digits(typed));
      return true;
    }
    case CellRule::heir_id: {
      // The heir's identifier is formatted first, and the formatted text is what is checked and
      // kept.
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
  // The CPF is read before deletion, because it finds the dependant's other data.
  const std::string cpf = cpf_digits(e.table.get_text("CPFDEPEN"));
  PersonDeletion what{record, false, option != 45};
  if (option == 41) {
    const PersonData found = find_person_data(d(), cpf);
    if (found.any()) {
      // Only dependants (option 41) are searched for data naming them. Agreeing here replaces the
      // plain confirmation below.
      std::vector<std::string> question = box_lines("Esse dependente tem " + found.text());
      question.emplace_back("que também serão retirados. Exclui mesmo assim? "_cp);
      if (!s_.messages.ask(question)) return;
      what.data = true;
    }
  }
  if (!what.data &&
      !s_.messages.ask({std::string("Confirma a Exclusão desse "_cp) +
                        std::string(person_kind(option)) + "?"}))
    return;
  // The next row is taken before deletion, while the record is still in the list.
  const uint32_t next = row_after_deletion(e.rows, record);
  declaration::delete_person(d(), what);
  changed(e, next);
}

}  // namespace kx::declaration
