// What the program takes from its command line and environment at start-up: the terminal
// number, the program folder and the drive table that maps folders stored in Windows form.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "os/drives.h"

namespace kx::shell {

// The drive table and the mapping of folders stored in Windows form live in the os layer, where
// the store maps the folder list too.
using os::DriveMap;
using os::linux_path;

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
