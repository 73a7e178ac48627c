// kaprix print on a generated work folder: the printer stream and its PDF, a run of several
// taxpayers against each printed alone, the printer record of a terminal, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../os/temp_folder.h"
#include "print/stream_pages.h"
#include "run_command.h"

namespace {

namespace fs = std::filesystem;

using kx::e2e::read_file;
using kx::e2e::Result;
using kx::e2e::run;
using kx::e2e::shell_word;
using kx::e2e::snapshot;

// The suite's tests share one temporary folder, its program folder "prog" and the three CPFs
// listed in it, all made once by SetUpTestSuite. Print's terminal test adds a record to
// CONFIMP.DBF that stays there for the rest of the suite.
class Print : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { make_folder(5); }
  // A folder of three generated declarations.
  static void make_folder(int seed) {
    // A new folder on each call: PrintGains calls make_folder again with its own seed and inherits
    // TearDownTestSuite, which deletes it. An ASSERT failing here only returns from make_folder.
    tmp_ = new kx::os::testing::TempFolder;
    ASSERT_EQ(kaprix("install " + shell_word(program())).status, 0);
    ASSERT_EQ(kaprix("generate --folder " + shell_word(program()) + " --count 3 --seed " +
                     std::to_string(seed))
                  .status,
              0);
    // cpfs_ is static and so is shared with PrintGains, which refills it for its own folder.
    cpfs_.clear();
    const Result list = kaprix("list --folder " + shell_word(program()));
    std::istringstream lines(list.out);
    std::string line;
    // Each line after the header starts with the CPF up to the first comma: "11144477735,MARIA
    // TESTE,2,0.00,0.00" gives "11144477735".
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) cpfs_.push_back(line.substr(0, line.find(',')));
    ASSERT_EQ(cpfs_.size(), 3u) << list.out;
  }
  static void TearDownTestSuite() { delete tmp_; }

  static std::string program() { return *tmp_ / "prog"; }
  // KAPRIX_TODAY fixes the day the program takes as today, and DKAPRIX points it at this suite's
  // program folder.
  static Result kaprix(const std::string& args) {
    return run("KAPRIX_TODAY='14/12/2026 10:20:30' DKAPRIX=" + shell_word(program()) + " " +
               shell_word(KX_KAPRIX) + " " + args);
  }
  // `print` on the folder into the text file `name` (under the temporary folder).
  static Result print(const std::string& args, const std::string& name) {
    // `args` go last, so callers end them with the CPFs or "--all".
    return kaprix("print --folder " + shell_word(program()) + " --text " +
                  shell_word(*tmp_ / name) + " " + args);
  }
  static std::vector<kx::print::StreamPage> pages(const std::string& name) {
    return kx::print::stream_pages(read_file(*tmp_ / name));
  }
  // The page counts of the output's lines "CPF NAME: N páginas", and of its total line.
  static std::vector<int> counts(const std::string& out) {
    std::vector<int> n;
    // Group 1 matches on a taxpayer's line and group 2 on the total line, so the counts keep the
    // output's order. "111.444.777-35 MARIA: 5 páginas" gives 5. Lines of any other shape are
    // skipped.
    const std::regex line(
        R"(^\d{3}\.\d{3}\.\d{3}-\d{2} .*: (\d+) páginas$|^Total: \d+ declarações, (\d+) páginas$)");
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
      std::smatch m;
      if (std::regex_match(l, m, line))
        n.push_back(std::stoi(m[1].matched ? m[1].str() : m[2].str()));
    }
    return n;
  }

  static kx::os::testing::TempFolder* tmp_;
  static std::vector<std::string> cpfs_;
};

kx::os::testing::TempFolder* Print::tmp_ = nullptr;
std::vector<std::string> Print::cpfs_;

