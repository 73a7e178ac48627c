// The folder scan and the import of one file into a work folder: what is listed, what is
// written, and that a file not converted leaves every table as it was.
#include <unistd.h>

#include <algorithm>
#include <deque>

#include "base/cp850.h"
#include "import_fixture.h"

namespace kx::utility::testing {
namespace {

using exchange::dec::ImportMode;

// kBeto is also the taxpayer that the ImportFileTest fixture puts into folder A.
const std::string kAna = "11144477735", kBeto = "52998224725";

// Messages from scan_folder and import_file are compared as CP850 bytes, so UTF-8 literals are
// converted before comparing.
std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// ---- The scan -------------------------------------------------------------------------------

class ScanTest : public ImportTest {};

TEST_F(ScanTest, FoldersWithNothingToImportSayWhy) {
  // An empty folder and a folder holding only a .txt file give the same message. A file with
  // another extension is not counted even when its content is a valid declaration.
  EXPECT_EQ(scan_folder(source_folder(), ImportMode::whole).message,
            cp("O local escolhido não contém a informação pedida da Receita"));
  put("leiame.txt", declaration(2015, kAna, "ANA"));
  EXPECT_EQ(scan_folder(source_folder(), ImportMode::whole).message,
            cp("O local escolhido não contém a informação pedida da Receita"));
  // The extensions .DEC, .dbk and .Bak in mixed case are all counted, total 3. Since none of these
  // files is of 2014 or 2015, no files are listed and the message gives the count.
  for (const char* name : {"a.DEC", "b.dbk", "c.Bak"}) put(name, declaration(2013, kAna, "ANA"));
  const FolderScan scan = scan_folder(source_folder(), ImportMode::whole);
  EXPECT_EQ(scan.message, cp("Na pasta existem 3 declarações, mas não de 2014 ou 2015"));
  EXPECT_EQ(scan.total, 3);
  EXPECT_TRUE(scan.files.empty());
}

// The three kinds in their order whatever the case of their names, each with its origin, key,
// CPF and name; a file whose second line is not record 16 is left out, and so is one whose key
// changed between the two passes.
TEST_F(ScanTest, ListsTheFilesOfTheThreeKindsInTheirOrder) {
  // Six files: three listable ones, sem16.DEC whose second line is "21", trocado.DEC rewritten
  // during the scan, and outro.txt, which is not counted. That gives the total of 5.
  put("12345678909-IRPF-A-2015-2014-ORIGI.bak", declaration(2015, kAna, "ANA"));
  put("x.Dec", declaration(2014, kBeto, "BETO"));
  put("y.DBK", file_of({header(2015, "2421"), identification(kAna, "ANA FINAL"), "T9"}));
  put("sem16.DEC", file_of({header(2015), "21", identification(kAna, "ANA"), "T9"}));
  put("trocado.DEC", declaration(2015, kBeto, "BETO"));
  put("outro.txt", declaration(2015, kBeto, "BETO"));
  std::vector<std::string> told;
  // The callback receives one "Verificando i de N" message per file.
  const FolderScan scan =
      scan_folder(source_folder(), ImportMode::whole, [&](const std::string& text) {
        told.push_back(text);  // after the first pass has read every file:
        // The fifth message rewrites trocado.DEC as a 2014 file, so the second pass reads a
        // different key and drops it.
        if (told.size() == 5) put("trocado.DEC", declaration(2014, kBeto, "BETO"));
      });
  EXPECT_EQ(scan.message, "");
  EXPECT_EQ(scan.total, 5);
  ASSERT_EQ(told.size(), 5u);
  EXPECT_EQ(told[0], cp("Verificando 1 de 5 declarações!"));
  struct Want {
    std::string file, tipo, origem, cpf, name;
    int year;
  };
  // DBK files come first, then DEC, then BAK, whatever case their extension has. Each origem ends
  // with the year's last two digits, for example "Final15" for the 2015 final file and "IRPF 14"
  // for the 2014 one.
  const std::vector<Want> want = {
      {"y.DBK", "IRPF    2015", "Final15", kAna, "ANA FINAL", 2015},
      {"x.Dec", "IRPF    2014", "IRPF 14", kBeto, "BETO", 2014},
      {"12345678909-IRPF-A-2015-2014-ORIGI.bak", "IRPF    2015", "IRPF ORIGI15", kAna, "ANA",
       2015},
  };
  // ASSERT stops the test before indexing when the count differs.
  ASSERT_EQ(scan.files.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].file);
    EXPECT_EQ(scan.files[i].file, want[i].file);
    EXPECT_EQ(scan.files[i].tipo, want[i].tipo);
    EXPECT_EQ(scan.files[i].origem, want[i].origem);
    EXPECT_EQ(scan.files[i].cpf, want[i].cpf);
    EXPECT_EQ(scan.files[i].name, want[i].name);
    EXPECT_EQ(scan.files[i].year, want[i].year);
  }
}

