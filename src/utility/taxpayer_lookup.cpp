/*
 * Finds a taxpayer by CPF and fills bank slip or e-mail form fields. BUSCACPF pads the CPF into
 * the CPF global, seeks it in the registry by order 1, then searches the other folders through
 * BUSCA_OUTRO, and tells the operator on a miss. LOCALI_CPF validates the CPF first, runs
 * BUSCACPF, then copies the CPF and, when it is found, the name or the address from the registry's
 * current row into globals and onto the screen at offsets from FormPlace.
 */
#include "utility/taxpayer_lookup.h"

#include <string>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/folder_search.h"
#include "ui/identifiers.h"
#include "ui/picture.h"

namespace kx::utility {
namespace {

constexpr int kRegistry = 9, kBankSlips = 67;

}  // namespace

bool BUSCACPF(entry::Session& s, std::string_view cpf) {
  // The CPF is padded with blanks to 11 characters, the width of the seek key.
  s.globals.CPF = text::pad_right(cpf, 11);
  if (!declaration::reopen_registry(s)) return false;
  dbf::Table& registry = s.workspace.table(kRegistry);
  // Order 1 is the order the seek on CPF runs in.
  registry.set_order(1);
  if (registry.seek(s.globals.CPF)) return true;
  std::string value = s.globals.CPF;
  if (declaration::BUSCA_OUTRO(s, "M->CPF", value, 1, 0).found()) return true;
  s.messages.tell({std::string("O contribuinte não foi localizado em nenhum das pastas "_cp),
                   std::string("registradas. Confira o CPF ou as pastas digitadas.   "_cp)});
  return false;
}

bool LOCALI_CPF(entry::Session& s, std::string_view cpf, LookupForm form, const FormPlace& place) {
  // A CPF that fails the check returns false; it is told only when the check gives a message.
  if (const ui::IdCheck check = ui::VAL_CPF(cpf, true); !check) {
    if (!check.message.empty()) s.messages.tell(check.message);
    return false;
  }
  store::Globals& g = s.globals;
  const bool found = BUSCACPF(s, cpf);
  const unsigned char attr = ui::standard_colour(s.colours.CORNORM);
  dbf::Table& registry = s.workspace.table(kRegistry);
  if (form == LookupForm::bank_slip) {
    g.CPFSAC = text::pad_right(cpf, 11);
    if (found) {
      // At most 30 characters of the name, padded back to 30.
      g.NOMESAC = text::pad_right(registry.get_text("NOMECONTR").substr(0, 30), 30);
      s.screen.write(place.row + 1, place.col + 5, g.NOMESAC, attr);
      s.screen.write(place.row + 2, place.col + 34, ui::transform(place.VALORDOC, "@EZ 999,999.99"),
                     attr);
    }
    if (s.workspace.held(kBankSlips)) s.workspace.select(kBankSlips);
  } else {
    g.CPFEMAIL = text::pad_right(cpf, 11);
    if (found) {
      // The address is padded to the width CEMAIL_ENV already has.
      g.CEMAIL_ENV = text::pad_right(registry.get_text("EMAIL"), g.CEMAIL_ENV.size());
      s.screen.write(place.row, place.col + 26, g.CEMAIL_ENV, attr);
    }
  }
  return found;
}

}  // namespace kx::utility
