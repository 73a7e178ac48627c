#include "print/device_sink.h"

#include <stdexcept>

namespace kx::print {

FileSink::FileSink(const std::string& target) : file_(target) {}

void FileSink::write(std::string_view bytes) {
  if (closed_) throw std::logic_error("print output written after it was closed");
  file_.write(bytes);
}

void FileSink::close() {
  if (closed_) return;
  file_.write(std::string_view(&kEndOfFile, 1));
  // A print file is output, not data of record: it need not outlive a machine stop.
  file_.commit(os::Flush::system);
  closed_ = true;
}

}  // namespace kx::print
