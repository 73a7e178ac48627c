// The index file of the data folder and the lock that serialises its changes between processes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "os/error.h"
#include "os/file.h"

namespace kx::exchange {

// Held while the index is read, changed and replaced: an exclusive lock on a lock file beside
// the index (the index itself is renamed over, so a lock on it would not be seen by the next
// writer). Waits up to a minute; then HandoverError with the unreadable-index message.
class IndexLock {
 public:
  explicit IndexLock(const std::string& data_folder);

 private:
  os::File file_;
};

// The index's path, found without regard to case (iddeclaracoes.xml when there is none yet).
std::string index_path(const std::string& data_folder);
// A whole file's bytes; nullopt when it cannot be read.
std::optional<std::string> read_file(const std::string& path);
// The index's bytes; nullopt when there is none. HandoverError when it cannot be read.
std::optional<std::string> read_index(const std::string& path);
// The failure of a file that could not be written, as HandoverError with VEJAERRO's message.
[[noreturn]] void file_failed(const os::Error& e);
// Replaces the index in one step; HandoverError when it cannot be written.
void replace_index(const std::string& path, std::string_view bytes);

}  // namespace kx::exchange
