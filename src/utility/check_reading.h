// The consistency check's input taken from the tables: the messages of table 54 and the plain
// value of one declaration, computed afresh.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "base/clock.h"
#include "dbf/schema.h"
#include "declaration/declaration_rows.h"
#include "declaration/open_declaration.h"
#include "tax/input.h"
#include "utility/check_declaration.h"

namespace kx::utility {

// A program folder without the message table.
class MessagesMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every row of table 54 ("LisErro") of `program_folder`, read once. Throws MessagesMissing when
// the folder has no such table; dbf::TableError when it cannot be read.
CheckMessages read_check_messages(const std::string& program_folder, Clock& clock);

// One record as the check reads it.
CheckRow check_row(const dbf::RecordView& record);

// The computation of the declaration in `rows`, as the check reads it; nullopt when there is no
// registry row. Throws DecimalOverflow as tax::compute.
std::optional<tax::Result> check_computation(declaration::DeclarationRows& rows,
                                             const tax::Context& context);
// The computation of the declaration open in the editor, as its values and working copies hold it.
tax::Result check_computation(declaration::OpenDeclaration& d);

// The declaration in `rows` with its computation; nullopt when there is no registry row.
// Throws DecimalOverflow as tax::compute.
std::optional<CheckDeclaration> read_check_declaration(declaration::DeclarationRows& rows,
                                                       const tax::Context& context);

// The declaration open in the editor, as its values and working copies hold it, recomputed.
CheckDeclaration read_open_declaration(declaration::OpenDeclaration& d);

}  // namespace kx::utility
