/*
 * Fills the revenue code, period and five text lines of a DARF according to its kind. Quotas and
 * late filing build their lines directly, and a free slip copies the typed values. The monthly
 * kinds pick one of two five-line templates from kMonthlyTexts, where each Line names a label and
 * the Principal figure printed after it. Every line is then padded to kTextWidth.
 */
#include "darf/texts.h"

#include <string_view>

#include "base/text.h"
#include "darf/dates.h"
#include "darf/kinds.h"
#include "tax/result.h"
#include "ui/text_helpers.h"

namespace kx::darf {

namespace {

constexpr std::size_t kAmountWidth = 13;  // "@Ez 99,999,999.99"
// The period of every kind except free and the monthly ones.
const Date kAnnualPeriod = *Date::from_ymd(2014, 12, 31);

enum class Figure { none, income, cash_book, deductions, paid, due, principal, month };

// A text line: its label and the figure after it (a month name cut to `letters`, then "/2014").
struct Line {
  std::string_view label;
  Figure figure = Figure::none;
  // The cuts keep each month line within 35 characters: "Carne Leao do mes de " is 21 characters,
  // plus at most 9 letters and "/2014" makes 35. "Diferenca no C.Leao de " is 23, so it takes 7
  // letters.
  std::size_t letters = 9;
};
using Lines = std::array<Line, 5>;

struct MonthlyTexts {
  Kind kind;
  Lines nothing_paid, partly_paid;
};

constexpr Line kGainBase{"Base de calculo.....R$", Figure::income};
constexpr Line kGainTax{"Imposto.............R$", Figure::principal};
constexpr Line kGainDue{"Imposto.............R$", Figure::due};
constexpr Line kGainPaid{"V. Recolhido........R$", Figure::paid};
constexpr Line kGainOwed{"Diferenca ..........R$", Figure::principal};

// An empty Line prints an empty string, leaving that row blank. The gain kinds with nothing paid
// show only the base and the tax.
constexpr MonthlyTexts kMonthlyTexts[] = {
    {Kind::carne_leao,
     {{{"Rendimentos....... R$ ", Figure::income},
       {"Livro Caixa....... R$ ", Figure::cash_book},
       {"Deducoes.......... R$ ", Figure::deductions},
       {"Imposto........... R$ ", Figure::principal},
       {"Carne Leao do mes de ", Figure::month}}},
     {{{},
       {"Valor Devido...... R$ ", Figure::due},
       {"V. Recolhido...... R$ ", Figure::paid},
       {"Diferenca......... R$ ", Figure::principal},
       {"Diferenca no C.Leao de ", Figure::month, 7}}}},
    {Kind::capital_gain,
     {{{}, kGainBase, kGainTax, {}, {"Ganho de capital em ", Figure::month}}},
     {{kGainBase, kGainDue, kGainPaid, kGainOwed, {"Pago menor G. Capital ", Figure::month, 8}}}},
    {Kind::variable_income,
     {{{}, kGainBase, kGainTax, {}, {"Ganho em R. variavel ", Figure::month}}},
     {{kGainBase, kGainDue, kGainPaid, kGainOwed, {"Pago menor R.Variavel ", Figure::month, 8}}}},
};

std::string amount(Decimal value, std::size_t width = kAmountWidth) {
  return tax::masked(value, width);
}

// The label comes first, then the masked amount or the month chosen by the line's figure.
std::string text_of(const Line& line, const Principal& p, int month) {
  std::string out(line.label);
  switch (line.figure) {
    case Figure::none: break;
    case Figure::income: out += amount(p.REND_REAL); break;
    case Figure::cash_book: out += amount(p.LCAX_REAL); break;
    case Figure::deductions: out += amount(p.DEDU_REAL); break;
    case Figure::paid: out += amount(p.IMPREC_REAL); break;
    case Figure::due: out += amount(p.IMPDEV_REAL); break;
    case Figure::principal: out += amount(p.IMPO_REAL); break;
    case Figure::month: out += ui::TRAZ_MES(month).substr(0, line.letters) + "/2014"; break;
  }
  return out;
}

std::array<std::string, 5> monthly_lines(const Choice& c, const Principal& p) {
  std::array<std::string, 5> lines;
  // Something paid and a principal of zero means all was paid: the five lines stay empty.
  if (!p.IMPREC_REAL.is_zero() && p.IMPO_REAL.is_zero()) return lines;
  for (const MonthlyTexts& t : kMonthlyTexts) {
    if (t.kind != c.kind) continue;
    // Nothing paid shows the full figures; a partial payment shows due, paid and difference. A
    // kind missing from the table leaves the lines empty.
    const Lines& chosen = p.IMPREC_REAL.is_zero() ? t.nothing_paid : t.partly_paid;
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = text_of(chosen[i], p, c.number);
  }
  return lines;
}

std::array<std::string, 5> late_filing_lines(const Principal& p) {
  // The "mes  " and "meses" spellings are the same length, so the amount stays in the same column
  // for any count.
  return {"Multa maxima pelo atraso " + amount(p.VALMAX, 10),
          "Multa minima pelo atraso     165,74",
          text::strzero(p.months_late, 2) + " mes" + (p.months_late == 1 ? "  " : "es") +
              " de atraso  = " + amount(p.VAL_TOTMUL),
          "Valor da multa........" + amount(p.IMPO_REAL), "Multa pelo atraso na entrega"};
}

}  // namespace

Texts PREENCHE(const Choice& c, const Principal& p, int QTD_QUOTA) {
  Texts t;
  t.DF_CODIG = kind_data(c.kind).DF_CODIG;
  t.DF_PERIODO = kAnnualPeriod;
  switch (c.kind) {
    case Kind::quota:
      t.DF_OUTR[2] = "Imposto devido..... R$" + amount(p.IMPO_REAL);
      t.DF_OUTR[4] = "Pagto. da quota " + std::to_string(c.number) + " de " +
                     std::to_string(QTD_QUOTA) + " do IRPF/2015";
      break;
    case Kind::late_filing: t.DF_OUTR = late_filing_lines(p); break;
    case Kind::free:
      t.DF_CODIG = c.free.DF_CODIG;
      t.DF_PERIODO = c.free.DF_PERIODO;
      t.DF_OUTR = c.free.DF_OUTR;
      break;
    // The monthly kinds, whose period comes from MES_ANTER of the chosen month.
    default:
      t.DF_PERIODO = MES_ANTER(c.number);
      t.DF_OUTR = monthly_lines(c, p);
  }
  // Lines left empty become kTextWidth blanks.
  for (std::string& line : t.DF_OUTR) line = text::pad_right(line, kTextWidth);
  return t;
}

}  // namespace kx::darf