// A draft has one more line before record 16 and takes its model characters from 18-19.
TEST_F(ScanTest, ADraftReadsItsThirdLine) {
  // The draft's year sits at column 20 of the first line, and record 16 is the third line.
  put("12345678909-IRPF-R5.DEC",
      file_of({Line("RASCUNHO").at(20, "2015").str(), "linha do rascunho",
               identification(kAna, "ANA"), "T9"}));
  // Draft layout is only read in ImportMode::draft.
  const FolderScan scan = scan_folder(source_folder(), ImportMode::draft);
  ASSERT_EQ(scan.files.size(), 1u) << scan.message;
  EXPECT_EQ(scan.files[0].cpf, kAna);
  EXPECT_EQ(scan.files[0].year, 2015);
  // Characters 18-19 of "12345678909-IRPF-R5.DEC" are "R5", and 2015 adds "15", which gives
  // "R515".
  EXPECT_EQ(scan.files[0].origem.substr(scan.files[0].origem.size() - 4), "R515");
}

// A file that cannot be read names itself and why, instead of ending the scan in silence.
TEST_F(ScanTest, AFileThatCannotBeReadIsNamed) {
  put("a.DEC", declaration(2015, kAna, "ANA"));
  // A symlink to a missing target makes b.DEC listable but unreadable.
  ASSERT_EQ(::symlink((source_folder() + "/sumiu").c_str(), (source_folder() + "/b.DEC").c_str()),
            0);
  const FolderScan scan = scan_folder(source_folder(), ImportMode::whole);
  // One unreadable file empties the whole result, even with a.DEC readable. The message then
  // starts "Erro de leitura" and names b.DEC.
  EXPECT_TRUE(scan.files.empty());
  EXPECT_TRUE(scan.message.starts_with("Erro de leitura")) << scan.message;
  EXPECT_NE(scan.message.find("b.DEC"), std::string::npos) << scan.message;
}

// ---- One file -------------------------------------------------------------------------------

class ImportFileTest : public ImportTest {
 protected:
  // Each test starts with every table of folder A created and kBeto already present.
  ImportFileTest() {
    create_all("A");
    add_taxpayer("A", kBeto, "BETO");
  }
  // Compares the file count and every byte of every file of folder A. A file added to the folder,
  // or any changed table, fails the check.
  void expect_untouched(const std::map<std::string, std::string>& before) {
    const auto after = files("A");
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after.at(name) == bytes) << name;
  }
};

TEST_F(ImportFileTest, ANewTaxpayerIsWrittenIntoTheFolderMadeWhenMissing) {
  // source pads cents to 13 digits: "2500" becomes "0000000002500" at column 88. The folder "Novo"
  // does not exist before the import.
  const ImportResult r =
      import(put("ana.DEC", declaration(2015, kAna, "ANA",
                                        {source("11222333000181", "EMPRESA UM", "150000"),
                                         source("11444777000161", "EMPRESA DOIS", "2500")})),
             {}, "Novo");
  EXPECT_EQ(r.outcome, ImportOutcome::converted) << r.reason;
  EXPECT_EQ(r.cpf, kAna);
  EXPECT_EQ(r.name, "ANA");
  // All kDeclarationTables tables must be created in the new folder, not just those that receive
  // rows.
  for (int n = 1; n <= store::kDeclarationTables; ++n)
    EXPECT_TRUE(std::filesystem::exists(folder("Novo") + "/" + store::declaration_table_name(n) +
                                        ".DBF"))
        << n;
  const std::vector<std::string> rows = picture("Novo", kAna);
  const auto has = [&](std::string_view text) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("NOMECONTR=ANA"));
  EXPECT_TRUE(has("I1_2=EMPRESA UM"));
  EXPECT_TRUE(has("I1_2=EMPRESA DOIS"));
  // A successful import leaves no journal behind.
  EXPECT_FALSE(journal_left());
}