TEST_F(Print, TheTextIsThePrintFileAndThePdfHasItsPages) {
  const auto before = snapshot(program());
  const Result r = kaprix("print --folder " + shell_word(program()) + " --text " +
                          shell_word(*tmp_ / "one.txt") + " --pdf " +
                          shell_word(*tmp_ / "one.pdf") + " " + cpfs_[0]);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<int> n = counts(r.out);
  // One taxpayer gives exactly two counts: its own line and the total, which must be equal.
  ASSERT_EQ(n.size(), 2u) << r.out;
  EXPECT_EQ(n[0], n[1]);
  EXPECT_GT(n[0], 2);
  const std::string text = read_file(*tmp_ / "one.txt");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\x1a');
  // The byte 0x1a is the text's last byte and appears nowhere before it.
  EXPECT_EQ(text.find('\x1a'), text.size() - 1);
  EXPECT_EQ(static_cast<int>(pages("one.txt").size()), n[0]);
  // snapshot holds every regular file's bytes, so any file written, removed or changed in the
  // folder fails this.
  EXPECT_EQ(snapshot(program()), before) << "the folder is only read";

  // The PDF checks are skipped without poppler-utils, but the text checks above have already run.
  if (run("command -v pdfinfo").status != 0) GTEST_SKIP() << "poppler-utils is missing";
  const Result info = run("pdfinfo " + shell_word(*tmp_ / "one.pdf"));
  EXPECT_NE(info.out.find("Pages:           " + std::to_string(n[0]) + "\n"), std::string::npos)
      << info.out;
  const Result words = run("pdftotext -layout " + shell_word(*tmp_ / "one.pdf") + " -");
  EXPECT_NE(words.out.find("IMPOSTO DE RENDA - PESSOA FISICA"), std::string::npos);
}

TEST_F(Print, SeveralTaxpayersPrintWhatEachPrintsAlone) {
  // Two passes: the default options, then item 2, pages 4 and two copies. The trailing space lets
  // a CPF follow.
  for (const std::string& args : {std::string(), std::string("--item 2 --pages 4 --copies 2 ")}) {
    std::vector<kx::print::StreamPage> each;
    std::vector<int> alone;
    for (std::size_t i = 0; i < cpfs_.size(); ++i) {
      const std::string name = "alone" + std::to_string(i) + ".txt";
      const Result r = print(args + cpfs_[i], name);
      ASSERT_EQ(r.status, 0) << r.out;
      alone.push_back(counts(r.out).at(0));
      // The pages of each taxpayer printed alone are appended in the folder's list order.
      for (auto& p : pages(name)) each.push_back(p);
    }
    const Result all = print(args + "--all", "all.txt");
    ASSERT_EQ(all.status, 0) << all.out;
    // "--all" must print exactly those pages in that same order.
    EXPECT_TRUE(pages("all.txt") == each) << args;
    std::vector<int> expected = alone;
    // The expected counts are each taxpayer's count, then a total equal to all the pages.
    expected.push_back(static_cast<int>(each.size()));
    EXPECT_EQ(counts(all.out), expected) << all.out;
    // The CPFs in the order given.
    const Result reversed = print(args + cpfs_[2] + " " + cpfs_[1], "reversed.txt");
    ASSERT_EQ(reversed.status, 0) << reversed.out;
    EXPECT_EQ(counts(reversed.out), (std::vector<int>{alone[2], alone[1], alone[2] + alone[1]}));
  }
}

