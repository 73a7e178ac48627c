// Programs inside tmux for the end-to-end tests: a private tmux server per program, its screen
// as text, keys sent to it, and kaprix started on a program folder with its environment.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "../os/temp_folder.h"
#include "base/clock.h"

namespace kx::e2e {

inline std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = ::pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

inline bool have_tmux() {
  int status = -1;
  run("tmux -V >/dev/null 2>&1", &status);
  return status == 0;
}

// One tmux server of its own (a private socket), one session running `program`.
class Tmux {
 public:
  Tmux(const std::string& program, int cols, int rows)
      : socket_("kxe2e" + std::to_string(::getpid()) + "_" + std::to_string(++count_)) {
    run(tmux() + "-f /dev/null new-session -d -s s -x " + std::to_string(cols) + " -y " +
        std::to_string(rows) + " \"TERM=tmux-256color exec '" + program + "'\"");
  }
  ~Tmux() { run(tmux() + "kill-server >/dev/null 2>&1"); }

  std::string screen(bool escapes = false) {
    return run(tmux() + "capture-pane -p " + (escapes ? "-e " : "") + "-t s 2>/dev/null");
  }
  void keys(const std::string& keys) { run(tmux() + "send-keys -t s " + keys); }
  // Raw bytes in hexadecimal ("1b 5b 41"), as another terminal would send them.
  void bytes(const std::string& hex) { run(tmux() + "send-keys -t s -H " + hex); }
  // Pastes `text` (a shell word) as a terminal pastes: bracketed when the program asked so.
  void paste(const std::string& text) {
    run(tmux() + "set-buffer -- " + text);
    run(tmux() + "paste-buffer -p -t s");
  }
  // A format of the pane ("#{mouse_sgr_flag}"), and a wait of `ms` for it to read `value`.
  std::string pane(const std::string& format) {
    std::string out = run(tmux() + "display-message -p -t s '" + format + "'");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  bool wait_for_pane(const std::string& format, const std::string& value, int64_t ms = 5000) {
    return wait_until([&] { return pane(format) == value; }, ms);
  }
  // The pane stays, dead, when its program ends, so that its state can be read.
  void keep_when_ended() { run(tmux() + "set-option -t s remain-on-exit on"); }
  void resize(int cols, int rows) {
    run(tmux() + "resize-window -t s -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }
  // Waits up to `ms` (five seconds) for `text` to appear on the screen.
  bool wait_for(const std::string& text, int64_t ms = 5000) {
    return wait_until([&] { return screen().find(text) != std::string::npos; }, ms);
  }
  // Waits up to `ms` for `text` to leave the screen.
  bool wait_for_gone(const std::string& text, int64_t ms = 5000) {
    return wait_until([&] { return screen().find(text) == std::string::npos; }, ms);
  }
  // Waits up to `ms` for the program to end (its session closes with it).
  bool wait_for_end(int64_t ms = 5000) {
    return wait_until(
        [&] {
          int status = -1;
          run(tmux() + "has-session -t s >/dev/null 2>&1", &status);
          return status != 0;
        },
        ms);
  }

 private:
  template <class F>
  bool wait_until(F done, int64_t ms) {
    Clock& clock = system_clock();
    const int64_t deadline = clock.monotonic_ms() + ms;
    while (clock.monotonic_ms() < deadline) {
      if (done()) return true;
      clock.sleep_ms(50);
    }
    return false;
  }
  std::string tmux() const { return "tmux -L " + socket_ + " "; }
  std::string socket_;
  static inline int count_ = 0;
};

class TmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed (scripts/bootstrap installs it)";
  }
};

// A script that starts kaprix on the program folder `tmp`/Kaprix with `arguments`, after setting
// the environment lines of `environment` ("export X=..."), without TERMINAL or an update server.
inline std::string kaprix_on(const os::testing::TempFolder& tmp, const std::string& name,
                             const std::string& arguments = "07",
                             const std::string& environment = "") {
  const std::string script = tmp / name;
  std::FILE* f = std::fopen(script.c_str(), "w");
  std::fprintf(f,
               "#!/bin/sh\nunset TERMINAL KAPRIX_UPDATE_URL KAPRIX_TODAY\nexport DKAPRIX='%s'\n%s\n"
               "exec '%s' %s\n",
               (tmp / "Kaprix").c_str(), environment.c_str(), KX_KAPRIX, arguments.c_str());
  std::fclose(f);
  ::chmod(script.c_str(), 0755);
  return script;
}

// `kaprix install` of the program folder `tmp`/Kaprix.
inline void install(const os::testing::TempFolder& tmp) {
  int status = -1;
  run(std::string("'") + KX_KAPRIX + "' install '" + (tmp / "Kaprix") + "' >/dev/null", &status);
  ASSERT_EQ(status, 0);
}

}  // namespace kx::e2e
