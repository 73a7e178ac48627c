#include "ui/terminal_modes.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace kx::ui {
namespace {

// The signals that end the program, and those of a crash (whose earlier handler, a sanitizer's,
// still runs after ours).
constexpr int kEnding[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int kCrash[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the handler reads: set before the handlers are installed, cleared after they are removed.
const char* g_end_text = nullptr;
std::size_t g_end_size = 0;
termios g_shell_mode;
struct sigaction g_previous[NSIG];

void write_all(const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

bool is_crash(int sig) {
  for (int s : kCrash) {
    if (s == sig) return true;
  }
  return false;
}

extern "C" void end_on_signal(int sig) {
  const int saved_errno = errno;
  if (g_end_text) {
    write_all(g_end_text, g_end_size);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_shell_mode);
  }
  // The signal's own course: the default, or for a crash the handler that was there before.
  if (is_crash(sig)) {
    ::sigaction(sig, &g_previous[sig], nullptr);
  } else {
    ::signal(sig, SIG_DFL);
  }
  ::raise(sig);
  errno = saved_errno;
}

template <class F>
void for_each_signal(F f) {
  for (int s : kEnding) f(s);
  for (int s : kCrash) f(s);
}

}  // namespace

TerminalModes::TerminalModes(const termios& shell_mode, std::string restore)
    : end_text_(std::string(kOff) + restore) {
  g_shell_mode = shell_mode;
  g_end_text = end_text_.data();
  g_end_size = end_text_.size();
  struct sigaction action {};
  action.sa_handler = end_on_signal;
  sigemptyset(&action.sa_mask);
  for_each_signal([&](int s) { ::sigaction(s, &action, &g_previous[s]); });
  write_all(kOn.data(), kOn.size());
}

TerminalModes::~TerminalModes() {
  write_all(kOff.data(), kOff.size());
  for_each_signal([](int s) { ::sigaction(s, &g_previous[s], nullptr); });
  g_end_text = nullptr;
}

}  // namespace kx::ui
