// Where the print device's bytes go: a sink takes the bytes in order and is closed once at the
// end of the output.
#pragma once

#include <string>
#include <string_view>

#include "os/replace.h"

namespace kx::print {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
  // Ends the output; nothing is written after it.
  virtual void close() = 0;
};

// A text file: the bytes go into a hidden temporary beside `target` (so several terminals
// printing into one folder never mix their output) and replace the target on close, followed by
// the end-of-file byte 26. A sink destroyed without close leaves the target as it was. Opening
// fails with os::Error (folder missing, no permission), naming the file.
class FileSink : public ByteSink {
 public:
  static constexpr char kEndOfFile = 26;

  explicit FileSink(const std::string& target);
  void write(std::string_view bytes) override;
  void close() override;
  const std::string& target() const { return file_.target(); }

 private:
  os::AtomicReplace file_;
  bool closed_ = false;
};

}  // namespace kx::print
