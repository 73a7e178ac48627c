#include "os/spawn.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "os/error.h"
#include "temp_folder.h"

namespace kx::os {
namespace {

using namespace std::chrono_literals;

SpawnResult sh(const std::string& script, SpawnOptions options = {}) {
  return run_program({"sh", "-c", script}, options);
}

TEST(RunProgram, ReportsHowTheProgramEndedAndWhatItWrote) {
  const SpawnResult r = sh("printf out; printf err >&2; exit 3");
  EXPECT_EQ(r.out, "out");
  EXPECT_EQ(r.err, "err");
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_FALSE(r.succeeded());

  const SpawnResult killed = sh("kill -TERM $$");
  EXPECT_EQ(killed.signal, SIGTERM);
  EXPECT_FALSE(killed.succeeded());

  EXPECT_TRUE(sh("true").succeeded());
}

// Each argument reaches the program as it is: nothing is read by a shell on the way.
TEST(RunProgram, PassesArgumentsLiterally) {
  const std::string tricky = "a b;$(echo x) `id` * \"'\n|";
  const SpawnResult r = run_program({"printf", "%s|", tricky, ""});
  EXPECT_TRUE(r.succeeded());
  EXPECT_EQ(r.out, tricky + "||");
}

// More than a pipe holds, both ways at once: the input is fed while the output is read.
TEST(RunProgram, FeedsInputBytesAndFilesWithoutDeadlock) {
  std::string big(3 << 20, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  SpawnOptions bytes;
  bytes.input = big;
  EXPECT_EQ(run_program({"cat"}, bytes).out, big);

  testing::TempFolder tmp;
  SpawnOptions file;
  file.input_file = tmp.write("in.bin", std::string("a\0\x1a\r\n", 5));
  EXPECT_EQ(run_program({"cat"}, file).out, std::string("a\0\x1a\r\n", 5));

  EXPECT_EQ(run_program({"cat"}).out, "");  // no input: an empty one, never the terminal
}

// A program that stops reading its input early neither blocks nor ends the caller.
TEST(RunProgram, ProgramThatIgnoresItsInput) {
  SpawnOptions o;
  o.input = std::string(1 << 20, 'x');
  const SpawnResult r = sh("head -c 3", o);
  EXPECT_EQ(r.out, "xxx");
  EXPECT_TRUE(r.succeeded());
}

TEST(RunProgram, KillsAProgramThatOutlivesItsTimeOut) {
  SpawnOptions o;
  o.timeout = 200ms;
  const auto start = std::chrono::steady_clock::now();
  const SpawnResult r = sh("printf started; exec sleep 30", o);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_TRUE(r.timed_out);
  EXPECT_FALSE(r.succeeded());
  EXPECT_EQ(r.out, "started");

  EXPECT_FALSE(sh("sleep 0.05", o).timed_out);
}

TEST(RunProgram, SetsEnvironmentOverTheInheritedOne) {
  ::setenv("KX_SPAWN_KEPT", "kept", 1);
  ::setenv("KX_SPAWN_SET", "old", 1);
  SpawnOptions o;
  o.environment = {"KX_SPAWN_SET=new", "KX_SPAWN_ADDED=added"};
  const SpawnResult r = sh("printf '%s %s %s' \"$KX_SPAWN_KEPT\" \"$KX_SPAWN_SET\" "
                           "\"$KX_SPAWN_ADDED\"; env | grep -c '^KX_SPAWN_SET='",
                           o);
  EXPECT_EQ(r.out, "kept new added1\n");
  ::unsetenv("KX_SPAWN_KEPT");
  ::unsetenv("KX_SPAWN_SET");
}

TEST(RunProgram, ThrowsWhenItCannotStart) {
  EXPECT_THROW(run_program({"kx-no-such-program"}), Error);
  testing::TempFolder tmp;
  SpawnOptions o;
  o.input_file = tmp / "missing";
  EXPECT_THROW(run_program({"cat"}, o), Error);
  const std::string not_executable = tmp.write("script", "#!/bin/sh\n");
  EXPECT_THROW(run_program({not_executable}), Error);
}

}  // namespace
}  // namespace kx::os
