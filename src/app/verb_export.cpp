// The verb export: declarations of a work folder handed over to the official program.
#include <iostream>

#include "app/verbs.h"
#include "exchange/export_command.h"

namespace kx::app {

int verb_export(const Args& args) { return exchange::run_export(args, std::cout, std::cerr); }

}  // namespace kx::app
