// kaprix import over a folder of hand-typed files: one line per file in name order, the notices,
// the total and the exit status.
#include <sstream>

#include "import_fixture.h"
#include "utility/import_command.h"

namespace kx::utility::testing {
namespace {

const std::string kAna = "11144477735", kBeto = "52998224725", kCarla = "39053344705",
                  kDani = "71428793860";

// Fixture for the command-line entry point. It captures stdout, stderr and the exit status so
// tests can compare exact text.
class ImportCommandTest : public ImportTest {
 protected:
  struct Output {
    int status = 0;
    std::string out, err;
  };
  // Passes the arguments unchanged to run_import, with the fixture clock, the program folder and
  // settings.NUSU. The tests observe status 0 when every file converted, 1 when any file was
  // refused or not converted, and 2 for usage errors or a busy terminal.
  Output run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status =
        run_import(args, out, err, {clock, program()}, settings.NUSU);
    return {status, out.str(), err.str()};
  }
  // Builds the same string the command prints before each colon, so expected lines can be
  // assembled by concatenation.
  std::string path(const std::string& name) const { return source_folder() + "/" + name; }

  // Ana new, Beto's 2014 file of a taxpayer already there, Carla's final declaration, Dani's
  // file cut before "T9".
  void four_files() {
    // Added before the files so that c.DEC, a 2014 file of this CPF, reports "já existente"
    // instead of converting.
    add_taxpayer("A", kBeto, "BETO");
    // Files are created in the order d, c, b, a, and each content differs: a new taxpayer, an
    // existing one, a final declaration (delivery "2421") and a file without "T9".
    put("d.DEC", declaration(2015, kAna, "ANA"));
    put("c.DEC", declaration(2014, kBeto, "BETO"));
    put("b.DEC", file_of({header(2015, "2421"), identification(kCarla, "CARLA"), "T9"}));
    put("a.DEC", file_of({header(2015), identification(kDani, "DANI")}));
  }
};

TEST_F(ImportCommandTest, AFolderGivesOneLinePerFileInNameOrderAndTheTotal) {
  four_files();
  const Output o = run({"--folder", folder("A"), source_folder()});
  EXPECT_EQ(o.status, 1) << o.err;
  // The refusal reason for a.DEC is not pinned down. The test keeps everything from a.DEC's line
  // on, and below it checks only what follows that line's first newline.
  const std::string refused = o.out.substr(o.out.find(path("a.DEC") + ": recusado - "));
  // Everything before a.DEC's line must match exactly. The CPF 11144477735 is printed grouped as
  // 111.444.777-35.
  EXPECT_EQ(o.out.substr(0, o.out.find(path("a.DEC"))),
            path("d.DEC") + ": convertido 111.444.777-35 ANA\n" +
            path("c.DEC") + ": já existente 529.982.247-25 BETO\n" +
            path("b.DEC") + ": não convertido 390.533.447-05 CARLA - Essa foi uma declaracao "
                            "Final, só convertida com --retifica\n");
  // The total counts every file once: 4 = 1 converted + 1 existing + 1 not converted + 1 refused.
  EXPECT_EQ(refused.substr(refused.find('\n') + 1),
            "Total: 4 arquivos, 1 convertidos, 1 já existentes, 1 não convertidos, 1 recusados\n");
  // An empty picture means folder A holds no rows for that CPF, so only the converted file wrote
  // anything.
  EXPECT_FALSE(picture("A", kAna).empty());
  EXPECT_TRUE(picture("A", kCarla).empty());
  EXPECT_TRUE(picture("A", kDani).empty());
}

TEST_F(ImportCommandTest, AFinalDeclarationIsConvertedWithRetifica) {
  put("b.DEC", file_of({header(2015, "2421"), identification(kCarla, "CARLA"), "T9"}));
  // With --retifica the same final declaration that is "não convertido" in the folder run
  // converts, and the status drops to 0.
  const Output o = run({"--folder", folder("A"), "--retifica", path("b.DEC")});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, path("b.DEC") + ": convertido 390.533.447-05 CARLA\n"
                   "Total: 1 arquivos, 1 convertidos, 0 já existentes, 0 não convertidos, "
                   "0 recusados\n");
  EXPECT_FALSE(picture("A", kCarla).empty());
}

