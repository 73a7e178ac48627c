// The verb `export` of kaprix: declarations of a work folder handed over to the official
// program's data folder.
//
//   export --folder DIR [--to DATA_FOLDER] [--force] CPF...
//   export --folder DIR [--to DATA_FOLDER] [--force] --all      every CPF of the folder, in order
//
// DATA_FOLDER defaults to ROTAJAVA of terminal TERMINAL (00 when unset) in the program folder,
// else ~/ProgramasRFB/IRPF2015/aplicacao/dados. The work folder is only read. Every declaration
// file is written, then the index once. One line per taxpayer ("transferida" or "não transferida
// - REASON"), each warning on a line "    aviso: TEXT", then the total. A negative cash balance
// or a filled receipt of this year's delivery is not handed over without --force. Output is
// UTF-8. Exit status 0 when every declaration was handed over, 1 otherwise, 2 on a usage error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "declaration/command_environment.h"

namespace kx::exchange {

int run_export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const declaration::CommandEnvironment& env);
int run_export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kx::exchange
