// The search for a taxpayer through the other folders of the terminal's folder list, and the
// switch of the current work folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/session.h"

namespace kx::declaration {

struct FolderSearch {
  enum class Outcome {
    found,        // the taxpayer is in `folder` (for the prompt's search: now the current one)
    not_found,    // in no other folder of the list
    unavailable,  // found in `folder`, whose registry could not be opened (told)
  };
  Outcome outcome = Outcome::not_found;
  std::string folder;  // the folder of the hit, as the folder list holds it
  bool found() const { return outcome == Outcome::found; }
};

// BUSCA_OUTRO: seeks `value` (a CPF for order 1, a name start for order 2) in the registry of
// each folder of the folder list (slot 50) but the current one (LOCARQ), skipping folders
// without a registry. Folders are compared as the system knows them (the same folder however
// it is spelled); their names are kept as typed. On the first hit `value` takes the row's CPF
// (order 1) or name (order 2) and, in mode 1, NOMECONTR the name (not for the spouse).
//
// For `variable` "M->CPFCONJU" (the spouse's declaration) nothing else changes: the current
// folder, its registry in slot 9, CPF and NOMECONTR (the open declaration's taxpayer) stay, and
// the caller opens the registry of `folder`.
// For any other variable the folder of the hit becomes the current one as the folder dialog
// makes it (make_folder_current) and CPF takes the row's CPF. When that switch fails the
// current folder's registry stays open (outcome unavailable). Without a hit the current
// folder's registry stays, in CPF order, and mode 1 clears NOMECONTR.
FolderSearch BUSCA_OUTRO(entry::Session& s, std::string_view variable, std::string& value,
                         int order, int mode);

// Makes `folder` the current work folder (LOCARQ, ROTADOANO): its registry open in slot 9 in
// CPF order, on the row of CPF when there is one, and its row of the folder list the selected
// one (SELEC "S", the others "N"). CPF and NOMECONTR do not change. A folder that does not exist
// is told and never created; a registry that cannot be opened is told. On failure the previous
// folder stays current with its registry open again in slot 9, and the result is false.
bool make_folder_current(entry::Session& s, const std::string& folder);

// The folders of the terminal's folder list (slot 50, opened when it is not), a folder stored in
// Windows form mapped; the current table stays current.
std::vector<std::string> listed_folders(store::Access& a);

// Opens the registry of the current folder (LOCARQ) again in slot 9 when the slot is empty;
// false when it cannot be opened (told).
bool reopen_registry(entry::Session& s);

// F7 of the taxpayer prompt and lists: runs `choose_folder` (the folder dialog, which may change
// LOCARQ; empty: nothing) and opens the registry of the folder current afterwards in slot 9, in
// CPF order. A registry that cannot be opened (told) leaves the folder before current.
void change_folder(entry::Session& s, const std::function<void()>& choose_folder);

}  // namespace kx::declaration
