// What the batch commands take from outside besides their arguments.
#pragma once

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date.h"
#include "tax/input.h"

namespace kx::declaration {

struct CommandEnvironment {
  Clock& clock;                // today, and every wait for a table or a record
  std::string program_folder;  // holds the SELIC register (UFIRM); empty: none
};

// The running program's: the system clock and the program folder of $DKAPRIX.
CommandEnvironment process_environment();

// The computation's context: today, the dollar rate of the shared settings and the SELIC register
// of the program folder (empty when the folder or its table is missing, in which case the
// computation gives its notice).
tax::Context tax_context(const CommandEnvironment& env);

// The quotas' due dates of the shared settings (DEFINE's VCTO1..VCTO8); empty dates when the
// program folder or its table is missing.
std::array<Date, 8> quota_due_dates(const CommandEnvironment& env);

// Runs a command over a work folder: a folder, table or out-of-range error it raises is told on
// `err` and gives exit status 1.
int report_failures(std::ostream& err, const std::function<int()>& command);

// The CP850 lines of a message as one UTF-8 line of the commands' output: each line trimmed,
// blank ones left out, the others joined by a blank.
std::string output_line(const std::vector<std::string>& lines);

}  // namespace kx::declaration
