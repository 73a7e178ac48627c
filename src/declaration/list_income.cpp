// The rules of the income lists: company income of the titular (1) and of the dependants (2),
// and accumulated income (20).
#include "declaration/list_income.h"

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/list_checks.h"
#include "declaration/list_editing.h"
#include "entry/table_rows.h"
#include "tax/totals.h"

namespace kx::declaration {
namespace {

using entry::CellRule;

// These are the table numbers of the working copies: income rows and persons.
constexpr int kIncomeTable = 2, kPeopleTable = 3;

// A value that is not a Decimal reads as zero.
Decimal amount(const ui::Value& v) {
  const auto* d = std::get_if<Decimal>(&v);
  return d ? *d : Decimal();
}

// A value that is not a string reads as empty, so comparisons with "N" or "S" simply fail.
std::string trimmed(const ui::Value& v) {
  const auto* s = std::get_if<std::string>(&v);
  return s ? std::string(text::trim(*s)) : std::string();
}

// The cells of an accumulated income whose change recomputes its own tax.
bool recomputes_rra(CellRule rule) {
  return rule == CellRule::rra_income || rule == CellRule::rra_month ||
         rule == CellRule::rra_kind || rule == CellRule::rra_months;
}

// Always returns false, so a check can return the message and the refusal in one step.
bool tell(IncomeCell& r, std::vector<std::string> lines) {
  r.s.messages.AVISOSN(lines, 0);
  return false;
}

// The sum of `field` over the other rows of the person's list: the titular's company income, or
// the company income of the dependant with the CPF of `cpf`.
Decimal other_rows(IncomeCell& r, std::string_view field, const std::string& cpf) {
  Decimal sum;
  // List 1 sums the titular's rows, marked "J" in I1_1. Any other list sums the rows marked "D".
  const std::string type = r.list == 1 ? "J" : "D";
  r.d.copy(kIncomeTable).scan([&](uint32_t recno, const dbf::RecordView& row) {
    const auto text_of = [&](std::string_view f) {
      return std::string(text::trim(row.text(*row.schema().find(f))));
    };
    // The row being edited is skipped. A row not stored yet has recno 0, so every stored row of
    // the person counts.
    if (recno == r.recno || text_of("I1_1") != type) return true;
    // Dependant rows are compared by CPF digits only, so "123.456.789-09" and "12345678909" match.
    if (type == "D" && digits_of(text_of("I1_8")) != digits_of(cpf)) return true;
    sum += row.number(*row.schema().find(field));
    return true;
  });
  return sum;
}

// CALC_RAA's conditions before the own tax is computed: none for a row of the annual adjustment;
// the number of months when `need`, and the month of receipt.
bool rra_ready(IncomeCell& r, bool need) {
  // Only a row with TIPOCR "N" needs months and a month of receipt. Values are read through get,
  // so a value being typed counts.
  if (trimmed(r.get("TIPOCR")) != "N") return true;
  // Missing months are refused only when need is set, that is, when the months cell itself is
  // being checked.
  if (amount(r.get("I1_21")) <= 0) {
    if (!need) return true;
    return tell(r, {std::string("É necessário informar a quantidade de meses"_cp)});
  }
  if (trimmed(r.get("I1_36")).empty())
    return tell(r, {std::string("É necessário informar o mês do recebimento"_cp)});
  return true;
}

// A registered person's CPF (kind 1 dependants, 2 alimony recipients) kept as digits; an unknown
// or empty one opens the list of the persons for a choice.
bool registered_cpf(IncomeCell& r, std::string_view field, ui::Value& value, int kind) {
  std::string typed = trimmed(value);
  // person_cpf validates the typed CPF and may reformat it in place; an invalid one is refused.
  if (!person_cpf(r.s.messages, typed)) return false;
  const std::vector<Person> all = persons(r.d.copy(kPeopleTable));
  const Person* p = person_by_cpf(all, typed);
  // A registered person of the wanted kind has their stored CPF written into the cell.
  if (p && (kind == 1 ? p->dependant() : p->recipient())) {
    value = p->cpf;
    return true;
  }
  Lookup lookup(r.s, r.d.values());
  LookupRequest request;
  request.field = std::string(field);
  request.value = typed;
  // Otherwise the persons' list opens for a choice. A cancelled choice refuses the value, and a
  // chosen one is kept as digits.
  const DependantCheck check = VE_RELDEP(lookup, typed, request, kind);
  if (!check.chosen) return false;
  value = digits_of(trimmed(check.chosen->value));
  return true;
}

// The month of receipt of an accumulated income: 1 to 12, kept with two digits.
bool receipt_month(IncomeCell& r, ui::Value& value) {
  const std::string typed = trimmed(value);
  if (typed.empty()) return tell(r, {std::string("Deve ser informado o mês do recebimento!"_cp)});
  const std::string digits = digits_of(typed);
  // The month counts only when every character is a digit. "7" becomes "07", while "1a" and "13"
  // are refused.
  const int month = digits.size() == typed.size() ? std::stoi(digits) : 0;
  if (month < 1 || month > 12)
    return tell(r, {std::string("O mês do recebimento deve ser de 1 a 12!"_cp)});
  value = text::strzero(month, 2);
  return true;
}

}  // namespace

ui::Value IncomeCell::get(std::string_view field) const {
  // The field being checked reads the typed value, not the stored one. This lets the readiness
  // checks see the new value; typed must point to a live value.
  if (field == edited) return *typed;
  return row(field);
}

bool income_check(IncomeCell& r, CellRule rule, std::string_view field, ui::Value& value) {
  // Set before any rule runs, so get answers for this field with the typed value. The pointer is
  // valid only during this call.
  r.edited = std::string(field);
  r.typed = &value;
  switch (rule) {
    case CellRule::source_id: {
      std::string typed = std::get<std::string>(value);
      // company_or_person_id may reformat the identifier, and the reformatted text replaces the
      // value.
      if (!company_or_person_id(r.s.messages, typed)) return false;
      value = typed;
      return true;
    }
    case CellRule::illness: {
      const std::string CODAT(text::trim(r.d.values().text("CODAT")));
      const tax::ExemptLimitCheck check = tax::check_serious_illness(amount(value), CODAT);
      // The question is put only when the check produced one. An unconfirmed value still passes,
      // and the column keeps what tax::apply returns.
      const bool confirmed =
          check.confirm_question.empty() || r.s.messages.ask(check.confirm_question);
      value = tax::apply(check, Decimal(), confirmed, false).column;
      return true;
    }
    case CellRule::dependant_cpf:
      return registered_cpf(r, "I1_8", value, 1);
    case CellRule::rra_alimony_cpf:
      // The alimony recipient's CPF may be left empty.
      if (trimmed(value).empty()) return true;
      return registered_cpf(r, "I1_22", value, 2);
    case CellRule::rra_month:
      // The month is formatted first, and then the row's readiness is checked without requiring
      // the months.
      return receipt_month(r, value) && rra_ready(r, false);
    case CellRule::rra_kind: {
      const std::string kind = trimmed(value);
      if (kind != "S" && kind != "N")
        return tell(
            r, {std::string("Informe com S (sim) se deseja lançar os rendimentos no Ajuste Anual"_cp),
                std::string("ou N (Não) se deseja lançar os rendimentos no Tributado na Fonte  "_cp)});
      return rra_ready(r, false);
    }
    case CellRule::rra_months:
      return rra_ready(r, true);
    case CellRule::rra_income:
      return rra_ready(r, false);
    default:
      return true;
  }
}

tax::ExemptLimitOutcome exempt_limit(IncomeCell& r, CellRule rule, Decimal value, Decimal I1_4) {
  const tax::TaxConstants k;
  const DeclarationValues& v = r.d.values();
  tax::ExemptLimitCheck check;
  if (rule == CellRule::retiree) {
    tax::Pensioner who;
    std::string cpf;
    // For the titular, birth date and CODAT come from the declaration. A dependant's come from the
    // persons' table by the row's CPF; an unregistered CPF keeps the defaults.
    if (r.list == 1) {
      who.birth = v.date("NASCIMENTO");
      who.CODAT = std::string(text::trim(v.text("CODAT")));
    } else {
      cpf = trimmed(r.row("I1_8"));
      who.titular = false;
      who.CPF = digits_of(cpf);
      const std::vector<Person> all = persons(r.d.copy(kPeopleTable));
      if (const Person* p = person_by_cpf(all, cpf)) {
        who.birth = p->birth;
        who.CODIDEPEN = p->code;
      }
    }
    // The retiree limit counts the person's other I1_17 amounts.
    check = tax::check_pension65(value, who, other_rows(r, "I1_17", cpf), I1_4, k);
  } else {
    // The volunteer benefit's limit is the person's: a dependant's other rows are those of the
    // same CPF.
    const std::string cpf = r.list == 1 ? std::string() : trimmed(r.row("I1_8"));
    check = tax::check_volunteer_benefit(value, other_rows(r, "I1_25", cpf), I1_4, k);
  }
  // A refusal is shown but does not stop the confirmation question.
  if (!check.refusal.empty()) r.s.messages.AVISOSN(check.refusal, 0);
  const bool confirmed = check.confirm_question.empty() || r.s.messages.ask(check.confirm_question);
  // The excess is moved into the taxable income only when confirmed, with no refusal, a nonzero
  // excess and a yes to the excess question.
  const bool add = confirmed && check.refusal.empty() && !check.excess.is_zero() &&
                   r.s.messages.ask(check.excess_question);
  return tax::apply(check, I1_4, confirmed, add);
}

Decimal rra_tax(const IncomeCell& r) {
  tax::IncomeRow row;
  // The row is taken as an "A" row with the typed value included through get, so the tax reflects
  // the cell before it is stored.
  row.I1_1 = "A";
  row.TIPOCR = trimmed(r.get("TIPOCR"));
  row.I1_4 = amount(r.get("I1_4"));
  row.I1_6 = amount(r.get("I1_6"));
  row.I1_12 = amount(r.get("I1_12"));
  row.I1_21 = amount(r.get("I1_21"));
  row.I1_36 = trimmed(r.get("I1_36"));
  return tax::rra_own_tax(row, tax::TaxConstants{});
}

bool DeclarationLists::income_rule(Editing& e, CellPhase p, Cell& c) {
  const CellRule rule = c.column.rule;
  if (p == CellPhase::enable) {
    // When entering a cell, only the calculated tax column is refused.
    if (rule != CellRule::rra_tax) return true;
    s_.messages.AVISOSN({std::string("O imposto calculado não pode ser modificado!"_cp)}, 0);
    return false;
  }
  const bool stored = on_row(e);
  IncomeCell r{s_, d(), e.number(), stored ? static_cast<uint32_t>(e.browser.row_bookmark()) : 0,
               [&e, stored](std::string_view field) -> ui::Value {
                 // A new row reads blank values: zero for numeric fields and empty text otherwise.
                 if (!stored)  // a new row: blank
                   return e.table.field(field).type == dbf::FieldType::numeric
                              ? ui::Value(Decimal())
                              : ui::Value(std::string());
                 // Each read moves the row cursor back to the browser's row, since other reads may
                 // have moved it.
                 e.rows.go_to(e.browser.row_bookmark());
                 return entry::field_value(e.table, field);
               }};
  if (p == CellPhase::valid) return income_check(r, rule, c.column.field, c.value);
  // The stored phase acts only on a stored row.
  if (!on_row(e)) return true;
  dbf::Table& t = e.table;
  if (rule == CellRule::retiree || rule == CellRule::fifa) {
    const tax::ExemptLimitOutcome out =
        exempt_limit(r, rule, t.get_number(c.column.field), t.get_number("I1_4"));
    // The checks above read other records through the row reader, so the table is placed on the
    // edited row again before writing.
    on_row(e);
    t.set_number(c.column.field, out.column);
    t.set_number("I1_4", out.I1_4);
  } else if (recomputes_rra(rule)) {
    const Decimal tax = rra_tax(r);
    on_row(e);
    t.set_number("I1_20", tax);
  } else {
    return true;
  }
  // The commit precedes changed, so the refresh sees the written values.
  t.commit();
  changed(e);
  return true;
}

}  // namespace kx::declaration
