// The verb `print` of kaprix: the declaration pages of taxpayers of a work folder, as one print
// run, into a text file (the printer stream) and a PDF.
//
//   print --folder DIR [--item 1|2|6] [--pages N] [--copies N] [--terminal NN]
//         [--pdf FILE] [--text FILE] (--all | CPF...)
//
// The CPFs are printed in the order given (--all: every taxpayer of the folder in CPF order), one
// CPF as a run for one taxpayer, several as a run for several. --item is the print item (1
// "IRenda modo Receita", default, 2, or 6 "Ganho de capital": the statement of every capital
// gain of each taxpayer in number order), --pages the page choice 1..11 of items 1 and 2
// (default 1, "Tudo na declaração ", whose appendix holds the capital-gain statements),
// --copies 1..9 (default 1). The printer is terminal NN's record of the printer
// table in the program folder; without --terminal, or when it has no record, a new record's
// ("NAO DOS"). --text writes the bytes a print file receives, the end-of-file byte included;
// --pdf the PDF of those pages; at least one of them. The work folder is only read, with the
// stored results of the last computation; nothing else is written. Output (UTF-8): one line a
// taxpayer "CPF NAME: N páginas", then "Total: D declarações, P páginas". Exit status 0, 1 when
// a CPF is not in the folder (nothing is written) or a file cannot be written, 2 on a usage error.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "declaration/command_environment.h"
#include "store/globals.h"

namespace kx::printing {

// Builds the control strings and the laser mark of the printer settings in `g` (CRIA_SEQ's
// conversion of the sequences).
using ControlStringBuilder = std::function<void(store::Globals& g)>;

int run_print(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const declaration::CommandEnvironment& env,
              const ControlStringBuilder& build_control_strings);

}  // namespace kx::printing
