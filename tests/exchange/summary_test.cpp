/*
 * Checks the summary section written by write_summary against exact expected text: one full
 * declaration byte for byte, then single attributes or elements for the simplified discount, the
 * bank account and automatic debit, the branch code and the children's funds. Inputs are built
 * from field values and from rows of tables 2 and 6. Results are pulled out of the text by plain
 * string search, so every assertion compares formatted strings, with comma decimals and dot
 * thousands.
 */
#include <gtest/gtest.h>

#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::row;
using testing::section;
using testing::Values;
using testing::well_formed;

// Dereferences the parse result unchecked, so only well-formed decimal literals may be passed.
Decimal d(std::string_view s) { return *Decimal::parse(s); }

// A table 6 row: payee name, identifier, code, amount paid and amount refunded, the last zero
// unless given.
Row payment(std::string_view payee, std::string_view id, int code, std::string_view paid,
            std::string_view refunded = "0") {
  return row(6, {{"I6_1", std::string(payee)},
                 {"I6_2", std::string(id)},
                 {"I6_3", code},
                 {"I6_4", d(paid)},
                 {"I6_5", d(refunded)}});
}

Row source(std::string_view kind, std::string_view suspended, std::string_view deposit) {
  return row(2, {{"I1_1", std::string(kind)}, {"I1_19", d(suspended)}, {"I1_20", d(deposit)}});
}

// The element `name` of `xml`: up to its end tag, or up to "/>" when it has none.
std::string element(const std::string& xml, const std::string& name) {
  // Returns empty when no start tag begins with the name; the end tag is sought only after that
  // start.
  const std::size_t start = xml.find("<" + name);
  if (start == std::string::npos) return {};
  const std::string end_tag = "</" + name + ">";
  const std::size_t end = xml.find(end_tag, start);
  if (end != std::string::npos) return xml.substr(start, end + end_tag.size() - start);
  return xml.substr(start, xml.find("/>", start) + 2 - start);
}

// The value of attribute `name` in the start tag of element `tag`.
std::string attribute(const std::string& xml, const std::string& tag, const std::string& name) {
  const std::size_t start = xml.find("<" + tag + " ");
  const std::size_t stop = xml.find('>', start);
  const std::size_t at = xml.find(" " + name + "=\"", start);
  // Gives "(none)" when the tag or the attribute is missing or the attribute lies past the start
  // tag's '>', so an attribute written empty ("") is told apart from one not written.
  if (start == std::string::npos || at == std::string::npos || at > stop) return "(none)";
  // Skips the leading blank, the '=' and the opening quote: for "banco" the match " banco=\"" is 5
  // + 3 characters.
  const std::size_t value = at + name.size() + 3;
  return xml.substr(value, xml.find('"', value) - value);
}

// Writes the identification on its own so the expected summary can splice it in at the two places
// it is repeated.
std::string identification(const ExportInput& in) {
  XmlWriter w;
  write_identification(w, in);
  return w.take();
}

// Registry values give bank, branch, account and debit choice, and summary values are the I13
// lines; four table 2 rows and three payments feed derived totals checked below.
ExportInput declaration() {
  const Values registry = {{"BANCO", std::string("341")},
                           {"AGENCIA", std::string("012345")},
                           {"CONTACO", std::string("1234567.89   12")},
                           {"DEBITAUT", std::string("N")}};
  Values summary;
  const std::pair<const char*, const char*> lines[] = {
      {"I13_01", "50000"}, {"I13_02", "3000"},    {"I13_03", "1000"},   {"I13_04", "400"},
      {"I13_08", "54600"}, {"I13_09", "5000"},    {"I13_12", "2156.52"}, {"I13_13", "1500"},
      {"I13_14", "999"},   {"I13_15", "888"},     {"I13_19", "10000"},  {"I13_20", "44600"},
      {"I13_21", "3600"},  {"I13_22", "100"},     {"I13_23", "3500"},   {"I13_24", "300"},
      {"I13_27", "4000"},  {"I13_28", "500"},     {"I13_35", "4500"},   {"I13_38", "1300"},
      {"I13_39", "200000"}, {"I13_40", "210000"}, {"I13_42", "5000"},   {"I13_44", "7000"},
      {"I13_45", "1200"},  {"I13_46", "30"},      {"I13_47", "45"},     {"I13_49", "200"},
      {"I13_50", "100"}};
  for (const auto& [name, value] : lines) summary.push_back({name, d(value)});
  ExportInput in = input(registry, summary);
  // Judicial deposits come out as 220,00: 150 + 70 + 0 from the three "D" rows, with the "J" row's
  // 999 left out.
  in.tables[2] = {source("D", "1000", "150"), source("D", "0", "70"), source("D", "500", "0"),
                  source("J", "0", "999")};
  // The code-10 payment writes medical expenses of 300,00 (400 paid less 100 refunded), the
  // code-31 one alimony of 250,00, and the code-98 one a single electoral donation whose name has
  // its comma blanked.
  in.tables[6] = {payment("Clinica", "", 10, "400", "100"), payment("Filho", "", 31, "250"),
                  payment("Partido, Novo", "55.666.777/0001-20", 98, "100")};
  return in;
}

