// The changes of a person (table 3) that reach the rows naming the person in the other working
// copies: the person's deletion and a changed CPF. Each is one change of the copies
// (copy_change.h): a process killed during it leaves the copies as they were before it.
#pragma once

#include <cstdint>
#include <string>

#include "declaration/open_declaration.h"

namespace kx::declaration {

// The rows of a person's CPF found in the copies, as the deletion's question names them.
struct PersonData {
  bool company = false;     // company or accumulated income rows with income
  bool exempt = false;      // such rows without income
  bool individual = false;  // the monthly summary row, or income rows of the individuals' screen
  bool gains = false;       // capital-gain items
  bool variable = false;    // variable-income items
  bool any() const { return company || exempt || individual || gains || variable; }
  // "Rend. P.Juridica, Rend. Isentos, ..." (CP850).
  std::string text() const;
};
PersonData find_person_data(OpenDeclaration& d, const std::string& cpf);

struct PersonDeletion {
  uint32_t record = 0;    // the person's row in the copy of table 3
  bool data = false;      // the rows of the person's CPF go too (those of find_person_data)
  bool payments = false;  // the person's payments go too
};
// Deletes the person and numbers the persons left 1..n in table order; the payments and the
// heirs' shares of assets follow their persons' new numbers (payment_person_after), the
// deleted heir's shares go.
void delete_person(OpenDeclaration& d, const PersonDeletion& what);

// The CPF of the person in row `record` becomes `cpf` (digits), and with it the rows that named
// the person by the old one: income rows (I1_8, I1_22), the monthly summary row, capital-gain
// and variable-income items (CPF_DEPE; CPFALIEN of capital gains). Nothing else when the person
// had no CPF or `cpf` is empty.
void change_person_cpf(OpenDeclaration& d, uint32_t record, const std::string& cpf);

// The digits of a CPF as typed or stored, formatted or not.
std::string cpf_digits(std::string_view text);

}  // namespace kx::declaration
