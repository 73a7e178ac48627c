// INIVAR for the declaration pages: one taxpayer's print value read from the folder's tables,
// its stored results beside the declaration computed as the consistency check computes it.
#pragma once

#include <optional>

#include "declaration/declaration_rows.h"
#include "entry/session.h"
#include "exchange/export_input.h"
#include "print/declaration_print.h"
#include "tax/compute.h"

namespace kx::printing {

// The declaration in `rows`; nullopt when it has no registry row.
std::optional<print::DeclarationPrint> read_declaration_print(declaration::DeclarationRows& rows,
                                                              const tax::Context& context,
                                                              const exchange::References& references);

// The declaration of `cpf` in the session's work folder (LOCARQ), its tables opened read only
// for the reading, computed with the SELIC register of the program folder (ARQDEF); nullopt
// when the folder has no such taxpayer. Throws declaration::FolderError or dbf::TableError when
// the folder or a table cannot be opened.
std::optional<print::DeclarationPrint> read_work_folder_print(entry::Session& s,
                                                              const std::string& cpf,
                                                              const exchange::References& references);

}  // namespace kx::printing
