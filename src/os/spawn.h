// Running another program without a shell: an argument vector handed to posix_spawnp, its
// standard input fed from a file or from bytes, its output and errors captured, its time bounded.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace kx::os {

struct SpawnOptions {
  // Standard input: the file `input_file`, else the bytes `input`, else /dev/null. At most one
  // of the two is given.
  std::optional<std::string> input_file;
  std::optional<std::string> input;
  // "NAME=value" entries set over the inherited environment.
  std::vector<std::string> environment;
  // Past this the program is killed; zero waits for as long as it runs.
  std::chrono::milliseconds timeout{0};
};

struct SpawnResult {
  int exit_code = -1;     // the program's exit status when it ended by itself
  int signal = 0;         // the signal that ended it, else 0
  bool timed_out = false;  // killed because it outlived the time-out
  std::string out, err;   // everything it wrote to its standard output and error

  bool succeeded() const { return !timed_out && signal == 0 && exit_code == 0; }
};

// Starts argv[0] (searched on PATH when it holds no "/") with `argv` as its arguments, waits for
// it and returns what it did. Throws os::Error when it cannot be started (no such program, no
// permission, no input file) or the waiting itself fails.
SpawnResult run_program(const std::vector<std::string>& argv, const SpawnOptions& options = {});

}  // namespace kx::os
