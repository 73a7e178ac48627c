// The verb `darf` of kaprix: the values of one DARF slip of a taxpayer of a work folder.
//
//   darf --folder DIR CPF KIND [--pay DATE] [--due DATE] [--first-late DATE]
//        [--future-interest S|N] [--pdf FILE [--form 1|2|3] [--copies N] [--offset N]]
//   KIND: --quota N | --carne-leao MM [--dependant CPF] | --gain MM | --variable MM
//       | --late-filing | --free --code NNNN --period DATE --due DATE --principal VALUE
//         [--interest-rate R] [--text1 TEXT] ... [--text5 TEXT]
//
// DATE is dd/mm/yyyy, MM a month of 2014. The declaration is read from the folder and computed
// afresh; the quotas' due dates and the SELIC register come from the program folder ($DKAPRIX),
// today from the clock. Without --pay the payment date is the last working day of today's month.
// Output (UTF-8): one NAME=VALUE line for each value of the slip (amounts and rates with two
// decimals and ".", dates dd/mm/yyyy, texts without their trailing blanks; a future quota without
// interest has VAL_JURO and VAL_TOTAL empty), then "AVISO: " lines. Exit status 0 with a slip;
// 1 when there is nothing to pay (the kind's message), for a CPF not in the folder and a folder
// or file error; 2 for a bad or missing argument and a refused payment date (its message).
// With --pdf the slip is also printed into FILE as a PDF on sheet type --form (1 plain paper, the
// default; 2 continuous form; 3 pre-printed form, --offset lines down at the top of a page),
// --copies times (default 1; sheet types 1 and 3 print at least 2). No table is written.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "declaration/command_environment.h"

namespace kx::declaration {

int run_darf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const CommandEnvironment& env);
int run_darf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kx::declaration
