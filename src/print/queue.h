// The system's printer queues (CUPS): jobs handed to `lp`, the queues read from `lpstat`, both
// started with an argument vector, never through a shell. Names and texts are CP850.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx::print {

enum class JobFormat {
  raw,       // the printer's own bytes, passed on unchanged
  document,  // a document CUPS converts for the printer (a PDF)
};

struct JobResult {
  bool sent = false;
  std::string reason;  // why not, as CUPS says it
};

// Sends `file` to `queue` as one job titled `title`. A queue that is disabled is not sent to
// (its jobs would wait there unseen): the result names the queue's state and CUPS's reason.
JobResult submit(std::string_view queue, const std::string& file, std::string_view title,
                 JobFormat format);

// The system's default queue; empty when there is none, no CUPS, or no answer within seconds.
std::string default_queue();
// Every queue the system offers, as `lpstat -e` lists them; empty on the same failures.
std::vector<std::string> queues();

// The queue named in an answer of `lpstat -d`; empty when it names none.
std::string default_queue_in(std::string_view lpstat_output);

}  // namespace kx::print
