// The mark of the folder list (table 50): SELEC "S" on the row of the selected work folder.
// Each change is made under the row's record lock; a row that stays locked keeps its mark.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "store/access.h"

namespace kx::store {

// SELEC of row `recno` of the folder list := `mark`; false when the row's lock is not obtained.
// The folder list becomes the current table, on that row.
bool set_folder_mark(Access& a, uint32_t recno, std::string_view mark);

// Takes "S" away from every row of the folder list but `keep`; the rows it changed, in order.
// The folder list becomes the current table, on row `keep` (at its top when `keep` is 0).
std::vector<uint32_t> unmark_other_folders(Access& a, uint32_t keep);

}  // namespace kx::store
