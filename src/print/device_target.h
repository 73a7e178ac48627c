// Where a print run's output goes (PREP_IMP's choice), from the terminal's printer record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kx::print {

// The printer record's fields that choose the output.
struct OutputSettings {
  std::string_view NOMEIMP;   // model; "NAO DOS" prints through the system's printing
  std::string_view LOCIMPR;   // "L" local, "R" network
  int NROLPT = 0, NROCOM = 0;  // parallel and serial port numbers
  std::string_view SAIDAPR;   // output file name without ".TXT"; blank: RELATOR
  std::string_view NOMEREDE;  // the system's printer (a queue)
};

struct OutputTarget {
  enum class Kind { file, queue, port };
  Kind kind = Kind::file;
  std::string name;  // file: the full path; queue: its name; port: "LPT1", "COM2"
};

struct OutputChoice {
  std::optional<OutputTarget> target;
  std::string refusal;  // why there is none (CP850): a file name that would leave its folder
};

// "NAO DOS": NAO-DOS.TXT in `work_folder`; both port numbers 0: <SAIDAPR>.TXT there, or
// RELATOR.TXT when SAIDAPR is blank; a network setting ("R"): the queue NOMEREDE; otherwise the
// parallel port NROLPT, or the serial port NROCOM when NROLPT is 0.
OutputChoice output_target(const OutputSettings& settings, const std::string& work_folder);

}  // namespace kx::print
