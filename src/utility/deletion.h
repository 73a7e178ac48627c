// Deleting declarations, or only their rural activity, and recovering them (EXCLUI, DES_DELETA):
// the changes, written through the change journal. What a deletion takes away is kept in the
// recovery store of the work folder, one file per CPF (its last deletion), from which a
// recovery puts back exactly those rows; reindexing the folder empties the store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/access.h"
#include "utility/change_journal.h"

namespace kx::utility {

enum class Deletion { whole = 1, rural = 2 };

// The recovery store of `folder` (file-system paths) and the file of `cpf` in it.
std::string recovery_store(const std::string& folder);
std::string recovery_file(const std::string& folder, const std::string& cpf);

// The change that deletes the declaration of `cpf` (whole: every table, the registry row last;
// rural: tables 15..19, then TEMRURAL "N" and ATV_BRASIL blank in its registry row), keeping
// what it deletes in the recovery store first.
Change deletion_change(store::Access& a, const std::string& folder, const std::string& cpf,
                       Deletion kind);

// The CPFs the recovery store of `folder` holds, in order.
std::vector<std::string> deleted_cpfs(const std::string& folder);

struct Recovery {
  std::string cpf, name;        // name CP850, trailing blanks cut
  std::optional<Change> change;  // nullopt: the folder has the CPF live again, nothing to do
};
// The recovery of `cpf` from the store: its rows put back (the registry row last) and its file
// removed. A whole declaration is recovered only while the folder has no registry row of the
// CPF; a rural activity only while the registry row is there without rural activity.
Recovery recovery_change(store::Access& a, const std::string& folder, const std::string& cpf);

// Removes every file of the store.
void empty_recovery_store(const std::string& folder);

}  // namespace kx::utility