TEST_F(Print, TheTerminalsPrinterRecordGivesTheControlStrings) {
  const std::string dbf = program() + "/CONFIMP.DBF";
  ASSERT_TRUE(fs::exists(dbf));
  // kxdbf append reads CSV from standard input, a header line and then one record, into the table.
  ASSERT_EQ(run("printf 'NRO_TERM,NOMEIMP,SEQ0,SEQ1\\n07,MATRICIAL,<027>@,<015>\\n' | " +
                shell_word(KX_KXDBF) + " append " + shell_word(dbf))
                .status,
            0);
  const auto before = read_file(dbf);
  // "7" is given with one digit, yet the output must still take terminal 07's record. "08" has no
  // record.
  ASSERT_EQ(print("--terminal 7 " + cpfs_[0], "t07.txt").status, 0);
  ASSERT_EQ(print("--terminal 08 " + cpfs_[0], "t08.txt").status, 0);
  const std::string t07 = read_file(*tmp_ / "t07.txt"), t08 = read_file(*tmp_ / "t08.txt");
  // Terminal 07's model: ESC @ before 80-column text and separators of 79; terminal 08 has no
  // record: "NAO DOS", DC2 and 80.
  EXPECT_NE(t07.find("\x1b@" + std::string(79, '-') + "\r\n"), std::string::npos);
  EXPECT_EQ(t07.find("\n" + std::string(80, '-') + "\r"), std::string::npos);
  EXPECT_EQ(t07.find('\x12'), std::string::npos);
  EXPECT_NE(t08.find("\x12" + std::string(80, '-') + "\r\n"), std::string::npos);
  // Printing only reads the printer table.
  EXPECT_EQ(read_file(dbf), before);
}

