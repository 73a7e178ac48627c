// Command 13 on the screen: the taxpayer chosen in the CPF window and its declaration checked in
// a dialog (CONFERE mode 1), the findings stored as its notes and shown in the notes list.
#pragma once

#include <functional>
#include <string>

#include "declaration/open_declaration.h"
#include "entry/session.h"
#include "utility/check_rules.h"

namespace kx::utility {

// The CPF prompt of command 13, then CONFERE(1) of the taxpayer chosen. `choose_folder` is the
// folder dialog of the prompt's F7 (may be empty).
void check_command(entry::Session& s, std::function<void()> choose_folder);

// CONFERE(1): the declaration of `cpf` in the current work folder, computed afresh and checked
// in the dialog; its notes replaced in the notes table under the table's lock, then, when there
// were findings, the dialog closed and the notes shown in their list (11).
void CONFERE(entry::Session& s, const std::string& cpf);

// CONFERE(2) and CONFERE(3): the declaration open in the editor, as it stands, recomputed and
// checked with the result line on window 3's last row; the findings replace the earlier ones in
// the working copy of the notes, left at its first note, for the screens that show them. Mode 2
// then shows check_message. Returns the findings.
std::vector<CheckFinding> CONFERE(entry::Session& s, declaration::OpenDeclaration& d, int mode);

}  // namespace kx::utility
