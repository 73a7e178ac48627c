// Moving and copying declarations from one work folder to another (FAZAPP): the change that
// carries one taxpayer, written through the change journal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/access.h"
#include "utility/change_journal.h"
#include "utility/folder_dialog.h"

namespace kx::utility {

// The change that copies (or, with `move`, moves) the rows of `cpf` of the scope's tables from
// `origin` to `destination` (file-system paths), the destination's rows of the CPF in those
// tables replaced, then the registry row (its open mark cleared). A move empties the origin's
// tables of the scope; its registry row goes with "Tudo" only: "Só Ir" keeps it, "Só MVN" keeps
// it with TEMRURAL "N" and ATV_BRASIL blank. A missing origin table counts as empty.
Change transfer_change(store::Access& a, const std::string& origin, const std::string& destination,
                       const std::string& cpf, TransferScope scope, bool move);

// The registry row of `cpf` in `folder` (a record of the registry's layout), empty when none.
std::string registry_row(store::Access& a, const std::string& folder, const std::string& cpf);

// `row` (a record of table n's layout) with `field` set to `value`.
std::string with_field(int n, std::string row, const std::string& field, const std::string& value);

// `row` of table n carried from `from` to `to`: its CPF, in the capital gains table also
// CPFALIEN where it held `from`.
std::string with_cpf(int n, const std::string& row, const std::string& from, const std::string& to);

}  // namespace kx::utility
