// Command 13 on the screen: the taxpayer chosen in the CPF window and its declaration checked in
// a dialog (CONFERE mode 1), the findings stored as its notes and shown.
#pragma once

#include <functional>
#include <string>

#include "entry/session.h"

namespace kx::utility {

// The CPF prompt of command 13, then CONFERE(1) of the taxpayer chosen. `choose_folder` is the
// folder dialog of the prompt's F7 (may be empty).
void check_command(entry::Session& s, std::function<void()> choose_folder);

// CONFERE(1): the declaration of `cpf` in the current work folder, computed afresh and checked
// in the dialog; its notes replaced in the notes table under the table's lock.
void CONFERE(entry::Session& s, const std::string& cpf);

}  // namespace kx::utility
