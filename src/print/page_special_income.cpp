// Income from companies with suspended enforceability, and income received cumulatively.
#include "base/text.h"
#include "print/front_sections.h"

namespace kx::print::front {
namespace {

constexpr std::string_view kSuspendedHeading =
    "NOME DA FONTE PAGADORA        CNPJ/CPF            REND.SUSPENSO   DEPOSITO JUD.";
constexpr std::string_view kCumulativeHeading =
    "       NOME DA FONTE PAGADORA               CNPJ/CPF               RENDIMENTO     "
    "CONTR.PREVID.    IMPOSTO NA FONTE        PENSAO";

void suspended_title(Page& page, Whose whose) {
  page.line(kNormal, page.LIN_DIV1());
  page.line("RENDIMENTOS TRIBUTAVEIS RECEBIDOS DE PESSOAS JURIDICAS");
  page.line(whose == Whose::holder ? "PELO TITULAR COM EXIGIBILIDADE SUSPENSA"
                                   : "PELOS DEPENDENTES COM EXIGIBILIDADE SUSPENSA");
  page.line(page.LIN_DIV1());
}

// I1_19 and I1_20 are totalled over all of the group's rows before any row is printed, including
// the rows that the loop below leaves out.
void suspended(Page& page, const DeclarationPrint& d, Whose whose) {
  suspended_title(page, whose);
  const std::vector<const store::Row*> rows = company_rows(d, whose);
  const Decimal income = total(rows, "I1_19"), deposit = total(rows, "I1_20");
  // The block counts as empty only when both totals are zero; for example, totals of 0 and 150
  // still print the heading.
  if (income.is_zero() && deposit.is_zero()) {
    page.line("Sem informacoes");
    return;
  }
  page.line(kSuspendedHeading);
  for (const store::Row* row : rows) {
    // A row is skipped only when neither amount is positive.
    if (row->number("I1_19") <= 0 && row->number("I1_20") <= 0) continue;
    page.say(1, first(*row, "I1_2", 29));
    page.say(31, row->text("I1_3"));
    page.say(50, row->number("I1_19"));
    page.say(65, row->number("I1_20"));
    page.skip();
    // When PULA_PAG(7) returns true, the title and column heading are printed again before the
    // next row.
    if (page.PULA_PAG(7)) {
      suspended_title(page, whose);
      page.line(kSuspendedHeading);
    }
  }
  page.say(1, "TOTAIS");
  page.say(50, income);
  page.say(65, deposit);
  page.skip();
  page.PULA_PAG(5);
}

// Rows of income received cumulatively: the holder's unless I1_11 says "N".
std::vector<const store::Row*> cumulative_rows(const DeclarationPrint& d, Whose whose) {
  std::vector<const store::Row*> rows = income_rows(d, "A");
  std::erase_if(rows, [&](const store::Row* row) {
    // A row marked "N" goes only to the dependants' list; every other row, blank I1_11 included,
    // goes to the holder's.
    return (row->text("I1_11") == "N") != (whose == Whose::dependants);
  });
  return rows;
}

void cumulative_title(Page& page, Whose whose) {
  page.line(kNormal, page.LIN_DIV1());
  page.line(std::string("RENDIMENTOS TRIBUTAVEIS RECEBIDOS DE P.JURIDICAS ACUMULADAMENTE DO") +
            (whose == Whose::holder ? " TITULAR " : "S DEPENDENTES "));
  page.line(page.LIN_DIV1());
}

// Income, social security, withheld tax and alimony, at their columns.
struct CumulativeAmount {
  std::string_view field;
  int column;
};
// Both the detail lines and the TOTAIS line walk this table, so each total lands under its column.
constexpr CumulativeAmount kCumulativeAmounts[] = {
    {"I1_4", 64}, {"I1_6", 81}, {"I1_5", 102}, {"I1_12", 117}};

void cumulative(Page& page, const DeclarationPrint& d, Whose whose) {
  cumulative_title(page, whose);
  std::vector<const store::Row*> rows = cumulative_rows(d, whose);
  // Only the income total I1_4 decides whether the block is empty; rows whose I1_4 is not positive
  // are then dropped, so the TOTAIS line sums the printed rows only.
  if (total(rows, "I1_4").is_zero()) {
    page.line("Sem informacoes");
    return;
  }
  std::erase_if(rows, [](const store::Row* row) { return row->number("I1_4") <= 0; });
  page.line(kCondensed, kCumulativeHeading);
  for (const store::Row* row : rows) {
    page.say(1, first(*row, "I1_2", 40));
    page.say(42, row->text("I1_3"));
    for (const CumulativeAmount& a : kCumulativeAmounts) page.say(a.column, row->number(a.field));
    page.skip();
    if (whose == Whose::dependants) {
      page.say(10, "CPF do dependente:");
      page.say(31, cpf(row->raw("I1_8")));
      page.skip();
    }
    // TIPOCR "S" prints "Ajuste"; any other value prints "Exclusiva" and adds the RRA tax due from
    // I1_20 on the same line.
    const bool adjustment = row->text("TIPOCR") == "S";
    page.say(1, "Tributado");
    page.say(12, adjustment ? "Ajuste" : "Exclusiva");
    page.say(22, "Recebimento");
    page.say(34, row->date("DT_LC"));
    page.say(45, "Nro. Meses");
    page.say(56, row->number("I1_21"), "@Z 999.9");
    if (!adjustment) {
      page.say(62, "Imposto devido RRA");
      page.say(80, row->number("I1_20"));
    }
    page.skip();
    if (page.PULA_PAG(7)) {
      cumulative_title(page, whose);
      page.line(kCondensed, kCumulativeHeading);
    }
  }
  page.line(page.LIN_DIV2());
  page.say(0, "TOTAIS");
  for (const CumulativeAmount& a : kCumulativeAmounts) page.say(a.column, total(rows, a.field));
  page.skip();
  page.line(kNormal, page.LIN_DIV1());
  page.PULA_PAG(5);
}

}  // namespace

// Runs the block for each entry of kWhose in turn; each group gets its own title, and "Sem
// informacoes" when it has nothing.
void TRIBUPJ_suspended(Page& page, const DeclarationPrint& d) {
  for (Whose whose : kWhose) suspended(page, d, whose);
}

void TRIBUPJ_cumulative(Page& page, const DeclarationPrint& d) {
  for (Whose whose : kWhose) cumulative(page, d, whose);
}

}  // namespace kx::print::front
