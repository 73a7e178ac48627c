#include "os/file_map.h"

#include <sys/mman.h>

#include <algorithm>

namespace kx::os {

FileMap::~FileMap() {
  if (base_) ::munmap(base_, mapped_);
}

bool FileMap::cover(int fd, int64_t length) {
  const auto wanted = static_cast<std::size_t>(std::max<int64_t>(length, 1));
  if (base_ && wanted <= mapped_) return true;
  if (unmappable_) return false;
  // Room for the file to grow by a quarter (at least 1 MiB) before it is mapped again; pages
  // past the file's end are reserved, not read.
  const std::size_t size = wanted + std::max<std::size_t>(wanted / 4, std::size_t{1} << 20);
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    unmappable_ = true;
    return false;
  }
  if (base_) ::munmap(base_, mapped_);
  base_ = p;
  mapped_ = size;
  return true;
}

}  // namespace kx::os