TEST(Summary, WritesTheResultAndTheDonationsApart) {
  const ExportInput in = declaration();
  const std::string xml = section(write_summary, in);
  const std::string id = identification(in);
  // Worked values in the text: descontoSimplificado 10.920,00 is 20 % of the 54.600,00 taxable
  // total and baseCalcSimplificada 43.680,00 is the rest; branch "012345" becomes agencia "1234"
  // with dvAgencia "5"; account "1234567.89   12" becomes contaCredito "1234567 89" with
  // dvContaCredito "12".
  const std::string expected =
      "<resumo>"
      "<outrasInformacoes bensDireitosExercicioAnterior=\"200.000,00\""
      " bensDireitosExercicioAtual=\"210.000,00\" depositosJudiciais=\"220,00\""
      " dividasOnusReaisExercicioAnterior=\"0,00\" dividasOnusReaisExercicioAtual=\"5.000,00\""
      " impostoDevidoGCAP=\"30,00\" impostoDevidoGCME=\"0,00\" impostoDevidoRendaVariavel=\"45,00\""
      " impostoDiferidoGCAP=\"30,00\" impostoPagoGCAP=\"30,00\" impostoPagoME=\"0,00\""
      " impostoPagoSobreRendaVariavel=\"45,00\" informacoesConjuge=\"0,00\""
      " rendIsentosNaoTributaveis=\"7.000,00\" rendIsentosTributacaoExclusiva=\"1.200,00\""
      " rendIsentosTributaveisExigibilidadeSuspensa=\"7.000,00\""
      " totalDoacoesCampanhasEleitorais=\"100,00\" totalImpostoRetidoNaFonte=\"4.500,00\"/>"
      "<calculoImposto agencia=\"1234\" banco=\"341\" baseCalculo=\"44.600,00\""
      " carneLeaoDependentes=\"0,00\" carneLeaoTitular=\"0,00\" contaCredito=\"1234567 89\""
      " deducaoIncentivo=\"100,00\" descontoSimplificado=\"10.920,00\" dvAgencia=\"5\""
      " dvContaCredito=\"12\" imposto=\"3.600,00\" impostoComplementar=\"0,00\""
      " impostoDevido=\"3.500,00\" impostoDevidoI=\"3.200,00\" impostoDevidoII=\"3.200,00\""
      " impostoDevidoRRA=\"0,00\" impostoEspecie=\"0,00\" impostoPagoExterior=\"0,00\""
      " impostoRestituir=\"1.300,00\" impostoRetidoFonteDependentes=\"500,00\""
      " impostoRetidoFonteLei11033=\"0,00\" impostoRetidoFonteTitular=\"4.000,00\""
      " impostoRetidoRRA=\"0,00\" rendAcmDependentes=\"0,00\" rendAcmTitular=\"0,00\""
      " rendPFEXTRecebidoDependentes=\"500,00\" rendPFEXTRecebidoTitular=\"1.200,00\""
      " rendPJRecebidoDependentes=\"3.000,00\" rendPJRecebidoTitular=\"50.000,00\""
      " rendTributavelAR=\"0,00\" saldoImpostoPagar=\"0,00\""
      " totalContribEmpregadoDomestico=\"300,00\" totalImpostoPago=\"4.500,00\""
      " totalResultadosTributaveis=\"54.600,00\">"
      "<parcelamento debitoAutomatico=\"N\" indicadorPrimeiraQuota=\"0\" numQuotas=\"0\""
      " valorQuota=\"0,00\"/>"
      "<identificadorDec" + id +
      "</calculoImposto>"
      "<rendimentosTributaveisDeducoes dependentes=\"2.156,52\" despesasInstrucao=\"1.500,00\""
      " despesasMedicas=\"300,00\" livroCaixa=\"0,00\" pensaoAlimenticia=\"250,00\""
      " pensaoAlimenticiaRRA=\"0,00\" pensaoCartoral=\"0,00\" previdenciaFAPI=\"0,00\""
      " previdenciaOficial=\"5.000,00\" previdenciaOficialRRA=\"0,00\""
      " rendRecebidoAcmDependentes=\"0,00\" rendRecebidoAcmTitular=\"0,00\""
      " rendRecebidoPFEXTDependentes=\"500,00\" rendRecebidoPFEXTTitular=\"1.200,00\""
      " rendRecebidoPJDependentes=\"3.000,00\" rendRecebidoPJTitular=\"50.000,00\""
      " rendTributavelAR=\"0,00\" totalDeducoes=\"10.000,00\" totalRendimentos=\"54.600,00\"/>"
      " <identificadorDeclaracao" + id +
      "</resumo>"
      "<colecaoEstatutoCriancaAdolescente"
      " tipoItens=\"serpro.ppgd.irpf.eca.EstatutoCriancaAdolescente\""
      " totalDeducaoIncentivoBruto=\"0,00\" totalDeducaoIncentivoLiquido=\"0,00\">"
      "</colecaoEstatutoCriancaAdolescente>"
      "<comparativo baseCalcCompleta=\"44.600,00\" baseCalcSimplificada=\"43.680,00\""
      " impRestituirCompleta=\"1.300,00\" impRestituirSimplificada=\"0,00\""
      " saldoPagarCompleta=\"0,00\" saldoPagarSimplificada=\"0,00\""
      " totalRendTribCompleta=\"54.600,00\" totalRendTribSimplificada=\"54.600,00\"/>"
      "<doacoesEleitorais tipoItens=\"serpro.ppgd.irpf.eleicoes.DoacaoEleitoral\""
      " totalDoacoes=\"100,00\"><item cnpj=\"55.666.777/0001-20\" nome=\"Partido  Novo\""
      " valor=\"100,00\"/></doacoesEleitorais>";
  // Compared whole, so any change of attribute order, spacing or number format fails here.
  EXPECT_EQ(xml, expected);
  EXPECT_TRUE(well_formed(xml, true));
  // The identification starts with the holder's CPF in its masked form.
  EXPECT_EQ(id.substr(0, 21), " cpf=\"123.456.789-09\"");
}

