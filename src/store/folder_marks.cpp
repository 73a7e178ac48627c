/*
 * Changes the SELEC mark of folder-list rows, each under the row's record lock through REC_LOCK
 * and released right after.
 */
#include "store/folder_marks.h"

#include "base/text.h"
#include "store/access_lock.h"

namespace kx::store {
namespace {

// The number of the DIRET row in the catalogue.
constexpr int kFolderList = 50;

}  // namespace

bool set_folder_mark(Access& a, uint32_t recno, std::string_view mark) {
  a.workspace.select(kFolderList);
  dbf::Table& list = a.workspace.table(kFolderList);
  list.go_to(recno);
  if (!REC_LOCK(a)) return false;
  list.set_text("SELEC", mark);
  list.unlock_all();
  return true;
}

std::vector<uint32_t> unmark_other_folders(Access& a, uint32_t keep) {
  a.workspace.select(kFolderList);
  dbf::Table& list = a.workspace.table(kFolderList);
  std::vector<uint32_t> marked;
  list.scan([&](uint32_t recno, const dbf::RecordView& row) {
    if (recno != keep && text::trim(row.text(*row.schema().find("SELEC"))) == "S")
      marked.push_back(recno);
    return true;
  });
  // Rows are collected during the scan and changed after it, because set_folder_mark moves to each
  // row.
  std::vector<uint32_t> changed;
  for (uint32_t r : marked)
    if (set_folder_mark(a, r, "N")) changed.push_back(r);
  if (keep != 0) list.go_to(keep);
  else list.go_top();
  return changed;
}

}  // namespace kx::store
