// One taxpayer's declaration read from the session's work folder, as the commands on the screen
// that only read it (the check, the print run) read it.
#pragma once

#include <string>
#include <utility>

#include "base/text.h"
#include "declaration/command_environment.h"
#include "declaration/work_folder.h"
#include "entry/session.h"
#include "store/folder.h"

namespace kx::declaration {

// `read(rows, context)` over the rows of `cpf` in the session's work folder (LOCARQ), its tables
// opened read only for the reading, with the computation's context of the program folder
// (ARQDEF, its SELIC register). Throws FolderError or dbf::TableError when the folder or a table
// cannot be opened.
template <class Read>
auto read_from_work_folder(entry::Session& s, const std::string& cpf, Read&& read) {
  WorkFolder work(store::fs_path(text::rtrim(s.globals.LOCARQ)), WorkFolder::Use::read, s.clock);
  FolderRows rows(work, cpf);
  return std::forward<Read>(read)(
      rows, tax_context({s.clock, store::fs_path(text::rtrim(s.globals.ARQDEF))}));
}

}  // namespace kx::declaration
