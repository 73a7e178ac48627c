// MOSBALAN: the balance of receipts and expenses of page 4, as the consistency check computes it.
#include "print/back_sections.h"

namespace kx::print::back {
namespace {

// Columns shared by every row of the table below. The standalone deferred-gain line later writes
// its value at 26, and the balance figures at 64, so those figures line up with the table.
constexpr PairColumns kBalanceColumns{26, 41, 64};

// The receipts are the terms of RECEITA, the expenses those of DESPESA.
constexpr PairRow kBalance[] = {
    {"Rendimentos tributaveis ", "I13_08", "Impostos pagos no ano", "I13_35+I13_46+I13_47+I13_48"},
    {"Rendimentos isentos", "I13_44", "Imposto de anos anteri.", "IMPOANTER"},
    {"Rend.tributado na fonte ", "I13_45-I4_03+I13_34", "Despesas declaradas", "DESPDECL"},
    {"Ganho na Renda Variavel", "LUCRRVA", "Perda na Renda Variavel", "PREJRVA"},
    {"Renda oficial do Conjuge", "I9_2", "Custo p/manter os Bens", "DESPNAO"},
    {"Outras rendas Conjuge", "NREC", "Perdas na venda de Bens", "PREJVEN1"},
    {"Emprestimos", "EMPREST", "Prejuizo na Ativ. Rural", "PREJRUR"},
    {"Emprestimos Ativ.Rural", "EMPRUR", "Amortiz. Dividas Rural ", "AMORUR"},
    {"Entradas no G.de Capital", "ENTRADGP", "Custo dos Bens vendidos", "CUSTOANT"},
    {"Abat.Isento e Trib. GC", "-ISENTNAO", "Custo ano Bens vendidos", "CUSTOANO"},
    {"Diminuicao patrimonial", "I10_2", "Aumento  Patrimonial", "I10_1"},
    {"Exigibilidade suspensa", "EXGSUSP", "Gastos pessoais  ", "OUTRDES"},
    {"Outras receitas         ", "OUTREC"},
};

// The right-hand half of this row is empty. It is printed either inside the table, just before the
// totals row, or alone after the totals, sharing its printed line with the Saldo/Deficit figure.
constexpr PairRow kDeferredGain{"G.Capital a receber ", "VALFUTUR"};

}  // namespace

void MOSBALAN(Page& page, const DeclarationPrint& d) {
  const Values values = computed(d);
  // Both values are read once and used for the Saldo/Deficit choice, the monthly averages and the
  // cash warning.
  const Decimal RECEITA = values("RECEITA"), SALDO = values("SALDO");
  // The gain received in later years is a receipt unless SOMAG is "N"; then it stands apart.
  const bool deferred_gain_received = !d.is("SOMAG", "N");
  page.line(kNormal, page.LIN_DIV1());
  page.line("                           B A L A N C O");
  page.line("   R E C E I T A S                         D E S P E S A S                      ");
  for (const PairRow& row : kBalance) print_row(page, row, kBalanceColumns, values);
  // Printing this row before the totals row keeps it among the listed receipts that the totals row
  // closes.
  if (deferred_gain_received) print_row(page, kDeferredGain, kBalanceColumns, values);
  print_row(page, {"Total das RECEITAS......", "RECEITA", "Total das DESPESAS.....", "DESPESA"},
            kBalanceColumns, values);
  // There is no skip between these says and the ones at 47 and 48. The deferred gain label and
  // value, the Saldo/Deficit label and SALDO therefore share one printed line.
  if (!deferred_gain_received) {
    page.say(0, kDeferredGain.left);
    page.say(26, values("VALFUTUR"));
  }
  // Only a strictly positive SALDO reads "Saldo". A SALDO of exactly 0 prints "Deficit......." but
  // gets no warning at 57.
  page.say(48, SALDO > 0 ? "Saldo  ......." : "Deficit.......");
  page.say(64, SALDO);
  page.skip();
  page.say(41, "Renda media mensal");
  // A plain division by twelve. For example, a RECEITA of 60000 prints 5000 as the monthly
  // average.
  page.say(64, RECEITA / 12);
  page.skip();
  page.say(41, "Saldo mensal medio");
  page.say(64, SALDO / 12);
  page.skip();
  page.line(kNormal, page.LIN_DIV1());
  // The cash warning needs a strictly negative SALDO, so a zero balance ends the page after the
  // divider.
  if (SALDO < 0) {
    page.line("*  MUITA ATENCAO!!  DECLARACAO COM PROBLEMAS DE CAIXA *");
    page.line(page.LIN_DIV1());
  }
}

}  // namespace kx::print::back
