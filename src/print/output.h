// Opening a print run's output (PREP_IMP's step 5) for the target chosen from the printer record.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "print/device_sink.h"
#include "print/device_target.h"

namespace kx::print {

// An output that could not be opened or delivered; the message (CP850) names the file, port or
// queue and the reason, ready to be shown.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sink for `target`: a file (FileSink), a port (written as it goes), or a queue (collected in
// a temporary file of `work_folder` and sent as one raw job titled `title` on close). Throws
// OutputError when it cannot be opened; a queue's close throws OutputError when the job fails,
// keeping the temporary file and naming it. A write or close that fails throws OutputError too.
std::unique_ptr<ByteSink> open_output(const OutputTarget& target, const std::string& work_folder,
                                      std::string_view title);

}  // namespace kx::print
