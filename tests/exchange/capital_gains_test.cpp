// ganhosDeCapital: expectations worked out by hand from small sales.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp850.h"
#include "exchange/gain_figures.h"
#include "exchange/item_writing.h"
#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::row;
using testing::section;
using testing::Values;
using testing::well_formed;

// Checks the XML that write_capital_gains produces for the capital-gains section. Each test puts
// sale rows into table 7, and cost parts or share movements into table 8, then runs the writer
// through gains(). It compares the result against figures worked out by hand, either as whole
// strings or through selected start tags and attributes. The tags and attribute helpers do plain
// substring searches rather than XML parsing, so the expectations depend on exact spacing and
// attribute spelling. d and dmy dereference their parse results without checking, so every literal
// and date passed to them must be valid. Amounts come out with dot thousands separators and comma
// decimals.
Decimal d(std::string_view s) { return *Decimal::parse(s); }
Date dmy(int day, int month, int year) { return *Date::from_ymd(year, month, day); }

// The start tags `<element ...>` of `xml`, in order.
std::vector<std::string> tags(const std::string& xml, std::string_view element) {
  std::vector<std::string> out;
  // The pattern ends in a space, so only start tags that carry attributes match. A self-closing
  // `<element/>` is never returned, and neither is a longer name that merely begins with
  // `element`.
  const std::string open = "<" + std::string(element) + " ";
  // Each match runs from its '<' to the first '>' after it. A '>' inside an attribute value would
  // therefore cut the tag short. Restarting at at + 1 moves past the current match.
  for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1))
    out.push_back(xml.substr(at, xml.find('>', at) - at + 1));
  return out;
}

// The value of attribute `name` in a start tag; "<none>" when the tag lacks it.
std::string attribute(const std::string& tag, std::string_view name) {
  // The leading space and the trailing `="` keep a short name from matching the tail of a longer
  // one. For example, " impostoPago=\"" cannot match inside totalImpostoPago. The match is
  // case-sensitive, so Resultado2 and resultado2 are different attributes.
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos) return "<none>";
  const std::size_t from = at + key.size();
  // The value ends at the next double quote and is returned as written, with no entity decoding.
  return tag.substr(from, tag.find('"', from) - from);
}

// The well-formedness check uses EXPECT, so it does not stop the test: a malformed result is still
// returned, and later comparisons report as well. warnings is handed on to the fixture's section
// helper unchanged.
std::string gains(const ExportInput& in, std::vector<Warning>* warnings = nullptr) {
  const std::string xml = section(write_capital_gains, in, warnings);
  EXPECT_TRUE(well_formed(xml, true)) << xml;
  return xml;
}

// A sale of this year, paid at once, received on day `day` of month `month`.
Values cash_sale(int kind, int number, const char* value, int month, int day) {
  // Other tests name the same per-month fields REC_MES02 or DIA_REC06, so this suffix is what ties
  // the receipt and its day to the month of the sale.
  const std::string mm = month_field("", month);
  // The whole value is received in the sale month and is also VAL_RECOL. All four flags are "N",
  // and the sale is dated in 2014, the same year as the 01/01/2014 to 31/12/2014 permanence dates
  // in the expected output. The seller CPF is the same in every sale.
  return {{"TIPO_BEM", kind},           {"BEM_NRO", number},     {"CPFALIEN", std::string("12345678909")},
          {"VAL_ALI", d(value)},        {"VEN_PRAZO", std::string("N")},
          {"VENDAANT", std::string("N")}, {"PARCOMPRA", std::string("N")},
          {"MAISDE1", std::string("N")},  {"REC_MES" + mm, d(value)},
          {"DIA_REC" + mm, day},        {"VAL_RECOL", d(value)},
          {"DATA_ALI", dmy(day, month, 2014)}};
}

