// pagamentos and doacoes: the payments and the incentive donations.
#include "base/cp850.h"
#include "exchange/payment_lists.h"
#include "exchange/sections.h"
#include "exchange/value_forms.h"
#include "ui/identifiers.h"

namespace kx::exchange {

namespace {

// The payment's place among the rows of the list, from 1.
Value payment_index(const Row& payment, const ExportInput& in) {
  // Counts listed rows up to and including this one, so a listed row gets its 1-based place: in
  // listed, unlisted, listed, the third row gets 2.
  int place = 0;
  for (const Row& r : in.rows(kPaymentTable)) {
    if (listed_payment(r)) ++place;
    // Rows are matched by address, so the argument must be the row stored in
    // in.rows(kPaymentTable) itself; a copy would be counted past every listed row.
    if (&r == &payment) break;
  }
  return place;
}

Value code(const Row& payment, const ExportInput&) {
  return std::to_string(written_payment_code(payment_code(payment)));
}

Value recipient_cpf(const Row& payment, const ExportInput& in) {
  const int c = payment_code(payment);
  const PaymentPerson p = payment_person(payment, in);
  // The recipient's CPF is written only for an alimony recipient ('A') whose payment code lies
  // outside 30 to 34; otherwise the value is empty.
  return p.type == 'A' && (c < 30 || c > 34) ? cpf(p.cpf) : std::string();
}

Value dependant_cpf(const Row& payment, const ExportInput& in) {
  const PaymentPerson p = payment_person(payment, in);
  return p.type == 'D' ? cpf(p.cpf) : std::string();
}

Value person_name(const Row& payment, const ExportInput& in) {
  return payment_person(payment, in).name;
}

Value person_type(const Row& payment, const ExportInput& in) {
  return std::string(1, payment_person(payment, in).type);
}

// The domestic employee's payment (code 50) carries the employee's CPF in I6_7 and the NIT in
// I6_2.
Value payee_id(const Row& payment, const ExportInput&) {
  // For code 50 the identifier is taken from I6_7, and for every other code from I6_2.
  return ui::TIRA_PONTO(payment.raw(payment_code(payment) == 50 ? "I6_7" : "I6_2"));
}

Value employee_nit(const Row& payment, const ExportInput&) {
  return payment_code(payment) == 50 ? ui::TIRA_PONTO(payment.raw("I6_2")) : std::string();
}

Value non_deductible(const Row& payment, const ExportInput&) {
  const int c = payment_code(payment);
  // Only codes below 30 and code 50 carry a non-deductible part (I6_5); the rest write zero.
  return c < 30 || c == 50 ? payment.number("I6_5") : Decimal();
}

Value donation_code(const Row& payment, const ExportInput&) {
  const int c = payment_code(payment);
  // Code 49 is written as 99; every other donation code is written unchanged.
  return c == 49 ? 99 : c;
}

// Each total is computed by payment_total, which runs payment_totals over every payment row for
// each attribute.
constexpr Attr kPaymentList[] = {
    {"tipoItens", Form::literal, "serpro.ppgd.irpf.pagamentos.Pagamento"},
    payment_sum<&PaymentTotals::domestic_employee>("totalContribEmpregadoDomestico"),
    payment_sum<&PaymentTotals::private_pension>("totalContribuicaoFAPI"),
    payment_sum<&PaymentTotals::funpresp>("totalContribuicaoFunpresp"),
    payment_sum<&PaymentTotals::education>("totalDeducoesInstrucao"),
    payment_sum<&PaymentTotals::medical>("totalDespesasMedicas"),
    payment_sum<&PaymentTotals::alimony>("totalPensao"),
    payment_sum<&PaymentTotals::deed_alimony>("totalPensaoCartoral"),
    // The last index written, so that an index the other program gives next is a new one.
    {"ultimoIndiceGerado", Form::count, {}, payment_total<&PaymentTotals::listed>},
};

constexpr Attr kPayment[] = {
    {"codigo", Form::two_digit, {}, code},
    {"cpfAlimentando", Form::literal, {}, recipient_cpf},
    {"cpfDependente", Form::literal, {}, dependant_cpf},
    {"dependenteOuAlimentando", Form::clean, {}, person_name},
    {"indice", Form::count, {}, payment_index},
    {"niBeneficiario", Form::text, {}, payee_id},
    {"nitEmpregadoDomestico", Form::text, {}, employee_nit},
    {"nomeBeneficiario", Form::clean, {}, payee_name},
    {"parcelaNaoDedutivel", Form::money, {}, non_deductible},
    {"tipo", Form::literal, {}, person_type},
    {"valorPago", Form::money, "I6_4"},
};

constexpr Attr kDonationList[] = {
    {"tipoItens", Form::literal, "serpro.ppgd.irpf.doacoes.Doacao"},
    payment_sum<&PaymentTotals::incentive>("totalDeducaoIncentivo"),
    {"ultimoIndiceGerado", Form::count, {}, payment_total<&PaymentTotals::incentive_count>},
};

// Donation items are written with an empty indice and no non-deductible part.
constexpr Attr kDonation[] = {
    {"codigo", Form::count, {}, donation_code},
    {"indice", Form::literal, ""},
    {"niBeneficiario", Form::clean, "I6_2"},
    {"nomeBeneficiario", Form::clean, {}, payee_name},
    {"parcelaNaoDedutivel", Form::literal, "0,00"},
    {"valorPago", Form::money, "I6_4"},
};

}  // namespace

void write_payments(Writing& out) {
  const ExportInput& in = out.in;
  // The true leaves pagamentos open for its items, which are closed by the end call after the
  // loop.
  write_element(out.w, "pagamentos", kPaymentList, in.summary(), in, true);
  for (const Row& payment : in.rows(kPaymentTable)) {
    // A warning is added for each row with a payee name and code 0; listed_payment also refuses
    // code 0, so such a row is never written.
    if (blank_code(payment))
      out.warnings.push_back(
          {std::string("ATENÇÃÃO! Código em branco (0) nos Pagamentos Efetuados!"_cp)});
    if (listed_payment(payment)) write_element(out.w, "item", kPayment, payment, in, false);
  }
  out.w.end("pagamentos");

  write_payment_list(out, "doacoes", kDonationList, kDonation, incentive_donation);
}

std::vector<SectionTable> payment_tables() {
  // Level 0 marks list-level attributes that are all computed, with no table row behind them.
  return {{"pagamentos", 0, kPaymentList},
          {"pagamentos item", kPaymentTable, kPayment},
          {"doacoes", 0, kDonationList},
          {"doacoes item", kPaymentTable, kDonation}};
}

}  // namespace kx::exchange
