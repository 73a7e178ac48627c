// The rules of the payments and donations list (4).
#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/list_checks.h"
#include "declaration/list_codes.h"
#include "declaration/list_editing.h"
#include "tax/limits.h"
#include "ui/identifiers.h"

namespace kx::declaration {
namespace {

using entry::CellRule;

// This is the table number of the persons in the working copy.
constexpr int kPeopleTable = 3;
constexpr int kLastPersonCode = 38;  // payments of higher codes belong to no person
constexpr int kWorkerCode = 50;

Decimal amount(const ui::Value& v) {
  const auto* d = std::get_if<Decimal>(&v);
  return d ? *d : Decimal();
}

// Codes 30 to 34 are alimony.
bool alimony(int code) { return code >= 30 && code <= 34; }
// The codes whose person is an alimony recipient in Brazil (99) or abroad (98); 0 for others.
int recipient_code(int code) {
  if (code == 30 || code == 33) return 99;
  if (code == 31 || code == 34) return 98;
  return 0;
}

// The person a payment of `code` may name with `number`.
const Person* payment_person(const std::vector<Person>& all, int code, int number) {
  const int wanted = recipient_code(code);
  for (const Person& p : all) {
    if (p.number != number || !(p.dependant() || p.recipient())) continue;
    if (!wanted || p.code == wanted) return &p;
  }
  return nullptr;
}

// The box shown while the person number is typed: the persons a payment of `code` may name.
std::vector<std::string> person_box(const std::vector<Person>& all, int code) {
  // For alimony to a given place, the box lists only recipients of that code. Otherwise 0 stands
  // for the titular.
  const int wanted = recipient_code(code);
  std::vector<std::string> lines;
  if (wanted) {
    lines.emplace_back("Informe o número do Alimentando conforme a relação."_cp);
  } else {
    lines.emplace_back("Informe o número do Dependente ou Alimentando conforme a relação."_cp);
    lines.emplace_back(" 0 - Titular ");
  }
  for (const Person& p : all)
    if ((wanted && p.code == wanted) || (!wanted && (p.dependant() || p.recipient())))
      lines.push_back(" " + std::to_string(p.number) + " - " + p.name);
  return lines;
}

}  // namespace

bool DeclarationLists::payment_rule(Editing& e, CellPhase p, Cell& c) {
  const CellRule rule = c.column.rule;
  const bool stored = on_row(e);
  dbf::Table& t = e.table;
  // A row not stored yet has code 0, so its person checks follow the rules of codes without a
  // recipient.
  const int code = stored ? static_cast<int>(t.get_number("I6_3").to_int()) : 0;
  const std::vector<Person> all = persons(d().copy(kPeopleTable));
  auto tell = [&](std::vector<std::string> lines) {
    s_.messages.AVISOSN(lines, 0);
    return false;
  };
  if (p == CellPhase::enable) {
    if (rule != CellRule::payment_person) return true;
    const bool any = std::any_of(all.begin(), all.end(),
                                 [](const Person& x) { return x.dependant() || x.recipient(); });
    // The person cell is closed for codes above 38 or when there is nobody to name.
    if (code > kLastPersonCode || !any) return false;
    // The box is shown only while no number has been typed.
    if (amount(c.value) == 0) s_.messages.AVISOSN(person_box(all, code), 0);
    return true;
  }
  if (p == CellPhase::valid) {
    switch (rule) {
      case CellRule::payment_code: {
        const int typed = static_cast<int>(amount(c.value).to_int());
        // Alimony without any registered recipient is warned about. The code is then cleared to 0
        // and accepted, not refused.
        if (alimony(typed) &&
            std::none_of(all.begin(), all.end(), [](const Person& x) { return x.recipient(); })) {
          tell({std::string("Para lançar a pensão precisa antes cadastrar o alimentando"_cp)});
          c.value = Decimal(0);
          return true;
        }
        Lookup lookup(s_, v());
        const std::optional<ui::Value> known = checked_code(lookup, kPaymentCodes, c.value);
        if (!known) return false;
        c.value = *known;
        return true;
      }
      case CellRule::payment_person: {
        const int number = static_cast<int>(amount(c.value).to_int());
        // 0, the titular, is always accepted.
        if (number == 0 || payment_person(all, code, number)) return true;
        const int wanted = recipient_code(code);
        if (!wanted)
          return tell({std::string("Não existe dependente ou alimentando com esse número."_cp)});
        std::string where("Não existe alimentando "_cp), which("ou o código "_cp);
        where += wanted == 99 ? "no Brasil" : "no exterior";
        where += " com esse número."_cp;
        which += std::to_string(code);
        which += " não está correto!"_cp;
        return tell({where, which});
      }
      case CellRule::payee_id: {
        std::string typed = std::get<std::string>(c.value);
        // Code 50 takes a worker's identifier. Any other code takes a company or person
        // identifier, which may be reformatted.
        const bool ok = code == kWorkerCode ? worker_id(s_.messages, typed)
                                            : company_or_person_id(s_.messages, typed);
        if (ok) c.value = typed;
        return ok;
      }
      case CellRule::non_deductible: {
        const tax::NonDeductibleColumn out = tax::non_deductible_column(
            code, amount(c.value), stored ? t.get_number("I6_4") : Decimal());
        // A refusal is only shown; the value returned by the check replaces the cell and is
        // accepted.
        if (!out.refusal.empty()) tell(out.refusal);
        c.value = out.value;
        return true;
      }
      case CellRule::employee_cpf: {
        std::string typed = std::get<std::string>(c.value);
        if (!person_cpf(s_.messages, typed)) return false;
        c.value = typed;
        return true;
      }
      default:
        return true;
    }
  }
  // Stored: what follows from the value.
  if (!stored) return true;
  if (rule == CellRule::payment_person) {
    // A recipient named by an alimony payment gives it the name and CPF.
    const int number = static_cast<int>(t.get_number("I6_6").to_int());
    const Person* who =
        number && recipient_code(code) ? payment_person(all, code, number) : nullptr;
    if (!who) return true;
    on_row(e);
    t.set_text("I6_1", who->name);
    t.set_text("I6_2", ui::CONTAPONTO(who->cpf));
    t.commit();
    changed(e);
  } else if (rule == CellRule::payment_total) {
    // FDOAPAG: the part above an education or employer limit is not deductible.
    const tax::PaidColumn out =
        tax::paid_column(code, t.get_number("I6_4"), v().number("I13_09"), tax::TaxConstants{});
    if (!out.warning.empty()) tell(out.warning);
    if (out.I6_5) {
      on_row(e);
      t.set_number("I6_5", *out.I6_5);
      t.commit();
      changed(e);
    }
  }
  return true;
}

}  // namespace kx::declaration
