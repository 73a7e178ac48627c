#include "shell/configuration_printer.h"

#include <gtest/gtest.h>

#include "program_fixture.h"

namespace kx::shell {
namespace {

TEST(Montastrg, SequencesBecomeTheirBytes) {
  struct Case {
    const char* text;
    std::string bytes;
    int laser;
  } cases[] = {
      {"<027>A", "\x1b" "A", 0},
      {"<ESC>E", "\x1b" "E", 0},
      {"<esc>@<018>", "\x1b@\x12", 0},
      {"  <015>  ", "\x0f", 0},
      {"<032>  ", " ", 0},  // a blank the code gives is kept; the padding is not
      {"<255><000>", std::string("\xff\0", 2), 0},
      {"<###><027>&l0E", "\x1b&l0E", 1},  // the laser mark gives no byte
      {"AB<###>", "AB", 3},
      {"<300>", "<300>", 0},  // no byte above 255: kept as typed
      {"<0a7>", "<0a7>", 0},  // nor one of letters
      {"<060>027>", "<027>", 0},  // a "<" the text gives is not read again
      {"<27", "<27", 0},
      {"x<", "x<", 0},
      {"sem codigo", "sem codigo", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const ControlString out = MONTASTRG(c.text);
    EXPECT_EQ(out.bytes, c.bytes) << c.text;
    EXPECT_EQ(out.laser, c.laser) << c.text;
  }
}

TEST(Montastrg, TheExpandedSequenceIsSplitIntoOnAndOff) {
  store::Globals g;
  build_control_strings(g);  // the defaults of a new printer record
  EXPECT_EQ(g.STRING, (std::array<std::string, 5>{"\x12", "\x0f", "\x1b" "A", "\x0e", "\x14"}));
  EXPECT_EQ(g.TEM_LASER, 0);
  g.SEQ3 = "<027>W1   ";
  g.SEQ2 = "<###>";
  build_control_strings(g);
  EXPECT_EQ(g.STRING[3], "\x1bW1");
  EXPECT_EQ(g.STRING[4], "");
  EXPECT_EQ(g.TEM_LASER, 1);
}

// The first start creates the terminal's printer record with the defaults and the system's
// printer; later starts read the record as it is.
TEST(CriaSeq, TheTerminalsPrinterRecordIsCreatedOnceAndLoaded) {
  testing::ProgramFixture x;
  x.system_printer = "HP_Sala";
  ASSERT_TRUE(x.program().start());
  const store::Globals& g = x.f.globals;
  EXPECT_EQ(g.NOMEIMP, "NAO DOS");
  EXPECT_EQ(g.NOMEREDE, "HP_Sala");
  EXPECT_EQ(g.STRING[2], "\x1b" "A");
  x.f.workspace.close_all();
  for (const auto& [field, value] : {std::pair{"NROIMPR", "1"}, {"LOCIMPR", "L"}, {"NROLPT", "1"},
                                     {"NROCOM", "0"}, {"SAIDAPR", ""}, {"VERMELHO", "N"},
                                     {"SEQ3", "<014>//<020>"}, {"NOMEREDE", "HP_Sala"}})
    EXPECT_EQ(x.field_of("CONFIMP", "NRO_TERM", "07", field), value) << field;

  {
    dbf::Table t =
        dbf::Table::open(x.program_file("CONFIMP.DBF"), {dbf::OpenMode::exclusive}, x.f.h.clock);
    t.go_top();
    t.set_text("NOMEIMP", "EPSON LX300");
    t.set_text("SEQ0", "<027>P");
    t.set_number("NROLPT", Decimal(0));
    t.set_number("NROCOM", Decimal(2));
    t.commit();
  }
  x.system_printer = "outra";
  ASSERT_TRUE(x.p->ROTSAIDA(kEndAtOnce));
  ASSERT_TRUE(x.program().start());
  EXPECT_EQ(g.NOMEIMP, "EPSON LX300");
  EXPECT_EQ(g.NOMEREDE, "HP_Sala");
  EXPECT_EQ(g.STRING[0], "\x1bP");
  EXPECT_EQ(g.NROLPT, 0);
  EXPECT_EQ(g.NROCOM, 2);
  EXPECT_EQ(x.f.workspace.held(kPrinterTable), nullptr);
}

}  // namespace
}  // namespace kx::shell
