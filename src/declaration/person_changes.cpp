/*
 * Carries out the two changes of a person that reach other working copies, deleting the person and
 * changing the person's CPF, and reports which kinds of rows name a CPF. Both changes open a
 * CopyChange over the tables they touch and edit rows only through the local erase and set
 * helpers, which position the table, write, commit and call change_step once per row. Commit on
 * the change is their last step. Row numbers are always gathered by a complete scan before any of
 * them is edited, so no table changes during its own scan.
 */
#include "declaration/person_changes.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/person_rules.h"
#include "declaration/variable_income_rows.h"
#include "ui/identifiers.h"

namespace kx::declaration {
namespace {

constexpr int kIncome = 2, kPeople = 3, kPayments = 6, kGains = 7, kCosts = 8, kMonthly = 12,
              kShares = 20;

// These readers dereference the field lookup without a check, so each field they name must be in
// the table's layout; text is trimmed before use.
std::string text_of(const dbf::RecordView& r, std::string_view field) {
  return std::string(text::trim(r.text(*r.schema().find(field))));
}
int number_of(const dbf::RecordView& r, std::string_view field) {
  return static_cast<int>(r.number(*r.schema().find(field)).to_int());
}
// Compares only the digits of the stored value, so `cpf` must already be digits, as cpf_digits
// returns them; a formatted stored CPF still matches.
bool names(const dbf::RecordView& r, std::string_view field, const std::string& cpf) {
  return cpf_digits(r.text(*r.schema().find(field))) == cpf;
}

// The live records of `t` that `pick` takes, in record order.
std::vector<uint32_t> records(dbf::Table& t,
                              const std::function<bool(const dbf::RecordView&)>& pick) {
  std::vector<uint32_t> out;
  t.scan([&](uint32_t recno, const dbf::RecordView& r) {
    if (pick(r)) out.push_back(recno);
    return true;
  });
  return out;
}

void erase(dbf::Table& t, const std::vector<uint32_t>& rows) {
  for (uint32_t recno : rows) {
    t.go_to(recno);
    t.delete_record();
    change_step();
  }
}

void set(dbf::Table& t, uint32_t recno, std::string_view field, std::string_view value) {
  t.go_to(recno);
  t.set_text(field, value);
  t.commit();
  change_step();
}

void set(dbf::Table& t, uint32_t recno, std::string_view field, int value) {
  t.go_to(recno);
  t.set_number(field, Decimal(value));
  t.commit();
  change_step();
}

// Income rows of type J, D or A are the company or accumulated ones; every other I1_1, blank
// included, counts as the individuals' screen in find_person_data.
bool company_or_accumulated(const dbf::RecordView& r) {
  const std::string type = text_of(r, "I1_1");
  return type == "J" || type == "D" || type == "A";
}

// A capital-gain item of the person: a sale of theirs (CPFALIEN) or an item naming them.
bool gain_of(const dbf::RecordView& r, const std::string& cpf) {
  return !is_variable_income(r) &&
         (names(r, "CPF_DEPE", cpf) || names(r, "CPFALIEN", cpf));
}
bool variable_of(const dbf::RecordView& r, const std::string& cpf) {
  return is_variable_income(r) && names(r, "CPF_DEPE", cpf);
}

// The person's income rows, capital-gain items with their cost rows, variable-income items and
// monthly summary row.
void erase_data(OpenDeclaration& d, const std::string& cpf) {
  // The BEM_NRO of each of the person's capital-gain items is gathered in the same scan, before
  // the items go, so the cost rows carrying those numbers can be found afterwards. A BEM_NRO of 0
  // is left out, so cost rows numbered 0 are never taken.
  dbf::Table& gains = d.copy(kGains);
  std::set<int> sold;
  const std::vector<uint32_t> items = records(gains, [&](const dbf::RecordView& r) {
    if (gain_of(r, cpf) && number_of(r, "BEM_NRO") != 0) sold.insert(number_of(r, "BEM_NRO"));
    return gain_of(r, cpf) || variable_of(r, cpf);
  });
  erase(gains, items);
  erase(d.copy(kCosts), records(d.copy(kCosts), [&](const dbf::RecordView& r) {
          return sold.count(number_of(r, "BEM_NRO")) > 0;
        }));
  erase(d.copy(kIncome),
        records(d.copy(kIncome), [&](const dbf::RecordView& r) { return names(r, "I1_8", cpf); }));
  erase(d.copy(kMonthly), records(d.copy(kMonthly), [&](const dbf::RecordView& r) {
          return names(r, "CPFDEPEN", cpf);
        }));
}

}  // namespace

std::string cpf_digits(std::string_view text) { return ui::TIRA_PONTO(text); }

// Each flag adds its label in a fixed order, followed by ", " except the last, which has a
// trailing space: company and gains give "Rend. P.Juridica, Ganho Capital, ".
std::string PersonData::text() const {
  std::string out;
  if (company) out += "Rend. P.Juridica, ";
  if (exempt) out += "Rend. Isentos, ";
  if (individual) out += "Rend. P.Fisica, ";
  if (gains) out += "Ganho Capital, ";
  if (variable) out += "Rend. Variavel ";
  return out;
}

PersonData find_person_data(OpenDeclaration& d, const std::string& cpf) {
  PersonData found;
  // An empty CPF would match every row whose CPF field has no digits, so it finds nothing instead.
  if (cpf.empty()) return found;
  d.copy(kIncome).scan([&](uint32_t, const dbf::RecordView& r) {
    if (!names(r, "I1_8", cpf)) return true;
    if (!company_or_accumulated(r)) found.individual = true;
    else if (r.number(*r.schema().find("I1_4")) > 0) found.company = true;
    else found.exempt = true;
    return true;
  });
  d.copy(kMonthly).scan([&](uint32_t, const dbf::RecordView& r) {
    if (names(r, "CPFDEPEN", cpf)) found.individual = true;
    return true;
  });
  d.copy(kGains).scan([&](uint32_t, const dbf::RecordView& r) {
    found.gains = found.gains || gain_of(r, cpf);
    found.variable = found.variable || variable_of(r, cpf);
    return true;
  });
  return found;
}

void delete_person(OpenDeclaration& d, const PersonDeletion& what) {
  CopyChange change(d, {kIncome, kPeople, kPayments, kGains, kCosts, kMonthly, kShares});
  dbf::Table& people = d.copy(kPeople);
  std::vector<uint32_t> rows;
  std::vector<int> given;
  // Every person row is listed with its stored NRODEPEN in table order; payment_person_after needs
  // the deleted row's 0-based place among them.
  people.scan([&](uint32_t recno, const dbf::RecordView& r) {
    rows.push_back(recno);
    given.push_back(number_of(r, "NRODEPEN"));
    return true;
  });
  // For rows {5, 7, 9} and record 7, deleted is 1. A record not among the live rows returns before
  // anything is edited and before the change is committed.
  const auto at = std::find(rows.begin(), rows.end(), what.record);
  if (at == rows.end()) return;
  const auto deleted = static_cast<std::size_t>(at - rows.begin());
  const std::vector<int> numbers = person_numbers(given);

  people.go_to(what.record);
  // The CPF is read while the row still exists; with no CPF digits no data rows are erased even
  // when what.data is set.
  const std::string cpf = cpf_digits(people.get_text("CPFDEPEN"));
  if (what.data && !cpf.empty()) erase_data(d, cpf);

  dbf::Table& payments = d.copy(kPayments);
  std::vector<std::pair<uint32_t, int>> paid;  // record, person number
  payments.scan([&](uint32_t recno, const dbf::RecordView& r) {
    paid.emplace_back(recno, number_of(r, "I6_6"));
    return true;
  });
  std::vector<uint32_t> gone;
  // A payment of the deleted person is removed only when what.payments is set; otherwise it keeps
  // its old number. Payments whose number does not change are not rewritten.
  for (const auto& [recno, number] : paid) {
    const std::optional<int> after = payment_person_after(number, numbers, deleted);
    if (!after) {
      if (what.payments) gone.push_back(recno);
    } else if (*after != number) {
      set(payments, recno, "I6_6", *after);
    }
  }
  erase(payments, gone);

  people.go_to(what.record);
  people.delete_record();
  change_step();
  // Each heir's shares of the assets (by name and CPF/CNPJ) follow the heir's new number; the
  // shares of the heir deleted go with the heir.
  std::map<std::pair<std::string, std::string>, int> heirs;
  int number = 0;
  // rows still holds the deleted record, so it is skipped. Rows {5, 7, 9} less 7 give 5→1 and 9→2.
  // Two persons with the same trimmed name and CPFHERDE leave only the later number in heirs.
  for (uint32_t recno : rows) {
    if (recno == what.record) continue;
    set(people, recno, "NRODEPEN", ++number);
    heirs[{std::string(text::trim(people.get_text("NOMEDEPEN"))),
           std::string(text::trim(people.get_text("CPFHERDE")))}] = number;
  }
  dbf::Table& shares = d.copy(kShares);
  std::vector<std::pair<uint32_t, int>> numbered;
  std::vector<uint32_t> orphans;
  shares.scan([&](uint32_t recno, const dbf::RecordView& r) {
    // A share matching no remaining person by both values, the deleted heir's included, is erased.
    // A matched share is rewritten only when its number differs.
    const auto heir = heirs.find({text_of(r, "NOMEDEPEN"), text_of(r, "CPFHERDE")});
    if (heir == heirs.end()) orphans.push_back(recno);
    else if (heir->second != number_of(r, "NRODEPEN")) numbered.emplace_back(recno, heir->second);
    return true;
  });
  for (const auto& [recno, n] : numbered) set(shares, recno, "NRODEPEN", n);
  erase(shares, orphans);
  change.commit();
}

void change_person_cpf(OpenDeclaration& d, uint32_t record, const std::string& cpf) {
  dbf::Table& people = d.copy(kPeople);
  people.go_to(record);
  const std::string old = cpf_digits(people.get_text("CPFDEPEN"));
  // Returns before the change is opened, so nothing is written when the old CPF has no digits, the
  // new one is empty, or they are equal.
  if (old.empty() || cpf.empty() || old == cpf) return;
  CopyChange change(d, {kIncome, kPeople, kGains, kMonthly});
  set(people, record, "CPFDEPEN", cpf);
  dbf::Table& income = d.copy(kIncome);
  for (std::string_view field : {"I1_8", "I1_22"}) {
    for (uint32_t recno : records(income, [&](const dbf::RecordView& r) {
           return names(r, field, old);
         }))
      set(income, recno, field, cpf);
  }
  dbf::Table& monthly = d.copy(kMonthly);
  for (uint32_t recno :
       records(monthly, [&](const dbf::RecordView& r) { return names(r, "CPFDEPEN", old); }))
    set(monthly, recno, "CPFDEPEN", cpf);
  dbf::Table& gains = d.copy(kGains);
  for (uint32_t recno :
       records(gains, [&](const dbf::RecordView& r) { return names(r, "CPF_DEPE", old); }))
    set(gains, recno, "CPF_DEPE", cpf);
  // CPF_DEPE is changed on both kinds of item, CPFALIEN only on capital-gain items, as in gain_of
  // and variable_of.
  for (uint32_t recno : records(gains, [&](const dbf::RecordView& r) {
         return !is_variable_income(r) && names(r, "CPFALIEN", old);
       }))
    set(gains, recno, "CPFALIEN", cpf);
  change.commit();
}

}  // namespace kx::declaration