TEST_F(Print, RefusalsWriteNothing) {
  // Neither file may exist after any refused case.
  const std::string text = *tmp_ / "refused.txt", pdf = *tmp_ / "refused.pdf";
  const std::string both = " --text " + shell_word(text) + " --pdf " + shell_word(pdf) + " ";
  const std::string folder = "print --folder " + shell_word(program());
  // The expected exit status of each command line: 1 for a CPF missing from the folder, 2 for the
  // other cases.
  const struct {
    std::string args;
    int status;
  } cases[] = {
      {folder + both + cpfs_[0] + " 11144477735", 1},  // not in the folder
      {folder + both + "--all " + cpfs_[0], 2},
      {folder + both, 2},
      {folder + " " + cpfs_[0], 2},  // neither --text nor --pdf
      {folder + both + "--pages 12 " + cpfs_[0], 2},
      {folder + both + "--copies 0 " + cpfs_[0], 2},
      {folder + both + "--item 3 " + cpfs_[0], 2},
      {folder + both + "--colour " + cpfs_[0], 2},
      {"print" + both + cpfs_[0], 2},
  };
  for (const auto& c : cases) {
    const Result r = kaprix(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    // Nothing removes the files, so a file written by one case also fails every later case.
    EXPECT_FALSE(fs::exists(text) || fs::exists(pdf)) << c.args;
  }
  // An output path inside a folder that does not exist gives status 1, for the text and for the
  // PDF.
  const Result unwritable = kaprix(folder + " --text " + shell_word(*tmp_ / "no/such/folder.txt") +
                                   " " + cpfs_[0]);
  EXPECT_EQ(unwritable.status, 1) << unwritable.out;
  const Result no_pdf = kaprix(folder + " --pdf " + shell_word(*tmp_ / "no/such/folder.pdf") +
                               " " + cpfs_[0]);
  EXPECT_EQ(no_pdf.status, 1) << no_pdf.out;
}

// Print item 6 on a folder whose declarations have capital gains.
class PrintGains : public Print {
 protected:
  // Seed 1 gives a folder whose declarations have capital-gain sales, which the tests below
  // require.
  static void SetUpTestSuite() { make_folder(1); }

  // "CPF N" of each capital-gain sale of kinds 1 to 3 in the folder, by CPF and number.
  static std::vector<std::string> sales() {
    const Result dump =
        run(shell_word(KX_KXDBF) + " dump " + shell_word(program() + "/IMP0715.DBF"));
    std::vector<std::string> found;
    std::istringstream lines(dump.out);
    std::string line;
    std::getline(lines, line);  // CPF,CPFALIEN,BEM_NRO,RVAR_NRO,DAY_TRADE,TIPO_BEM,...
    while (std::getline(lines, line)) {
      std::vector<std::string> f;
      std::istringstream cells(line);
      // Only the first six cells are read; f[5] is TIPO_BEM after the header. An empty kind is
      // skipped, and kinds up to 3 are kept.
      for (std::string cell; f.size() < 6 && std::getline(cells, cell, ',');) f.push_back(cell);
      // The number is padded to two characters: CPF 11144477735 with sale 7 gives "11144477735
      // 7". This matches the two columns read from the printed page.
      if (f.size() == 6 && !f[5].empty() && std::stoi(f[5]) <= 3)
        found.push_back(f[0] + " " + (f[2].size() < 2 ? " " : "") + f[2]);
    }
    // With the padding, the string sort orders the sales by CPF and then by number for numbers up
    // to 99.
    std::sort(found.begin(), found.end());
    return found;
  }
  // "CPF N" of the statements on the pages, once each ("" for pages of other reports).
  static std::vector<std::string> statements(const std::vector<kx::print::StreamPage>& pages) {
    std::vector<std::string> found;
    for (const auto& p : pages) {
      std::string id;
      // A page is a statement when its third line starts with the title. Its id is the 14
      // characters at column 6 of the second line with dots and dash removed, then the two
      // characters at column 52 of the third line.
      if (p.size() > 2 &&
          p[2].text.starts_with(" DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL N."))
        id = std::regex_replace(p[1].text.substr(6, 14), std::regex("[.-]"), "") + " " +
             p[2].text.substr(52, 2);
      // Repeated ids next to each other collapse, so a statement over several pages counts once. A
      // run of other pages also gives a single "".
      if (found.empty() || found.back() != id) found.push_back(id);
    }
    return found;
  }
};

TEST_F(PrintGains, Item6PrintsEveryStatementOfEachTaxpayerInNumberOrder) {
  const std::vector<std::string> expected = sales();
  ASSERT_GE(expected.size(), 2u) << "the generated folder has capital gains";
  const Result r = kaprix("print --folder " + shell_word(program()) + " --item 6 --text " +
                          shell_word(*tmp_ / "gains.txt") + " --pdf " +
                          shell_word(*tmp_ / "gains.pdf") + " --all");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<kx::print::StreamPage> printed = pages("gains.txt");
  // The ids must equal the sorted sales with no "", so item 6 prints no page of any other report.
  EXPECT_EQ(statements(printed), expected);
  const std::vector<int> n = counts(r.out);
  // Three taxpayers and the total.
  ASSERT_EQ(n.size(), 4u) << r.out;
  EXPECT_EQ(n.back(), static_cast<int>(printed.size()));

  if (run("command -v pdftotext").status != 0) GTEST_SKIP() << "poppler-utils is missing";
  const Result words = run("pdftotext -layout " + shell_word(*tmp_ / "gains.pdf") + " -");
  EXPECT_NE(words.out.find("DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL N."),
            std::string::npos);
}

TEST_F(PrintGains, TheWholeDeclarationEndsWithItsStatements) {
  const std::vector<std::string> all = sales();
  ASSERT_FALSE(all.empty());
  // The first 11 characters of the last sale's id are its CPF.
  const std::string cpf = all.back().substr(0, 11);
  ASSERT_EQ(print("--item 6 " + cpf, "item6.txt").status, 0);
  const std::vector<kx::print::StreamPage> alone = pages("item6.txt");
  ASSERT_FALSE(alone.empty());
  // For pages 1 and 2 the printed declaration is longer than item 6, and its last pages are
  // exactly item 6's pages.
  for (int QUEPAG : {1, 2}) {
    ASSERT_EQ(print("--pages " + std::to_string(QUEPAG) + " " + cpf, "whole.txt").status, 0);
    const std::vector<kx::print::StreamPage> whole = pages("whole.txt");
    ASSERT_GT(whole.size(), alone.size());
    EXPECT_TRUE(
        std::equal(alone.begin(), alone.end(), whole.end() - static_cast<long>(alone.size())))
        << QUEPAG;
  }
  // Pages 1-4 have no appendix.
  ASSERT_EQ(print("--pages 3 " + cpf, "part.txt").status, 0);
  // Every page of "--pages 3" belongs to other reports, so the list collapses to one "".
  EXPECT_EQ(statements(pages("part.txt")), std::vector<std::string>{""});
}

}  // namespace
