/*
 * Serves hand_over with the cross-process lock on the index, the index's case-insensitive path,
 * whole-file reads and the message text for failed writes. IndexLock takes an exclusive lock on a
 * separate lock file before the index is read. Read failures become the unreadable-index
 * HandoverError, and write failures are mapped through VEJAERRO.
 */
#include "exchange/handover_files.h"

#include <cerrno>
#include <vector>

#include "base/clock.h"
#include "base/cp850.h"
#include "exchange/handover.h"
#include "os/error.h"
#include "os/lock.h"
#include "os/path.h"
#include "os/replace.h"

namespace kx::exchange {

namespace {

constexpr std::string_view kLockName = ".iddeclaracoes.lock";
constexpr int64_t kLockWaitMs = 60'000;
constexpr int64_t kLockRetryMs = 20;

[[noreturn]] void unreadable() { throw HandoverError({std::string(kUnreadableIndex)}); }

// Loops because another process may create the lock file between the two opens: ENOENT leads to an
// exclusive create, and EEXIST loops back to open what now exists. Other errors are rethrown.
os::File open_or_create(const std::string& path) {
  for (;;) {
    try {
      return os::File::open(path, os::File::Mode::read_write);
    } catch (const os::Error& e) {
      if (e.code() != ENOENT) throw;
    }
    try {
      return os::File::open(path, os::File::Mode::create_new);
    } catch (const os::Error& e) {
      if (e.code() != EEXIST) throw;
    }
  }
}

}  // namespace

IndexLock::IndexLock(const std::string& data_folder) {
  try {
    file_ = open_or_create(os::resolve_nocase(os::join_path(data_folder, kLockName)));
    // Locks one byte at offset 0, retrying every 20 ms for up to a minute; a timeout and any
    // os::Error both give the unreadable-index message.
    if (!os::lock_with_timeout(file_.fd(), 0, 1, os::LockKind::exclusive, system_clock(),
                               kLockWaitMs, kLockRetryMs))
      unreadable();
  } catch (const os::Error&) {
    unreadable();
  }
}

std::string index_path(const std::string& data_folder) {
  return os::resolve_nocase(os::join_path(data_folder, kIndexName));
}

std::optional<std::string> read_file(const std::string& path) {
  try {
    const os::File f = os::File::open(path, os::File::Mode::read);
    std::string bytes(static_cast<std::size_t>(f.size()), '\0');
    // The string is shrunk to what pread returned, so a short read yields fewer bytes instead of
    // trailing zeros.
    bytes.resize(f.pread(bytes.data(), bytes.size(), 0));
    return bytes;
  } catch (const os::Error&) {
    return std::nullopt;
  }
}

// A missing index gives nullopt; one that exists but cannot be read throws.
std::optional<std::string> read_index(const std::string& path) {
  if (!os::file_exists(path)) return std::nullopt;
  std::optional<std::string> bytes = read_file(path);
  if (!bytes) unreadable();
  return bytes;
}

std::string VEJAERRO(int code, std::string_view file) {
  switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO: return std::string(kWriteFailed);
    case ENOENT: return "Erro! Arquivo " + std::string(file) + std::string(" não encontrado"_cp);
    case ENOTDIR: return std::string("Erro! Caminho não encontrado"_cp);
    case EMFILE:
    case ENFILE: return "Erro! Muitos arquivos abertos. Confira o Config e Autoexec.";
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY: return "Erro! Acesso negado. Outro terminal usando? ";
    default: {
      const std::string n = std::to_string(code);
      // Codes are padded to three columns; for example 5 gives "Erro nro:   5" and 123 is not
      // padded.
      return "Erro nro: " + std::string(n.size() < 3 ? 3 - n.size() : 0, ' ') + n;
    }
  }
}

void file_failed(const os::Error& e) { throw HandoverError({VEJAERRO(e.code(), e.path())}); }

void replace_index(const std::string& path, std::string_view bytes) {
  try {
    os::replace_file(path, bytes);
  } catch (const os::Error& e) {
    file_failed(e);
  }
}

}  // namespace kx::exchange
