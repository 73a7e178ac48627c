// A read-only shared mapping of an open file. It is no copy: it shows the system's pages of the
// file, so every byte another process writes is seen as soon as its write returns, exactly as a
// pread() would see it. Reading a byte past the file's end through it kills the process
// (SIGBUS), so a caller reads only bytes it knows the file holds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kx::os {

class FileMap {
 public:
  FileMap() = default;
  FileMap(const FileMap&) = delete;
  FileMap& operator=(const FileMap&) = delete;
  ~FileMap();

  // Makes the first `length` bytes of the file `fd` (always the same file) readable through
  // data(), mapping again with room to grow when the mapping is shorter. false when the file
  // cannot be mapped (a file system without mappings): the caller then reads with pread().
  bool cover(int fd, int64_t length);
  const char* data() const { return static_cast<const char*>(base_); }

 private:
  void* base_ = nullptr;
  std::size_t mapped_ = 0;
  bool unmappable_ = false;  // mmap failed once: the file system does not map files
};

}  // namespace kx::os
