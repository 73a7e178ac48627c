// Checks shared by the rules of the income, payment and remembered-entry lists: identifiers typed
// into a cell, the persons of the declaration, and the code lookups of a reference table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "dbf/table.h"
#include "declaration/lookup.h"
#include "ui/messages.h"

namespace kx::declaration {

// The digits of a text (a CPF typed with or without its points).
std::string digits_of(std::string_view text);

// A CNPJ or CPF typed into a cell of `width` characters: formatted with its points and checked
// (the operator is told what is wrong). False refuses it; a blank one passes.
bool company_or_person_id(ui::Messages& m, std::string& typed);
// A NIT, formatted "999.99999.99-9" and checked the same way.
bool worker_id(ui::Messages& m, std::string& typed);
// A CPF kept as its 11 digits: checked, then given back as digits. A blank one passes.
bool person_cpf(ui::Messages& m, std::string& typed);

// A dependant, alimony recipient or heir of the declaration (table 3), with the number that
// payments refer to: NRODEPEN, or the row's position among the persons when it has none.
struct Person {
  int number = 0;
  int code = 0;  // CODIDEPEN: below 98 a dependant, 98 a recipient abroad, 99 in Brazil
  std::string name, cpf;  // cpf: digits
  Date birth;

  bool dependant() const { return code < 98; }
  bool recipient() const { return code == 98 || code == 99; }
};
std::vector<Person> persons(dbf::Table& people);
// The dependant or recipient whose CPF has the digits of `cpf`.
const Person* person_by_cpf(const std::vector<Person>& all, std::string_view cpf);

// A code of a reference table checked as the code cells check it: a known code shows its
// description in a box and is kept; an unknown one opens the table's list for `field`, whose
// choice is taken. nullopt when the list was left without a choice.
std::optional<int> code_lookup(Lookup& lookup, int table, std::string_view key,
                               std::string_view description, std::string_view field, int code);

}  // namespace kx::declaration
