// Folders stored in Windows form ("C:\IR2015\CLIENTES", from tables an office brings along)
// and where they land on this system.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kx::os {

// Where a stored "X:\A\B" lands: the folder of its drive letter followed by "A/B". Every letter
// without an entry maps to `home`.
struct DriveMap {
  std::string home;
  std::map<char, std::string> drives;  // upper-case letter -> folder

  std::string root(char letter) const;

  // HOME, and KAPRIX_DRIVES with entries "D=/mnt/d;E=/srv/e" (malformed entries are ignored).
  static DriveMap from_environment();
};

// `stored` unchanged unless it starts with a drive letter and ":"; then the drive's folder, and
// the rest with "\" turned into "/". "C:" alone is the drive's folder.
std::string linux_path(std::string_view stored, const DriveMap& drives);

}  // namespace kx::os
