// kaprix export on a generated work folder: every declaration file and the index parse.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "../os/temp_folder.h"
#include "run_command.h"

namespace {

namespace fs = std::filesystem;

using kx::e2e::Result;
using kx::e2e::run;
using kx::e2e::shell_word;

// Each test gets fresh folders, installs a program folder and generates six taxpayers with a fixed
// seed, so every run sees the same declarations.
class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    // HOME points at a temp folder, so the default data folder is created inside it and not in the
    // real home.
    kaprix_ = "KAPRIX_TODAY='14/12/2026 10:20:30' DKAPRIX=" + shell_word(program_) + " HOME=" +
              shell_word(home_.path()) + " " + shell_word(KX_KAPRIX) + " ";
    ASSERT_EQ(run(kaprix_ + "install " + shell_word(program_)).status, 0);
    ASSERT_EQ(run(kaprix_ + "generate --folder " + shell_word(program_) + " --count 6 --seed 7").status,
              0);
  }
  // TERMINAL is added on every call, so a test can change terminal_ between runs. Before that it
  // is empty.
  Result kaprix(const std::string& args) {
    return run("TERMINAL=" + terminal_ + " " + kaprix_ + args);
  }

  // tmp_ must be declared before program_, whose initializer reads it, because members are
  // initialized in declaration order.
  kx::os::testing::TempFolder tmp_, home_;
  std::string program_ = tmp_ / "prog";
  std::string kaprix_;
  std::string terminal_;
};

TEST_F(Export, AllDeclarationsGoToTheDefaultDataFolderAndParse) {
  const Result r = kaprix("export --force --folder " + shell_word(program_) + " --all");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Total: 6 declarações, 6 transferidas, 0 não transferidas\n"),
            std::string::npos)
      << r.out;
  // With no terminal configured, the declarations go under HOME in the official program's default
  // data path.
  const fs::path data = fs::path(home_.path()) / "ProgramasRFB/IRPF2015/aplicacao/dados";
  ASSERT_TRUE(fs::exists(data / "iddeclaracoes.xml")) << r.out;
  int files = 0;
  // Counts subfolders that hold an XML named after the folder itself; each true adds 1.
  for (const auto& e : fs::directory_iterator(data))
    if (e.is_directory()) files += fs::exists(e.path() / (e.path().filename().string() + ".xml"));
  EXPECT_EQ(files, 6);
  // The skip comes after the count checks, so those still run when xmllint is absent.
  if (run("command -v xmllint").status != 0) GTEST_SKIP() << "xmllint is missing";
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    if (e.path().extension() != ".xml") continue;
    const Result lint = run("xmllint --noout " + shell_word(e.path().string()));
    EXPECT_EQ(lint.status, 0) << e.path() << lint.out;
  }
}

TEST_F(Export, UnknownCpfsUsageAndTheChecksWithoutForce) {
  const std::string to = tmp_ / "dados";
  const Result unknown = kaprix("export --folder " + shell_word(program_) + " --to " + shell_word(to) +
                                " 111.444.777-35");
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.out,
            "111.444.777-35: não transferida - não cadastrado na pasta\n"
            "Total: 1 declarações, 0 transferidas, 1 não transferidas\n");
  // Each is a usage error: no CPF and no --all, --all together with a CPF, and no --folder.
  EXPECT_EQ(kaprix("export --folder " + shell_word(program_)).status, 2);
  EXPECT_EQ(kaprix("export --folder " + shell_word(program_) + " --all 11144477735").status, 2);
  EXPECT_EQ(kaprix("export --all").status, 2);

  // Without --force each line is handed over or names one of the two checks.
  const Result all = kaprix("export --folder " + shell_word(program_) + " --to " + shell_word(to) + " --all");
  std::size_t lines = 0;
  std::istringstream in(all.out);
  for (std::string line; std::getline(in, line);) {
    // Warning lines and the summary are skipped; every other line is "CPF: outcome".
    if (line.starts_with("    aviso: ") || line.starts_with("Total: ")) continue;
    const std::string rest = line.substr(line.find(": ") + 2);
    if (rest.starts_with("não transferida")) {
      EXPECT_TRUE(rest.find("PROBLEMAS de CAIXA") != std::string::npos ||
                  rest.find("já  foi entregue") != std::string::npos)
          << rest;
    } else {
      EXPECT_EQ(rest, "transferida");
    }
    ++lines;
  }
  // Exactly six outcome lines, one for each generated taxpayer.
  EXPECT_EQ(lines, 6u) << all.out;
}

TEST_F(Export, TheDataFolderIsTheTerminalsConfiguredOne) {
  // Terminal 05 gets the path C:\IRPF\DADOS once the shell and printf have each undone a level of
  // backslashes. Terminal 06 gets an empty path.
  const Result rows = run("printf 'NRO_TERM,ROTAJAVA\\n05,C:\\\\IRPF\\\\DADOS\\n06,\\n' | " +
                          shell_word(KX_KXDBF) + " append " + shell_word(program_ + "/CONFIG.DBF"));
  ASSERT_EQ(rows.status, 0) << rows.out;
  // "5" finds the row stored as 05. The export then lands in IRPF/DADOS under HOME: the drive
  // letter is dropped and backslashes become slashes.
  terminal_ = "5";
  const Result r = kaprix("export --force --folder " + shell_word(program_) + " --all");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(fs::path(home_.path()) / "IRPF/DADOS/iddeclaracoes.xml")) << r.out;
  terminal_ = "06";
  // An empty configured path refuses the export with status 1 before any declaration is handled.
  const Result blank = kaprix("export --folder " + shell_word(program_) + " --all");
  EXPECT_EQ(blank.status, 1);
  EXPECT_EQ(blank.out, "Preencha em Env Receita o Local onde está o programa da receita\n");
}

}  // namespace
