// Changing a taxpayer's CPF in every table of a work folder (MUDA_CPF): the checks and the
// change, written through the change journal with the registry row last.
#pragma once

#include <optional>
#include <string>

#include "store/access.h"
#include "utility/change_journal.h"

namespace kx::utility {

// Why `from` cannot become `to` in `folder` (file-system path), CP850; nullopt when it can:
// `to` is registered, `from` is not, or some table already holds rows of `to`.
std::optional<std::string> cpf_change_refused(store::Access& a, const std::string& folder,
                                              const std::string& from, const std::string& to);

// The change: in every table the rows of `from` become rows of `to` (in the capital gains table
// also CPFALIEN where it held `from`); the registry row last.
Change cpf_change(store::Access& a, const std::string& folder, const std::string& from,
                  const std::string& to);

}  // namespace kx::utility
