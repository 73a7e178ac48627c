// Page 4's summary in the declaration's model, the bank and the patrimony evolution.
#include <span>

#include "print/back_sections.h"
#include "ui/picture.h"

namespace kx::print::back {
namespace {

// The lines this file writes by hand also place their amounts at positions 25 and 64.
constexpr PairColumns kSummaryColumns{25, 40, 64};
// A one-digit picture: quotas puts the count three columns after "Em" and "Quotas de" two columns
// after the count.
constexpr std::string_view kQuotaMask = "@Z 9";

constexpr PairRow kSimplified[] = {
    {"-REND. TRIBUTAVEIS/DESC. SIMPLIFICADO-  --------  IMPOSTO PAGOS --------------"},
    {"Rec.P.Juridica Titular  ", "I13_01", "Imposto Retido Titular  ", "I13_27"},
    {"Rec.P.Jurid. Dependente ", "I13_02", "Imp.Retido Dependente   ", "I13_28"},
    {"Rec.PF /Exterior Titular", "I13_03+I13_49", "Carne Leao titular      ", "I13_29"},
    {"Rec.P.F /Ext. Dependente", "I13_04+I13_50", "Carne Leao dependente   ", "I13_30"},
    {"Acumulados do Titular   ", "I13_05", "Imposto complementar    ", "I13_31"},
    {"Acumulados do Dependente", "I13_06", "Imp. Lei 11.033/2004    ", "I13_33"},
    {"Resul da Atividade Rural", "I13_07", "Imposto retido RRA      ", "I13_34"},
    {"    TOTAL RENDIMENTO....", "I13_08"},
    {"Desconto Simplificado   ", "DESPADRAO"},
    {"Base de calculo         ", "I13_20"},
    {"Imposto devido RRA      ", "I13_25"},
    {"  TOTAL IMPOSTO DEVIDO..", "I13_26", "  TOTAL IMPOSTO PAGO....", "I13_35"},
};

// The complete model's rows above the amount to pay or refund.
constexpr PairRow kComplete[] = {
    {"---- RENDIMENTOS TRIBUTAVEIS ---------- --------  IMPOSTOS DEVIDOS  ----------"},
    {"Rec.P.Juridica Titular  ", "I13_01", "Base de calculo         ", "I13_20"},
    {"Rec.P.Jurid. Dependente ", "I13_02", "Imposto devido          ", "I13_21"},
    {"Rec.PF /Exterior Titular", "I13_03+I13_49", "Deducoes de Incentivo   ", "I13_22"},
    {"Rec.P.F /Ext. Dependente", "I13_04+I13_50", "Imposto devido I        ", "I13_23"},
    {"Acumulados do Titular   ", "I13_05", "INSS Empregado Domestico", "I13_24"},
    {"Acumulados do Dependente", "I13_06", "Imposto devido II       ", "I13_23-I13_24"},
    {"Resul da Atividade Rural", "I13_07", "Imposto devido RRA      ", "I13_25"},
    {"    TOTAL RENDIMENTO....", "I13_08", "    TOTAL IMP.DEVIDO....", "I13_26"},
    {"------ DEDUCOES ----------------------- ---------- IMPOSTO PAGO --------------"},
    {"Previd. Oficial/Funpresp", "I13_09", "Imposto Retido Titular  ", "I13_27"},
    {"Contri. Previd. RRA     ", "I13_10", "Imp.Retido Dependente   ", "I13_28"},
    {"Contri.Prev.Privada/FAPI", "I13_11", "Carne Leao titular      ", "I13_29"},
    {"Dependentes             ", "I13_12", "Carne Leao dependente   ", "I13_30"},
    {"Despesas com Instrucao  ", "I13_13", "Imposto complementar    ", "I13_31"},
    {"Despesas medicas        ", "I13_14", "Imposto pg. Exterior    ", "I13_32"},
    {"Pensao alime. Judicial  ", "I13_15", "Imp. Lei 11.033/2004    ", "I13_33"},
    {"Pensao alime. Escritura ", "I13_16", "Imposto retido RRA      ", "I13_34"},
    {"Pensao alime. RRA       ", "I13_17", "    TOTAL IMPOSTO PAGO..", "I13_35"},
};

// The evolution block's rows below the asset and debt totals.
constexpr PairRow kEvolution[] = {
    {"Rendimentos isentos     ", "I13_44", "Imposto pago G. Capital ", "I13_46"},
    {"Ren.tributacao exclusiva", "I13_45", "Imposto pago R. Variavel", "I13_47"},
};

void print_rows(Page& page, std::span<const PairRow> rows, const Values& values) {
  for (const PairRow& row : rows) print_row(page, row, kSummaryColumns, values);
}

// Writes "Em N Quotas de" starting at col; callers then place the quota amount I13_37 after it, at
// 25 in the simplified model and at 64 in the complete one.
void quotas(Page& page, const DeclarationPrint& d, int col) {
  page.say(col, "Em");
  page.say(col + 3, ui::transform(d.number("QTD_QUOTA"), kQuotaMask));
  page.say(col + 5, "Quotas de");
}

// Prints the fixed rows, a blank line, then the balance to pay (I13_36) or the refund (I13_38);
// only a balance to pay is followed by the quota line.
void simplified(Page& page, const DeclarationPrint& d, const Values& values, bool to_pay) {
  page.skip();
  print_rows(page, kSimplified, values);
  page.skip();
  print_row(page,
            to_pay ? PairRow{"SALDO IMPOSTO A PAGAR", "I13_36"}
                   : PairRow{"IMPOSTO A RESTITUIR..", "I13_38"},
            kSummaryColumns, values);
  if (!to_pay) return;
  quotas(page, d, 0);
  page.say(25, d.number("I13_37"));
  page.skip();
}

// Switches the device to normal 80-column text first, whatever pitch the preceding output left.
void complete(Page& page, const DeclarationPrint& d, const Values& values, bool to_pay) {
  MUDAIMP(page.device(), page.style().STRING, kNormal);
  page.skip();
  print_rows(page, kComplete, values);
  // The Livro Caixa row carries the amount to pay or refund on its right side, as the last entry
  // of the tax column.
  print_row(
      page,
      to_pay ? PairRow{"Livro Caixa             ", "I13_18", "    IMPOSTO A PAGAR.....", "I13_36"}
             : PairRow{"Livro Caixa             ", "I13_18", "    IMPOSTO A RESTITUIR ", "I13_38"},
      kSummaryColumns, values);
  // The deductions total I13_19 shares one line with the quota count and amount, which follow at
  // 50 and 64 only when there is a balance to pay.
  page.say(0, "    TOTAL...............");
  page.say(25, d.number("I13_19"));
  if (to_pay) {
    quotas(page, d, 50);
    page.say(64, d.number("I13_37"));
  }
  page.skip();
}

// Bank, agency and account come from BANCO, AGENCIA and CONTACO through fixed pictures, with the
// purpose on its own line between them.
void account(Page& page, const DeclarationPrint& d, std::string_view purpose) {
  page.say(0, "Banco");
  page.say(7, ui::transform(d.text("BANCO"), "@R ###"));
  page.say(11, "Agencia");
  page.say(20, ui::transform(d.text("AGENCIA"), "@R #####-#"));
  page.skip();
  page.say(3, purpose);
  page.skip();
  page.line(ui::transform(d.text("CONTACO"), "@R !!!!!!!!!!!!!-!!"));
}

// A balance to pay states whether automatic debit is on, while a refund shows the credit account;
// with DEBITAUT "S" the debit account follows in either case, so a refund can list the same BANCO,
// AGENCIA and CONTACO twice.
void bank(Page& page, const DeclarationPrint& d, bool to_pay) {
  const bool debit = d.is("DEBITAUT", "S");
  page.line("INFORMACOES BANCARIAS");
  if (to_pay) {
    page.say(0, "Debito Automatico:");
    page.say(20, debit ? "SIM" : "NAO");
    page.skip();
  } else {
    account(page, d, "Conta para credito");
  }
  if (debit) account(page, d, "Conta para debito");
}

}  // namespace

void summary(Page& page, const DeclarationPrint& d, const PageSelection& s) {
  if (s.QUEIMP == 1) {
    page.line("RESUMO");
    page.line(kNormal, page.LIN_DIV2());
  }
  const Values values = stored(d);
  // Only a positive I13_36 chooses the paying layout; a balance of 0 prints the refund line with
  // I13_38.
  const bool to_pay = d.number("I13_36") > 0;
  // USAPADRAO "N" selects the complete model; any other value, blank included, selects the
  // simplified one.
  if (d.is("USAPADRAO", "N"))
    complete(page, d, values, to_pay);
  else
    simplified(page, d, values, to_pay);
  bank(page, d, to_pay);
}

// The two years are fixed in the labels; asset_totals and debt_totals supply the before and after
// amounts.
void patrimony_evolution(Page& page, const DeclarationPrint& d) {
  const TwoYearTotals assets = asset_totals(d);
  const TwoYearTotals debts = debt_totals(d);
  page.line(page.LIN_DIV1());
  page.line("--------------- EVOLUCAO PATRIMONIAL E OUTRAS INFORMACOES -------------------");
  page.say(0, "Bens    em 31/12/2013  ");
  page.say(25, assets.before);
  page.say(45, "Bens    em 31/12/2014  ");
  page.say(64, assets.after);
  page.skip();
  page.say(0, "Dividas em 31/12/2013  ");
  page.say(25, debts.before);
  page.say(45, "Dividas em 31/12/2014  ");
  page.say(64, debts.after);
  page.skip();
  // The values are read again with stored(d) rather than shared with summary.
  print_rows(page, kEvolution, stored(d));
  page.line(kCondensed, page.LIN_DIV2());
}

}  // namespace kx::print::back
