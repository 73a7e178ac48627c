// The verb print: the declaration pages of taxpayers of a work folder, as text and PDF.
#include <iostream>

#include "app/verbs.h"
#include "printing/print_command.h"
#include "shell/configuration_printer.h"

namespace kx::app {

int verb_print(const Args& args) {
  return printing::run_print(args, std::cout, std::cerr, declaration::process_environment(),
                             shell::build_control_strings);
}

}  // namespace kx::app