// 20 % of the taxable income up to the cap, and the simplified base the rest.
TEST(Summary, SimplifiedDiscount) {
  struct Case {
    const char* income;
    const char* discount;
    const char* base;
  };
  // Traced: 30000.05 × 20 % is 6.000,01, leaving 24.000,04; 79404.45 × 20 % is exactly the cap
  // 15.880,89; 100000 is held at that cap, leaving 84.119,11; zero income writes zeros.
  const Case cases[] = {{"0", "0,00", "0,00"},
                        {"30000.05", "6.000,01", "24.000,04"},
                        {"79404.45", "15.880,89", "63.523,56"},
                        {"100000", "15.880,89", "84.119,11"}};
  for (const Case& c : cases) {
    // Only the taxable total I13_08 is given, so every other field takes its default.
    const std::string xml = section(write_summary, input({}, {{"I13_08", d(c.income)}}));
    EXPECT_EQ(attribute(xml, "calculoImposto", "descontoSimplificado"), c.discount) << c.income;
    EXPECT_EQ(attribute(xml, "comparativo", "baseCalcSimplificada"), c.base) << c.income;
  }
}

// The account is written for a refund and for an authorised debit; instalments without
// automatic debit write none. The first quota is debited only before April 2015.
TEST(Summary, AccountAndAutomaticDebit) {
  struct Case {
    const char* debit;
    int quotas;
    int month, day;  // today, in 2015
    const char* automatic;
    const char* first_quota;
    bool account;
  };
  // A blank debit choice behaves as "N". With quotas and no automatic debit the account is not
  // written; with no quotas it is, as for a refund. Under "S" the first-quota flag is "1" in the
  // March 31 case and "0" in the April 1 case.
  const Case cases[] = {
      {"N", 3, 3, 1, "N", "0", false},         {" ", 3, 3, 1, "N", "0", false},
      {"N", 0, 3, 1, "N", "0", true},          {"S", 2, 3, 31, "autorizado", "1", true},
      {"S", 2, 4, 1, "autorizado", "0", true}, {"S", 0, 3, 1, "autorizado", "0", true},
  };
  for (const Case& c : cases) {
    ExportInput in = input({{"BANCO", std::string("001")},
                            {"AGENCIA", std::string("1234 7")},
                            {"CONTACO", std::string("98765-4/3     X")},
                            {"DEBITAUT", std::string(c.debit)}},
                           {{"QTD_QUOTA", c.quotas}, {"I13_37", d("150.5")}});
    in.today = *Date::from_ymd(2015, c.month, c.day);
    const std::string xml = section(write_summary, in);
    const std::string trace = std::string(c.debit) + " " + std::to_string(c.quotas) + " " +
                              std::to_string(c.month) + "/" + std::to_string(c.day);
    EXPECT_EQ(element(xml, "parcelamento"),
              std::string("<parcelamento debitoAutomatico=\"") + c.automatic +
                  "\" indicadorPrimeiraQuota=\"" + c.first_quota + "\" numQuotas=\"" +
                  std::to_string(c.quotas) + "\" valorQuota=\"150,50\"/>")
        << trace;
    EXPECT_EQ(attribute(xml, "calculoImposto", "saldoImpostoPagar"),
              std::to_string(c.quotas) + ",00")
        << trace;
    const std::string account[] = {
        attribute(xml, "calculoImposto", "banco"), attribute(xml, "calculoImposto", "agencia"),
        attribute(xml, "calculoImposto", "dvAgencia"),
        attribute(xml, "calculoImposto", "contaCredito"),
        attribute(xml, "calculoImposto", "dvContaCredito")};
    const std::string written[] = {"001", "1234", "7", "98765-4 3", "X"};
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(account[i], c.account ? written[i] : "") << trace << " " << i;
  }
}

