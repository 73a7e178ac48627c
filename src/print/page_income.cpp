// Taxable income: from companies, and monthly from individuals and abroad.
#include <array>

#include "base/text.h"
#include "print/front_sections.h"
#include "ui/text_helpers.h"

namespace kx::print::front {
namespace {

constexpr std::string_view kCompanyTitle =
    "RENDIMENTOS TRIBUTAVEIS RECEBIDOS DE PESSOAS JURIDICAS PELO";
constexpr std::string_view kCompanyHeading =
    "       NOME DA FONTE PAGADORA                     RENDIMENTO     CONTR.PREVID.  IMPOSTO NA "
    "FONTE       13ro SALARIO        IRRF 13ro";

// The amounts of a company's row: income, social security, withheld tax, 13th salary and the tax
// withheld on it, at their columns in the rows and in the totals row.
struct CompanyAmount {
  std::string_view field;
  int column;
  // Only the third amount has a totals column (82) that differs from its row column (81).
  int total_column;
};
constexpr std::array<CompanyAmount, 5> kCompanyAmounts = {{
    {"I1_4", 46, 46},
    {"I1_6", 64, 64},
    {"I1_5", 81, 82},
    {"I1_7", 102, 102},
    {"I1_39", 117, 117},
}};
using CompanyTotals = std::array<Decimal, kCompanyAmounts.size()>;

// A row whose first four amounts sum to zero is never listed, whatever I1_39 holds. Otherwise it
// needs a positive I1_4 or I1_7, or, for the holder only, a non-blank I1_3. For example, a row
// holding only I1_5 = 100 is listed for the holder when I1_3 is filled, but never for dependants.
bool listed(const store::Row& row, Whose whose) {
  const Decimal sum = row.number("I1_4") + row.number("I1_5") + row.number("I1_6") +
                      row.number("I1_7");
  if (sum.is_zero()) return false;
  return row.number("I1_4") > 0 || row.number("I1_7") > 0 ||
         (whose == Whose::holder && !text::is_blank(row.raw("I1_3")));
}

void company_title(Page& page, Whose whose) {
  page.line(kNormal,
            std::string(kCompanyTitle) + (whose == Whose::holder ? " TITULAR" : "S DEPENDENTES"));
  page.line(page.LIN_DIV1());
}

// Writes one printed line; totals_row only chooses which column set is used.
void amounts(Page& page, const CompanyTotals& values, bool totals_row) {
  for (std::size_t i = 0; i < kCompanyAmounts.size(); ++i)
    page.say(totals_row ? kCompanyAmounts[i].total_column : kCompanyAmounts[i].column, values[i]);
  page.skip();
}

// CABEC_PAG(1): the running totals close the page; the next one repeats the title and heading.
void continue_companies(Page& page, Whose whose, const CompanyTotals& running) {
  // The footer prints the running totals, which already include the row just printed, so each page
  // ends with its cumulative partial sums.
  continue_list(
      page,
      [&] {
        page.line(kCondensed, page.LIN_DIV2());
        page.say(0, "VALORES PARCIAIS ");
        amounts(page, running, false);
        page.line(page.LIN_DIV2());
      },
      [&] {
        company_title(page, whose);
        page.line(kCondensed, kCompanyHeading);
      });
}

void companies(Page& page, const DeclarationPrint& d, const PageSelection& s, Whose whose) {
  company_title(page, whose);
  std::vector<const store::Row*> rows = company_rows(d, whose);
  std::erase_if(rows, [&](const store::Row* row) { return !listed(*row, whose); });
  // The placeholder is printed only when item1(s) holds. Otherwise an empty list still gets its
  // heading and a TOTAIS row of zeros.
  if (rows.empty() && item1(s)) {
    page.line("Sem informacoes");
    return;
  }
  page.line(kCondensed, kCompanyHeading);
  CompanyTotals totals{};
  for (const store::Row* row : rows) {
    CompanyTotals values;
    for (std::size_t i = 0; i < kCompanyAmounts.size(); ++i) {
      values[i] = row->number(kCompanyAmounts[i].field);
      totals[i] += values[i];
    }
    page.say(1, first(*row, "I1_2", 40));
    amounts(page, values, false);
    page.say(5, "CNPJ/CPF:");
    page.say(16, row->text("I1_3"));
    page.skip();
    if (whose == Whose::dependants) {
      page.say(10, "CPF do dependente:");
      page.say(31, cpf(row->raw("I1_8")));
      page.skip();
    }
    // A row takes two lines, or three for dependants. The page is continued as soon as fewer than
    // four lines would remain.
    if (page.QLIN + 4 > kPageLines) continue_companies(page, whose, totals);
  }
  page.line(page.LIN_DIV2());
  page.say(0, "TOTAIS");
  amounts(page, totals, true);
  page.line(kNormal, page.LIN_DIV1());
  page.PULA_PAG(5);
}

constexpr int kMonthlyColumns = 6;
constexpr std::array<int, kMonthlyColumns> kMonthlyAt = {7, 19, 31, 43, 55, 67};
constexpr int kUntotalledColumn = 3;  // the fourth column has no total
constexpr std::string_view kMonthlyMask = "@Ez 9999,999.99";

// "01-Jan" .. "12-Dez".
std::string month_label(int month) {
  return text::strzero(month, 2) + "-" + ui::TRAZ_MES(month).substr(0, 3);
}

}  // namespace

void TRIBUPJ_companies(Page& page, const DeclarationPrint& d, const PageSelection& s) {
  for (Whose whose : kWhose) companies(page, d, s, whose);
}

void QUADRO2(Page& page, const DeclarationPrint& d, const PageSelection& s, const store::Row* row) {
  // A null row prints the holder's title, and its table is all zeros.
  const bool dependant = row && !text::is_blank(row->raw("CPFDEPEN"));
  page.PULA_PAG(19);
  page.line(kNormal, std::string("RENDIMENTOS TRIBUTAVEIS RECEBIDO DE P. FISICAS E EXTERIOR PELO") +
                         (dependant ? "S DEPENDENTES" : " TITULAR"));
  if (dependant) {
    page.say(0, "Rendimentos do dependente CPF");
    page.say(31, cpf(row->raw("CPFDEPEN")));
    page.skip();
  }
  page.line(kNormal, page.LIN_DIV1());

  // Indexed [month][column]. Each cell is read from "I2_" plus the column number plus the
  // two-digit month, so column 2 of July is "I2_207".
  std::array<std::array<Decimal, kMonthlyColumns>, 12> values{};
  std::array<Decimal, kMonthlyColumns> totals{};
  Decimal sum;
  if (row) {
    for (int m = 1; m <= 12; ++m)
      for (int c = 1; c <= kMonthlyColumns; ++c) {
        const Decimal v = row->number("I2_" + std::to_string(c) + text::strzero(m, 2));
        values[m - 1][c - 1] = v;
        totals[c - 1] += v;
        sum += v;
      }
  }
  // The same rule as companies: the placeholder appears only when item1(s) holds and every cell is
  // zero.
  if (sum.is_zero() && item1(s)) {
    page.line("Sem Informacoes");
    page.line(kNormal, page.LIN_DIV1());
    return;
  }
  // SO_REC moves the asterisk from LEAO DEV. to LEAO PAGO in the heading.
  const bool receipts_only = d.summary.logical("SO_REC");
  page.line(std::string("  MES  PES. FISICA  EXTERIOR   LIVRO CAIXA ") +
            (dependant ? "PREVIDENCIA" : "DEP+PRE+PEN") + "   LEAO PAGO" +
            (receipts_only ? "*" : " ") + " LEAO DEV." + (receipts_only ? " " : "*") + "  ");
  for (int m = 1; m <= 12; ++m) {
    page.say(0, month_label(m));
    for (int c = 0; c < kMonthlyColumns; ++c)
      page.say(kMonthlyAt[c], values[m - 1][c], kMonthlyMask);
    page.skip();
  }
  page.line(page.LIN_DIV1());
  page.skip();
  page.say(0, "TOTAIS");
  for (int c = 0; c < kMonthlyColumns; ++c)
    if (c != kUntotalledColumn) page.say(kMonthlyAt[c], totals[c], kMonthlyMask);
  page.skip();
  page.line(page.LIN_DIV1());
}

}  // namespace kx::print::front
