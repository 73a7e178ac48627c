// A private CUPS scheduler for tests: its own server root, spool, state and log folders in a
// temporary folder, listening only on a socket there; CUPS_SERVER points the CUPS clients (lp,
// lpstat) at it while it runs. A queue hands every job to a small capture backend in the
// server's own program folder, which stores the job's bytes as they arrive (a `file:` device
// receives nothing from a raw queue when no CUPS filters are installed).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "os/spawn.h"

extern char** environ;

namespace kx::testing::cups {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class CupsServer {
 public:
  CupsServer() {
    std::string pattern = (fs::temp_directory_path() / "kx_cups_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::permissions(root_, fs::perms::all);  // the scheduler's user reaches the jobs' folders
    for (const char* d : {"conf", "spool", "tmp", "cache", "state", "log", "bin/backend", "jobs"})
      fs::create_directories(root_ / d);
    fs::permissions(root_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(root_ / "jobs", fs::perms::all);
    for (const char* d : {"daemon", "notifier"})
      fs::create_directory_symlink(fs::path("/usr/lib/cups") / d, root_ / "bin" / d);
    write(root_ / "bin/backend/kxcapture",
          "#!/bin/sh\n"
          "[ $# -eq 0 ] && { echo 'direct kxcapture \"Unknown\" \"Test capture\"'; exit 0; }\n"
          "dir=\"${DEVICE_URI#kxcapture:}\"\n"
          "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$dir/.$1\" && "
          "mv \"$dir/.$1\" \"$dir/job-$1\"\n");
    fs::permissions(root_ / "bin/backend/kxcapture", fs::perms::owner_all);
    socket_ = (root_ / "cups.sock").string();
    write(root_ / "conf/cupsd.conf", "Listen " + socket_ +
                                         "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                         "<Location />\n  Order allow,deny\n  Allow all\n"
                                         "</Location>\n");
    const group* own_group = ::getgrgid(::getgid());
    write(root_ / "conf/cups-files.conf",
          "ServerRoot " + (root_ / "conf").string() + "\nServerBin " + (root_ / "bin").string() +
              "\nRequestRoot " + (root_ / "spool").string() + "\nTempDir " +
              (root_ / "tmp").string() + "\nCacheDir " + (root_ / "cache").string() +
              "\nStateDir " + (root_ / "state").string() + "\nErrorLog " +
              (root_ / "log/error_log").string() + "\nAccessLog " +
              (root_ / "log/access_log").string() + "\nPageLog " +
              (root_ / "log/page_log").string() + "\n" +
              (own_group ? "SystemGroup " + std::string(own_group->gr_name) + "\n" : ""));
    start();
  }

  ~CupsServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (previous_server_) ::setenv("CUPS_SERVER", previous_server_->c_str(), 1);
    else ::unsetenv("CUPS_SERVER");
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  fs::path folder() const { return root_; }

  // A new queue, enabled and accepting jobs; its jobs land in jobs/<name>/.
  void add_queue(const std::string& name) {
    fs::create_directories(root_ / "jobs" / name);
    fs::permissions(root_ / "jobs" / name, fs::perms::all);
    admin({"lpadmin", "-p", name, "-E", "-v", "kxcapture:" + (root_ / "jobs" / name).string()});
  }
  // Runs a CUPS command against this server; throws when it fails.
  void admin(const std::vector<std::string>& command) const {
    const os::SpawnResult r = os::run_program(command, timed());
    if (!r.succeeded()) throw std::runtime_error(command[0] + " failed: " + r.err);
  }

  // The jobs delivered to `queue`, in the order they were taken, once there are `count` of them
  // (or what there is after ten seconds).
  std::vector<std::string> jobs(const std::string& queue, std::size_t count = 1) const {
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    for (;;) {
      std::vector<std::pair<int, std::string>> found;
      for (const auto& e : fs::directory_iterator(root_ / "jobs" / queue)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("job-", 0) == 0) found.emplace_back(std::stoi(name.substr(4)), e.path());
      }
      if (found.size() >= count || std::chrono::steady_clock::now() > give_up) {
        std::sort(found.begin(), found.end());
        std::vector<std::string> contents;
        for (const auto& [id, path] : found) {
          std::ifstream in(path, std::ios::binary);
          contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return contents;
      }
      std::this_thread::sleep_for(20ms);
    }
  }

  // The jobs CUPS still holds for `queue` (not completed), as `lpstat -o` lists them.
  std::string pending(const std::string& queue) const {
    return os::run_program({"lpstat", "-o", queue}, timed()).out;
  }

 private:
  static void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  os::SpawnOptions timed() const {
    os::SpawnOptions o;
    o.environment = {"LC_ALL=C", "CUPS_SERVER=" + socket_};
    o.timeout = 20s;
    return o;
  }

  void start() {
    std::vector<std::string> args = {"cupsd", "-f", "-c", (root_ / "conf/cupsd.conf").string(),
                                     "-s", (root_ / "conf/cups-files.conf").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = (root_ / "log/cupsd.out").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawnp(&pid_, "cupsd", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = -1;
      throw std::runtime_error("cannot start cupsd (package cups-daemon)");
    }
    const auto give_up = std::chrono::steady_clock::now() + 15s;
    while (!running()) {
      if (std::chrono::steady_clock::now() > give_up || ::waitpid(pid_, nullptr, WNOHANG) != 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("cupsd did not start; see " + log);
      }
      std::this_thread::sleep_for(50ms);
    }
    if (const char* s = std::getenv("CUPS_SERVER")) previous_server_ = s;
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
  }

  bool running() const {
    if (!fs::exists(socket_)) return false;
    const os::SpawnResult r = os::run_program({"lpstat", "-r"}, timed());
    return r.out.find("scheduler is running") != std::string::npos;
  }

  fs::path root_;
  std::string socket_;
  std::optional<std::string> previous_server_;
  pid_t pid_ = -1;
};

}  // namespace kx::testing::cups
