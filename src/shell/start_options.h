// What the program takes from its command line and environment at start-up: the terminal
// number, the program folder and the drive table that maps folders stored in Windows form.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kx::shell {

// Where a stored "X:\A\B" lands: the folder of its drive letter followed by "A/B". Every letter
// without an entry maps to `home`. KAPRIX_DRIVES lists entries as "D=/mnt/d;E=/srv/e".
struct DriveMap {
  std::string home;
  std::map<char, std::string> drives;  // upper-case letter -> folder

  std::string root(char letter) const;
};

// `stored` unchanged unless it starts with a drive letter and ":"; then the drive's folder, and
// the rest with "\" turned into "/". "C:" alone is the drive's folder.
std::string linux_path(std::string_view stored, const DriveMap& drives);

// Whether `folder` lies on a network file system (NFS, SMB/CIFS, NetWare, Coda, AFS, Ceph). False
// when it cannot be told.
bool on_network_file_system(const std::string& folder);

struct StartOptions {
  std::optional<std::string> argument;  // the command-line terminal number
  std::string TERMINAL;                 // environment
  std::string DKAPRIX;                  // environment
  std::string USUAR;                    // environment: the user named in the terminal prompt
  std::string EQUIP;                    // environment: the terminal number the prompt proposes
  std::string current_folder;
  DriveMap drives;
  // Whether the program folder is on a network file system: the terminal number is then asked.
  std::function<bool(const std::string& folder)> on_network = on_network_file_system;

  // Reads TERMINAL, DKAPRIX, USUAR, EQUIP, HOME, KAPRIX_DRIVES and the current folder.
  static StartOptions from_environment(std::optional<std::string> argument);
};

// The terminal number given: TERMINAL when not empty, else the argument, zero-filled to two
// digits. A value that is not one or two digits is ignored as if it had not been given. Empty
// when none is given: the program asks for it on a network folder and takes "00" on a local one.
std::string terminal_number(const StartOptions& o);

// Whether `s` is a terminal number as typed: one or two digits.
bool valid_terminal(std::string_view s);

}  // namespace kx::shell
