// The consistency check ("malha fina"): every receipt and expense beside its share of the totals,
// the reserve left and the warnings about it.
#include <span>

#include "print/back_sections.h"

namespace kx::print::back {
namespace {

// Mask for every percentage on this page: each share column and the INDGAS figure beside the
// reserve.
constexpr std::string_view kPercentMask = "@Z 999.99";

// A row of the check: a label with the value of an expression, a title without value, or a blank.
struct CheckRow {
  // always prints the label and value; above_zero drops the whole row, with no blank line, when
  // its value is 0 or less; title prints only the label; blank emits an empty line and ignores
  // label and value.
  enum Show { always, above_zero, title, blank };
  // value is an expression over computed values, such as "I13_09+I13_10+I13_11T", evaluated by
  // value_of.
  std::string_view label, value;
  Show show = always;
};

// The receipts are the terms of RECEITA.
constexpr CheckRow kReceipts[] = {
    {"Rendimentos tributaveis ...................", "I13_08"},
    {"Rendimentos Isentos e nao tributados ......", "I13_44"},
    {"Rendimentos Tributacao exclusiva...........", "I13_45-I4_03+I13_34"},
    {"Ganhos na Renda Variavel...................", "LUCRRVA"},
    {"Diminuicao Patrimonial ....................", "I10_2"},
    {"Rendimento do conjuge .....................", "I9_2"},
    {"Outras Rendas ou Despesas do conjuge ......", "NREC"},
    {"Emprestimos................................", "EMPREST"},
    {"Emprestimos na atividade Rural.............", "EMPRUR"},
    {"Entradas no Ganho de Capital ..............", "ENTRADGP"},
    {"Abatimento de Isentos/Tributados G.Capital.", "-ISENTNAO"},
    {"Exigibilidade suspensa.....................", "EXGSUSP"},
    {"Outras receitas ...........................", "OUTREC"},
};

// Used unless USAPADRAO is "N". Like kCompleteExpenses, it ends with the "Impostos pagos" title,
// whose indented rows continue at the top of kExpenses.
constexpr CheckRow kSimplifiedExpenses[] = {
    {"Total do abatimento .......................", "DESPADRAO"},
    {"Impostos pagos", "", CheckRow::title},
    {"    Ref.anos anteriores pago em 2014.......", "IMPOANTER", CheckRow::above_zero},
};

constexpr CheckRow kCompleteExpenses[] = {
    {"", "", CheckRow::blank},
    {"Pagamentos Declarados ", "", CheckRow::title},
    {"    Contribuicoes previdenciarias..........", "I13_09+I13_10+I13_11T"},
    {"    Abatimento com Dependentes.............", "I13_12"},
    {"    Despesas com instrucao.................", "I13_13T"},
    {"    Despesas medicas e/ou hospitalares.....", "I13_14"},
    {"    Pensao alimenticia.....................", "I13_15+I13_16+I13_17"},
    {"    Livro Caixa............................", "I13_18"},
    {"    Doacoes e incentivos a cultura.........", "I13_22T"},
    {"    Salario Anual do Empr.Domestico+INSS...", "NTOTEMPREG"},
    {"    Doacoes em dinheiro ou bens............", "NDOABENS"},
    {"    Doacoes a Partidos/Candidatos Politicos", "NPARTIDO"},
    {"    Advogados, Engenheiros etc.............", "NADVOGADO"},
    {"    Alugueis e Arrendamentos rurais........", "NALUGUEL"},
    {"    Outros ................................", "NOUTROS"},
    {"    Valor usado para ajustes no caixa......", "NAJUSTE"},
    {"", "", CheckRow::blank},
    {"Impostos pagos", "", CheckRow::title},
    {"    Ref.anos anteriores pago em 2014.......", "IMPOANTER", CheckRow::above_zero},
    {"    IR Pagos no exterior ..................", "I13_32"},
};

// Printed after whichever expense list was chosen. Its first six rows are indented because they
// belong under the "Impostos pagos" title that list ended with.
constexpr CheckRow kExpenses[] = {
    {"    IR Lei 11033/ Ir RRA ..................", "I13_33+I13_34+I13_48", CheckRow::above_zero},
    {"    Retido na fonte titular e dependentes..", "I13_27+I13_28"},
    {"    Carne leao do Titular e Dependentes....", "I13_29+I13_30"},
    {"    Ir Complementar / IR retido RRA .......", "I13_31+I13_34"},
    {"    IR Sobre Ganho de Capital...............", "I13_46", CheckRow::above_zero},
    {"    IR Sobre a Renda Variavel...............", "I13_47", CheckRow::above_zero},
    {"Custo Anterior dos Bens Baixados ..........", "CUSTOANT"},
    {"Custo no Ano dos Bens Vendidos.............", "CUSTOANO"},
    {"Aumento do patrimonio......................", "I10_1"},
    {"Amortizacao de dividas na Atividade Rural..", "AMORUR", CheckRow::above_zero},
    {"Prejuizo na renda Variavel ................", "PREJRVA", CheckRow::above_zero},
    {"Prejuizo na venda bens de pequeno valor....", "PREJVEN1", CheckRow::above_zero},
    {"Prejuizo na atividade Rural................", "PREJRUR", CheckRow::above_zero},
    {"Gastos para manutencao do patrimonio ......", "DESPNAO"},
    {"Gastos pessoais ...........................", "OUTRDES"},
    {"     TOTAL DOS GASTOS .....................", "DESPESA"},
};

// These two single rows are passed to print_rows as one-element spans, so they share the same
// formatting rules as the tables.
constexpr CheckRow kDeferredGain{"Valor a receber no proximo exercicio ......", "VALFUTUR"};
constexpr CheckRow kTotalReceipts{"      TOTAL DAS RECEITAS ..................", "RECEITA"};

// Prints the rows shown, each value with its share of every total in `shares` (a share of an
// empty total is blank) at columns 64, 71.
void print_rows(Page& page, std::span<const CheckRow> rows, const Values& values,
                std::initializer_list<Decimal> shares) {
  for (const CheckRow& row : rows) {
    if (row.show == CheckRow::blank) {
      page.skip();
      continue;
    }
    const Decimal value = value_of(row.value, values);
    // This check runs before anything is printed. For example, with IMPOANTER at 0 the "Ref.anos
    // anteriores" row vanishes entirely.
    if (row.show == CheckRow::above_zero && value <= 0) continue;
    page.say(5, row.label);
    // Title rows stop after the label, so no value and no percentage is written for them.
    if (row.show != CheckRow::title) {
      page.say(49, value);
      // Each total in shares gets its own column, 7 apart: with {DESPESA, RECEITA} the expense
      // share lands at 64 and the receipt share at 71. For example, a value of 1500 against a
      // DESPESA of 6000 prints 25.00. An empty shares list, used for the deferred gain, prints
      // only the value.
      int col = 64;
      for (const Decimal& total : shares) {
        page.say(col, value / total * 100, kPercentMask);
        col += 7;
      }
    }
    page.skip();
  }
}

// Returns true at the first asset whose I7_5 code lies between 1 and 28 inclusive. It returns
// false when there are no assets or none in that range.
bool has_patrimony_assets(const DeclarationPrint& d) {
  for (const store::Row& a : d.assets) {
    const Decimal code = a.number("I7_5");
    if (code >= 1 && code <= 28) return true;
  }
  return false;
}

// Below the reserve: a warning when it is short of INDALERTA, else the advice for a high one.
void advice(Page& page, const DeclarationPrint& d, const Values& values) {
  // INDGAS is the reserve share printed beside RESERVA/DEFICIT in consistency_check.
  const Decimal SALDO = values("SALDO"), NINDGAS = values("INDGAS");
  const Decimal INDALERTA = values("INDALERTA");
  // In the short case, a positive SALDO gets the percentage note, while zero or a negative SALDO
  // gets the cash-problem text. Either way the function returns before the high-reserve advice and
  // the medical check.
  if (INDALERTA > NINDGAS) {
    if (SALDO > 0) {
      page.say(5, "Atencao. O valor esta inferior aos ");
      page.say(40, INDALERTA, "@z 99.99");
      page.say(45, "% ,estabelecido.");
      page.skip();
    } else {
      page.line("ATENCAO!  ESSA DECLARACAO ESTA COM PROBLEMAS DE CAIXA. VERIFIQUE O MOTIVO");
      page.line("ENTREGA-LA NESSAS CONDICOES PODE CAUSAR-LHE PROBLEMAS FUTUROS.");
    }
    return;
  }
  // No advice is printed when twice INDGAS is at most INDALERTA. With both at 0, for instance,
  // nothing follows.
  if (NINDGAS * 2 <= INDALERTA) return;
  page.say(5, "O valor da reserva de ");
  page.say(27, NINDGAS, "999.99");
  page.say(34, "% da receita esta alto.");
  page.skip();
  // Each flag is true when the corresponding computed expense is non-zero.
  const bool upkeep = !values("DESPNAO").is_zero(), personal = !values("OUTRDES").is_zero();
  // Both expenses declared gives the keep-the-cash advice. With upkeep missing, the patrimony
  // advice is printed only if there are assets with codes 1 to 28, and the personal-expense advice
  // is added when that is missing too. Only personal missing gives the living-costs advice.
  if (upkeep && personal) {
    page.line("Use dinheiro em poder do contribuinte. Pode precisar nas proximas declaracoes");
  } else if (!upkeep) {
    if (has_patrimony_assets(d))
      page.line("Recomenda-se lancar as despesas para a manutencao do patrimonio.");
    if (!personal) page.line("Recomenda-se lancar despesas nao declaradas nos gastos pessoais.");
  } else {
    page.line("Recomenda-se lancar despesas nao declaradas nos gastos para viver.");
  }
  // This runs after any of the three branches above, but never in the short-reserve case, which
  // returned earlier.
  if (values("I13_14") > values("RECEITA") * Decimal::raw(25, 2))
    page.line("Despesas medicas c/ % alto. A Receita pode chamar p/mostrar os recibos.");
}

}  // namespace

// Receipts with their share of RECEITA come first, then the expenses with shares of DESPESA and
// RECEITA, then the reserve line, and finally the advice read from the same computed values.
void consistency_check(Page& page, const DeclarationPrint& d) {
  const Values values = computed(d);
  const Decimal RECEITA = values("RECEITA"), DESPESA = values("DESPESA");
  const Decimal SALDO = values("SALDO");
  // The gain received in later years is a receipt unless SOMAG is "N"; then it follows the total.
  const bool deferred_gain_received = !d.is("SOMAG", "N");
  page.say(10, "CALCULO DA MALHA FINA IR PESSOA FISICA 2015/2014 ");
  page.skip();
  page.line("      RECEITAS                              SITUACAO ATUAL % total      ");
  print_rows(page, kReceipts, values, {RECEITA});
  // The deferred gain goes either before or after the receipts' total, depending on the flag. It
  // is given no shares in either place.
  if (deferred_gain_received) print_rows(page, {&kDeferredGain, 1}, values, {});
  print_rows(page, {&kTotalReceipts, 1}, values, {RECEITA});
  if (!deferred_gain_received) print_rows(page, {&kDeferredGain, 1}, values, {});
  page.line(kNormal, page.LIN_DIV1());
  page.line("     DESPESAS                              SITUACAO ATUAL  % Desp.  %Rec.");
  // Only an explicit "N" selects the complete list; any other value, blank included, gives the
  // simplified one.
  if (d.is("USAPADRAO", "N"))
    print_rows(page, kCompleteExpenses, values, {DESPESA, RECEITA});
  else
    print_rows(page, kSimplifiedExpenses, values, {DESPESA, RECEITA});
  print_rows(page, kExpenses, values, {DESPESA, RECEITA});
  // A SALDO of exactly 0 is labelled DEFICIT.
  page.say(27, SALDO > 0 ? "RESERVA ........." : "DEFICIT .........");
  page.say(49, SALDO);
  // INDGAS is printed at 71, the %Rec. column of the expense rows above.
  page.say(71, values("INDGAS"), kPercentMask);
  page.skip();
  advice(page, d, values);
}

}  // namespace kx::print::back
