// The verb `import` of kaprix: declarations of the official program's files brought into a work
// folder.
//
//   import --folder DIR [--mode whole|gains|receipts|rural|draft] [--retifica] FILE|FOLDER...
//
// DIR is the destination work folder (its twenty tables made when missing); the program folder
// (the environment's, else the current folder) gives the lookup tables, and the command claims
// its terminal (TERMINAL, "00" when unset) as the program does, so an import killed at any
// instant is finished by that terminal's next start or command. A FOLDER is scanned as the
// import screen scans it and every taxpayer found is imported, in name order. Questions take
// fixed answers: every question of the conversion is answered "N" and shown as a notice; a Final
// or Saída file is converted only with --retifica; an unknown CPF in gains mode is not
// converted. Output (UTF-8), one line per file:
//   FILE: convertido 999.999.999-99 NAME
//   FILE: já existente 999.999.999-99 NAME
//   FILE: não convertido 999.999.999-99 NAME - REASON
//   FILE: recusado - REASON
// each followed by its notices ("    aviso: TEXT"), then "Total: N arquivos, C convertidos, E já
// existentes, X não convertidos, R recusados". A FOLDER without files of 2014 or 2015 is one
// refused line. Exit status 0 when nothing was refused, 1 otherwise, 2 for a usage error or a
// terminal in use.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "declaration/command_environment.h"

namespace kx::utility {

// `terminal`: the value of TERMINAL ("" when unset).
int run_import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const declaration::CommandEnvironment& env, const std::string& terminal);
int run_import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kx::utility
