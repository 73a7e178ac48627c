// The device's bytes for each way a report moves and writes, and the file it prints into.
#include "print/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../os/temp_folder.h"
#include "os/error.h"
#include "print/device_sink.h"
#include "print/page.h"
#include "print/page_layout.h"

namespace kx::print {
namespace {

// Keeps every written byte in order and notes whether close was called, so a test can compare the
// exact stream.
struct MemorySink : ByteSink {
  std::string bytes;
  bool closed = false;
  void write(std::string_view b) override { bytes += b; }
  void close() override { closed = true; }
};

// One step of a report: text at (row, col), or an eject / reset (text "EJECT" / "RESET").
struct Step {
  int row = 0, col = 0;
  std::string text;
};

// Each case checks the bytes written and the position that PROW/PCOL report afterwards. A lower
// row than the current one ejects ("\f\r") and then moves down from row 0. For example, after "A"
// on row 3, going to (1, 2) gives "\f\r", one "\r\n" and two blanks. A column left of the current
// one returns with "\r" and pads again. A negative column acts like column 0.
TEST(Device, BytesForEachMove) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string bytes;
    int prow, pcol;
  } cases[] = {
      {"text at the origin", {{0, 0, "ABC"}}, "ABC", 0, 3},
      {"lines down, blanks across", {{2, 5, "X"}}, "\r\n\r\n     X", 2, 6},
      {"further right on the line", {{0, 0, "AB"}, {0, 5, "C"}}, "AB   C", 0, 6},
      {"right where the last text ended", {{0, 0, "AB"}, {0, 2, "C"}}, "ABC", 0, 3},
      {"back on the same line", {{0, 0, "ABCD"}, {0, 2, "X"}}, "ABCD\r  X", 0, 3},
      {"next line starts at column 0", {{0, 3, "A"}, {1, 1, "B"}}, "   A\r\n B", 1, 2},
      {"smaller row: a new page", {{3, 0, "A"}, {1, 2, "B"}}, "\r\n\r\n\r\nA\f\r\r\n  B", 1, 3},
      {"an empty text at (0, 0) ejects", {{5, 0, "X"}, {0, 0, ""}}, "\r\n\r\n\r\n\r\n\r\nX\f\r", 0,
       0},
      {"eject", {{0, 0, "A"}, {0, 0, "EJECT"}, {1, 0, "B"}}, "A\f\r\r\nB", 1, 1},
      {"reset writes nothing", {{3, 4, "A"}, {0, 0, "RESET"}, {0, 0, "B"}}, "\r\n\r\n\r\n    AB", 0,
       1},
      {"after a reset rows count from 0", {{3, 0, "A"}, {0, 0, "RESET"}, {1, 0, "B"}},
       "\r\n\r\n\r\nA\r\nB", 1, 1},
      {"negative column", {{0, 2, "A"}, {0, -4, "B"}}, "  A\rB", 0, 1},
  };
  for (const Case& c : cases) {
    MemorySink sink;
    Device device(sink);
    for (const Step& s : c.steps) {
      // "EJECT" and "RESET" are markers that this loop turns into calls, so those words are never
      // written as text.
      if (s.text == "EJECT") {
        device.eject();
      } else if (s.text == "RESET") {
        device.reset();
      } else {
        device.write_at(s.row, s.col, s.text);
      }
    }
    EXPECT_EQ(sink.bytes, c.bytes) << c.what;
    EXPECT_EQ(device.PROW(), c.prow) << c.what;
    EXPECT_EQ(device.PCOL(), c.pcol) << c.what;
  }
}

TEST(Device, ControlStringBeforeTheTextAtColumnZero) {
  // "\x1b" "A" is split because a hex escape takes every hex digit after it, so "\x1bA" would be
  // one character. The order of the entries matches the indexes kCondensed and kProportional.
  const ControlStrings strings = {"\x12", "\x0f", "\x1b" "A", "\x0e", "\x14"};
  MemorySink sink;
  Device device(sink);
  device.position(2, 0);
  // MUDAIMP writes the condensed byte at once, and that byte moves PCOL to 1. The later write_at
  // at column 0 therefore returns with "\r" before "X".
  MUDAIMP(device, strings, kCondensed);
  EXPECT_EQ(device.PCOL(), 1);  // the control byte counts as a column
  device.write_at(2, 0, "X");
  MUDAIMP(device, strings, kProportional);
  EXPECT_EQ(sink.bytes, "\r\n\r\n\x0f\rX\x1b" "A");
}

// page_break ends the line, writes one blank and ejects. QLIN and the device position both go back
// to 0.
TEST(Device, PageBreakEndsTheLineAndEjects) {
  MemorySink sink;
  Device device(sink);
  Page page(device, {});
  page.QLIN = 10;
  page.say(20, "T");
  sink.bytes.clear();
  page.page_break();
  EXPECT_EQ(sink.bytes, "\r\n \f\r");
  EXPECT_EQ(page.QLIN, 0);
  EXPECT_EQ(device.PROW(), 0);
  EXPECT_EQ(device.PCOL(), 0);
}