TEST(Summary, BranchOfFiveCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"012345", "1234"}, {"123456", "12345"}, {"ab12c9", "AB12C"}, {"", ""}};
  for (const auto& [stored, branch] : cases) {
    const std::string xml = section(write_summary, input({{"AGENCIA", std::string(stored)}}));
    EXPECT_EQ(attribute(xml, "calculoImposto", "agencia"), branch) << stored;
  }
}

TEST(Summary, ChildrenFundsByPayeeName) {
  ExportInput in = input();
  // Fund type and state come from the payee name: "Nacional" gives N with no state, "Estadual -
  // SP" gives E and SP, and "Santos - SP" gives M with the city name and its identifier as
  // municipio. The nameless payee is left out.
  in.tables[6] = {payment("Nacional", "12.345.678/0001-95", 39, "100"),
                  payment("Estadual - SP", "12.345.678/0001-95", 39, "200", "20"),
                  payment("Santos - SP", "11.222.333/0001-81", 39, "300"),
                  payment("", "11.222.333/0001-81", 39, "999")};
  const std::string xml = section(write_summary, in);
  // The gross total 600,00 is 100 + 200 + 300; the net 580,00 subtracts the 20 refunded, while
  // each item keeps its amount paid.
  EXPECT_EQ(element(xml, "colecaoEstatutoCriancaAdolescente"),
            "<colecaoEstatutoCriancaAdolescente"
            " tipoItens=\"serpro.ppgd.irpf.eca.EstatutoCriancaAdolescente\""
            " totalDeducaoIncentivoBruto=\"600,00\" totalDeducaoIncentivoLiquido=\"580,00\">"
            "<item cnpjFundo=\"12.345.678/0001-95\" dvNumeroReferencia=\"50\" municipio=\"\""
            " nomeMunicipio=\"\" tipoFundo=\"N\" uf=\"\" valor=\"100,00\"/>"
            "<item cnpjFundo=\"12.345.678/0001-95\" dvNumeroReferencia=\"50\" municipio=\"\""
            " nomeMunicipio=\"\" tipoFundo=\"E\" uf=\"SP\" valor=\"200,00\"/>"
            "<item cnpjFundo=\"11.222.333/0001-81\" dvNumeroReferencia=\"89\""
            " municipio=\"11.222.333/0001-81\" nomeMunicipio=\"Santos\" tipoFundo=\"M\" uf=\"SP\""
            " valor=\"300,00\"/>"
            "</colecaoEstatutoCriancaAdolescente>");
  EXPECT_TRUE(well_formed(xml, true));
}

}  // namespace
}  // namespace kx::exchange
