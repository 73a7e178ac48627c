// The page printer: the laser printer's page set-up, the header's taxpayer, the reports not
// available and the status lines.
#include <gtest/gtest.h>

#include "base/cp850.h"
#include "pages_fixture.h"
#include "print/folha.h"

namespace kx::print {
namespace {

using namespace kx::testing::pages;

// The byte sequence expected at the very start of the output when the set-up is due.
constexpr std::string_view kSetUp = "\x1b&l0E\x1b&l74P";

// The set-up is written first only in the case with TEM_LASER 3, sheet type 1 and row 0. The other
// cases leave it out of the output entirely. Every case still prints the header's name.
TEST(Folha, TheLaserSetUpGoesAtTheTopOfANewSheetOnSheetType1) {
  const DeclarationPrint d = kx::testing::pages::declaration("11144477735", {{"NOMECONTR", "ANA"}});
  const struct {
    int TEM_LASER, QUEMOD, row;
    bool set_up;
  } cases[] = {
      {3, 1, 0, true},
      {0, 1, 0, false},  // no laser mark
      {3, 2, 0, false},  // another sheet type
      {3, 1, 40, false},  // a sheet already begun: the set-up would eject it
  };
  for (const auto& c : cases) {
    MemorySink sink;
    Device device(sink);
    PageStyle style = nao_dos_style();
    style.TEM_LASER = c.TEM_LASER;
    Page page(device, style);
    // Device row and QLIN are moved together so the sheet looks begun, and the bytes of that move
    // are then discarded.
    device.position(c.row, 0);
    page.QLIN = c.row;
    sink.bytes.clear();
    FOLHA(1, page, d, PageSelection{}, c.QUEMOD);
    EXPECT_EQ(sink.bytes.starts_with(kSetUp), c.set_up) << c.TEM_LASER << c.QUEMOD << c.row;
    EXPECT_EQ(sink.bytes.find(kSetUp) != std::string::npos, c.set_up);
    EXPECT_NE(as_text(sink.bytes).find("Nome: ANA"), std::string::npos);
  }
}

// DECFINAL wins over DECSAIDA, and the name comes back trimmed. The _cp literal is stored in CP850
// and decoded back with to_utf8.
TEST(Folha, TheHeaderNamesTheTaxpayerAndTheDeclarationsKind) {
  const struct {
    Values summary;
    PageHeader::Kind kind;
  } cases[] = {
      {{}, PageHeader::Kind::annual},
      {{{"DECSAIDA", "S"}}, PageHeader::Kind::departure},
      {{{"DECFINAL", "S"}}, PageHeader::Kind::final_estate},
      {{{"DECFINAL", "S"}, {"DECSAIDA", "S"}}, PageHeader::Kind::final_estate},
  };
  for (const auto& c : cases) {
    const PageHeader h = page_header(kx::testing::pages::declaration(
        "11144477735", {{"NOMECONTR", std::string("  JOÃO DA SILVA  "_cp)}}, c.summary));
    EXPECT_EQ(h.kind, c.kind);
    EXPECT_EQ(h.CPF, "11144477735");
    EXPECT_EQ(cp850::to_utf8(h.NOMECONTR), "JOÃO DA SILVA");
  }
}

TEST(Folha, ReportsNotAvailablePrintNothingAndSaySo) {
  const DeclarationPrint d = kx::testing::pages::declaration("11144477735");
  PageSelection from_6;
  from_6.PRIF = 6;
  // With PRIF 6, items 1 to 6 and 17 are available. Every other item writes no bytes and its
  // status reports it unavailable. Items 5 and 6 have their own status line, while the other
  // available items return an empty one.
  for (int n = 1; n <= 17; ++n) {
    MemorySink sink;
    Device device(sink);
    Page page(device, nao_dos_style());
    FOLHA(n, page, d, from_6, 1);
    const bool available = n <= 6 || n == 17;
    if (!available) EXPECT_EQ(sink.bytes, "") << n;
    const std::string status = cp850::to_utf8(report_status(n, from_6));
    EXPECT_EQ(status, n == 5     ? "Imprimindo a malha fina."
                      : n == 6   ? "Imprimindo o demostrativo do ganho de Capital."
                      : available ? ""
                                  : "Relatório não disponível nesta versão.")
        << n;
  }
}

}  // namespace
}  // namespace kx::print
