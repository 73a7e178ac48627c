// What the DARF of a declaration is computed from, read through its rows.
#pragma once

#include <array>
#include <optional>

#include "darf/choice.h"
#include "declaration/declaration_rows.h"

namespace kx::declaration {

// The declaration computed afresh with `context` (today, the SELIC register), the registry's
// name and phone, the dependants, and the quotas' due dates given; nullopt without a registry row.
std::optional<darf::Sources> read_darf_sources(DeclarationRows& rows, const tax::Context& context,
                                               const std::array<Date, 8>& DAT_VENC);

}  // namespace kx::declaration
