/*
 * Checks two start-option helpers. terminal_number prefers TERMINAL from the environment to the
 * argument, takes only one or two digits and pads them to two. linux_path maps stored drive-letter
 * folders onto Linux folders through a DriveMap.
 */
#include "shell/start_options.h"

#include <gtest/gtest.h>

namespace kx::shell {
namespace {

// Empty: no number given (asked on a network folder, "00" on a local one).
TEST(TerminalNumber, ComesFromTheEnvironmentThenTheArgumentAndIgnoresAnythingButOneOrTwoDigits) {
  struct Case {
    std::optional<std::string> argument;
    const char* TERMINAL;
    const char* expected;
  } cases[] = {
      {std::nullopt, "", ""}, {"7", "", "07"},        {"3", "12", "12"},
      {"42", "", "42"},       {"123", "", ""},        {"../x", "", ""},
      {"5", "ab", "05"},      {"5", "1/", "05"},      {std::nullopt, " 9 ", "09"},
      {"-1", "", ""},         {"", "", ""},
  };
  // A valid TERMINAL wins, trimmed as " 9 " gives 09. An invalid one such as ab or 1/ falls back
  // to the argument, and three digits, a sign, a path or empty text give empty.
  for (const Case& c : cases) {
    StartOptions o;
    o.argument = c.argument;
    o.TERMINAL = c.TERMINAL;
    EXPECT_EQ(terminal_number(o), c.expected)
        << "argument " << c.argument.value_or("<none>") << ", TERMINAL " << c.TERMINAL;
  }
}

TEST(LinuxPath, StoredWindowsFoldersMapThroughTheDriveTable) {
  DriveMap drives{"/home/ana", {{'D', "/mnt/dados"}}};
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\KAPRIX14", "/home/ana/KAPRIX14"},
      {"c:\\Arquivos de Programas RFB\\IRPF2015", "/home/ana/Arquivos de Programas RFB/IRPF2015"},
      {"D:\\Clientes\\2015\\", "/mnt/dados/Clientes/2015/"},
      {"d:", "/mnt/dados"},
      {"E:\\", "/home/ana"},
      {"/srv/kaprix/Dados", "/srv/kaprix/Dados"},  // a Linux folder is kept as typed
      {"", ""},
  };
  // Letters match in either case, and letters missing from the table, C and E here, go to the home
  // folder. Backslashes become slashes and a trailing one is kept.
  for (const auto& [stored, expected] : cases) EXPECT_EQ(linux_path(stored, drives), expected) << stored;
}

}  // namespace
}  // namespace kx::shell
