/*
 * Runs a program with fds 0–2 wired through posix_spawn file actions: stdin from a file, a pipe or
 * /dev/null, and stdout and stderr into pipes. It passes an environment merged with overrides and
 * starts the program with a cleared signal mask. The parent closes its copies of the program's
 * pipe ends, then polls a pidfd together with its non-blocking pipe ends. It drains output, feeds
 * input and checks a deadline until the pidfd reports the end or time runs out. Fd, SigpipeHeld,
 * Child and SpawnSetup release their resources in destructors, so a throw closes descriptors,
 * restores the signal mask and kills and reaps a started program.
 */
#include "os/spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string_view>

#include "os/error.h"

// The process environment, walked by merged_environment.
extern char** environ;

namespace kx::os {
namespace {

using Clock = std::chrono::steady_clock;

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  // Move-assignment swaps, so the descriptor previously held is closed when the moved-from
  // temporary is destroyed.
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  ~Fd() { close(); }
  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read, write;
};

Pipe make_pipe() {
  int p[2];
  // Both ends are close-on-exec, so the program inherits only the copies that dup2 places on 0–2,
  // which do not carry the flag.
  if (::pipe2(p, O_CLOEXEC) != 0) throw Error("pipe", "", errno);
  return {Fd(p[0]), Fd(p[1])};
}

void set_nonblocking(const Fd& fd) {
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);
}

// The text before the first '=', or the whole entry when it has none.
std::string_view name_of_entry(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// The inherited environment with `overrides` replacing entries of the same name.
std::vector<std::string> merged_environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    // Entries match by name only. An override "TZ=UTC" drops the inherited TZ entry, and every
    // override is appended in the order given, so a name given twice appears twice.
    const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) {
      return name_of_entry(o) == name_of_entry(entry);
    });
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