// Entries of `more` are appended, not merged. A key that is already in base stays twice, and row()
// receives both entries.
Values with(Values base, const Values& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// When there is no sale row at all, the writer emits the four lists as self-closing elements.
// Compare the next test, where a single variable-income row turns them into open/close pairs and
// adds a declarant.
constexpr const char* kEmptyLists =
    "<bensImoveis tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.bensimoveis.ItemDadosBemImovel\"/>"
    "<bensMoveis tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.bensmoveis.ItemDadosBemMovel\"/>"
    "<participacoesSocietarias tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.psocietarias."
    "ItemDadosPSocietarias\"/>"
    "<declarantes tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.IdentificacaoDeclaranteGCAP\"/>";

TEST(CapitalGains, NoSalesAtAllWritesTheEmptyForm) {
  // There is no table-7 row here, so the 10 in I13_46 does not reach totalImpostoPago. Only the
  // paid and withheld totals are written, both as 0,00.
  const ExportInput in = input({}, {{"I13_46", d("10")}});
  EXPECT_EQ(gains(in), std::string("<ganhosDeCapital totalImpostoPagoSobreGanhosCapital=\"0,00\" "
                                   "totalImpostoRetidoFonteSobreGanhosCapital=\"0,00\">") +
                           kEmptyLists + "</ganhosDeCapital>");
}

TEST(CapitalGains, VariableIncomeRowsAloneGiveEmptyListsAndTheDeclarant) {
  // The declarant item maps I4_02 to valorExclusivo and I13_46 to valorImpostoPago, and maps the
  // three I3_04 fields to valorPequeno, valorReducao and valorUnicoImovel. The name loses its
  // accents and its apostrophe, so João D'Ávila is written as Joao D Avila.
  ExportInput in = input({{"NOMECONTR", std::string("João D'Ávila"_cp)}},
                         {{"I4_02", d("1234.56")}, {"I13_46", d("300")}, {"I3_04GCPVC", d("10")},
                          {"I3_04REDUC", d("20.5")}, {"I3_04UNICC", d("0")}});
  // A kind-4 row uses RVAR_NRO instead of BEM_NRO and gives no item of its own. It is still enough
  // to produce the due and deferred totals and the declarant.
  in.tables[7].push_back(row(7, {{"TIPO_BEM", 4}, {"RVAR_NRO", 1}, {"REC_MES01", d("5")}}));
  EXPECT_EQ(
      gains(in),
      "<ganhosDeCapital totalImpostoDevidoSobreGanhosCapital=\"0,00\" "
      "totalImpostoDiferidoAnosPosteriores=\"0,00\" totalImpostoPagoSobreGanhosCapital=\"300,00\" "
      "totalImpostoRetidoFonteSobreGanhosCapital=\"0,00\">"
      "<bensImoveis tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.bensimoveis.ItemDadosBemImovel\">"
      "</bensImoveis>"
      "<bensMoveis tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.bensmoveis.ItemDadosBemMovel\">"
      "</bensMoveis>"
      "<participacoesSocietarias tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.psocietarias."
      "ItemDadosPSocietarias\"></participacoesSocietarias>"
      "<declarantes tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.IdentificacaoDeclaranteGCAP\">"
      "<item cpf=\"12345678909\" nome=\"Joao D Avila\" dataFimPermanencia=\"31/12/2014\" "
      "dataInicioPermanencia=\"01/01/2014\" valorExclusivo=\"1.234,56\" "
      "valorImpostoPago=\"300,00\" valorPequeno=\"10,00\" valorReducao=\"20,50\" "
      "valorUnicoImovel=\"0,00\"/></declarantes></ganhosDeCapital>");
}

// A small-value property sale of 30000, written whole: its item, cost list, figures, buyer,
// receipts and consolidation.
TEST(CapitalGains, SmallValuePropertySaleWhole) {
  ExportInput in = input();
  in.tables[7].push_back(row(
      7, with(cash_sale(1, 1, "30000", 3, 5),
              {{"CUS_ATUAL", d("20000")}, {"PEQ_VALOR", std::string("S")},
               {"USU_440", std::string("N")}, {"NATUOPER", std::string("Venda")},
               {"ESPC_BEM", std::string("Casa térrea"_cp)}, {"RUAIMO", std::string("Rua")},
               {"ENDEIMO", std::string("das Flores")}, {"NUMIMO", std::string("12")},
               {"BAIRIMO", std::string("Centro")}, {"CEPIMO", std::string("01001000")},
               {"MUNICIMO", std::string("Sao Paulo")}, {"UFIMO", std::string("SP")},
               {"CPFADQ", std::string("98765432100")}, {"NOME_ADQ", std::string("Ana")},
               {"VAL_NAOTRI", d("10000")}, {"DATA_ADQ", dmy(10, 1, 2010)}})));
  // The lookup finds the row's mixed-case "Sao Paulo" under the upper-case name. The reference
  // code becomes enderecoMunicipio, while enderecoNomeMunicipio keeps the row's own spelling.
  References refs;
  refs.add_municipality("SAO PAULO", "SP", "7107");
  in.references = &refs;
  const std::string xml = gains(in);
  // Only the text from the start of bensImoveis up to the start of bensMoveis is compared, so the
  // declarant and the other lists are left out.
  const std::size_t from = xml.find("<bensImoveis");
  const std::size_t to = xml.find("<bensMoveis");
  // Worked figures: 30000 sold less 20000 cost gives resultado1 to resultado4 of 10000. Because
  // the sale is small-value (PEQ_VALOR S), the gain is exempt: resultado5 and every tax are 0,00,
  // and the 10000 shows up as valorReducaoValorAlienacao and rendIsentosTotal.
  // dataRecebimentoUltimaParcela has no leading zero on the day ("5/03/2014"), while dataAlienacao
  // does ("05/03/2014").
  EXPECT_EQ(
      xml.substr(from, to - from),
      "<bensImoveis tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.bensimoveis.ItemDadosBemImovel\">"
      "<item aliquota=\"15,00\" cpf=\"12345678909\" custoAquisicao=\"20.000,00\" "
      "custoCorretagem=\"0,00\" dataFimPermanencia=\"31/12/2014\" "
      "dataInicioPermanencia=\"01/01/2014\" dataRecebimentoUltimaParcela=\"5/03/2014\" "
      "descricao=\"Casa terrea\" enderecoBairro=\"Centro\" enderecoCEP=\"01001000\" "
      "enderecoComplemento=\"\" enderecoLogradouro=\"das Flores\" enderecoMunicipio=\"7107\" "
      "enderecoNomeMunicipio=\"Sao Paulo\" enderecoNomeUF=\"SP\" enderecoNumero=\"12\" "
      "enderecoUF=\"SP\" impostoDevido=\"0,00\" impostoPago=\"0,00\" indAlienacaoPrazo=\"N\" "
      "indConjuntoBensSuperiorAoLimiteIsencao=\"N\" indMP252=\" \" indOutraAlienacao=\" \" "
      "indPropriedadeOutroImov=\" \" indRecebimentoUltimaParcela=\"S\" indReforma=\"N\" "
      "naturezaOperacao=\"1\" nomeNaturezaOperacao=\"Venda\" nomePaisDeclarante=\"105 - Brasil\" "
      "numeroItem=\"1\" paisDeclarante=\"105\" percentualAplicado=\"100\" "
      "percentualReducao7713=\"0\" percentualReducaoFR1=\"\" percentualReducaoFR2=\"\" "
      "resultado1=\"10.000,00\" resultado2=\"10.000,00\" resultado3=\"10.000,00\" "
      "resultado4=\"10.000,00\" resultado5=\"0,00\" tipoLogradouro=\"Rua\" valorAplicado=\"0,00\" "
      "valorLiquidoAlienacao=\"30.000,00\" valorRecebidoAnosAnteriores=\"0,00\" "
      "valorReducao7713=\"0,00\" valorReducaoFR1=\"0,00\" valorReducaoFR2=\"0,00\" "
      "valorReducaoValorAlienacao=\"10.000,00\">"
      "<colCustoAquisicao tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.ItemDadosReforma\">"
      "</colCustoAquisicao>"
      "<dadosApuracao alienacao=\"30.000,00\" codNatureza=\"0\" cpf=\"12345678909\" "
      "custoPermuta=\"0,00\" dataAlienacao=\"05/03/2014\" dataAquisicao=\"10/01/2010\" "
      "impostoPago=\"0,00\" numeroItem=\"1\" valorAplicado=\"0,00\"/>"
      "<adquirentes tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.ItemAdquirente\">"
      "<item ni=\"98765432100\" nome=\"Ana\"/></adquirentes>"
      "<colCPGC tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.ItemDadosCPGC\" "
      "percentualDiferimento=\"\" totalGanhoCapital=\"0,00\" totalImpostoAposComp=\"0,00\" "
      "totalImpostoDevido=\"0,00\" totalImpostoPago=\"0,00\" totalImpostoRendaFonte=\"0,00\" "
      "totalValorRecebido=\"30.000,00\"></colCPGC>"
      "<consolidacao impPagarDevidoRefExercicio=\"0,00\" impPagarDifAnosAnteriores=\"0,00\" "
      "impPagarDifAnosPosteriores=\"0,00\" impPagarRefExercicio=\"0,00\" impPagarTotal=\"0,00\" "
      "impPagoTotal=\"0,00\" rendIsentosTotal=\"10.000,00\" rendTribExclusivaTotal=\"0,00\"/>"
      "</item></bensImoveis>");
}

// A property sold for 500000 in instalments, bought in two parts, half the value reinvested.
ExportInput instalment_property() {
  ExportInput in = input();
  // Worked inputs for this sale. 500000 sold less 10000 brokerage (VAL_CORR) gives
  // valorLiquidoAlienacao 490000, and less the 300000 cost gives resultado1 190000. VAL_PARTE of
  // 250000 at PERART31 of 50 gives valorAplicado and percentualAplicado. Two receipts of 100000
  // each, taxed at PER_TRI 40%, give a 40000 gain and 6000 tax apiece; only February's tax is
  // paid.
  in.tables[7].push_back(row(
      7, {{"TIPO_BEM", 1}, {"BEM_NRO", 3}, {"VAL_ALI", d("500000")}, {"CUS_ATUAL", d("300000")},
          {"VAL_CORR", d("10000")}, {"PEQ_VALOR", std::string("N")}, {"VAL_TRIBU", d("100000")},
          {"VEN_PRAZO", std::string("S")}, {"VENDAANT", std::string("N")},
          {"PARCOMPRA", std::string("S")}, {"USU_440", std::string("S")},
          {"USA_ART31", std::string("S")}, {"PERART31", d("50")}, {"VAL_PARTE", d("250000")},
          {"VAL_RECOL", d("200000")}, {"PER_TRI", d("40")}, {"REC_MES02", d("100000")},
          {"DIA_REC02", 10}, {"REC_MES06", d("100000")}, {"DIA_REC06", 15},
          {"VAL_TRI02", d("40000")}, {"VAL_TRI06", d("40000")}, {"IMP_DEV02", d("6000")},
          {"IMP_DEV06", d("6000")}, {"IMP_PAG02", d("6000")}, {"VAL_IMPOSP", d("12000")},
          {"VAL_IMPOSV", d("28500")}, {"GAN_TRIV", d("190000")}, {"MAISDE1", std::string("N")}}));
  // The two cost parts of sale 3 carry the per-part reduction results. Their RESUL_2 and RESUL_3
  // values feed the item's FR1 and FR2 figures.
  in.tables[8].push_back(row(
      8, {{"BEM_NRO", 3}, {"DATA_CUST", dmy(15, 3, 2000)}, {"VALOR_CUST", d("200000")},
          {"PER_CUST", d("66.666667")}, {"PER_RED1", d("0.1")}, {"PER_RED2", d("0.2")},
          {"CUST_UNI", d("126666.67")}, {"RESUL_2", d("12666.67")}, {"RESUL_3", d("22800")}}));
  in.tables[8].push_back(row(8, {{"BEM_NRO", 9}, {"RESUL_2", d("999")}}));  // another sale's
  // This part has no PER_RED1, which is why its cost item shows percentualReducaoFR1 as an empty
  // string.
  in.tables[8].push_back(row(
      8, {{"BEM_NRO", 3}, {"DATA_CUST", dmy(1, 7, 2008)}, {"VALOR_CUST", d("100000")},
          {"PER_CUST", d("33.333333")}, {"PER_RED2", d("0.15")}, {"CUST_UNI", d("63333.33")},
          {"RESUL_3", d("9500")}}));
  return in;
}

TEST(CapitalGains, InstalmentPropertyFigures) {
  const std::string xml = gains(instalment_property());
  // bensImoveis comes first in the output, so the first `<item ` is the property item.
  const std::string item = tags(xml, "item").front();
  // Traced figures: resultado3 is 190000 less the FR1 total 12666,67, which is 177333,33.
  // resultado4 is that less the FR2 total of 22800 plus 9500, which is 145033,33. Half of that is
  // 72516,665; valorReducaoValorAlienacao keeps the truncated 72516,66 and resultado5 takes the
  // remainder, 72516,67. A blank date and indicator N go with having received only 200000 of the
  // 500000.
  const std::pair<const char*, const char*> expected[] = {
      {"custoAquisicao", "300.000,00"},
      {"dataRecebimentoUltimaParcela", "/ /"},
      {"indRecebimentoUltimaParcela", "N"},
      {"impostoDevido", "12.000,00"},
      {"impostoPago", "6.000,00"},
      {"indConjuntoBensSuperiorAoLimiteIsencao", " "},
      {"indOutraAlienacao", " "},
      {"indPropriedadeOutroImov", " "},
      {"indMP252", "P"},
      {"indReforma", "S"},
      {"percentualAplicado", "50,000000"},
      {"percentualReducaoFR1", "6,666668"},   // 12666,67 / 190000
      {"percentualReducaoFR2", "18,214286"},  // 32300 / 177333,33
      {"resultado1", "190.000,00"},
      {"resultado2", "190.000,00"},
      {"resultado3", "177.333,33"},
      {"resultado4", "145.033,33"},
      {"valorReducaoValorAlienacao", "72.516,66"},  // half of resultado4, cut
      {"resultado5", "72.516,67"},
      {"valorAplicado", "250.000,00"},
      {"valorLiquidoAlienacao", "490.000,00"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(attribute(item, name), value) << name;
}

TEST(CapitalGains, CostPartsOfAPropertyBoughtInParts) {
  // Both parts carry the sale's numeroItem 1. mes and ano come from DATA_CUST, and the row of sale
  // 9 placed between them does not appear. Reduction percentages are written as the stored
  // fraction times 100, so 0.1 becomes 10,000000.
  const std::string xml = gains(instalment_property());
  const std::size_t from = xml.find("<colCustoAquisicao");
  EXPECT_EQ(xml.substr(from, xml.find("<dadosApuracao") - from),
            "<colCustoAquisicao tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.ItemDadosReforma\">"
            "<item ano=\"2000\" coeficienteCusto=\"66,666667\" mes=\"03\" numeroItem=\"1\" "
            "percentualReducao7713=\"0\" percentualReducaoFR1=\"10,000000\" "
            "percentualReducaoFR2=\"20,000000\" valorGanhoBrutoParcela=\"126.666,67\" "
            "valorParcela=\"200.000,00\" valorReducao7713=\"0,00\" valorReducaoFR1=\"12.666,67\" "
            "valorReducaoFR2=\"22.800,00\"/>"
            "<item ano=\"2008\" coeficienteCusto=\"33,333333\" mes=\"07\" numeroItem=\"1\" "
            "percentualReducao7713=\"0\" percentualReducaoFR1=\"\" "
            "percentualReducaoFR2=\"15,000000\" valorGanhoBrutoParcela=\"63.333,33\" "
            "valorParcela=\"100.000,00\" valorReducao7713=\"0,00\" valorReducaoFR1=\"0,00\" "
            "valorReducaoFR2=\"9.500,00\"/></colCustoAquisicao>");
}

TEST(CapitalGains, InstalmentSaleHasTwelveMonthsAndItsConsolidation) {
  const std::string xml = gains(instalment_property());
  // Taking the slice from colCPGC up to its close tag keeps the property item and the
  // consolidation out of the month list.
  const std::size_t from = xml.find("<colCPGC");
  const std::string receipts = xml.substr(from, xml.find("</colCPGC>") - from);
  const std::vector<std::string> months = tags(receipts, "item");
  // There is one month item for each of the twelve months, including months with nothing received.
  // The property's months carry codNatureza 1.
  ASSERT_EQ(months.size(), 12u);
  EXPECT_EQ(months[0],
            "<item codNatureza=\"1\" ganhoCapital=\"0,00\" impostoAposComp=\"0,00\" "
            "impostoDevido=\"0,00\" impostoPago=\"0,00\" impostoRendaFonte=\"0,00\" "
            "mesRecebimento=\"1\" numeroItem=\"1\" valorRecebido=\"0,00\"/>");
  EXPECT_EQ(months[1],
            "<item codNatureza=\"1\" ganhoCapital=\"40.000,00\" impostoAposComp=\"0,00\" "
            "impostoDevido=\"6.000,00\" impostoPago=\"6.000,00\" impostoRendaFonte=\"0,00\" "
            "mesRecebimento=\"2\" numeroItem=\"1\" valorRecebido=\"100.000,00\"/>");
  EXPECT_EQ(attribute(months[11], "mesRecebimento"), "12");
  // The totals add up February and June: a 80000 gain, 12000 due, 6000 paid and 200000 received.
  // PER_TRI is written as percentualDiferimento.
  EXPECT_EQ(tags(xml, "colCPGC").front(),
            "<colCPGC tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.ItemDadosCPGC\" "
            "percentualDiferimento=\"40,000000\" totalGanhoCapital=\"80.000,00\" "
            "totalImpostoAposComp=\"0,00\" totalImpostoDevido=\"12.000,00\" "
            "totalImpostoPago=\"6.000,00\" totalImpostoRendaFonte=\"0,00\" "
            "totalValorRecebido=\"200.000,00\">");
  // impPagarRefExercicio is the 28500 in VAL_IMPOSV. impPagarDifAnosPosteriores is 28500 less the
  // 12000 due this year, which is 16500.
  EXPECT_EQ(tags(xml, "consolidacao").front(),
            "<consolidacao impPagarDevidoRefExercicio=\"12.000,00\" "
            "impPagarDifAnosAnteriores=\"0,00\" impPagarDifAnosPosteriores=\"16.500,00\" "
            "impPagarRefExercicio=\"28.500,00\" impPagarTotal=\"28.500,00\" "
            "impPagoTotal=\"6.000,00\" rendIsentosTotal=\"0,00\" "
            "rendTribExclusivaTotal=\"184.000,00\"/>");
}

TEST(CapitalGains, EarlierYearSale) {
  ExportInput in = input();
  // VENDAANT S marks a sale made in an earlier year. VAL_ANTE (200000) is used as the alienation
  // value, and VAL_RECOL (50000) becomes the amount received in earlier years. Only VAL_DIFE
  // (150000) is left to be taxed.
  in.tables[7].push_back(row(
      7, {{"TIPO_BEM", 1}, {"BEM_NRO", 1}, {"VENDAANT", std::string("S")},
          {"VEN_PRAZO", std::string("S")}, {"PARCOMPRA", std::string("N")},
          {"USU_440", std::string("S")}, {"CUS_ATUAL", d("99")}, {"VAL_ANTE", d("200000")},
          {"VAL_DIFE", d("150000")}, {"PER_TRI", d("30")}, {"IMP_ANTE", d("1000")},
          {"VAL_IMPOSP", d("2250")}, {"VAL_IMPOSV", d("777")}, {"REC_MES04", d("50000")},
          {"DIA_REC04", 7}, {"VAL_TRI04", d("15000")}, {"IMP_DEV04", d("2250")},
          {"IMP_PAG04", d("2250")}, {"VAL_RECOL", d("50000")}, {"DATA_ALI", dmy(1, 6, 2011)},
          {"MAISDE1", std::string("N")}}));
  const std::string xml = gains(in);
  const std::string item = tags(xml, "item").front();
  // Because the sale is from an earlier year, CUS_ATUAL 99 is ignored: both custoAquisicao and
  // resultado1 are 0,00, while resultado2 to resultado4 repeat the 200000. This year's April
  // receipt is taken as the last instalment.
  const std::pair<const char*, const char*> expected[] = {
      {"custoAquisicao", "0,00"},
      {"indReforma", ""},
      {"impostoDevido", "2.250,00"},
      {"indRecebimentoUltimaParcela", "S"},
      {"dataRecebimentoUltimaParcela", "7/04/2014"},
      {"resultado1", "0,00"},
      {"resultado2", "200.000,00"},
      {"resultado3", "200.000,00"},
      {"resultado4", "200.000,00"},
      {"valorLiquidoAlienacao", "200.000,00"},
      {"valorRecebidoAnosAnteriores", "50.000,00"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(attribute(item, name), value) << name;
  EXPECT_EQ(attribute(tags(xml, "dadosApuracao").front(), "alienacao"), "200.000,00");
  // The deferred difference: 150000 x 30% x 15% = 6750.
  EXPECT_EQ(tags(xml, "consolidacao").front(),
            "<consolidacao impPagarDevidoRefExercicio=\"2.250,00\" "
            "impPagarDifAnosAnteriores=\"6.750,00\" impPagarDifAnosPosteriores=\"4.500,00\" "
            "impPagarRefExercicio=\"0,00\" impPagarTotal=\"6.750,00\" impPagoTotal=\"2.250,00\" "
            "rendIsentosTotal=\"0,00\" rendTribExclusivaTotal=\"0,00\"/>");
  // Index 2 is January because two items come before the month list in document order. April is
  // three places later, at index 5.
  EXPECT_EQ(attribute(tags(xml, "item")[2], "ganhoCapital"), "0,00");          // January
  EXPECT_EQ(attribute(tags(xml, "item")[5], "ganhoCapital"), "15.000,00");     // April
}

// The cost share is received over received plus cost: 100000 / (100000 + 300000) = 0,25. Times the
// 300000 cost, that gives custoPermuta 75000, leaving a gain of 100000 - 75000 = 25000.
TEST(CapitalGains, ExchangeWithCashDifferenceTakesTheCostShare) {
  struct Case {
    const char* nature;
    const char* exchange_cost;
    const char* plain_gain;
  };
  // 100000 received for a property of cost 300000: share 100000 / 400000 = 0,25.
  const Case cases[] = {
      {"PERMUTA COM TORNA", "75.000,00", "25.000,00"},
      {"Permuta com recebimento torna", "75.000,00", "25.000,00"},
      {"Venda", "0,00", "0,00"},
  };
  for (const Case& c : cases) {
    ExportInput in = input();
    in.tables[7].push_back(row(7, with(cash_sale(1, 1, "100000", 9, 1),
                                       {{"CUS_ATUAL", d("300000")},
                                        {"NATUOPER", std::string(c.nature)}})));
    const std::string xml = gains(in);
    EXPECT_EQ(attribute(tags(xml, "dadosApuracao").front(), "custoPermuta"), c.exchange_cost)
        << c.nature;
    EXPECT_EQ(attribute(tags(xml, "item").front(), "resultado1"), c.plain_gain) << c.nature;
  }
}

TEST(CapitalGains, LimitIndicatorsOfAProperty) {
  struct Case {
    const char* value;
    const char* small;
    const char* taxed;
    const char* above_limit;
    const char* other;
  };
  // These rows pin the 35000 and 440000 boundaries. At exactly 35000, the above-limit flag is the
  // opposite of PEQ_VALOR. Above 35000 it is blank. The other-sale and other-property flags are S
  // at 35000,02, N at 440000, and blank at 35000,01 and at 440000,01.
  const Case cases[] = {
      {"35000", "S", "0", "N", " "},     {"35000", "N", "1000", "S", " "},
      {"35000.01", "N", "1000", " ", " "}, {"35000.02", "N", "1000", " ", "S"},
      {"440000", "N", "0", " ", "N"},     {"440000.01", "N", "0", " ", " "},
  };
  for (const Case& c : cases) {
    ExportInput in = input();
    in.tables[7].push_back(row(7, with(cash_sale(1, 1, c.value, 1, 2),
                                       {{"PEQ_VALOR", std::string(c.small)},
                                        {"VAL_TRIBU", d(c.taxed)}})));
    const std::string item = tags(gains(in), "item").front();
    EXPECT_EQ(attribute(item, "indConjuntoBensSuperiorAoLimiteIsencao"), c.above_limit)
        << c.value;
    EXPECT_EQ(attribute(item, "indOutraAlienacao"), c.other) << c.value;
    EXPECT_EQ(attribute(item, "indPropriedadeOutroImov"), c.other) << c.value;
  }
}

TEST(CapitalGains, ItemsAreNumberedPerKindAndVariableIncomeIsLeftOut) {
  ExportInput in = input();
  // The real-estate rows of kinds 1 and 0 are numbered 1 and 2 with codNatureza 0. The movable is
  // numbered 1 again with codNatureza 2, and the kind-4 row gives no dadosApuracao at all.
  in.tables[7].push_back(row(7, cash_sale(1, 1, "1000", 1, 1)));
  in.tables[7].push_back(row(7, {{"TIPO_BEM", 4}, {"RVAR_NRO", 1}}));
  // Movable figures: 50000 less 1000 brokerage is 49000 net, and less the 30000 cost gives the
  // 19000 in resultado1 and Resultado2. SUJREG S becomes flagSemRegistroPublico S.
  in.tables[7].push_back(row(7, with(cash_sale(2, 2, "50000", 5, 20),
                                     {{"CUS_ATUAL", d("30000")}, {"VAL_CORR", d("1000")},
                                      {"PEQ_VALOR", std::string("N")}, {"SUJREG", std::string("S")},
                                      {"VAL_TRI05", d("19000")}, {"VAL_IMPOSV", d("2850")},
                                      {"IMP_PAG05", d("2850")}})));
  in.tables[7].push_back(row(7, cash_sale(0, 3, "2000", 1, 1)));  // computed as real estate
  const std::string xml = gains(in);
  // Each entry joins codNatureza, numeroItem and alienacao with no separator. For example, "0",
  // "1" and "1.000,00" become "011.000,00".
  const std::vector<std::string> numbers = [&] {
    std::vector<std::string> out;
    for (const std::string& tag : tags(xml, "dadosApuracao"))
      out.push_back(attribute(tag, "codNatureza") + attribute(tag, "numeroItem") +
                    attribute(tag, "alienacao"));
    return out;
  }();
  EXPECT_EQ(numbers, (std::vector<std::string>{"011.000,00", "022.000,00", "2150.000,00"}));
  // Searching from bensMoveis onward makes the first `<item ` the movable's item rather than a
  // property's.
  const std::size_t movables = xml.find("<bensMoveis");
  const std::string movable = tags(xml.substr(movables), "item").front();
  // The capital R in "Resultado2" matches the writer's own attribute name, since attribute() is
  // case-sensitive.
  const std::pair<const char*, const char*> expected[] = {
      {"flagSemRegistroPublico", "S"},
      {"indConjuntoBensSuperiorAoLimiteIsencao", "S"},
      {"resultado1", "19.000,00"},
      {"Resultado2", "19.000,00"},
      {"impostoDevido", "2.850,00"},
      {"valorAlienacao", "50.000,00"},
      {"valorLiquidoAlienacao", "49.000,00"},
      {"dataRecebimentoUltimaParcela", "20/05/2014"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(attribute(movable, name), value) << name;
}

TEST(CapitalGains, BuyersOfAProperty) {
  struct Case {
    const char* several;
    const char* list;
    std::vector<std::string> buyers;  // ni|nome
  };
  // With MAISDE1 N, CPFNOME is ignored and the single buyer comes from CPFADQ and NOME_ADQ. With
  // S, the comma list is split: each CPF or CNPJ starts a new buyer and keeps its formatting, and
  // the name that follows it is attached to that buyer. An empty list falls back to CPFADQ and
  // NOME_ADQ.
  const Case cases[] = {
      {"N", "111.111.111-11,Ana", {"98765432100|Bia"}},
      {"S", "111.111.111-11,Ana Souza,22.222.222/0001-22,Beto",
       {"111.111.111-11|Ana Souza", "22.222.222/0001-22|Beto"}},
      // A CPF without a name and a name without a CPF are still whole items.
      {"S", "111.111.111-11,222.222.222-22,Carla,Davi,333.333.333-33",
       {"111.111.111-11|", "222.222.222-22|Carla", "|Davi", "333.333.333-33|"}},
      {"S", "", {"98765432100|Bia"}},
  };
  for (const Case& c : cases) {
    ExportInput in = input();
    in.tables[7].push_back(row(7, with(cash_sale(1, 1, "1000", 1, 1),
                                       {{"MAISDE1", std::string(c.several)},
                                        {"CPFNOME", std::string(c.list)},
                                        {"CPFADQ", std::string("98765432100")},
                                        {"NOME_ADQ", std::string("Bia")}})));
    const std::string xml = gains(in);
    const std::size_t from = xml.find("<adquirentes");
    std::vector<std::string> buyers;
    for (const std::string& tag :
         tags(xml.substr(from, xml.find("</adquirentes>") - from), "item"))
      buyers.push_back(attribute(tag, "ni") + "|" + attribute(tag, "nome"));
    EXPECT_EQ(buyers, c.buyers) << c.list;
  }
}

TEST(CapitalGains, OnlyPropertiesSplitTheBuyersList) {
  ExportInput in = input();
  // This movable of kind 2 has MAISDE1 S and a CPFNOME list, yet its buyer is still CPFADQ.
  // items[1] is that buyer, coming right after the movable item.
  in.tables[7].push_back(row(7, with(cash_sale(2, 1, "1000", 1, 1),
                                     {{"MAISDE1", std::string("S")},
                                      {"CPFNOME", std::string("111.111.111-11,Ana")},
                                      {"CPFADQ", std::string("98765432100")}})));
  const std::vector<std::string> items = tags(gains(in), "item");
  EXPECT_EQ(attribute(items[1], "ni"), "98765432100");
}

Values shares_sale(int number, int kind) {
  // Worked figures: a participation (kind 3) sold in August for 100000 at a cost of 60000 gives a
  // 40000 gain and 6000 tax. VAL_PARTE of 5 shows up as impostoRendaFonte, and 6000 less 5 is the
  // 5995 impostoAposComp, which also equals IMP_PAG08.
  return with(cash_sale(3, number, "100000", 8, 10),
              {{"TIPOPART", kind}, {"CUS_ATUAL", d("60000")}, {"VAL_PARTE", d("5")},
               {"VAL_IMPOSV", d("6000")}, {"VAL_TRI08", d("40000")}, {"IMP_PAG08", d("5995")},
               {"CGC_SOCIE", std::string("11222333000181")}, {"CID_SOCIE", std::string("Recife")},
               {"EST_SOCIE", std::string("PE")}});
}

Row movement(int sale, int operation, const char* quantity, const char* average, int kind = 0) {
  // Builds a table-8 share movement for `sale`, with TIPO_OPER, quantity, weighted average and
  // share kind. In the tests, only operation-3 rows show up as sold lines in colGCapQuota.
  return row(8, {{"BEM_NRO", sale}, {"TIPO_OPER", operation}, {"MOV_ACAO", d(quantity)},
                 {"CM_PONDER", d(average)}, {"TIPO_ACAO", kind}});
}

TEST(CapitalGains, ParticipationWithItsSaleLine) {
  ExportInput in = input();
  in.tables[7].push_back(row(7, shares_sale(1, 1)));
  // Operation 1 holds the 1000 shares. The two operation-3 rows sell 400 at 60,5 and 600 at 60.
  in.tables[8].push_back(movement(1, 1, "1000", "60"));
  in.tables[8].push_back(movement(1, 3, "400", "60.5", 2));
  in.tables[8].push_back(movement(1, 3, "600", "60"));
  References refs;
  refs.add_municipality("RECIFE", "PE", "2531");
  in.references = &refs;
  std::vector<Warning> warnings;
  const std::string xml = gains(in, &warnings);
  EXPECT_TRUE(warnings.empty());
  const std::string item = tags(xml, "item").front();
  // TIPOPART 1 writes especie A at the 15,00 rate. The municipality code comes from the reference
  // that matches CID_SOCIE and EST_SOCIE.
  const std::pair<const char*, const char*> expected[] = {
      {"CNPJSociedade", "11222333000181"},
      {"aliquota", "15,00"},
      {"especie", "A"},
      {"nomeEspecie", "Acoes"},
      {"ganhoCapital", "40.000,00"},
      {"impostoDevido", "6.000,00"},
      {"impostoRendaFonte", "5,00"},
      {"impostoAposComp", "5.995,00"},
      {"municipio", "2531"},
      {"nomeMunicipio", "Recife"},
      {"uf", "PE"},
      {"dataAlienacao", "10/08/2014"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(attribute(item, name), value) << name;
  const std::size_t from = xml.find("<colGCapQuota");
  // valorCusto is quantity times average: 400 × 60,5 = 24200 and 600 × 60 = 36000. In the expected
  // output, TIPO_ACAO 2 is written as codigoEspecie 2 and the default 0 as codigoEspecie 3.
  EXPECT_EQ(xml.substr(from, xml.find("<adquirentes") - from),
            "<colGCapQuota tipoItens=\"serpro.ppgd.irpf.ganhosdecapital.ItemDadosGCapQuota\">"
            "<item codigoEspecie=\"2\" numeroItem=\"1\" quantidadeAlienada=\"400\" "
            "valorCusto=\"24.200,00\" valorPonderado=\"60,500000\"/>"
            "<item codigoEspecie=\"3\" numeroItem=\"1\" quantidadeAlienada=\"600\" "
            "valorCusto=\"36.000,00\" valorPonderado=\"60,000000\"/></colGCapQuota>");
  const std::string receipts = tags(xml, "colCPGC").front();
  EXPECT_EQ(attribute(receipts, "totalImpostoAposComp"), "5.995,00");
  EXPECT_EQ(attribute(receipts, "totalImpostoRendaFonte"), "5,00");
}

TEST(CapitalGains, HalfFilledParticipationsWarnAndGoOn) {
  struct Case {
    int kind;
    std::vector<int> operations;  // movements of the sale
    const char* especie;
    const char* rate;
    std::vector<std::size_t> warning_lines;
  };
  // Per TIPOPART: 3 writes F at 20,00 and 2 writes Q, while 0 and 5 leave especie blank. Missing
  // or incomplete movements add warnings, and each entry of warning_lines is the line count of one
  // warning. The Q case with no movements gives no warning.
  const Case cases[] = {
      {3, {1}, "F", "20,00", {4}},
      {0, {}, "", "15,00", {3}},
      {2, {}, "Q", "15,00", {}},
      {5, {1, 2}, "", "15,00", {3, 4}},
  };
  for (const Case& c : cases) {
    ExportInput in = input();
    in.tables[7].push_back(row(7, shares_sale(1, c.kind)));
    for (const int op : c.operations) in.tables[8].push_back(movement(1, op, "10", "1"));
    std::vector<Warning> warnings;
    const std::string item = tags(gains(in, &warnings), "item").front();
    EXPECT_EQ(attribute(item, "especie"), c.especie) << c.kind;
    EXPECT_EQ(attribute(item, "aliquota"), c.rate) << c.kind;
    std::vector<std::size_t> lines;
    // A Warning holds lines. Its size is the number of lines that the cases compare.
    for (const Warning& w : warnings) lines.push_back(w.size());
    EXPECT_EQ(lines, c.warning_lines) << c.kind;
  }
}

TEST(CapitalGains, WarningWordsAreTheOperatorsOwn) {
  ExportInput in = input();
  // A blank participation kind with a single movement gives exactly two warnings: the first for
  // the unfilled kind, the second for lacking the two required lines.
  in.tables[7].push_back(row(7, shares_sale(1, 0)));
  in.tables[8].push_back(movement(1, 1, "10", "1"));
  std::vector<Warning> warnings;
  gains(in, &warnings);
  ASSERT_EQ(warnings.size(), 2u);
  // These are compared against the encoded texts byte for byte, so the spacing and characters of
  // the expected strings must match the writer exactly.
  EXPECT_EQ(warnings[0][0], "Atenção! Não foi prenchido o tipo de participação ou "_cp);
  EXPECT_EQ(warnings[1][0], "Atenção! O ganho de capital de participação Societária foi  "_cp);
  EXPECT_EQ(warnings[1][2], "É╔ preciso terem ao menos duas linhas com o saldo e a venda.  "_cp);
}

TEST(CapitalGains, InstalmentParticipationMonthsCarryTheWithheldTax) {
  ExportInput in = input();
  // Being an instalment sale, the August month takes IMP_DEV08 (600) as impostoDevido and
  // IMP_LEI08 (4) as impostoRendaFonte, giving 596 after compensation. IMP_PAG08 (5995) is still
  // the amount paid.
  in.tables[7].push_back(row(
      7, with(shares_sale(1, 1), {{"VEN_PRAZO", std::string("S")}, {"VAL_IMPOSP", d("600")},
                                  {"IMP_DEV08", d("600")}, {"IMP_LEI08", d("4")},
                                  {"PER_TRI", d("40")}})));
  in.tables[8].push_back(movement(1, 3, "10", "1"));
  const std::string xml = gains(in);
  // Inside the colCPGC slice, item 7 is August, the eighth month.
  const std::string august = tags(xml.substr(xml.find("<colCPGC")), "item")[7];
  EXPECT_EQ(august,
            "<item codNatureza=\"3\" ganhoCapital=\"40.000,00\" impostoAposComp=\"596,00\" "
            "impostoDevido=\"600,00\" impostoPago=\"5.995,00\" impostoRendaFonte=\"4,00\" "
            "mesRecebimento=\"8\" numeroItem=\"1\" valorRecebido=\"100.000,00\"/>");
  // With IMP_LEI08 set, the sale item's impostoRendaFonte is 4,00 instead of the 5,00 taken from
  // VAL_PARTE.
  EXPECT_EQ(attribute(tags(xml, "item").front(), "impostoRendaFonte"), "4,00");
}

TEST(CapitalGains, DepartureDeclarationDatesThePermanence) {
  // A departure declaration (DECSAIDA S) replaces the default whole-year permanence with DATADECIS
  // as the start and DATASAIDA as the end.
  ExportInput in = input({}, {{"DECSAIDA", std::string("S")}, {"DATADECIS", dmy(10, 2, 2014)},
                              {"DATASAIDA", dmy(15, 7, 2014)}});
  in.tables[7].push_back(row(7, cash_sale(2, 1, "1000", 1, 1)));
  const std::string xml = gains(in);
  // The first item is the movable's and the last is the declarant's, and both must carry the same
  // replaced dates.
  for (const std::string& tag : {tags(xml, "item").front(), tags(xml, "item").back()}) {
    EXPECT_EQ(attribute(tag, "dataInicioPermanencia"), "10/02/2014");
    EXPECT_EQ(attribute(tag, "dataFimPermanencia"), "15/07/2014");
  }
}

}  // namespace
}  // namespace kx::exchange
