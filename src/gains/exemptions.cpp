/*
 * Decides which exemptions a sale may claim and builds the lines of the question or refusal for
 * each. check_value and check_reinvestment read only the sale and the holder's registry dates
 * ULTIMOV and ULTRESI. applied_exemptions reruns both checks and grants an exemption only where a
 * check asks and the stored answer matches. The reinvestment check receives whether a value
 * exemption was granted, and returns nothing when one was. The date, parts and deletion helpers
 * return their question texts. delete_sale clears any registry date equal to the deleted sale's
 * date before removing it.
 */
#include "gains/exemptions.h"

#include <algorithm>

#include "base/cp850.h"

namespace kx::gains {

namespace {

// These limits are compared with VAL_ALI inclusively: a value equal to the limit still counts as
// small.
const Decimal kSharesLimit = 20000, kSmallValueLimit = 35000, kSinglePropertyLimit = 440000;
// A sale year after this one is refused; an earlier year leads to the earlier-year question.
constexpr int kBaseYear = 2014;

std::string cp(std::string_view text) { return std::string(text); }

// two_digits(3) gives "03" and two_digits(12) gives "12".
std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool dependants_sale(const Sale& sale, const Holder& holder) {
  // An empty CPFALIEN counts as the holder's own sale.
  return !sale.CPFALIEN.empty() && sale.CPFALIEN != holder.CPF;
}

// The last use of an exemption forbids another in the five years after it.
bool within_five_years(Date last, Date sale) {
  // Only years are compared. A last use in 2010 blocks sales through 2014 but not in 2015,
  // whatever the months. A last date equal to the sale date does not block.
  return !last.empty() && last != sale && sale.year() < last.year() + 5;
}

}  // namespace

ValueCheck check_value(const Sale& sale, const Holder& holder) {
  ValueCheck check;
  // Earlier-year sales get no value question at all.
  if (sale.earlier_year()) return check;
  const Decimal limit = sale.shares() ? kSharesLimit : kSmallValueLimit;
  // At or under the limit only the small-value question is asked and the single-property path is
  // skipped. Shares use 20000, other goods 35000.
  if (sale.VAL_ALI <= limit) {
    check.question = ValueQuestion::SmallValue;
    check.lines = {cp("O valor do conjunto dos bens ou direitos da mesma natureza,"_cp),
                   "alienados em " + two_digits(sale.DATA_ALI.month()) + "/" +
                       std::to_string(sale.DATA_ALI.year()) + cp(", é superior a "_cp) + " R$ " +
                       limit.br(2) + "?"};
    return check;
  }
  // The single-property question is only for real estate worth at most 440000.
  if (sale.kind() != AssetKind::RealEstate || sale.VAL_ALI > kSinglePropertyLimit) return check;
  const bool dependant = dependants_sale(sale, holder);
  // The holder's own sale needs the single_property flag; a dependant's sale goes on to the
  // question regardless.
  if (!dependant && !holder.single_property) return check;
  // The five-year refusal applies only to the holder's own sale; a dependant's sale is always
  // asked.
  if (!dependant && within_five_years(holder.ULTIMOV, sale.DATA_ALI)) {
    check.refusal = {cp("ATENÇÃO! Embora sendo o único imóvel existe    "_cp),
                     cp("o registro de outra alienação a menos de 5 anos"_cp),
                     cp("logo ele não poderá usar o recurso do único imóvel."_cp),
                     cp("Confira essa informação na Tela F11"_cp)};
    return check;
  }
  check.question = ValueQuestion::SingleProperty;
  check.lines = {cp("Nos últimos 5 anos foi efetuada outra alienação"_cp),
                 cp("de imóvel a qualquer título, tributada ou não?"_cp)};
  if (dependant) check.lines.push_back(cp("no CPF desse dependente? "_cp));
  return check;
}

ReinvestmentCheck check_reinvestment(const Sale& sale, const Holder& holder,
                                     bool other_exemption) {
  ReinvestmentCheck check;
  if (sale.kind() != AssetKind::RealEstate || holder.EXTERIOR || other_exemption) return check;
  const Date last = holder.ULTRESI;
  // The refusal needs both a last reinvestment inside the five-year window and this sale more than
  // 180 days after it. A sale within 180 days of the last one is still allowed.
  if (within_five_years(last, sale.DATA_ALI) && sale.DATA_ALI - last > 180) {
    check.refusal = {cp("A lei 11.119 não pode ser usada nesse imóvel."_cp),
                     cp("Esse recurso ou parte dele, só pode ser usado"_cp),
                     cp("a cada 5 anos. Outros poderiam serem vendidos"_cp),
                     cp("até "_cp) + (last + 180).dmy() + " pois consta venda em " + last.dmy(),
                     cp("Só poderá ser usado novamente no ano de "_cp) +
                         std::to_string(last.year() + 5),
                     cp("Confira essa informação na tela F11"_cp)};
    return check;
  }
  check.allowed = true;
  check.question = {cp("Se o recurso ou parte dele obtido na venda desse imóvel,  "_cp),
                    cp("sendo a única vez nos últimos 5 anos e se em até 180 dias ele"_cp),
                    cp("for usado na aquisição de outro imóvel residencial ele será "_cp),
                    cp("isento de imposto ou tributado proporcionalmente ao valor usado."_cp),
                    cp("Art. 39 da lei 11.196. Ele será usado ?"_cp)};
  return check;
}

Exemptions applied_exemptions(const Sale& sale, const Holder& holder) {
  Exemptions e;
  const ValueCheck value = check_value(sale, holder);
  // An "S" to the small-value question grants it; for the single property the granting answer is
  // "N" to USU_440.
  e.small_value = value.question == ValueQuestion::SmallValue && sale.PEQ_VALOR == "S";
  e.single_property = value.question == ValueQuestion::SingleProperty && sale.USU_440 == "N";
  e.refusals = value.refusal;
  const ReinvestmentCheck reinvest =
      check_reinvestment(sale, holder, e.small_value || e.single_property);
  e.reinvestment = reinvest.allowed && sale.USA_ART31 == "S";
  // A reinvestment refusal replaces the value check's refusal, but only when "S" was chosen for
  // USA_ART31.
  if (sale.USA_ART31 == "S" && !reinvest.refusal.empty()) e.refusals = reinvest.refusal;
  return e;
}

SaleDateCheck check_sale_date(Date sale, Date acquisition) {
  // An empty date is refused with no lines to show.
  if (sale.empty()) return {SaleDateVerdict::Refused, {}};
  if (sale.year() > kBaseYear)
    return {SaleDateVerdict::Refused,
            {cp("Atenção! O cálculo para o ganho de capital"_cp),
             cp(" só é válido para o ano base de 2014.    "_cp)}};
  // The base-year limit is checked before the acquisition date, so a date after 2014 shows only
  // that refusal.
  if (!acquisition.empty() && sale < acquisition)
    return {SaleDateVerdict::Refused,
            {cp("Confira! A data de aquisição está posterior a da alienação!"_cp)}};
  if (sale.year() < kBaseYear)
    return {SaleDateVerdict::EarlierYearQuestion,
            {cp("A data informada para esse ganho de capital    "_cp),
             cp("ganho para aquisição de outro imóvel."_cp)}};
  return {};
}

void make_earlier_year(Sale& sale) {
  sale.VENDAANT = "S";
  sale.VEN_PRAZO = "S";
  sale.PARCOMPRA = "N";
  sale.USU_440 = "S";
  // VAL_CORR is cleared, so brokerage plays no part in the earlier-year figures.
  sale.VAL_CORR = Decimal();
}

std::vector<std::string> parts_deletion_question(int parts) {
  // Zero or one part means nothing is lost, so no question is asked.
  if (parts <= 1) return {};
  return {cp("Já existem "_cp) + std::to_string(parts) + cp(" lançamentos de aquisição parcelada"_cp),
          cp("ao mudar para aquisição à vista esses lançamentos serão excluidos. "_cp),
          cp("         Confirma ? "_cp)};
}

Deletion check_deletion(const std::vector<Sale>& sales, int BEM_NRO) {
  const bool found = std::any_of(sales.begin(), sales.end(),
                                 [&](const Sale& s) { return s.BEM_NRO == BEM_NRO; });
  if (!found) return {false, {cp("Ganho de Capital não existente"_cp)}};
  return {true, {cp("Deseja mesmo eliminar esse Ganho de Capital?"_cp)}};
}

void delete_sale(std::vector<Sale>& sales, int BEM_NRO, Holder& holder) {
  // Registry dates are cleared before the erase, while the sale's DATA_ALI can still be read.
  // Every sale with that number clears its dates.
  for (const Sale& s : sales) {
    if (s.BEM_NRO != BEM_NRO) continue;
    if (holder.ULTRESI == s.DATA_ALI) holder.ULTRESI = Date();
    if (holder.ULTIMOV == s.DATA_ALI) holder.ULTIMOV = Date();
  }
  std::erase_if(sales, [&](const Sale& s) { return s.BEM_NRO == BEM_NRO; });
}

}  // namespace kx::gains
