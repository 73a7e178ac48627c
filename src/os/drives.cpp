/*
 * Maps stored Windows paths to local folders. from_environment builds a DriveMap from HOME and
 * KAPRIX_DRIVES. root looks a drive letter up in either case and falls back to home. linux_path
 * replaces the "X:" prefix with that folder and turns backslashes into slashes.
 */
#include "os/drives.h"

#include <cctype>
#include <cstdlib>

#include "base/text.h"

namespace kx::os {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string DriveMap::root(char letter) const {
  auto it = drives.find(upper(letter));
  return it != drives.end() ? it->second : home;
}

DriveMap DriveMap::from_environment() {
  DriveMap map;
  map.home = env("HOME");
  const std::string listed = env("KAPRIX_DRIVES");
  for (std::string_view entry : text::split(listed, ';')) {
    entry = text::trim(entry);
    // An entry needs a letter, '=' and at least one more character, so "D=" is ignored; a repeated
    // letter keeps the last folder.
    if (entry.size() > 2 && entry[1] == '=' && is_letter(entry[0]))
      map.drives[upper(entry[0])] = std::string(entry.substr(2));
  }
  return map;
}

std::string linux_path(std::string_view stored, const DriveMap& drives) {
  if (stored.size() < 2 || stored[1] != ':' || !is_letter(stored[0])) return std::string(stored);
  std::string out = drives.root(stored[0]);
  std::string rest(stored.substr(2));
  for (char& c : rest)
    if (c == '\\') c = '/';
  while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  if (text::is_blank(rest)) return out;
  if (out.empty() || out.back() != '/') out += '/';
  return out + rest;
}

}  // namespace kx::os
