// The verb `check` of kaprix: the consistency check of declarations of a work folder.
//
//   check --folder DIR [--write] [CPF...]
//
// Checks the CPFs given, or every declaration in CPF order, read from the folder and computed
// afresh, with the messages of the program folder (the environment's, else the current folder).
// Output (UTF-8), per declaration: "CPF CODE GRADE TEXT" for each finding in the rules' order,
// or "CPF OK Declaraçção OK e pronta para transferir"; with --write a declaration open on a
// terminal gives "CPF ignorada, aberta no terminal NN". Then one line of totals. --write stores
// each declaration's findings as its notes, all of them or none; without it nothing is written.
// Exit status 2 for a usage error, a missing folder or message table, or a CPF not in the
// folder; otherwise 1 when a finding is an error, else 0.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "declaration/command_environment.h"

namespace kx::utility {

int run_check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const declaration::CommandEnvironment& env);
int run_check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kx::utility