// The pointers refer into the strings' buffers, so `strings` must stay alive and unchanged while
// they are used. The final nullptr ends the list as posix_spawnp requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// SIGPIPE held back while this thread writes to the program's input: a program that stops
// reading gives EPIPE instead of ending this process. A SIGPIPE raised meanwhile is consumed.
class SigpipeHeld {
 public:
  // This blocks SIGPIPE for the calling thread only and records whether one was already pending.
  // The destructor then consumes only a SIGPIPE raised while the mask was held.
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHeld() {
    sigset_t pending;
    sigpending(&pending);
    if (!was_pending_ && sigismember(&pending, SIGPIPE) == 1) {
      // A zero timeout makes sigtimedwait take the pending signal without waiting, before the old
      // mask is restored.
      const timespec none{};
      sigtimedwait(&pipe_, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_, old_;
  bool was_pending_ = false;
};

// The started program; one that is not waited for by the end is killed and reaped.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  // A started program that was never waited for is killed and reaped, which is what happens when
  // run_program throws after the spawn.
  ~Child() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    wait();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  void kill() const { ::kill(pid_, SIGKILL); }
  // Reaps the program; its wait status.
  int wait() {
    int status = 0;
    // Only EINTR is retried. pid_ is reset so the destructor neither signals nor waits again.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

class SpawnSetup {
 public:
  // Whatever signal mask or SIGPIPE disposition this process has, the program starts with no
  // signal blocked and SIGPIPE at its default action.
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

// Reads what is there without waiting; closes `fd` at its end.
void drain(Fd& fd, std::string& into) {
  char buf[65536];
  // EINTR reads again. EAGAIN returns with the descriptor open for the next poll. End of file or
  // any other error closes it.
  while (fd.is_open()) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      fd.close();
    } else if (errno == EAGAIN) {
      return;
    }
  }
}

// Writes what the pipe takes now; closes `fd` once all is written or the program stopped reading.
void feed(Fd& fd, std::string_view bytes, std::size_t& written) {
  // Writes go in chunks of at most 64 KiB. EAGAIN returns with `written` kept, so the next POLLOUT
  // resumes at that offset.
  while (fd.is_open() && written < bytes.size()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - written, 65536);
    const ssize_t n = ::write(fd.get(), bytes.data() + written, chunk);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (errno == EAGAIN) {
      return;
    } else if (errno != EINTR) {
      fd.close();  // EPIPE: the rest is not wanted
    }
  }
  // Reached only when everything is written or the descriptor is already closed. Closing the write
  // end gives the program end of file on its input.
  fd.close();
}

}  // namespace

SpawnResult run_program(const std::vector<std::string>& argv, const SpawnOptions& options) {
  if (argv.empty()) throw std::invalid_argument("run_program: no program");
  if (options.input_file && options.input)
    throw std::invalid_argument("run_program: input from a file and from bytes");

  SpawnSetup setup;
  Fd input_file;
  // `input` stays two closed Fds unless bytes are given, and poll then ignores its slot.
  Pipe input, output = make_pipe(), errors = make_pipe();
  if (options.input_file) {
    input_file = Fd(::open(options.input_file->c_str(), O_RDONLY | O_CLOEXEC));
    if (!input_file.is_open()) throw Error("open", *options.input_file, errno);
    // The file is kept open in the parent until the spawn has duplicated it onto the program's fd
    // 0.
    posix_spawn_file_actions_adddup2(&setup.actions, input_file.get(), 0);
  } else if (options.input) {
    input = make_pipe();
    posix_spawn_file_actions_adddup2(&setup.actions, input.read.get(), 0);
  } else {
    // A program that reads its input sees end of file at once instead of reading this process's
    // own stdin.
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&setup.actions, output.write.get(), 1);
  posix_spawn_file_actions_adddup2(&setup.actions, errors.write.get(), 2);

  // The copy exists because pointers needs writable buffers, while argv is const.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = merged_environment(options.environment);
  const std::vector<char*> arg_pointers = pointers(args), env_pointers = pointers(env);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0].c_str(), &setup.actions, &setup.attributes,
                              arg_pointers.data(), env_pointers.data());
  // posix_spawnp returns its error number instead of setting errno.
  if (rc != 0) throw Error("start", argv[0], rc);
  Child child(pid);
  // The parent's copies of the program's ends are closed so that the output pipes reach end of
  // file once the program's side closes. A program that stops reading its input then makes writes
  // fail with EPIPE.
  input_file.close();
  input.read.close();
  output.write.close();
  errors.write.close();
  // The pidfd becomes readable when the process ends, which lets poll watch the exit together with
  // the pipes.
  const Fd ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));  // readable once it ends
  if (!ended.is_open()) throw Error("watch", argv[0], errno);
  set_nonblocking(output.read);
  set_nonblocking(errors.read);
  if (input.write.is_open()) set_nonblocking(input.write);

  SpawnResult result;
  std::optional<SigpipeHeld> sigpipe_held;
  // SIGPIPE is held only while there are bytes to feed.
  if (options.input) sigpipe_held.emplace();
  std::size_t written = 0;
  const auto deadline = Clock::now() + options.timeout;
  for (bool exited = false; !exited;) {
    int wait_ms = -1;
    if (options.timeout.count() > 0) {
      // Rounding up means a remaining 0.4 ms waits 1 ms instead of polling with 0. The cap of 2^30
      // ms keeps the value within int.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) {
        // The killed program is reaped below, so its status also fills result.signal with SIGKILL.
        child.kill();
        result.timed_out = true;
        break;
      }
      wait_ms = static_cast<int>(std::min<long long>(left.count(), 1 << 30));
    }
    pollfd fds[4] = {{ended.get(), POLLIN, 0},
                     {output.read.get(), POLLIN, 0},
                     {errors.read.get(), POLLIN, 0},
                     {input.write.get(), POLLOUT, 0}};  // a closed one (-1) is ignored
    if (::poll(fds, 4, wait_ms) < 0) {
      if (errno == EINTR) continue;
      throw Error("wait for", argv[0], errno);
    }
    // Any event, including hang-up or error, calls drain, which then closes the pipe at its end.
    if (fds[1].revents != 0) drain(output.read, result.out);
    if (fds[2].revents != 0) drain(errors.read, result.err);
    if (fds[3].revents != 0) feed(input.write, *options.input, written);
    // The exit is noted only after this round's output is taken and input fed.
    exited = fds[0].revents != 0;
  }
  // What the program wrote before it ended is still in the pipes.
  drain(output.read, result.out);
  drain(errors.read, result.err);
  const int status = child.wait();
  // exit_code stays -1 when a signal ended the program.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace kx::os
