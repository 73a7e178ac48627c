// A command line run through the shell, its output (standard error included) and exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kx::e2e {

struct Result {
  std::string out;
  int status;
};

inline Result run(const std::string& command) {
  Result r{{}, -1};
  std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int rc = ::pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

inline std::string shell_word(const std::string& s) { return "'" + s + "'"; }

}  // namespace kx::e2e
