// kaprix import run as a program: a file of the official program brought into a new work folder
// and listed there, a cut file refused, and the exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../os/temp_folder.h"
#include "run_command.h"

namespace {

using kx::e2e::Result;
using kx::e2e::run;
using kx::e2e::shell_word;

// The lines of a file of 2015 (header and record 16 typed by their positions), with or without
// its closing record.
std::string file_2015(bool closed) {
  std::string header = "IRPF    2015";
  header.resize(213, ' ');
  header.replace(164, 10, "1234567890");
  header.replace(203, 10, "0987654321");
  std::string id = "16111444777" "35" "MARIA DA SILVA";
  return header + "\n" + id + "\n" + (closed ? "T9\n" : "");
}

TEST(ImportCommand, AFileIsImportedIntoANewWorkFolder) {
  kx::os::testing::TempFolder tmp;
  const std::string program = tmp / "prog", work = tmp / "trabalho";
  const std::string kaprix = "TERMINAL=05 DKAPRIX=" + shell_word(program) + " " +
                             shell_word(KX_KAPRIX) + " ";
  ASSERT_EQ(run(kaprix + "install " + shell_word(program)).status, 0);
  const std::string good = tmp / "maria.DEC", cut = tmp / "cortado.DEC";
  std::ofstream(good, std::ios::binary) << file_2015(true);
  std::ofstream(cut, std::ios::binary) << file_2015(false);

  const Result r = run(kaprix + "import --folder " + shell_word(work) + " " + shell_word(good));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, good + ": convertido 111.444.777-35 MARIA DA SILVA\n"
                          "Total: 1 arquivos, 1 convertidos, 0 já existentes, 0 não convertidos, "
                          "0 recusados\n");
  const Result listed = run(kaprix + "list --folder " + shell_word(work));
  EXPECT_NE(listed.out.find("11144477735"), std::string::npos) << listed.out;

  const Result refused = run(kaprix + "import --folder " + shell_word(work) + " " + shell_word(cut));
  EXPECT_EQ(refused.status, 1) << refused.out;
  EXPECT_EQ(refused.out.rfind(cut + ": recusado - ", 0), 0u) << refused.out;

  EXPECT_EQ(run(kaprix + "import " + shell_word(good)).status, 2);
}

}  // namespace