// A dependant of code 21 past 22 years is kept, the question answered No and told.
TEST_F(ImportCommandTest, AQuestionIsAnsweredNoWithANotice) {
  // Record 25 is built field by field: "00001" at column 14, code "21" at 19, the name at 21 and
  // "01011991" at 81.
  put("e.DEC", declaration(2015, kAna, "ANA",
                           {Line("25").at(14, "00001").at(19, "21").at(21, "FILHO MAIOR")
                                .at(81, "01011991").str()}));
  const Output o = run({"--folder", folder("A"), path("e.DEC")});
  EXPECT_EQ(o.status, 0) << o.err;
  // The notice follows the file's own line, indented by four spaces and prefixed "aviso:".
  EXPECT_NE(o.out.find(": convertido 111.444.777-35 ANA\n    aviso: Dependente:  FILHO MAIOR"),
            std::string::npos)
      << o.out;
  // Answering No keeps the dependant, so a row with its NOMEDEPEN must still be written.
  EXPECT_NE(o.out.find("Retira-o da relação? N\n"), std::string::npos) << o.out;
  const auto rows = picture("A", kAna);
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& r) {
    return r.find("NOMEDEPEN=FILHO MAIOR") != std::string::npos;
  }));
}

TEST_F(ImportCommandTest, FoldersWithoutFilesOfTheYearsAreRefused) {
  // An empty source folder is itself reported as one refused entry, named by the folder path. The
  // total counts it as 1 file and the status is 1.
  const Output none = run({"--folder", folder("A"), source_folder()});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, source_folder() + ": recusado - O local escolhido não contém a informação "
                                        "pedida da Receita\n"
                                        "Total: 1 arquivos, 0 convertidos, 0 já existentes, 0 não "
                                        "convertidos, 1 recusados\n");
  // A 2013 file is counted in "existem 1" but is not offered for import.
  put("a.DEC", declaration(2013, kAna, "ANA"));
  const Output old = run({"--folder", folder("A"), source_folder()});
  EXPECT_NE(old.out.find(": recusado - Na pasta existem 1 declarações, mas não de 2014 ou 2015\n"),
            std::string::npos)
      << old.out;
}

TEST_F(ImportCommandTest, UsageErrorsAndATerminalInUse) {
  put("d.DEC", declaration(2015, kAna, "ANA"));
  // Each of these is a usage error: no --folder, no file, a --mode value of "tudo", and an unknown
  // flag. Every one must give status 2 and the usage text on stderr.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {path("d.DEC")},
           {"--folder", folder("A")},
           {"--folder", folder("A"), "--mode", "tudo", path("d.DEC")},
           {"--folder", folder("A"), "--depressa", path("d.DEC")}}) {
    const Output o = run(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("uso: kaprix import"), std::string::npos) << o.err;
  }
  // The program of the same terminal holds its folder list.
  ASSERT_EQ(run({"--folder", folder("A"), path("d.DEC")}).status, 0);
  // Opening DIRET07.DBF exclusively after a successful run, and keeping `list` alive, holds the
  // table. The next run must then fail with status 2 and name terminal 07.
  dbf::Table list = dbf::Table::open(program() + "/DIRET07.DBF", {dbf::OpenMode::exclusive}, clock);
  const Output busy = run({"--folder", folder("A"), path("d.DEC")});
  EXPECT_EQ(busy.status, 2);
  EXPECT_NE(busy.err.find("terminal 07"), std::string::npos) << busy.err;
}

}  // namespace
}  // namespace kx::utility::testing
