// The findings of a check as notes of the declaration (table 11): the taxpayer's previous
// findings go, the notes the operator typed (code 0) stay, and one separator stands between
// them and the new findings.
#pragma once

#include <string>
#include <vector>

#include "dbf/table.h"
#include "utility/check_declaration.h"

namespace kx::utility {

inline constexpr int kNotesTable = 11;

struct Note {
  int code = 0;  // 0 typed by the operator, 99 the separator, otherwise a finding
  std::string text;
  int page = 0;
  bool operator==(const Note&) const = default;
};

// The separator note: "+" + 58 "-" + "+", code 99, page 10.
Note separator_note();

// The taxpayer's notes after a check that found `findings`, given the notes it had.
std::vector<Note> notes_after_check(const std::vector<Note>& current,
                                    const std::vector<Finding>& findings);

// The notes of `cpf` in `notes` (order 1 the CPF index), in record order.
std::vector<Note> notes_of(dbf::Table& notes, const std::string& cpf);

// Replaces the notes of `cpf` in the shared notes table `notes` (order 1 the CPF index) by
// notes_after_check, under the table's file lock as a save writes its rows. False when the lock
// was not obtained within `wait` (nothing written).
bool store_check_notes(dbf::Table& notes, const std::string& cpf,
                       const std::vector<Finding>& findings, const dbf::LockWait& wait);

// Replaces the notes of `cpf` in the shared notes table by `notes`, as store_check_notes does.
bool store_notes(dbf::Table& notes, const std::string& cpf, const std::vector<Note>& wanted,
                 const dbf::LockWait& wait);

// The notes of the working copy of the notes (all the taxpayer's), in record order.
std::vector<Note> notes_in_copy(dbf::Table& copy);

// The same in the working copy of the notes, whose rows are all the taxpayer's (open
// exclusively).
void store_check_notes_in_copy(dbf::Table& copy, const std::string& cpf,
                               const std::vector<Finding>& findings);

}  // namespace kx::utility