// The header uses the normal control string, the 80-column separator of the "NAO DOS" model, the
// trimmed name and the CPF formatted with its dots and dash. It takes five lines, so QLIN becomes
// 5.
TEST(Page, HeaderAndBreakWhenTooFewLinesRemain) {
  MemorySink sink;
  Device device(sink);
  PageStyle style;
  style.STRING[kNormal] = "\x12";
  style.separators = page_separators("NAO DOS");
  Page page(device, style);
  page.header = {"  MARIA DA SILVA  ", "12345678909", PageHeader::Kind::departure};
  page.CABEC_PAG();
  EXPECT_EQ(page.QLIN, 5);
  EXPECT_EQ(sink.bytes, "\x12" + std::string(80, '-') +
                            "\r\nNome: MARIA DA SILVA"
                            "\r\nCPF:  123.456.789-09" + std::string(24, ' ') +
                            "IMPOSTO DE RENDA - PESSOA FISICA"
                            "\r\nDECLARACAO DE SAIDA DEFINITIVA" + std::string(14, ' ') +
                            "EXERCICIO 2015 Ano-Calendario 2014\r\n" + std::string(80, '-'));
  // With QLIN 55, five more lines reach 60 and still fit. Six lines would reach 61, so PULA_PAG
  // breaks the page and prints the header again. That leaves QLIN 5 and the device on row 4, since
  // rows count from 0.
  page.QLIN = 55;
  EXPECT_FALSE(page.PULA_PAG(5));
  EXPECT_TRUE(page.PULA_PAG(6));
  EXPECT_EQ(page.QLIN, 5);
  EXPECT_EQ(device.PROW(), 4);
}

// "NAO DOS" with trailing blanks still gets the 80/135/105 widths and '_' for runs. "NAO DOSX"
// falls to the other widths, so the model is compared in full after trimming, not by prefix.
TEST(PageLayout, SeparatorsByModel) {
  struct Case {
    std::string model;
    Separators page, run;
  } cases[] = {
      {"NAO DOS        ",
       {std::string(80, '-'), std::string(135, '-'), std::string(105, '-')},
       {std::string(80, '_'), std::string(135, '_'), std::string(105, '_')}},
      {"MATRICIAL 80   ",
       {std::string(79, '-'), std::string(132, '-'), std::string(105, '-')},
       {std::string(79, '.'), std::string(132, '.'), std::string(105, '.')}},
      {"NAO DOSX", {std::string(79, '-'), std::string(132, '-'), std::string(105, '-')},
       {std::string(79, '.'), std::string(132, '.'), std::string(105, '.')}},
  };
  for (const Case& c : cases) {
    const Separators page = page_separators(c.model), run = run_separators(c.model);
    EXPECT_EQ(page.LIN_DIV1, c.page.LIN_DIV1) << c.model;
    EXPECT_EQ(page.LIN_DIV2, c.page.LIN_DIV2) << c.model;
    EXPECT_EQ(page.LIN_DIV3, c.page.LIN_DIV3) << c.model;
    EXPECT_EQ(run.LIN_DIV1, c.run.LIN_DIV1) << c.model;
    EXPECT_EQ(run.LIN_DIV2, c.run.LIN_DIV2) << c.model;
    EXPECT_EQ(run.LIN_DIV3, c.run.LIN_DIV3) << c.model;
  }
}

// directory_iterator gives no order, so the list is compared as a whole only when it holds a
// single name.
std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  return names;
}

// FileSink writes into a hidden dot-file. On close it puts the bytes plus a trailing 0x1A in place
// of the target. A second close changes nothing. Trace: write_at(1, 2) gives "\r\n  A" and eject
// adds "\f\r".
TEST(FileSink, TargetReplacedOnlyOnCloseWithEndOfFile) {
  os::testing::TempFolder dir;
  dir.write("NAO-DOS.TXT", "old run\x1a");
  {
    FileSink sink(dir / "NAO-DOS.TXT");
    Device device(sink);
    device.write_at(1, 2, "A");
    device.eject();
    // Until closed the target holds the previous run; the new bytes are in a hidden file.
    EXPECT_EQ(dir.read("NAO-DOS.TXT"), "old run\x1a");
    for (const std::string& name : entries(dir.path()))
      EXPECT_TRUE(name == "NAO-DOS.TXT" || name.starts_with(".")) << name;
    sink.close();
    sink.close();
  }
  EXPECT_EQ(dir.read("NAO-DOS.TXT"), "\r\n  A\f\r\x1a");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"NAO-DOS.TXT"});
}

// A sink destroyed without close leaves neither the target nor its hidden file.
TEST(FileSink, NotClosedLeavesNothing) {
  os::testing::TempFolder dir;
  {
    FileSink sink(dir / "RELATOR.TXT");
    sink.write("page");
  }
  EXPECT_TRUE(entries(dir.path()).empty());
}

// Opening inside a missing folder throws os::Error, and its message includes the path.
TEST(FileSink, FolderMissingNamesTheFile) {
  os::testing::TempFolder dir;
  try {
    FileSink sink(dir / "missing/RELATOR.TXT");
    FAIL() << "opened";
  } catch (const os::Error& e) {
    EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kx::print
