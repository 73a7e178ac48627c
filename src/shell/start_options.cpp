/*
 * Gathers the start-up inputs into StartOptions (environment variables, the command-line argument,
 * the current folder and the drive table) and chooses the terminal number from them. It also
 * tells, through statfs, whether a folder lies on a network file system.
 */
#include "shell/start_options.h"

#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "base/text.h"

namespace kx::shell {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A single digit is padded: "7" becomes "07"; two digits stay unchanged.
std::string zero_filled(std::string_view digits) {
  return digits.size() == 1 ? "0" + std::string(digits) : std::string(digits);
}

}  // namespace

bool on_network_file_system(const std::string& folder) {
  struct statfs st {};
  // When statfs fails, the folder counts as local, so no terminal number is asked.
  if (::statfs(folder.c_str(), &st) != 0) return false;
  switch (static_cast<uint32_t>(st.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case NCP_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CEPH_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

StartOptions StartOptions::from_environment(std::optional<std::string> argument) {
  StartOptions o;
  o.argument = std::move(argument);
  o.TERMINAL = env("TERMINAL");
  o.DKAPRIX = env("DKAPRIX");
  o.USUAR = env("USUAR");
  o.EQUIP = env("EQUIP");
  // getcwd with a null buffer allocates the path, which is freed here; when it fails,
  // current_folder stays empty.
  if (char* cwd = getcwd(nullptr, 0)) {
    o.current_folder = cwd;
    std::free(cwd);
  }
  o.drives = DriveMap::from_environment();
  return o;
}

bool valid_terminal(std::string_view s) {
  return (s.size() == 1 || s.size() == 2) && text::all_digits(s);
}

std::string terminal_number(const StartOptions& o) {
  const std::string_view from_env = text::trim(o.TERMINAL);
  // TERMINAL takes precedence over the argument: with TERMINAL " 5" the result is "05", while
  // TERMINAL "123" is ignored and the argument is tried.
  if (valid_terminal(from_env)) return zero_filled(from_env);
  if (o.argument && valid_terminal(text::trim(*o.argument)))
    return zero_filled(text::trim(*o.argument));
  return {};
}

}  // namespace kx::shell
