/*
 * Wraps one owned POSIX descriptor. open maps a Mode to open flags and throws Error on failure.
 * Moves hand the descriptor over and leave -1 behind. pread and pwrite loop until the full count
 * is done or the file ends. read_file chains open, size and pread_exact.
 */
#include "os/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "os/error.h"

namespace kx::os {

File File::open(const std::string& path, Mode mode) {
  // O_CLOEXEC keeps the descriptor out of programs this process executes.
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::read: flags |= O_RDONLY; break;
    case Mode::read_write: flags |= O_RDWR; break;
    case Mode::create_new: flags |= O_RDWR | O_CREAT | O_EXCL; break;
  }
  // Reads leave the access time alone: otherwise, on a file another process keeps writing,
  // nearly every read changes the file's inode too. Only the file's owner may ask for it.
  int fd;
  int no_atime = O_NOATIME;
  for (;;) {
    // The 0666 mode applies only with O_CREAT, and the umask reduces it further.
    fd = ::open(path.c_str(), flags | no_atime, 0666);
    if (fd >= 0) break;
    if (errno == EINTR) continue;
    // EPERM is retried once, without O_NOATIME. Any other error, or a second EPERM, ends the loop.
    if (errno != EPERM || no_atime == 0) break;
    no_atime = 0;  // a file of another owner
  }
  if (fd < 0) throw Error(mode == Mode::create_new ? "create" : "open", path, errno);
  return File(fd, path);
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // Assignment closes the current descriptor quietly before taking the other one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t File::pread(void* buf, std::size_t n, int64_t offset) const {
  auto* p = static_cast<char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    // The offset advances by `done`, so a short read resumes where it stopped.
    ssize_t r = ::pread(fd_, p + done, n - done, offset + static_cast<int64_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      throw Error("read", path_, errno);
    }
    // A zero return is the end of the file, and the count so far is returned.
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

void File::pread_exact(void* buf, std::size_t n, int64_t offset) const {
  if (pread(buf, n, offset) != n) throw Error("short read in", path_, 0);
}

void File::pwrite(const void* buf, std::size_t n, int64_t offset) {
  const auto* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::pwrite(fd_, p + done, n - done, offset + static_cast<int64_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      throw Error("write", path_, errno);
    }
    // A write of zero bytes with bytes still pending would loop forever, so it is reported as EIO.
    if (r == 0) throw Error("write", path_, EIO);
    done += static_cast<std::size_t>(r);
  }
}

int64_t File::size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) throw Error("stat", path_, errno);
  return st.st_size;
}

void File::truncate(int64_t size) {
  int r;
  do {
    r = ::ftruncate(fd_, size);
  } while (r != 0 && errno == EINTR);
  if (r != 0) throw Error("truncate", path_, errno);
}

void File::fsync() {
  if (::fsync(fd_) != 0) throw Error("fsync", path_, errno);
}

void File::close() {
  if (fd_ < 0) return;
  // fd_ is cleared first, so after a throw the object is closed and the destructor does not close
  // again.
  int fd = std::exchange(fd_, -1);
  // The descriptor is released even when close reports an error; retrying could close another.
  if (::close(fd) != 0 && errno != EINTR) throw Error("close", path_, errno);
}

std::string read_file(const std::string& path) {
  const File file = File::open(path, File::Mode::read);
  // The size is read once. A file that shrinks before the read throws a short read, and bytes it
  // gains are not read.
  std::string bytes(static_cast<std::size_t>(file.size()), '\0');
  file.pread_exact(bytes.data(), bytes.size(), 0);
  return bytes;
}

}  // namespace kx::os
