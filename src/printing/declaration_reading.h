// INIVAR for the declaration pages: one taxpayer's print value, from the folder's tables (read
// only) or from the declaration open in the editor, computed as the consistency check computes it.
#pragma once

#include <optional>

#include "declaration/declaration_rows.h"
#include "declaration/open_declaration.h"
#include "exchange/export_input.h"
#include "print/declaration_print.h"
#include "tax/compute.h"

namespace kx::printing {

// The declaration in `rows`; nullopt when it has no registry row.
std::optional<print::DeclarationPrint> read_declaration_print(declaration::DeclarationRows& rows,
                                                              const tax::Context& context,
                                                              const exchange::References& references);

// The declaration open in `open`, as its values and working copies hold it.
print::DeclarationPrint read_open_declaration_print(declaration::OpenDeclaration& open,
                                                    const exchange::References& references);

}  // namespace kx::printing
