#include "os/file_map.h"

#include <sys/mman.h>

#include <algorithm>
#include <utility>

namespace kx::os {

FileMap::FileMap(FileMap&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      unmappable_(other.unmappable_) {}

FileMap& FileMap::operator=(FileMap&& other) noexcept {
  if (this != &other) {
    reset();
    base_ = std::exchange(other.base_, nullptr);
    mapped_ = std::exchange(other.mapped_, 0);
    unmappable_ = other.unmappable_;
  }
  return *this;
}

FileMap::~FileMap() { reset(); }

void FileMap::reset() {
  if (base_) ::munmap(base_, mapped_);
  base_ = nullptr;
  mapped_ = 0;
}

bool FileMap::cover(int fd, int64_t length) {
  const auto wanted = static_cast<std::size_t>(std::max<int64_t>(length, 1));
  if (base_ && wanted <= mapped_) return true;
  if (unmappable_) return false;
  reset();
  // Room for the file to grow by a quarter (at least 1 MiB) before it is mapped again; pages
  // past the file's end are reserved, not read.
  const std::size_t size = wanted + std::max<std::size_t>(wanted / 4, std::size_t{1} << 20);
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    unmappable_ = true;
    return false;
  }
  base_ = p;
  mapped_ = size;
  return true;
}

}  // namespace kx::os
