/*
 * Builds one DARF slip from the tax sources and the operator's choice. BUS_IMPO supplies the
 * principal. A principal with nothing to pay, or a payment date that payment_refusal rejects, ends
 * in an Outcome that carries only a message. Otherwise the slip takes its identity, its texts from
 * PREENCHE and its charges from CALCJU. slip_notices later derives the warnings from the finished
 * slip's own fields.
 */
#include "darf/slip.h"

#include "base/text.h"
#include "darf/charges.h"
#include "darf/dates.h"
#include "darf/principal.h"
#include "darf/texts.h"
#include "tax/late_payment.h"

namespace kx::darf {

namespace {

// The CPF and name of the person the slip is for.
void identify(Slip& slip, const Sources& s, const Choice& c) {
  slip.CPF = s.CPF;
  slip.NOME = s.NOMECONTR;
  slip.TELEFO = s.TELEFO;
  // Only a dependant's carnê-leão replaces the taxpayer's CPF and name; the phone stays the
  // taxpayer's.
  if (c.kind != Kind::carne_leao || c.dependant.empty()) return;
  slip.CPF = c.dependant;
  // Cleared first so that a CPF not found among the dependants leaves the name blank rather than
  // the taxpayer's; with repeated CPFs the last match wins.
  slip.NOME.clear();
  for (const tax::Dependant& d : s.dependants)
    if (text::trim(d.CPFDEPEN) == c.dependant) slip.NOME = d.NOMEDEPEN;
}

}  // namespace

Outcome make_slip(const Sources& s, const Choice& c) {
  Outcome out;
  const Principal p = BUS_IMPO(s, c);
  if (!p.payable()) {
    out.status = Outcome::Status::nothing_to_pay;
    out.message = p.nothing_to_pay;
    return out;
  }
  // Runs only after the payable check, so nothing to pay wins over a refused date; in both cases
  // the slip stays default.
  if (auto refusal = payment_refusal(p.DF_VCTO, p.DDATAUTIL, c.DF_PGTO)) {
    out.status = Outcome::Status::payment_refused;
    out.message = std::move(*refusal);
    return out;
  }
  Slip& slip = out.slip;
  slip.kind = c.kind;
  slip.number = c.number;
  identify(slip, s, c);
  Texts texts = PREENCHE(c, p, s.result.QTD_QUOTA);
  slip.DF_CODIG = std::move(texts.DF_CODIG);
  slip.DF_PERIODO = texts.DF_PERIODO;
  slip.DF_OUTR = std::move(texts.DF_OUTR);
  slip.DF_REFER = std::string(19, ' ');
  slip.DF_VCTO = p.DF_VCTO;
  slip.DDATAUTIL = p.DDATAUTIL;
  slip.DF_PGTO = c.DF_PGTO;
  slip.IMPO_REAL = p.IMPO_REAL;
  slip.IMPDEV_REAL = p.IMPDEV_REAL;
  slip.VALMAX = p.VALMAX;
  slip.VAL_TOTMUL = p.VAL_TOTMUL;
  const Charges charges = CALCJU(c, p, s.selic);
  slip.DF_MULTA = charges.DF_MULTA;
  slip.DF_JURO = charges.DF_JURO;
  slip.VAL_MULTA = charges.VAL_MULTA;
  slip.VAL_JURO = charges.VAL_JURO;
  slip.VAL_TOTAL = charges.VAL_TOTAL;
  slip.selic_outdated = charges.selic_outdated;
  // Blank only for kinds with monthly interest, paid before the due date, with CDARFUTU off.
  slip.interest_blank = interest_by_month(c) && p.DF_VCTO > c.DF_PGTO && !c.CDARFUTU;
  slip.VALIDO_ATE =
      valid_until(p.DF_VCTO, c.DF_PGTO, interest_by_month(c) && !slip.interest_blank);
  return out;
}

std::vector<std::vector<std::string>> slip_notices(const Slip& slip) {
  std::vector<std::vector<std::string>> notices;
  // The SELIC notice always comes before the minimum-value notice.
  if (slip.selic_outdated) notices.push_back({std::string(tax::selic_outdated_notice())});
  if (slip.below_minimum())
    notices.push_back(
        {"VALOR INFERIOR A R$ 10,00 - NAO PAGAR", " SOME C/OUTROS DARFS DO MESMO CODIGO "});
  return notices;
}

}  // namespace kx::darf
