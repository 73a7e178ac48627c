// The three kinds of gain item: real estate, movables and participations, each with its
// attributes and the children written before the common tail.
#include <cstdio>

#include "base/cp850.h"
#include "exchange/gain_figures.h"
#include "exchange/gain_parts.h"
#include "exchange/value_forms.h"

namespace kx::exchange::gains_file {

namespace {

// ---- Values shared by the kinds.

template <Decimal PropertyFigures::*member>
Value property_figure(const Row& sale, const ExportInput& in) {
  // Recomputes the property figures on every call; cost_lines supplies the sale's cost rows in
  // table order.
  return property_figures(sale, cost_lines(sale, in)).*member;
}

Value number_of_item(const Row& sale, const ExportInput& in) { return item_number(sale, in); }

Value last_instalment_received(const Row& sale, const ExportInput&) {
  // A cash sale always writes "S", because sale_figures counts it as fully received.
  return std::string(sale_figures(sale).fully_received ? "S" : "N");
}
Value last_instalment_date(const Row& sale, const ExportInput&) {
  return sale_figures(sale).last_instalment;
}

// "N" for a set of goods of small value, else "S".
Value above_exemption_limit(const Row& sale, const ExportInput&) {
  return std::string(sale.text("PEQ_VALOR") == "S" ? "N" : "S");
}

// ---- Real estate.

const Decimal kSmallSaleLimit = "35000.01"_dec;
const Decimal kSingleHomeLimit = "440000.01"_dec;

// An earlier sale writes a zero cost. This matches property_figures, which takes such a sale's
// results from VAL_ANTE alone.
Value property_cost(const Row& sale, const ExportInput&) {
  return is_earlier_sale(sale) ? Decimal() : sale.number("CUS_ATUAL");
}

Value property_municipality(const Row& sale, const ExportInput& in) {
  // Looks up the typed name and state; in.references must be set, and an unknown pair writes an
  // empty code.
  return in.references->municipality_code(sale.text("MUNICIMO"), sale.text("UFIMO"));
}

Value property_above_exemption_limit(const Row& sale, const ExportInput& in) {
  // Only a value below 35000.01, that is at most 35000.00, asks the small-value question. Any
  // larger sale writes a blank.
  if (sale.number("VAL_ALI") < kSmallSaleLimit) return above_exemption_limit(sale, in);
  return std::string(" ");
}

Value reinvestment_kind(const Row& sale, const ExportInput&) {
  const Decimal share = sale.number("PERART31");
  // A PERART31 of 0 gives a blank, exactly 100 gives "I", and any other share gives "P"; for
  // example, 40 gives "P".
  return std::string(share.is_zero() ? " " : share == Decimal(100) ? "I" : "P");
}

// Both "another sale" and "another property": decided by the taxed amount between the limits.
Value other_sale_or_property(const Row& sale, const ExportInput&) {
  const Decimal value = sale.number("VAL_ALI"), taxed = sale.number("VAL_TRIBU");
  // Both limits are exclusive here. For example, a value of 100000 with VAL_TRIBU 0 gives "N",
  // with 5000 it gives "S", and a negative VAL_TRIBU gives a blank.
  if (value <= kSmallSaleLimit || value >= kSingleHomeLimit) return std::string(" ");
  if (taxed > Decimal(0)) return std::string("S");
  return std::string(taxed.is_zero() ? "N" : " ");
}

Value improvements(const Row& sale, const ExportInput&) {
  // An earlier sale leaves the flag empty. Otherwise only PARCOMPRA "S" writes "S".
  if (is_earlier_sale(sale)) return std::string();
  return std::string(sale.text("PARCOMPRA") == "S" ? "S" : "N");
}

bool small_value(const Row& sale, const ExportInput& in) {
  return property_figures(sale, cost_lines(sale, in)).small_value;
}

Value applied_share(const Row& sale, const ExportInput& in) {
  // With USU_440 "S", the PERART31 share goes through wide_rate. Otherwise a small-value sale
  // writes "100" and any other sale writes an empty value.
  if (sale.text("USU_440") == "S") return wide_rate(sale.number("PERART31"));
  return std::string(small_value(sale, in) ? "100" : "");
}

Value reduction_rate(const Row& sale, const ExportInput& in) {
  const PropertyFigures f = property_figures(sale, cost_lines(sale, in));
  // The cost rows' total reduction as a percent of result_1: a reduction of 20000 on a result_1 of
  // 80000 gives 25.
  return f.reduction / f.result_1 * Decimal(100);
}

Value result_5(const Row& sale, const ExportInput& in) {
  const PropertyFigures f = property_figures(sale, cost_lines(sale, in));
  // A small-value sale writes zero. Otherwise result_4 with PERART31 40 gives 50000 − 20000 =
  // 30000 when result_4 is 50000.
  return f.small_value ? Decimal() : f.result_4 - f.proportional_reduction;
}

Value reinvested(const Row& sale, const ExportInput&) {
  // Only with USA_ART31 "S" is VAL_PARTE written as the applied value; otherwise zero is written.
  return sale.text("USA_ART31") == "S" ? sale.number("VAL_PARTE") : Decimal();
}

Value sale_value_reduction(const Row& sale, const ExportInput& in) {
  const PropertyFigures f = property_figures(sale, cost_lines(sale, in));
  // The counterpart of result_5: in both branches, this value plus result_5 equals result_4.
  return f.small_value ? f.result_4 : f.proportional_reduction;
}

// Each entry gives the attribute name and its Form, and then either a text (a literal or a sale
// field, according to the form) or a function that computes the value from the sale and the input.
constexpr Attr kRealEstate[] = {
    {"aliquota", Form::literal, "15,00"},
    {"cpf", Form::text, "CPFALIEN"},
    {"custoAquisicao", Form::money, {}, property_cost},
    {"custoCorretagem", Form::money, "VAL_CORR"},
    {"dataFimPermanencia", Form::literal, {}, permanence_end},
    {"dataInicioPermanencia", Form::literal, {}, permanence_start},
    {"dataRecebimentoUltimaParcela", Form::text, {}, last_instalment_date},
    {"descricao", Form::clean, "ESPC_BEM"},
    {"enderecoBairro", Form::clean, "BAIRIMO"},
    {"enderecoCEP", Form::text, "CEPIMO"},
    {"enderecoComplemento", Form::clean, "COMPIMO"},
    {"enderecoLogradouro", Form::clean, "ENDEIMO"},
    {"enderecoMunicipio", Form::clean, {}, property_municipality},
    {"enderecoNomeMunicipio", Form::clean, "MUNICIMO"},
    {"enderecoNomeUF", Form::text, "UFIMO"},
    {"enderecoNumero", Form::clean, "NUMIMO"},
    {"enderecoUF", Form::text, "UFIMO"},
    {"impostoDevido", Form::money, {}, sale_figure<&SaleFigures::due>},
    {"impostoPago", Form::money, {}, sale_figure<&SaleFigures::paid>},
    {"indAlienacaoPrazo", Form::text, "VEN_PRAZO"},
    {"indConjuntoBensSuperiorAoLimiteIsencao", Form::literal, {}, property_above_exemption_limit},
    {"indMP252", Form::literal, {}, reinvestment_kind},
    {"indOutraAlienacao", Form::literal, {}, other_sale_or_property},
    {"indPropriedadeOutroImov", Form::literal, {}, other_sale_or_property},
    {"indRecebimentoUltimaParcela", Form::literal, {}, last_instalment_received},
    {"indReforma", Form::literal, {}, improvements},
    {"naturezaOperacao", Form::literal, "1"},
    {"nomeNaturezaOperacao", Form::clean, "NATUOPER"},
    {"nomePaisDeclarante", Form::literal, "105 - Brasil"},
    {"numeroItem", Form::whole, {}, number_of_item},
    {"paisDeclarante", Form::literal, "105"},
    {"percentualAplicado", Form::literal, {}, applied_share},
    {"percentualReducao7713", Form::count, {}, reduction_rate},
    {"percentualReducaoFR1", Form::rate, {}, property_figure<&PropertyFigures::fr1_rate>},
    {"percentualReducaoFR2", Form::rate, {}, property_figure<&PropertyFigures::fr2_rate>},
    {"resultado1", Form::money, {}, property_figure<&PropertyFigures::plain_gain>},
    {"resultado2", Form::money, {}, property_figure<&PropertyFigures::result_2>},
    {"resultado3", Form::money, {}, property_figure<&PropertyFigures::result_3>},
    {"resultado4", Form::money, {}, property_figure<&PropertyFigures::result_4>},
    {"resultado5", Form::money, {}, result_5},
    {"tipoLogradouro", Form::clean, "RUAIMO"},
    {"valorAplicado", Form::money, {}, reinvested},
    {"valorLiquidoAlienacao", Form::money, {}, sale_figure<&SaleFigures::net_sale_value>},
    {"valorRecebidoAnosAnteriores", Form::money, {}, sale_figure<&SaleFigures::received_earlier>},
    {"valorReducao7713", Form::money, "REDUCAO"},
    {"valorReducaoFR1", Form::money, "FATOR1"},
    {"valorReducaoFR2", Form::money, "FATOR2"},
    {"valorReducaoValorAlienacao", Form::money, {}, sale_value_reduction},
};

// A cost part of the property (a row of table 8).
Value cost_year(const Row& line, const ExportInput&) {
  // A blank DATA_CUST writes "0000"; otherwise the year is written with four digits.
  const Date d = line.date("DATA_CUST");
  char text[8];
  std::snprintf(text, sizeof text, "%04d", d.empty() ? 0 : d.year());
  return std::string(text);
}
Value cost_month(const Row& line, const ExportInput&) {
  // A blank DATA_CUST writes "00"; otherwise the month is written with two digits, such as "03".
  const Date d = line.date("DATA_CUST");
  char text[4];
  std::snprintf(text, sizeof text, "%02d", d.empty() ? 0 : d.month());
  return std::string(text);
}
Value line_item_number(const Row& line, const ExportInput& in) {
  return item_number_of_line(line, in);
}
Value fr1_fraction(const Row& line, const ExportInput&) {
  // The stored fraction is written as a percent: 0.25 gives 25.
  return line.number("PER_RED1") * Decimal(100);
}
Value fr2_fraction(const Row& line, const ExportInput&) {
  return line.number("PER_RED2") * Decimal(100);
}

// One item per cost row. write_real_estate_children writes these only for a sale of this year with
// improvements.
constexpr Attr kCostPart[] = {
    {"ano", Form::literal, {}, cost_year},
    {"coeficienteCusto", Form::rate, "PER_CUST"},
    {"mes", Form::literal, {}, cost_month},
    {"numeroItem", Form::whole, {}, line_item_number},
    {"percentualReducao7713", Form::count, "PER_RED"},
    {"percentualReducaoFR1", Form::rate, {}, fr1_fraction},
    {"percentualReducaoFR2", Form::rate, {}, fr2_fraction},
    {"valorGanhoBrutoParcela", Form::money, "CUST_UNI"},
    {"valorParcela", Form::money, "VALOR_CUST"},
    {"valorReducao7713", Form::money, "VALOR_REDU"},
    {"valorReducaoFR1", Form::money, "RESUL_2"},
    {"valorReducaoFR2", Form::money, "RESUL_3"},
};

// dadosApuracao of real estate and movables.
Value nature_code(const Row& sale, const ExportInput&) {
  // Real estate writes "0", and every other kind reaching the assessment writes "2".
  return std::string(kind_of(sale) == real_estate ? "0" : "2");
}
Value exchange_cost(const Row& sale, const ExportInput& in) {
  // Only real estate can carry an exchange cost; a movable writes zero.
  if (kind_of(sale) != real_estate) return Decimal();
  return property_figures(sale, cost_lines(sale, in)).exchange_cost;
}

// Shared by real estate and movables. It writes the sale value rather than the net value, IMPPAGO
// as stored, and a fixed zero applied value.
constexpr Attr kAssessment[] = {
    {"alienacao", Form::money, {}, sale_figure<&SaleFigures::sale_value>},
    {"codNatureza", Form::literal, {}, nature_code},
    {"cpf", Form::text, {}, taxpayer_cpf},
    {"custoPermuta", Form::money, {}, exchange_cost},
    {"dataAlienacao", Form::date, "DATA_ALI"},
    {"dataAquisicao", Form::date, "DATA_ADQ"},
    {"impostoPago", Form::money, "IMPPAGO"},
    {"numeroItem", Form::whole, {}, number_of_item},
    {"valorAplicado", Form::literal, "0,00"},
};

// ---- Movables.

constexpr Attr kMovable[] = {
    {"aliquota", Form::literal, "15,00"},
    {"cpf", Form::text, "CPFALIEN"},
    {"custoAquisicao", Form::money, "CUS_ATUAL"},
    {"custoCorretagem", Form::money, "VAL_CORR"},
    {"dataFimPermanencia", Form::literal, {}, permanence_end},
    {"dataInicioPermanencia", Form::literal, {}, permanence_start},
    {"dataRecebimentoUltimaParcela", Form::text, {}, last_instalment_date},
    {"descricao", Form::clean, "ESPC_BEM"},
    {"flagSemRegistroPublico", Form::text, "SUJREG"},
    {"impostoDevido", Form::money, {}, sale_figure<&SaleFigures::due>},
    {"impostoPago", Form::money, {}, sale_figure<&SaleFigures::paid>},
    {"indAlienacaoAnoAnterior", Form::text, "VENDAANT"},
    {"indAlienacaoPrazo", Form::text, "VEN_PRAZO"},
    {"indConjuntoBensSuperiorAoLimiteIsencao", Form::literal, {}, above_exemption_limit},
    {"indRecebimentoUltimaParcela", Form::literal, {}, last_instalment_received},
    {"naturezaOperacao", Form::literal, "1"},
    {"nomeNaturezaOperacao", Form::clean, "NATUOPER"},
    {"nomePaisDeclarante", Form::literal, "105 - Brasil"},
    {"numeroItem", Form::whole, {}, number_of_item},
    {"paisDeclarante", Form::literal, "105"},
    {"resultado1", Form::money, {}, sale_figure<&SaleFigures::gain>},
    {"Resultado2", Form::money, {}, sale_figure<&SaleFigures::gain>},
    {"valorAlienacao", Form::money, {}, sale_figure<&SaleFigures::sale_value>},
    {"valorLiquidoAlienacao", Form::money, {}, sale_figure<&SaleFigures::net_sale_value>},
    {"valorRecebidoAnosAnteriores", Form::money, {}, sale_figure<&SaleFigures::received_earlier>},
};

// ---- Participations.

struct ParticipationKind {
  // The especie code, its display name and the rate text written for that kind.
  std::string_view especie, name, rate;
};

// By TIPOPART; any other value is a participation whose kind was never filled.
constexpr ParticipationKind kParticipationKinds[] = {
    {"", "", "15,00"},
    {"A", "Acoes", "15,00"},
    {"Q", "Quotas/Outras", "15,00"},
    {"F", "F.I.I.", "20,00"},
};

const ParticipationKind& participation_kind(const Row& sale) {
  // TIPOPART 1 to 3 picks its own row. Zero, a negative value or anything above 3 falls to the
  // blank first row, whose empty especie write_participation_children reports as kKindMissing.
  const auto kind = sale.number("TIPOPART").to_int();
  return kParticipationKinds[kind >= 1 && kind <= 3 ? kind : 0];
}

Value participation_rate(const Row& sale, const ExportInput&) {
  return std::string(participation_kind(sale).rate);
}
Value participation_especie(const Row& sale, const ExportInput&) {
  return std::string(participation_kind(sale).especie);
}
Value participation_kind_name(const Row& sale, const ExportInput&) {
  return std::string(participation_kind(sale).name);
}
Value short_description(const Row& sale, const ExportInput&) {
  // Keeps only the first 60 characters of the raw ESPC_BEM.
  return std::string(sale.raw("ESPC_BEM").substr(0, 60));
}
Value after_compensation(const Row& sale, const ExportInput&) {
  // Tax due less the withheld tax. Withheld is VAL_PARTE for a cash sale and the IMP_LEI sum for
  // instalments; for example, 1500 due with 300 withheld gives 1200.
  const SaleFigures f = sale_figures(sale);
  return f.due - f.withheld;
}
Value company_municipality(const Row& sale, const ExportInput& in) {
  // Looks up the company's city and state rather than a property address, with the same empty code
  // when the pair is unknown.
  return in.references->municipality_code(sale.text("CID_SOCIE"), sale.text("EST_SOCIE"));
}

constexpr Attr kParticipation[] = {
    {"CNPJSociedade", Form::text, "CGC_SOCIE"},
    {"aliquota", Form::literal, {}, participation_rate},
    {"cpf", Form::text, "CPFALIEN"},
    {"custoAquisicao", Form::money, "CUS_ATUAL"},
    {"custoCorretagem", Form::money, "VAL_CORR"},
    {"dataAlienacao", Form::date, "DATA_ALI"},
    {"dataFimPermanencia", Form::literal, {}, permanence_end},
    {"dataInicioPermanencia", Form::literal, {}, permanence_start},
    {"dataRecebimentoUltimaParcela", Form::text, {}, last_instalment_date},
    {"descricao", Form::clean, {}, short_description},
    {"especie", Form::literal, {}, participation_especie},
    {"ganhoCapital", Form::money, {}, sale_figure<&SaleFigures::gain>},
    {"impostoAposComp", Form::money, {}, after_compensation},
    {"impostoDevido", Form::money, {}, sale_figure<&SaleFigures::due>},
    {"impostoPago", Form::money, {}, sale_figure<&SaleFigures::paid>},
    {"impostoRendaFonte", Form::money, {}, sale_figure<&SaleFigures::withheld>},
    {"indAlienacaoAnoAnterior", Form::text, "VENDAANT"},
    {"indAlienacaoPrazo", Form::text, "VEN_PRAZO"},
    {"indConjuntoBensSuperiorAoLimiteIsencao", Form::literal, {}, above_exemption_limit},
    {"indRecebimentoUltimaParcela", Form::literal, {}, last_instalment_received},
    {"municipio", Form::clean, {}, company_municipality},
    {"nomeEspecie", Form::literal, {}, participation_kind_name},
    {"nomeMunicipio", Form::clean, "CID_SOCIE"},
    {"nomePaisDeclarante", Form::literal, "105 - Brasil"},
    {"nomeUF", Form::text, "EST_SOCIE"},
    {"numeroItem", Form::whole, {}, number_of_item},
    {"paisDeclarante", Form::literal, "105"},
    {"resultado1", Form::money, {}, sale_figure<&SaleFigures::gain>},
    {"uf", Form::text, "EST_SOCIE"},
    {"valorAlienacao", Form::money, {}, sale_figure<&SaleFigures::sale_value>},
    {"valorLiquidoAlienacao", Form::money, {}, sale_figure<&SaleFigures::net_sale_value>},
    {"valorRecebidoAnosAnteriores", Form::money, {}, sale_figure<&SaleFigures::received_earlier>},
};

// A share sale movement (a row of table 8 with TIPO_OPER 3).
constexpr int kSaleMovement = 3;

Value share_kind(const Row& line, const ExportInput&) {
  // TIPO_ACAO 1 to 4 is kept, and 0 or anything above 4 becomes 3; for example, 7 writes 3.
  const auto kind = line.number("TIPO_ACAO").to_int();
  return Decimal(kind == 0 || kind > 4 ? 3 : kind);
}
Value shares_cost(const Row& line, const ExportInput&) {
  // The sold quantity at its weighted cost: 100 shares at 12.5 give 1250.
  return line.number("MOV_ACAO") * line.number("CM_PONDER");
}

constexpr Attr kSharesSold[] = {
    {"codigoEspecie", Form::whole, {}, share_kind},
    {"numeroItem", Form::whole, {}, line_item_number},
    {"quantidadeAlienada", Form::count, "MOV_ACAO"},
    {"valorCusto", Form::money, {}, shares_cost},
    {"valorPonderado", Form::rate, "CM_PONDER"},
};

// Pushed into out.warnings when the kind is blank. The export goes on and still writes the item.
const Warning kKindMissing = {
    std::string("Atenção! Não foi prenchido o tipo de participação ou "_cp),
    std::string("existe um Ganho de capital de Participação societária"_cp),
    std::string("apenas começada e ainda não terminada. Corrija isso."_cp),
};

// Pushed when a participation of 2014 or later has cost rows but no sale movement. The item is
// still written.
const Warning kSaleMissing = {
    std::string("Atenção! O ganho de capital de participação Societária foi  "_cp),
    std::string(" preenchido incorretamente. Falta a Venda das ações confira!"_cp),
    std::string("É╔ preciso terem ao menos duas linhas com o saldo e a venda.  "_cp),
    std::string("O saldo usa no movimento código 1 a venda código 3 !"_cp),
};

// Called after each kind's own children: it is the last child of real estate and the only child of
// movables.
void write_assessment(Writing& out, const Row& sale) {
  write_element(out.w, "dadosApuracao", kAssessment, sale, out.in, false);
}

}  // namespace

// The spans view namespace-scope arrays, so they stay valid for the whole run.
std::span<const Attr> real_estate_attrs() { return kRealEstate; }
std::span<const Attr> movable_attrs() { return kMovable; }
std::span<const Attr> participation_attrs() { return kParticipation; }

void write_real_estate_children(Writing& out, const Row& sale) {
  // The list is opened for every real-estate sale, so an earlier sale or one without improvements
  // writes a colCustoAquisicao with no items.
  write_list_start(out.w, "colCustoAquisicao", "ganhosdecapital.ItemDadosReforma", true);
  if (!is_earlier_sale(sale) && sale.text("PARCOMPRA") == "S")
    for (const Row* line : cost_lines(sale, out.in))
      write_element(out.w, "item", kCostPart, *line, out.in, false);
  out.w.end("colCustoAquisicao");
  write_assessment(out, sale);
}

void write_movable_children(Writing& out, const Row& sale) { write_assessment(out, sale); }

void write_participation_children(Writing& out, const Row& sale) {
  // Raised before any child is written, whatever the sale date.
  if (participation_kind(sale).especie.empty()) out.warnings.push_back(kKindMissing);
  write_list_start(out.w, "colGCapQuota", "ganhosdecapital.ItemDadosGCapQuota", true);
  const Date sold = sale.date("DATA_ALI");
  // Share movements are listed only for a sale dated in 2014 or later. An undated or older sale
  // writes an empty list and never raises kSaleMissing.
  if (!sold.empty() && sold.year() >= 2014) {
    const std::vector<const Row*> lines = cost_lines(sale, out.in);
    bool sale_line = false;
    for (const Row* line : lines)
      if (line->number("TIPO_OPER") == Decimal(kSaleMovement)) {
        write_element(out.w, "item", kSharesSold, *line, out.in, false);
        sale_line = true;
      }
    // Warns only when cost rows exist but none is a sale; a sale with no rows at all passes
    // silently.
    if (!lines.empty() && !sale_line) out.warnings.push_back(kSaleMissing);
  }
  out.w.end("colGCapQuota");
}

std::vector<SectionTable> children_tables() {
  // Pairs each child section with the table its rows come from and its attributes. Cost parts and
  // share sales both read kCosts, and the assessment reads kSales.
  return {{"colCustoAquisicao", kCosts, kCostPart},
          {"dadosApuracao", kSales, kAssessment},
          {"colGCapQuota", kCosts, kSharesSold}};
}

}  // namespace kx::exchange::gains_file
