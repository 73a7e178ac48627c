// Plain, uncompressed copies of a folder ("Fazer a cópia", "Recuperar a cópia"): the declaration
// tables of a work folder copied to another folder and back, or the official program's files.
//
// Both directions replace the target's tables as one change (whole_copy.h) while holding every
// table involved exclusively, so no terminal writes into a file being replaced, and remove the
// target's index files, which the next open rebuilds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "entry/session.h"

namespace kx::utility {

// The official program's files a copy takes: "*.DBK", "*.DEC", "*.BAK", "*.REC" in any case.
bool is_official_file(std::string_view name);

// "Copiado" + ("s") + " " + count three wide + " arquivo" + ("s").
std::string copied_message(int count);

// COPI_RECEITA: copies the official program's files of `from` into `to` and tells how many; none
// there is told too. The number of files copied.
int COPI_RECEITA(entry::Session& s, const std::string& from, const std::string& to);

// What a run of the copies can be given instead of the real thing: a call between the steps of
// the replacement, and the free space of a folder (empty: what the file system says).
struct CopyHooks {
  std::function<void()> step;
  std::function<int64_t(const std::string& folder)> free_space;
};

// FAZ_COPIA(kind): the folder dialog, then kind 1 the declaration tables of the origin to the
// destination (asking before replacing tables the destination has), any other kind the official
// program's files. A table that does not fit the destination's free space asks "(T)roque ou
// (A)bandona". False when abandoned or not finished.
bool FAZ_COPIA(entry::Session& s, int kind, const CopyHooks& hooks = {});

// TRAZ_COPIA(kind): the folder dialog, then kind 1 the tables of a copy back into the destination
// folder (every table there checked for use first), followed by the start-up check; any other
// kind the official program's files. False when abandoned or not finished.
bool TRAZ_COPIA(entry::Session& s, int kind, const CopyHooks& hooks = {});

}  // namespace kx::utility
