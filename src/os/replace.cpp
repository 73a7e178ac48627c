/*
 * Implements AtomicReplace in a fixed order. The constructor finds the target without regard to
 * case, follows a symbolic link to the file it names, creates a hidden temporary in that file's
 * folder and gives it the target's permission bits. write appends at end_ by positioned writes.
 * commit fsyncs, closes, renames the temporary over the target and flushes the folder. The
 * destructor unlinks the temporary unless committed_ is set. replace_file and copy_file drive this
 * sequence, so each throw before the rename leaves the target untouched.
 */
#include "os/replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "os/error.h"
#include "os/folder.h"
#include "os/path.h"

namespace kx::os {

namespace {

// The file a target path stands for: the one a symbolic link points to, else the path itself.
std::string real_target(const std::string& target) {
  // lstat looks at the link itself, and realpath then resolves every link in the chain. When
  // realpath fails, for example for a link that points nowhere, the link path is returned and the
  // rename replaces the link itself.
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char buf[PATH_MAX];
    if (::realpath(target.c_str(), buf) != nullptr) return buf;
  }
  return target;
}

// A new, hidden file beside `target`: ".<name>.kx~<pid>.<n>". A name left by a crashed process
// with the same process number is skipped.
File create_temporary(const std::string& target) {
  // The counter is shared by every call in the process, and atomic so concurrent constructors get
  // distinct numbers, giving names such as ".imp0115.dbf.kx~4321.0" beside the target.
  static std::atomic<unsigned> counter{0};
  std::string prefix = join_path(parent_of(target), "." + name_of(target) + ".kx~" +
                                                        std::to_string(::getpid()) + ".");
  // Only EEXIST, a name already taken, is retried with the next number; after 1001 attempts, or on
  // any other error, the error propagates.
  for (int attempt = 0;; ++attempt) {
    std::string path = prefix + std::to_string(counter++);
    try {
      return File::open(path, File::Mode::create_new);
    } catch (const Error& e) {
      if (e.code() != EEXIST || attempt >= 1000) throw;
    }
  }
}

}  // namespace

AtomicReplace::AtomicReplace(const std::string& target)
    : target_(real_target(resolve_nocase(target))), file_(create_temporary(target_)) {
  // A missing target leaves the temporary's mode as created. The mask 07777 keeps the permission,
  // setuid, setgid and sticky bits and drops the file-type bits.
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0 && ::fchmod(file_.fd(), st.st_mode & 07777) != 0) {
    // errno is saved before unlink can change it. The temporary is removed here because a throwing
    // constructor never runs the destructor.
    int code = errno;
    ::unlink(file_.path().c_str());
    throw Error("chmod", file_.path(), code);
  }
}

AtomicReplace::~AtomicReplace() {
  // committed_ stays false after a failed commit too, so the temporary goes away. After a
  // successful rename the temporary's path names the target, so it must not be unlinked.
  if (!committed_) ::unlink(file_.path().c_str());
}

void AtomicReplace::write(std::string_view bytes) {
  // end_ counts only bytes given to write, so positioned writes through file() do not move where
  // the next append lands.
  file_.pwrite(bytes.data(), bytes.size(), end_);
  end_ += static_cast<int64_t>(bytes.size());
}

void AtomicReplace::commit(Flush flush) {
  if (committed_) throw std::logic_error("AtomicReplace committed twice: " + target_);
  // The data is forced to disk before the rename, so the target name never points at contents that
  // are not yet stored.
  if (flush == Flush::disk) file_.fsync();
  file_.close();
  if (::rename(file_.path().c_str(), target_.c_str()) != 0)
    throw Error("rename " + file_.path() + " to", target_, errno);
  // committed_ is set only after the rename succeeds. If the folder fsync below throws, the target
  // is already replaced and the destructor leaves it alone.
  committed_ = true;
  if (flush == Flush::disk) fsync_folder(parent_of(target_));
}

void replace_file(const std::string& target, std::string_view contents, Flush flush) {
  AtomicReplace replace(target);
  replace.write(contents);
  replace.commit(flush);
}

void copy_file(const std::string& from, const std::string& to) {
  File source = File::open(resolve_nocase(from), File::Mode::read);
  AtomicReplace replace(to);
  std::vector<char> buf(1 << 16);
  // The source is read in 64 KiB blocks until a short read. For 100000 bytes, 65536 bytes are read
  // and then 34464, which ends the loop. A size that is an exact multiple of 65536 ends on a read
  // of zero bytes.
  for (int64_t offset = 0;;) {
    std::size_t n = source.pread(buf.data(), buf.size(), offset);
    replace.write(std::string_view(buf.data(), n));
    offset += static_cast<int64_t>(n);
    if (n < buf.size()) break;
  }
  struct stat st;
  if (::fstat(source.fd(), &st) != 0) throw Error("stat", source.path(), errno);
  // Access and modification times are taken from the open source and set on the temporary before
  // commit, so the rename carries them to the target.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (::futimens(replace.file().fd(), times) != 0)
    throw Error("set times of", replace.temp_path(), errno);
  replace.commit();
}

}  // namespace kx::os
