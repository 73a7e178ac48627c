// The DARF slips on each sheet type: golden pages of a quota, a late carnê-leão month and a
// future quota without interest; the laser set-up, copies, the notice below R$ 10,00 and slips
// without principal.
#include <string>
#include <vector>

#include "pages_fixture.h"
#include "print/darf_slip.h"

namespace kx::testing::pages {
namespace {

using print::DarfSheet;

Date date(int y, int m, int d) { return *Date::from_ymd(y, m, d); }
Decimal money(const char* text) { return *Decimal::parse(text); }

std::array<std::string, 5> lines(std::array<const char*, 5> texts) {
  std::array<std::string, 5> out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    out[i] = texts[i];
    out[i].resize(35, ' ');
  }
  return out;
}

// Quota 3 paid on its due date with the interest from May.
darf::Slip quota() {
  return {.kind = darf::Kind::quota,
          .number = 3,
          .CPF = "11144477735",
          .NOME = "MARIA DA SILVA",
          .TELEFO = "933334444",
          .DF_CODIG = "0211",
          .DF_PERIODO = date(2014, 12, 31),
          .DF_VCTO = date(2015, 6, 30),
          .DF_PGTO = date(2015, 6, 30),
          .VALIDO_ATE = date(2015, 6, 30),
          .IMPO_REAL = money("553.97"),
          .DF_JURO = money("1.99"),
          .VAL_JURO = money("11.02"),
          .VAL_TOTAL = money("564.99"),
          .DF_OUTR = lines({"", "", "Imposto devido..... R$       553,97", "",
                            "Pagto. da quota 3 de 8 do IRPF/2015"})};
}

// The same quota paid in May by a taxpayer who does not show the interest of future quotas.
darf::Slip future_quota() {
  darf::Slip s = quota();
  s.DF_PGTO = date(2015, 5, 15);
  s.DF_JURO = money("1.00");
  s.VAL_JURO = money("5.53");
  s.VAL_TOTAL = money("559.50");
  s.interest_blank = true;
  return s;
}

// The dependant's carnê-leão of March paid five days late, with a name longer than the slip's
// box.
darf::Slip late_carne_leao() {
  darf::Slip s = quota();
  s.kind = darf::Kind::carne_leao;
  s.CPF = "52998224725";
  s.NOME = "JOÃO DA SILVA DE ALBUQUERQUE CAVALCANTI FILHO"_cp;
  s.DF_CODIG = "0190";
  s.DF_PERIODO = date(2014, 3, 31);
  s.DF_VCTO = date(2014, 4, 30);
  s.DF_PGTO = s.VALIDO_ATE = date(2014, 5, 5);
  s.IMPO_REAL = money("499.42");
  s.DF_MULTA = money("1.65");
  s.VAL_MULTA = money("8.24");
  s.DF_JURO = money("1.00");
  s.VAL_JURO = money("4.99");
  s.VAL_TOTAL = money("512.65");
  s.DF_OUTR = lines({"Rendimentos....... R$      5.000,00", "Livro Caixa....... R$",
                     "Deducoes.......... R$        179,71", "Imposto........... R$        499,42",
                     "Carne Leao do mes de Marco    /2014"});
  return s;
}

// A free slip of `total` with nothing added to it.
darf::Slip free_slip(const char* total) {
  darf::Slip s;
  s.kind = darf::Kind::free;
  s.CPF = "11144477735";
  s.NOME = "MARIA DA SILVA";
  s.DF_CODIG = "1234";
  s.DF_PERIODO = date(2015, 3, 31);
  s.DF_VCTO = s.DF_PGTO = s.VALIDO_ATE = date(2015, 5, 29);
  s.IMPO_REAL = s.VAL_TOTAL = money(total);
  s.DF_OUTR = lines({"Acordo 5", "", "", "", ""});
  return s;
}

print::PageStyle laser_style() {
  print::PageStyle style = nao_dos_style();
  style.TEM_LASER = 1;
  return style;
}

std::string stream(const std::vector<darf::Slip>& slips, DarfSheet sheet,
                   const print::PageStyle& style = nao_dos_style()) {
  return print::darf_stream(slips, sheet, style);
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each sheet type with one copy set: plain paper and pre-printed forms print each slip twice,
// two slips a page; the offset of a pre-printed form counts at the top of each page only.
// The forms' first line starts with STRING0 (DC2), which the printer counts as a column too.
TEST(DarfSlip, GoldenPagesOfEachSheetType) {
  const std::vector<darf::Slip> slips = {quota(), late_carne_leao(), future_quota()};
  const struct {
    const char* golden;
    DarfSheet sheet;
    print::PageStyle style;
  } cases[] = {
      {"darf_plain", {DarfSheet::plain, 1, 0}, nao_dos_style()},
      {"darf_continuous", {DarfSheet::continuous, 1, 0}, nao_dos_style()},
      {"darf_continuous_laser", {DarfSheet::continuous, 1, 0}, laser_style()},
      {"darf_pre_printed", {DarfSheet::pre_printed, 1, 2}, nao_dos_style()},
  };
  for (const auto& c : cases) expect_golden(c.golden, as_text(stream(slips, c.sheet, c.style)));
}

TEST(DarfSlip, LaserSetUpComesFirstOnEverySheetType) {
  for (const int type : {DarfSheet::plain, DarfSheet::continuous, DarfSheet::pre_printed}) {
    SCOPED_TRACE(type);
    const std::string laser = stream({quota()}, {type, 1, 0}, laser_style());
    EXPECT_TRUE(laser.starts_with(print::kLaserSetUp)) << laser.substr(0, 20);
    EXPECT_EQ(stream({quota()}, {type, 1, 0}).find('\x1b'), std::string::npos);
  }
}

TEST(DarfSlip, CopiesOfEachSlip) {
  const struct {
    int type, NRO_VIAS, printed;
  } cases[] = {
      {DarfSheet::plain, 1, 2},       {DarfSheet::plain, 3, 3},
      {DarfSheet::continuous, 1, 1},  {DarfSheet::continuous, 0, 1},
      {DarfSheet::continuous, 2, 2},  {DarfSheet::pre_printed, 1, 2},
      {DarfSheet::pre_printed, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.NRO_VIAS);
    // Two quotas: each printed the number of times.
    const std::string text = as_text(stream({quota(), late_carne_leao()}, {c.type, c.NRO_VIAS, 0}));
    EXPECT_EQ(count(text, "0211"), static_cast<std::size_t>(c.printed));
    EXPECT_EQ(count(text, "0190"), static_cast<std::size_t>(c.printed));
  }
}

// Below R$ 10,00 the slip says it is not to be paid alone; at 10,00 it is an ordinary slip.
TEST(DarfSlip, NoticeBelowTenReais) {
  const struct {
    const char* total;
    int type;
    std::vector<std::string> shown, not_shown;
  } cases[] = {
      {"9.99",
       DarfSheet::plain,
       {"N||VALOR INFERIOR R$ 10,00 - NAO PAGAR|                                        |\n",
        "N||SOME C/OUTROS DARFS DO MESMO CODIGO |                                        |\n"},
       {}},
      {"10.00",
       DarfSheet::plain,
       {"N||                                   |                                        |\n"},
       {"VALOR INFERIOR", "SOME C/OUTROS"}},
      {"9.99",
       DarfSheet::continuous,
       {"N|                                        VALOR INFERIOR A R$ 10,00 - NAO PAGAR\n",
        "N|                                         SOME C/OUTROS DARFS DO MESMO CODIGO\n"},
       {}},
      {"10.00", DarfSheet::continuous, {}, {"VALOR INFERIOR", "SOME C/OUTROS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.total << " on " << c.type);
    const std::string text = as_text(stream({free_slip(c.total)}, {c.type, 1, 0}));
    for (const std::string& line : c.shown) EXPECT_NE(text.find(line), std::string::npos) << text;
    for (const std::string& part : c.not_shown)
      EXPECT_EQ(text.find(part), std::string::npos) << text;
  }
}

TEST(DarfSlip, SlipWithoutPrincipalIsNeverPrinted) {
  darf::Slip nothing = quota();
  nothing.IMPO_REAL = 0;
  for (const int type : {DarfSheet::plain, DarfSheet::continuous, DarfSheet::pre_printed}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(stream({nothing, late_carne_leao()}, {type, 1, 0}),
              stream({late_carne_leao()}, {type, 1, 0}));
    EXPECT_EQ(as_text(stream({nothing}, {type, 1, 0})), "");
  }
}

}  // namespace
}  // namespace kx::testing::pages
