// The verb import: declarations of the official program's files brought into a work folder.
#include <iostream>

#include "app/verbs.h"
#include "utility/import_command.h"

namespace kx::app {

int verb_import(const Args& args) { return utility::run_import(args, std::cout, std::cerr); }

}  // namespace kx::app
