// What the commands that change declarations across tables or folders share on the screen: the
// question for a declaration open on a terminal, the identification of the taxpayer handled and
// the end of a change that could not be written.
#pragma once

#include <string>
#include <vector>

#include "entry/session.h"
#include "utility/change_journal.h"

namespace kx::utility {

// A yes/no question whose default (Enter, Esc) is No.
bool ask_default_no(entry::Session& s, const std::vector<std::string>& lines);

// Whether the change of `cpf` (`name`) in `folder` (file-system path) may go on: asked, naming
// the terminal, when a terminal has the declaration open.
bool may_change_here(entry::Session& s, const std::string& folder, const std::string& cpf,
                     const std::string& name);

// Commits `c` for the taxpayer `name`; a change that could not be written is told, naming the
// taxpayer, and gives false.
bool commit_told(entry::Session& s, const Change& c, const std::string& name);

// The progress bar of the CPF window: `cells` of its 45 cells filled with "░".
void draw_progress(entry::Session& s, int cells);

// The work folder of the settings as a file-system path.
std::string current_folder(const entry::Session& s);

}  // namespace kx::utility