TEST_F(ImportFileTest, ImportingTwiceEqualsImportingOnce) {
  const std::string path = put("ana.DEC", declaration(2015, kAna, "ANA",
                                                      {source("11222333000181", "EMPRESA UM",
                                                              "150000")}));
  ASSERT_EQ(import(path).outcome, ImportOutcome::converted);
  const auto once = picture("A", kAna);
  const auto beto = picture("A", kBeto);
  // The second import still reports converted. Both kAna's rows and the untouched kBeto's rows
  // must be identical to after the first import.
  ASSERT_EQ(import(path).outcome, ImportOutcome::converted);
  EXPECT_EQ(picture("A", kAna), once);
  EXPECT_EQ(picture("A", kBeto), beto);
}

// Files with every record of their kind, in each mode, over a taxpayer made by a whole 2015
// file: the second import leaves what the first left.
TEST_F(ImportFileTest, EveryModeImportedTwiceEqualsOnce) {
  // The fuzz target's seeds: a byte that chooses the mode, then the file.
  const auto seed = [&](const std::string& name) {
    // The seeds are read from the source tree at KX_SOURCE_DIR. substr(1) drops the mode byte, so
    // only the declaration is written as a .DEC file.
    std::ifstream in(std::string(KX_SOURCE_DIR) + "/fuzz/corpus/dec/" + name, std::ios::binary);
    return put(name + ".DEC", std::string(std::istreambuf_iterator<char>(in), {}).substr(1));
  };
  // The test reads back this CPF's rows after each import.
  const std::string cpf = "12345678909";
  struct Case {
    std::string file;
    ImportMode mode;
    ImportOutcome first;
  };
  const std::vector<Case> cases = {
      {"every_record_2015", ImportMode::whole, ImportOutcome::converted},
      {"every_record_2014", ImportMode::whole, ImportOutcome::existing},
      {"gains", ImportMode::gains, ImportOutcome::converted},
      {"rural", ImportMode::rural, ImportOutcome::converted},
      {"receipts", ImportMode::receipts, ImportOutcome::converted},
      {"draft", ImportMode::draft, ImportOutcome::converted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Removing folder A makes every case start from the 2015 seed alone, not from an earlier
    // case's result.
    std::filesystem::remove_all(folder("A"));
    const ImportResult made = import(seed("every_record_2015"));
    ASSERT_EQ(made.outcome, ImportOutcome::converted) << made.reason;
    ImportOptions options;
    options.mode = c.mode;
    const ImportResult first = import(seed(c.file), options);
    EXPECT_EQ(first.outcome, c.first) << first.reason;
    const auto once = picture("A", cpf);
    const ImportResult second = import(seed(c.file), options);
    EXPECT_EQ(second.outcome, c.first) << second.reason;
    EXPECT_EQ(picture("A", cpf), once);
    // Repeating the import must also repeat the same notices.
    EXPECT_EQ(second.notices, first.notices);
  }
}

// Nothing is written when the file is refused, when a 2014 file names a taxpayer already in the
// folder (whole and gains), or when the declaration is open on a terminal.
TEST_F(ImportFileTest, AFileNotConvertedLeavesEveryTableAsItWas) {
  // The row marks kAna's declaration with NUSUAT "03", and the last case expects a reason naming
  // terminal 03.
  add("A", 9, {{"CPF", kAna}, {"NOMECONTR", "ANA"}, {"NUSUAT", "03"}});
  // The snapshot includes the fixture's tables and this row; every case must leave all of them
  // unchanged.
  const auto before = files("A");
  struct Case {
    std::string what, bytes;
    ImportMode mode;
    ImportOutcome outcome;
    std::string reason;  // a part of it
  };
  const std::string beto2014 = declaration(2014, kBeto, "BETO");
  const std::vector<Case> cases = {
      {"cut before T9", file_of({header(2015), identification(kBeto, "BETO"),
                                 source("11222333000181", "EMPRESA UM", "150000")}),
       ImportMode::whole, ImportOutcome::refused, ""},
      {"second line", file_of({header(2015), "21", identification(kBeto, "BETO"), "T9"}),
       ImportMode::whole, ImportOutcome::refused, "linha 2"},
      {"garbage in an amount", declaration(2015, kBeto, "BETO",
                                           {source("11222333000181", "EMPRESA", "12x4")}),
       ImportMode::whole, ImportOutcome::refused, "linha 3"},
      {"not of 2014 or 2015", declaration(2013, kBeto, "BETO"), ImportMode::whole,
       ImportOutcome::refused, ""},
      {"2014 whole", beto2014, ImportMode::whole, ImportOutcome::existing, ""},
      {"2014 gains", beto2014, ImportMode::gains, ImportOutcome::existing, ""},
      {"open on a terminal", declaration(2015, kAna, "ANA"), ImportMode::whole,
       ImportOutcome::not_converted, "terminal 03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImportOptions options;
    options.mode = c.mode;
    // Each case overwrites the same f.DEC.
    const ImportResult r = import(put("f.DEC", c.bytes), options);
    EXPECT_EQ(r.outcome, c.outcome) << r.reason;
    // An empty expected reason is always found. Such cases check only the outcome, though refused
    // ones must still carry some reason.
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    if (c.outcome == ImportOutcome::refused) {
      EXPECT_FALSE(r.reason.empty());
    }
    expect_untouched(before);
  }
  // No event may be recorded across any of the cases.
  EXPECT_TRUE(op.events.empty());
}

TEST_F(ImportFileTest, AFileThatCannotBeOpenedIsNamed) {
  // A missing file is refused, not thrown, and the reason names the file.
  const ImportResult r = import(source_folder() + "/sumiu.DEC");
  EXPECT_EQ(r.outcome, ImportOutcome::refused);
  EXPECT_TRUE(r.reason.starts_with("Erro de leitura")) << r.reason;
  EXPECT_NE(r.reason.find("sumiu.DEC"), std::string::npos) << r.reason;
}

// A CPF not in the folder: the receipts and gains modes look in the other folders, the gains
// mode then asks; a 2014 file in gains mode is not converted without asking.
TEST_F(ImportFileTest, AnUnknownTaxpayerInTheReceiptAndGainsModes) {
  // kAna exists only in folder B; folder A is recreated empty in every case.
  add_taxpayer("B", kAna, "ANA");
  struct Case {
    std::string what;
    ImportMode mode;
    int year;
    bool elsewhere;
    std::deque<bool> answers;
    ImportOutcome outcome;
    std::string written;  // the folder that holds the taxpayer afterwards, "" none
  };
  const std::vector<Case> cases = {
      {"receipts found in B", ImportMode::receipts, 2015, true, {}, ImportOutcome::converted, "B"},
      {"receipts nowhere", ImportMode::receipts, 2015, false, {}, ImportOutcome::not_converted, ""},
      {"gains found in B", ImportMode::gains, 2015, true, {}, ImportOutcome::converted, "B"},
      {"gains created", ImportMode::gains, 2015, false, {true}, ImportOutcome::converted, "A"},
      {"gains declined", ImportMode::gains, 2015, false, {false}, ImportOutcome::not_converted, ""},
      {"gains of 2014", ImportMode::gains, 2014, false, {}, ImportOutcome::not_converted, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder("A"));
    create_all("A");
    std::vector<std::string> searched;
    std::deque<bool> answers = c.answers;
    ImportOptions options;
    options.mode = c.mode;
    // Records each CPF it is asked about, and answers folder B or nothing depending on the case.
    options.other_folder = [&](const std::string& cpf) -> std::optional<std::string> {
      searched.push_back(cpf);
      if (c.elsewhere) return folder("B");
      return std::nullopt;
    };
    // Each question must start with the "não foi localizado" line. Answers come from the case's
    // queue, and an extra question fails the test.
    options.ask = [&](const std::vector<std::string>& lines) {
      EXPECT_EQ(lines.at(0), cp("O contribuinte não foi localizado em nenhum das pastas "));
      if (answers.empty()) {
        ADD_FAILURE() << "unexpected question";
        return false;
      }
      const bool yes = answers.front();
      answers.pop_front();
      return yes;
    };
    const ImportResult r = import(put("f.DEC", declaration(c.year, kAna, "ANA")), options);
    EXPECT_EQ(r.outcome, c.outcome) << r.reason;
    EXPECT_TRUE(answers.empty());
    // Only 2015 files look in other folders. A 2014 file in gains mode is not converted without a
    // search or a question.
    EXPECT_EQ(searched.size(), c.year == 2015 ? 1u : 0u);
    // A taxpayer found in B is written there, so folder A holds rows only when the gains mode
    // created them after a Yes.
    EXPECT_EQ(!picture("A", kAna).empty(), c.written == "A");
    if (c.what == "receipts nowhere") {
      EXPECT_EQ(r.reason, cp("O contribuinte ANA\nnão foi localizado em nenhum das pastas logo \n"
                             "não será  possível gravar o número do recibo"));
    }
  }
}

}  // namespace
}  // namespace kx::utility::testing
