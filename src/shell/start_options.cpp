#include "shell/start_options.h"

#include <unistd.h>

#include <cstdlib>

#include "base/text.h"

namespace kx::shell {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string zero_filled(std::string_view digits) {
  return digits.size() == 1 ? "0" + std::string(digits) : std::string(digits);
}

}  // namespace

StartOptions StartOptions::from_environment(std::optional<std::string> argument) {
  StartOptions o;
  o.argument = std::move(argument);
  o.TERMINAL = env("TERMINAL");
  o.DKAPRIX = env("DKAPRIX");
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
  if (valid_terminal(from_env)) return zero_filled(from_env);
  if (o.argument && valid_terminal(text::trim(*o.argument)))
    return zero_filled(text::trim(*o.argument));
  return "00";
}

}  // namespace kx::shell
