// resumo, colecaoEstatutoCriancaAdolescente, comparativo and doacoesEleitorais: the computed
// result, the refund or debit account and the donations written apart from the payments.
#include <string>

#include "base/cp850.h"
#include "exchange/payment_lists.h"
#include "exchange/sections.h"
#include "exchange/value_forms.h"
#include "tax/constants.h"

namespace kx::exchange {

namespace {

// Number of the income-sources table that judicial_deposits reads.
constexpr int kIncome = 2;

// An amount of the summary row.
constexpr Attr line(std::string_view name, std::string_view field) {
  // Every line() attribute is a money amount read from the summary row, whatever row the element
  // is given.
  return {name, Form::money, field, nullptr, From::summary};
}

Decimal summary(const ExportInput& in, std::string_view field) {
  return in.summary().number(field);
}

// The simplified model's discount: 20 % of the taxable income, at most the cap.
Decimal simplified_discount(const ExportInput& in) {
  // Default-constructed constants give the rate and the cap. The product is capped, then rounded
  // to cents, e.g. 50000 × 20 % = 10000, kept if below the cap.
  const tax::TaxConstants k;
  return Decimal::min(summary(in, "I13_08") * k.SIMPLIFIED_RATE, k.NDESCPRAD).round(2);
}

Value discount(const Row&, const ExportInput& in) { return simplified_discount(in); }
Value simplified_base(const Row&, const ExportInput& in) {
  // Taxable income less the simplified discount, e.g. 50000 − 10000 = 40000.
  return summary(in, "I13_08") - simplified_discount(in);
}
Value dependants_persons_abroad(const Row&, const ExportInput& in) {
  return summary(in, "I13_04") + summary(in, "I13_50");
}
Value holder_persons_abroad(const Row&, const ExportInput& in) {
  return summary(in, "I13_03") + summary(in, "I13_49");
}
Value withheld(const Row&, const ExportInput& in) {
  // The taxpayer's and the dependants' withheld tax, the same two fields calculoImposto writes
  // separately.
  return summary(in, "I13_27") + summary(in, "I13_28");
}
Value tax_due_less_employee(const Row&, const ExportInput& in) {
  // Tax due (I13_23) less the domestic-employee contribution (I13_24); written for both
  // impostoDevidoI and impostoDevidoII.
  return summary(in, "I13_23") - summary(in, "I13_24");
}

// The dependants' judicial deposits: I1_20 of the "D" sources with suspended income or a deposit.
Value judicial_deposits(const Row&, const ExportInput& in) {
  Decimal sum;
  for (const Row& source : in.rows(kIncome)) {
    const Decimal deposit = source.number("I1_20");
    // A "D" source counts when it has suspended income (I1_19) or a positive deposit. E.g.
    // deposits 300 and 0, with I1_19 of 0 and 500, give 300 + 0 = 300.
    if (source.text("I1_1") == "D" && (source.number("I1_19") > 0 || deposit > 0)) sum += deposit;
  }
  return sum;
}

// Automatic debit: "S" authorises it; "N" or blank does not, and then an instalment plan
// writes no account at all.
bool debit_authorised(const ExportInput& in) { return in.registry().text("DEBITAUT") == "S"; }
bool has_quotas(const ExportInput& in) { return summary(in, "QTD_QUOTA") > 0; }
// The account is written when debit is authorised or when there are no quotas; quotas without
// debit leave every account part empty.
bool account_written(const ExportInput& in) { return debit_authorised(in) || !has_quotas(in); }

std::string account_part(const ExportInput& in, std::string_view field, std::size_t from,
                         std::size_t length) {
  if (!account_written(in)) return {};
  const std::string_view stored = in.registry().raw(field);
  // Characters past the end are not read: AGENCIA "1234" gives an empty check digit, and a shorter
  // CONTACO yields only the characters it has.
  return std::string(from < stored.size() ? stored.substr(from, length) : std::string_view());
}

// The first five characters of AGENCIA in upper case, a leading "0" of five dropped.
Value branch(const Row&, const ExportInput& in) {
  std::string b = text_form(cp850::upper(account_part(in, "AGENCIA", 0, 5)));
  // "01234" becomes "1234", while "12345" and a four-character "0123" are kept as they are.
  if (b.size() == 5 && b.front() == '0') b.erase(0, 1);
  return b;
}
Value branch_digit(const Row&, const ExportInput& in) { return account_part(in, "AGENCIA", 5, 1); }
Value account(const Row&, const ExportInput& in) {
  return blank_separators(account_part(in, "CONTACO", 0, 13));
}
Value account_digits(const Row&, const ExportInput& in) {
  return account_part(in, "CONTACO", 13, 2);
}
Value bank(const Row&, const ExportInput& in) { return account_part(in, "BANCO", 0, 3); }

Value automatic_debit(const Row&, const ExportInput& in) {
  return std::string(debit_authorised(in) ? "autorizado" : "N");
}

// The first quota is debited only while the declaration is delivered before April.
Value first_quota(const Row&, const ExportInput& in) {
  // The cutoff is fixed; from_ymd's result is dereferenced as always valid. "1" needs debit
  // authorised, quotas, and delivery before the cutoff.
  const bool early = in.today < *Date::from_ymd(2015, 4, 1);
  return std::string(debit_authorised(in) && has_quotas(in) && early ? "1" : "0");
}

Value fund_type(const Row& payment, const ExportInput&) {
  // Each fund attribute parses the payee name (I6_1) again through fund_of.
  return std::string(1, fund_of(payment.raw("I6_1")).type);
}
Value fund_state(const Row& payment, const ExportInput&) {
  return fund_of(payment.raw("I6_1")).state;
}
Value fund_city(const Row& payment, const ExportInput&) {
  return fund_of(payment.raw("I6_1")).city;
}
Value fund_municipality(const Row& payment, const ExportInput&) {
  // Only a municipal fund writes I6_2 here; national and state funds write an empty value.
  return fund_of(payment.raw("I6_1")).type == 'M' ? payment.text("I6_2") : std::string();
}
Value fund_check_digits(const Row& payment, const ExportInput&) {
  return reference_check_digits(payment.raw("I6_2"));
}

// Several attributes read one field: the three GCAP amounts all use I13_46, both variable-income
// amounts use I13_47, and two exempt-income lines use I13_44.
constexpr Attr kOtherInformation[] = {
    line("bensDireitosExercicioAnterior", "I13_39"),
    line("bensDireitosExercicioAtual", "I13_40"),
    {"depositosJudiciais", Form::money, {}, judicial_deposits},
    line("dividasOnusReaisExercicioAnterior", "I13_41"),
    line("dividasOnusReaisExercicioAtual", "I13_42"),
    line("impostoDevidoGCAP", "I13_46"),
    {"impostoDevidoGCME", Form::literal, "0,00"},
    line("impostoDevidoRendaVariavel", "I13_47"),
    line("impostoDiferidoGCAP", "I13_46"),
    line("impostoPagoGCAP", "I13_46"),
    {"impostoPagoME", Form::literal, "0,00"},
    line("impostoPagoSobreRendaVariavel", "I13_47"),
    line("informacoesConjuge", "I13_43"),
    line("rendIsentosNaoTributaveis", "I13_44"),
    line("rendIsentosTributacaoExclusiva", "I13_45"),
    line("rendIsentosTributaveisExigibilidadeSuspensa", "I13_44"),
    payment_sum<&PaymentTotals::electoral>("totalDoacoesCampanhasEleitorais"),
    {"totalImpostoRetidoNaFonte", Form::money, {}, withheld},
};

// The bank, branch and account attributes are empty unless account_written holds.
constexpr Attr kTaxCalculation[] = {
    {"agencia", Form::text, {}, branch},
    {"banco", Form::text, {}, bank},
    line("baseCalculo", "I13_20"),
    line("carneLeaoDependentes", "I13_30"),
    line("carneLeaoTitular", "I13_29"),
    {"contaCredito", Form::text, {}, account},
    line("deducaoIncentivo", "I13_22"),
    {"descontoSimplificado", Form::money, {}, discount},
    {"dvAgencia", Form::text, {}, branch_digit},
    {"dvContaCredito", Form::text, {}, account_digits},
    line("imposto", "I13_21"),
    line("impostoComplementar", "I13_31"),
    line("impostoDevido", "I13_23"),
    {"impostoDevidoI", Form::money, {}, tax_due_less_employee},
    {"impostoDevidoII", Form::money, {}, tax_due_less_employee},
    line("impostoDevidoRRA", "I13_25"),
    {"impostoEspecie", Form::literal, "0,00"},
    line("impostoPagoExterior", "I13_32"),
    line("impostoRestituir", "I13_38"),
    line("impostoRetidoFonteDependentes", "I13_28"),
    line("impostoRetidoFonteLei11033", "I13_33"),
    line("impostoRetidoFonteTitular", "I13_27"),
    line("impostoRetidoRRA", "I13_34"),
    line("rendAcmDependentes", "I13_06"),
    line("rendAcmTitular", "I13_05"),
    {"rendPFEXTRecebidoDependentes", Form::money, {}, dependants_persons_abroad},
    {"rendPFEXTRecebidoTitular", Form::money, {}, holder_persons_abroad},
    line("rendPJRecebidoDependentes", "I13_02"),
    line("rendPJRecebidoTitular", "I13_01"),
    line("rendTributavelAR", "I13_07"),
    line("saldoImpostoPagar", "QTD_QUOTA"),
    line("totalContribEmpregadoDomestico", "I13_24"),
    line("totalImpostoPago", "I13_35"),
    line("totalResultadosTributaveis", "I13_08"),
};

constexpr Attr kInstalments[] = {
    {"debitoAutomatico", Form::literal, {}, automatic_debit},
    {"indicadorPrimeiraQuota", Form::literal, {}, first_quota},
    {"numQuotas", Form::whole, "QTD_QUOTA", nullptr, From::summary},
    line("valorQuota", "I13_37"),
};

// Medical expenses and alimony are those of the payments list.
constexpr Attr kIncomeAndDeductions[] = {
    line("dependentes", "I13_12"),
    line("despesasInstrucao", "I13_13"),
    payment_sum<&PaymentTotals::medical>("despesasMedicas"),
    line("livroCaixa", "I13_18"),
    payment_sum<&PaymentTotals::alimony>("pensaoAlimenticia"),
    line("pensaoAlimenticiaRRA", "I13_17"),
    line("pensaoCartoral", "I13_16"),
    line("previdenciaFAPI", "I13_11"),
    line("previdenciaOficial", "I13_09"),
    line("previdenciaOficialRRA", "I13_10"),
    line("rendRecebidoAcmDependentes", "I13_06"),
    line("rendRecebidoAcmTitular", "I13_05"),
    {"rendRecebidoPFEXTDependentes", Form::money, {}, dependants_persons_abroad},
    {"rendRecebidoPFEXTTitular", Form::money, {}, holder_persons_abroad},
    line("rendRecebidoPJDependentes", "I13_02"),
    line("rendRecebidoPJTitular", "I13_01"),
    line("rendTributavelAR", "I13_07"),
    line("totalDeducoes", "I13_19"),
    line("totalRendimentos", "I13_08"),
};

// Gross and net totals of the code-39 donations, computed from the payment rows.
constexpr Attr kChildrenFunds[] = {
    {"tipoItens", Form::literal, "serpro.ppgd.irpf.eca.EstatutoCriancaAdolescente"},
    payment_sum<&PaymentTotals::children_fund>("totalDeducaoIncentivoBruto"),
    payment_sum<&PaymentTotals::children_fund_net>("totalDeducaoIncentivoLiquido"),
};

constexpr Attr kChildrenFund[] = {
    {"cnpjFundo", Form::text, "I6_2"},
    {"dvNumeroReferencia", Form::text, {}, fund_check_digits},
    {"municipio", Form::clean, {}, fund_municipality},
    {"nomeMunicipio", Form::clean, {}, fund_city},
    {"tipoFundo", Form::literal, {}, fund_type},
    {"uf", Form::text, {}, fund_state},
    {"valor", Form::money, "I6_4"},
};

// Both the simplified refund and the simplified balance read I13_31; both income totals read
// I13_08.
constexpr Attr kComparison[] = {
    line("baseCalcCompleta", "I13_20"),
    {"baseCalcSimplificada", Form::money, {}, simplified_base},
    line("impRestituirCompleta", "I13_38"),
    line("impRestituirSimplificada", "I13_31"),
    line("saldoPagarCompleta", "I13_36"),
    line("saldoPagarSimplificada", "I13_31"),
    line("totalRendTribCompleta", "I13_08"),
    line("totalRendTribSimplificada", "I13_08"),
};

constexpr Attr kElectoralDonations[] = {
    {"tipoItens", Form::literal, "serpro.ppgd.irpf.eleicoes.DoacaoEleitoral"},
    payment_sum<&PaymentTotals::electoral>("totalDoacoes"),
};

constexpr Attr kElectoralDonation[] = {
    {"cnpj", Form::text, "I6_2"},
    {"nome", Form::clean, {}, payee_name},
    {"valor", Form::money, "I6_4"},
};

}  // namespace

void write_summary(Writing& out) {
  XmlWriter& w = out.w;
  const ExportInput& in = out.in;
  const Row& totals = in.summary();
  w.start("resumo");
  w.open();
  write_element(w, "outrasInformacoes", kOtherInformation, totals, in, false);
  // The true keeps calculoImposto open, so parcelamento and identificadorDec are written inside it
  // before it is closed.
  write_element(w, "calculoImposto", kTaxCalculation, totals, in, true);
  write_element(w, "parcelamento", kInstalments, totals, in, false);
  w.start("identificadorDec");
  // write_identification writes the attributes and closes the tag with "/>", completing the start
  // just written.
  write_identification(w, in);
  w.end("calculoImposto");
  write_element(w, "rendimentosTributaveisDeducoes", kIncomeAndDeductions, totals, in, false);
  // The tag's start is written raw for write_identification to complete, as identificadorDec is
  // above.
  w.raw(" <identificadorDeclaracao");
  write_identification(w, in);
  w.end("resumo");

  // The code-39 donations are written after resumo, then comparativo, then the electoral
  // donations.
  write_payment_list(out, "colecaoEstatutoCriancaAdolescente", kChildrenFunds, kChildrenFund,
             children_fund_donation);
  write_element(w, "comparativo", kComparison, totals, in, false);
  write_payment_list(out, "doacoesEleitorais", kElectoralDonations, kElectoralDonation,
             electoral_donation);
}

std::vector<SectionTable> summary_tables() {
  // The payment tables come first, followed by the summary's own tables.
  std::vector<SectionTable> tables = payment_tables();
  const std::vector<SectionTable> rest = {
      {"outrasInformacoes", 0, kOtherInformation},
      {"calculoImposto", 0, kTaxCalculation},
      {"parcelamento", 0, kInstalments},
      {"rendimentosTributaveisDeducoes", 0, kIncomeAndDeductions},
      {"colecaoEstatutoCriancaAdolescente", 0, kChildrenFunds},
      {"colecaoEstatutoCriancaAdolescente item", kPaymentTable, kChildrenFund},
      {"comparativo", 0, kComparison},
      {"doacoesEleitorais", 0, kElectoralDonations},
      {"doacoesEleitorais item", kPaymentTable, kElectoralDonation},
  };
  tables.insert(tables.end(), rest.begin(), rest.end());
  return tables;
}

}  // namespace kx::exchange
