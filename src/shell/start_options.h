// What the program takes from its command line and environment at start-up: the terminal
// number, the program folder and the drive table that maps folders stored in Windows form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "os/drives.h"

namespace kx::shell {

// The drive table and the mapping of folders stored in Windows form live in the os layer, where
// the store maps the folder list too.
using os::DriveMap;
using os::linux_path;

struct StartOptions {
  std::optional<std::string> argument;  // the command-line terminal number
  std::string TERMINAL;                 // environment
  std::string DKAPRIX;                  // environment
  std::string current_folder;
  DriveMap drives;

  // Reads TERMINAL, DKAPRIX, HOME, KAPRIX_DRIVES and the current folder.
  static StartOptions from_environment(std::optional<std::string> argument);
};

// The terminal number: TERMINAL when not empty, else the argument, zero-filled to two digits.
// A value that is not one or two digits is ignored as if it had not been given; with none the
// terminal is "00" (a local drive: there is no network prompt).
std::string terminal_number(const StartOptions& o);

// Whether `s` is a terminal number as typed: one or two digits.
bool valid_terminal(std::string_view s);

}  // namespace kx::shell
