// The verb check: the consistency check of the declarations of a work folder.
#include <iostream>

#include "app/verbs.h"
#include "utility/check_command.h"

namespace kx::app {

int verb_check(const Args& args) { return utility::run_check(args, std::cout, std::cerr); }

}  // namespace kx::app
