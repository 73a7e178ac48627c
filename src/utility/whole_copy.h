// Copying a set of files into a folder as one change: every file is first written beside its
// target under a hidden staging name, then a journal naming them is written whole, then all are
// renamed over their targets and the files the copy makes stale (index files) removed, and the
// journal goes last. A process killed before the journal leaves the targets as they were (the
// staged files are dropped by the next copy into the folder); killed after it, the next
// finish_copy completes the renames, so the folder ends with all the old files or all the new.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kx::utility {

struct CopiedFile {
  std::string source;  // the file's path
  std::string name;    // its name in the target folder; an existing file of that name in any
                       // case is the one replaced
};

struct FolderCopy {
  std::string folder;               // the target folder
  std::vector<CopiedFile> files;
  std::vector<std::string> stale;   // names in the target folder removed once all are in place
};

// The name of the journal in the target folder.
inline constexpr const char* kCopyJournal = ".KXCOPIA.JRN";

// Carries out the copy. `step`, when given, is called between the steps (after each staged file,
// the journal, each rename and the removals). Throws os::Error when a file cannot be read or
// written; before the journal that leaves every target as it was.
void copy_whole(const FolderCopy& copy, const std::function<void()>& step = {});

// Completes a copy into `folder` that a killed process left behind its journal, or drops the
// staged files of one killed before it. True when a copy was completed.
bool finish_copy(const std::string& folder);

}  // namespace kx::utility
