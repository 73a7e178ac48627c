// The rules of the consistency check (CONFERE): one table, in the order the check runs them,
// and the check of one declaration as a pure function of its plain value.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "utility/check_declaration.h"

namespace kx::utility {

// The six groups, as the check's line names them (CP850, 20 wide).
extern const std::array<std::string_view, 6> kCheckGroups;

struct CheckRule {
  using Emit = std::function<void(const std::string& extra)>;
  int group = 0;  // index into kCheckGroups
  int code = 0;   // the message of table 54
  // Every text the rule can append to its message (CP850); {""} when it appends none.
  std::vector<std::string> extras;
  // Calls `emit` with the appended text of each finding, in the order of the rows.
  std::function<void(const CheckDeclaration&, const Emit&)> check;
};

// Every rule, in the order of the check.
const std::vector<CheckRule>& check_rules();

struct CheckFinding : Finding {
  int group = 0;
};

// MARCAERRO for each finding of every rule, in the rules' order: the note's text is the trimmed
// message followed by the appended text (cut to the note's width), its grade and page those of
// the message; a code without a message gives the appended text alone, as an error.
std::vector<CheckFinding> check_declaration(const CheckDeclaration& d,
                                            const CheckMessages& messages);

// The message after a check in `mode` (1 command 13, 2 asked for on the declaration's screens,
// 3 quiet): the ready one without findings in modes 1 and 2; in mode 2 with findings the one of
// their grades; otherwise none (CP850 lines).
std::vector<std::string> check_message(const std::vector<CheckFinding>& findings, int mode);

}  // namespace kx::utility
