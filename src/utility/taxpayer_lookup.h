// The taxpayer behind a CPF typed in the bank slip and e-mail forms (LOCALI_CPF), and the same
// search alone (BUSCACPF): the registry of the current folder, then the other folders of the
// folder list, whose hit becomes the current folder.
#pragma once

#include <string_view>

#include "base/decimal.h"
#include "entry/session.h"

namespace kx::utility {

enum class LookupForm { bank_slip = 1, email = 2 };

// Where the form lies on the screen and what it shows beside the CPF.
struct FormPlace {
  int row = 0, col = 0;
  Decimal VALORDOC;  // the bank slip's value, shown again
};

// BUSCACPF: sets CPF and seeks it in the registry of the current folder, then in the other
// listed folders; not found anywhere, the operator is told and the result is false. Fills no
// form field. The registry is open in slot 9 afterwards.
bool BUSCACPF(entry::Session& s, std::string_view cpf);

// LOCALI_CPF: the CPF must pass the required-CPF check (else false, told); then BUSCACPF. The
// bank slip keeps the CPF in CPFSAC and, when found, the first 30 characters of the name in
// NOMESAC, shown with the slip's value; the e-mail keeps it in CPFEMAIL and, when found, the
// address in CEMAIL_ENV, shown. The bank slips' table (67) is current afterwards for the bank
// slip when it is open.
bool LOCALI_CPF(entry::Session& s, std::string_view cpf, LookupForm form, const FormPlace& place);

}  // namespace kx::utility
