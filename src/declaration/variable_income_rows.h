// The variable-income rows of table 7 (TIPO_BEM 4): read into the computation's input, each
// person's computed matrices stored back into them, and their lines of `calc --detail`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "declaration/declaration_rows.h"
#include "declaration/work_folder.h"
#include "dbf/table.h"
#include "tax/variable_income.h"

namespace kx::declaration {

inline constexpr int kVariableIncomeTable = 7;

bool is_variable_income(const dbf::RecordView& row);
tax::VariableIncomeRow variable_income_row(const dbf::RecordView& row);
std::vector<tax::VariableIncomeRow> read_variable_income(DeclarationRows& rows);

// What becomes of a stored row whose place the matrices no longer store (all its months zero).
enum class EmptyRows {
  remove,  // deleted, as a pass of the matrix list stores them
  keep,    // kept with zero months, as the recomputation stores them (other rows name it)
};

// GRAVA_RV of each person of `persons` into `t` (table 7 or its working copy): the rows of `cpf`
// of those persons in the three markets that differ from the matrices' rows are rewritten, the
// missing ones appended, and those no longer stored deleted or zeroed (`empty`). Every other row
// is left alone, and the current record stays. True when anything was written.
bool store_variable_income(dbf::Table& t, const std::string& cpf,
                           const std::vector<tax::PersonMatrices>& persons, EmptyRows empty);

// The same into the folder's table 7 (calc --all --write), rows found by the CPF index, zeroed
// rather than deleted, under the table's file lock (StoreError not_locked when it is not
// obtained: nothing written). Nothing is locked or written when the rows already hold the values.
bool store_variable_income(WorkFolder& folder, const std::string& cpf,
                           const std::vector<tax::PersonMatrices>& persons);

// `RVk.rr.mm=value` for every month of every row with a non-zero month, the titular's matrices
// first, a dependant's lines ending in "." and the CPF.
void print_variable_income(std::ostream& out, const tax::VariableIncomeResult& r);

}  // namespace kx::declaration
