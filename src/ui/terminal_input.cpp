/*
 * Reads raw terminal input for the key decoder, waiting with poll on standard input and on a pipe.
 * The SIGWINCH handler writes one byte to that pipe, so a resize wakes any wait. read_input does
 * one poll and at most one read of each. next loops over decoder output, the resize flag and
 * read_input, choosing each wait from the caller's deadline and the decoder's. The handler only
 * touches g_resize_fd, which the constructor sets and the destructor clears.
 */
#include "ui/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace kx::ui {
namespace {

int g_resize_fd = -1;
struct sigaction g_previous_winch;

extern "C" void note_resize(int) {
  const int saved_errno = errno;
  // The pipe is non-blocking, so a full pipe makes the write fail instead of blocking the handler.
  // errno is restored because the handler may interrupt code that reads it.
  if (g_resize_fd >= 0 && ::write(g_resize_fd, "r", 1) < 0) {
    // the pipe is full: a resize is noted already
  }
  errno = saved_errno;
}

// The terminal is gone: end as a hang-up ends the program.
[[noreturn]] void hang_up() {
  ::raise(SIGHUP);
  // Reached only when raising SIGHUP returns, as when the signal is ignored or caught. The exit
  // status 128 plus the signal number is the shell convention for death by that signal.
  std::_Exit(128 + SIGHUP);
}

}  // namespace

TerminalInput::TerminalInput(Clock& clock, KeyDecoder::Settings settings)
    : clock_(clock), decoder_(std::move(settings)) {
  if (::pipe2(resize_pipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::runtime_error("o terminal não pôde ser aberto (pipe)");
  }
  g_resize_fd = resize_pipe_[1];
  struct sigaction action {};
  action.sa_handler = note_resize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, &g_previous_winch);
}

// The previous handler goes back before the pipe closes, so no handler call can write to a closed
// descriptor.
TerminalInput::~TerminalInput() {
  ::sigaction(SIGWINCH, &g_previous_winch, nullptr);
  g_resize_fd = -1;
  ::close(resize_pipe_[0]);
  ::close(resize_pipe_[1]);
}

bool TerminalInput::resized() { return std::exchange(resized_, false); }

bool TerminalInput::read_input(int wait_ms) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {resize_pipe_[0], POLLIN, 0}};
  const int n = ::poll(fds, 2, wait_ms);
  if (n <= 0) return false;  // the time is up, or a signal came (a resize is in the pipe)
  if (fds[1].revents & POLLIN) {
    char drain[64];
    // Drains every byte, since several resizes before this read count as one.
    while (::read(resize_pipe_[0], drain, sizeof drain) > 0) {
    }
    resized_ = true;
  }
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buf[4096];
    const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
    if (got > 0) {
      decoder_.feed(std::string_view(buf, static_cast<std::size_t>(got)), clock_.monotonic_ms());
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      hang_up();
    }
  }
  return true;
}

std::optional<KeyDecoder::Decoded> TerminalInput::next(int64_t deadline_ms) {
  for (;;) {
    const int64_t now = clock_.monotonic_ms();
    if (auto d = decoder_.next(now)) return d;
    if (resized_) return std::nullopt;
    int64_t until = deadline_ms;
    // Waits until the earlier of the caller's deadline and the decoder's pending deadline, clamped
    // to 0..60000 ms. With the deadline 500 ms away and the decoder due in 50, poll waits 50.
    if (auto due = decoder_.deadline(); due && *due > now && (until < 0 || *due < until)) until = *due;
    const int wait = until < 0 ? -1 : static_cast<int>(std::clamp<int64_t>(until - now, 0, 60'000));
    // Only a poll that returned nothing, once the deadline has passed, ends the loop. A deadline
    // already past gives a wait of 0, so one read still happens first.
    if (!read_input(wait) && deadline_ms >= 0 && clock_.monotonic_ms() >= deadline_ms) {
      return std::nullopt;
    }
  }
}

void TerminalInput::discard() {
  while (read_input(0)) {
  }
  decoder_.discard(clock_.monotonic_ms());
}

}  // namespace kx::ui
