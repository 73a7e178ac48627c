/*
 * Turns each rural activity's rows into its result lines and country totals. compute_rural works
 * activity by activity: SOMA_RUR builds the monthly totals from the cash book unless only totals
 * were typed, MARCA_NEG marks the loss months, CALUCRO and SOMAREC give the dollar results abroad,
 * and SOMA_DIV sums the debts. result_chain then yields I4R_01 to I4R_07 and I6_10, and CALC_PREJU
 * the taxed, untaxed, loss and debt amounts. After the loop the Brazil and abroad totals are
 * summed into the declaration's rural lines, and refusals collects notices for values the screens
 * refuse.
 */
#include "tax/rural.h"

#include "base/cp850.h"

namespace kx::tax {

namespace {

// The fields of tables 15 and 16 hold centavos.
Decimal centavos(Decimal x) { return x.round(2); }

Decimal at_least_zero(Decimal x) { return Decimal::max(x, Decimal()); }

Decimal sum(const RuralMonths& months) {
  Decimal total;
  for (const Decimal& m : months) total += m;
  return total;
}

// The values of one activity's rows that the rural screens refuse: a share above 100 %, an
// answer to the 20 % option other than "S" or "N" and a herd kind whose stock goes negative.
void refusals(const RuralActivity& a, std::vector<std::vector<std::string>>& notices) {
  // The second notice line names the property by I2R_01.
  for (const RuralProperty& p : a.properties)
    if (p.I2R_04 > 100)
      notices.push_back(
          {std::string("Confira a participação digitada. Não pode ser mais que 100%!"_cp),
           p.I2R_01});
  // The 20 % answer is read from OPT_20E abroad and from OPT_20 in Brazil; a blank answer passes.
  const std::string& option = a.abroad() ? a.OPT_20E : a.OPT_20;
  if (!option.empty() && option != "S" && option != "N")
    notices.push_back({std::string("Informe com 'S'(Sim) ou 'N'(Não) "_cp) + option20_words()});
  for (std::size_t i = 0; i < std::size(kHerdKinds); ++i)
    if (!final_stock(a.herd[i]))
      notices.push_back({std::string("Atenção! Estoque Final negativo"_cp),
                         cp850::from_utf8(kHerdKinds[i].label)});
}

}  // namespace

CashBookTotals SOMA_RUR(const std::vector<CashBookEntry>& entries,
                        const std::vector<RuralProperty>& properties) {
  CashBookTotals out;
  out.VALITR.resize(properties.size());
  // NROIMO counts properties from 1. A number outside 1..size counts as no property: the entry is
  // taken at full value and adds to no VALITR. On a property held at 50 %, an entry of 1000 counts
  // 500.
  const auto listed = [&](int n) { return n >= 1 && static_cast<std::size_t>(n) <= properties.size(); };
  for (const CashBookEntry& e : entries) {
    // An undated entry has no month and is skipped.
    if (e.DT_LC.empty()) continue;
    const bool named = listed(e.NROIMO);
    const Decimal amount = named ? e.VALOR * properties[e.NROIMO - 1].I2R_04 / 100 : e.VALOR;
    const int m = e.DT_LC.month() - 1;
    // A TIPOCR other than C or D reaches no month, yet can still add to VALITR.
    if (e.TIPOCR == "C") out.receipts[m] += amount;
    if (e.TIPOCR == "D") out.expenses[m] += amount;
    if (e.TEMITR == "S" && named) out.VALITR[e.NROIMO - 1] += amount;
  }
  // Rounded once after summing, not per entry.
  for (Decimal& m : out.receipts) m = centavos(m);
  for (Decimal& m : out.expenses) m = centavos(m);
  for (Decimal& itr : out.VALITR) itr = centavos(itr);
  return out;
}

// Strictly greater: a month whose expenses equal its receipts is not marked.
std::array<bool, 12> MARCA_NEG(const RuralMonths& receipts, const RuralMonths& expenses) {
  std::array<bool, 12> marked{};
  for (std::size_t m = 0; m < 12; ++m) marked[m] = expenses[m] > receipts[m];
  return marked;
}

std::string negative_month_note() { return std::string("* indica despesa maior que receita"); }

AbroadResult CALUCRO(const RuralProperty& p, Decimal NVALDOLAR) {
  AbroadResult r;
  // Example: RECEXT 1000, DESEXT 400 and VALUSE 2 give RESUS 300 and OPC20US 100; at 2.6556 reais
  // per dollar OPC20RS is 265.56.
  r.RESUS = centavos((p.RECEXT - p.DESEXT) / p.VALUSE);
  r.OPC20US = centavos(p.RECEXT / p.VALUSE * "0.2"_dec);
  r.OPC20RS = centavos(r.OPC20US * NVALDOLAR);
  return r;
}

AbroadTotals SOMAREC(const std::vector<AbroadResult>& properties) {
  AbroadTotals t;
  for (const AbroadResult& p : properties) {
    t.NTOTUS += p.RESUS;
    t.NTOT20US += p.OPC20US;
    t.NTOT20RS += p.OPC20RS;
  }
  return t;
}

DebtTotals SOMA_DIV(const std::vector<RuralDebt>& debts) {
  DebtTotals t;
  for (const RuralDebt& d : debts) {
    t.NTOTANT += d.I9R_2;
    t.NTOTBASE += d.I9R_3;
  }
  return t;
}

RuralChain result_chain(const ChainInput& in) {
  RuralChain c;
  c.I4R_04 = in.I4R_04;
  // Abroad, the result is the dollar total converted to reais and I4R_02 stays 0; in Brazil it is
  // receipts less expenses.
  if (in.abroad) {
    c.I4R_01 = in.totals.NTOTUS;
    c.I4R_03 = centavos(in.totals.NTOTUS * in.NVALDOLAR);
  } else {
    c.I4R_01 = in.receipts;
    c.I4R_02 = in.expenses;
    c.I4R_03 = c.I4R_01 - c.I4R_02;
  }
  // FI4R_05
  if (in.option) {
    // Under the 20 % option no carried loss is offset.
    c.I4R_05 = Decimal();
  } else if (c.I4R_03 < c.I4R_04) {
    // Carried loss above the result: with I4R_03 300 and I4R_04 500, I5_08 is 200 and I4R_05 300,
    // so I4R_07 is 0. With I4R_03 -100 and I4R_04 50, I5_08 is 150 and I4R_05 0.
    c.I5_08 = c.I4R_04 - c.I4R_03;
    c.I4R_05 = at_least_zero(c.I4R_04 - c.I5_08);
  } else {
    c.I4R_05 = c.I4R_04;
  }
  // FI4R_06
  c.I4R_06 = in.abroad ? in.totals.NTOT20RS : centavos(c.I4R_01 * "0.2"_dec);
  // FI4R_07
  if (in.option) {
    c.I4R_07 = c.I4R_06;
    c.I4R_05 = Decimal();
    c.I5_08 = Decimal();
  } else {
    // I4R_07 never goes negative; a loss shows in PREJU instead.
    c.I4R_07 = at_least_zero(c.I4R_03 - c.I4R_05);
  }
  // FI6_10
  c.I6_10 = at_least_zero(c.I4R_03 + in.I5_09 - (in.I5_10 + c.I4R_07));
  return c;
}

CountryTotals CALC_PREJU(const RuralChain& c, bool option, const DebtTotals& debts) {
  CountryTotals t;
  t.TRIB = c.I4R_07;
  t.NTRIB = c.I6_10;
  // Without the option, PREJU is what remains beyond the carried loss: I5_08 150 less I4R_04 50
  // gives 100, the size of the negative result. With the option, it is the negative result itself.
  t.PREJU = option ? at_least_zero(-c.I4R_03) : at_least_zero(c.I5_08 - c.I4R_04);
  t.DIVAN = debts.NTOTANT;
  t.DIVAD = debts.NTOTBASE;
  return t;
}

// Linear search: the first activity with that ATV_BRASIL is returned, or nullptr when none
// matches.
const RuralActivityOut* RuralOut::activity(const std::string& ATV_BRASIL) const {
  for (const RuralActivityOut& a : activities)
    if (a.ATV_BRASIL == ATV_BRASIL) return &a;
  return nullptr;
}

RuralOut compute_rural(const std::vector<RuralActivity>& activities, bool has_rural,
                       bool complete_model, Decimal NVALDOLAR) {
  RuralOut out;
  // With no rural activity every total stays zero and there are no notices.
  if (!has_rural) return out;
  for (const RuralActivity& a : activities) {
    RuralActivityOut& o = out.activities.emplace_back();
    o.ATV_BRASIL = a.ATV_BRASIL;
    o.I3_OR = a.I3_OR;
    o.I3_OD = a.I3_OD;
    o.VALITR.reserve(a.properties.size());
    for (const RuralProperty& p : a.properties) o.VALITR.push_back(p.VALITR);
    // With SO_TOTAL the typed monthly totals and each property's VALITR stand; otherwise the cash
    // book replaces all three.
    if (!a.SO_TOTAL) {
      CashBookTotals book = SOMA_RUR(a.cash_book, a.properties);
      o.I3_OR = book.receipts;
      o.I3_OD = book.expenses;
      o.VALITR = std::move(book.VALITR);
    }
    o.marked = MARCA_NEG(o.I3_OR, o.I3_OD);
    o.abroad.resize(a.properties.size());
    if (a.abroad())
      for (std::size_t i = 0; i < a.properties.size(); ++i)
        o.abroad[i] = CALUCRO(a.properties[i], NVALDOLAR);
    o.totals = SOMAREC(o.abroad);
    o.debts = SOMA_DIV(a.debts);
    ChainInput in;
    in.abroad = a.abroad();
    in.option = a.option20();
    in.receipts = sum(o.I3_OR);
    in.expenses = sum(o.I3_OD);
    in.totals = o.totals;
    in.NVALDOLAR = NVALDOLAR;
    // The carried loss I4R_04 counts only in the complete model; in the simplified one it is 0.
    in.I4R_04 = complete_model ? a.I4R_04 : Decimal();
    in.I5_09 = a.I5_09;
    in.I5_10 = a.I5_10;
    o.chain = result_chain(in);
    o.country = CALC_PREJU(o.chain, in.option, o.debts);
    // A kind whose stock goes negative is stored as 0; refusals reports it.
    for (std::size_t i = 0; i < std::size(kHerdKinds); ++i)
      o.I7_T[i] = final_stock(a.herd[i]).value_or(Decimal());
    refusals(a, out.notices);
    // Assigned, not added: when two activities share a country, the later one's totals stand.
    CountryTotals& country = a.abroad() ? out.EX : out.BR;
    country = o.country;
  }
  out.I13_07 = out.EX.TRIB + out.BR.TRIB;
  out.PREJRUR = out.BR.PREJU + out.EX.PREJU;
  out.I3_11 = out.EX.NTRIB + out.BR.NTRIB;
  // DIVAN less DIVAD: 1000 and 1500 give -500, so EMPRUR is 500; when they are equal, neither is
  // set.
  const Decimal d = (out.EX.DIVAN + out.BR.DIVAN) - (out.EX.DIVAD + out.BR.DIVAD);
  if (d > 0) out.AMORUR = d;
  if (d < 0) out.EMPRUR = -d;
  return out;
}

// After property `deleted` is removed, with 2 deleted: 2 becomes 0 (no property), 3 becomes 2 and
// 1 stays.
int property_after_deletion(int NROIMO, int deleted) {
  if (NROIMO == deleted) return 0;
  return NROIMO > deleted ? NROIMO - 1 : NROIMO;
}

// No question unless the carried loss is positive.
std::vector<std::string> carried_loss_question(Decimal I4R_04) {
  if (I4R_04 <= 0) return {};
  return {std::string("Esse contribuinte esta compensando prejuízo na Atividade Rural"_cp),
          std::string("e deve optar pela declaração completa se desejar compensa-lá. "_cp),
          std::string("Ao mudar para simplificada o programa ira zerar o prejuízo anterior"_cp),
          std::string(" Muda mesmo assim para o simples?"_cp)};
}

std::string option20_words() { return std::string("se optará pelos 20% da receita bruta."_cp); }

std::vector<std::string> option20_notice() {
  return {std::string("A opção pelo limite dos 20% da receita bruta implica"_cp),
          std::string("a perda do direito a compensação total do prejuízo!"_cp)};
}

}  // namespace kx::tax
