/*
 * Checks the writers of the people sections: write_taxpayer from registry values, write_people for
 * dependants, alimony recipients and spouse, write_heirs, and write_estate and write_departure
 * from summary values. input() takes registry values and summary values, and with_people() adds a
 * fixed set of table 3 rows. Each test compares the whole rendered XML for one combination of
 * flags.
 */
#include <gtest/gtest.h>

#include "base/cp850.h"
#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::row;
using testing::section;
using testing::Values;
using testing::well_formed;

// Dereferences the result, so only valid dates may be passed.
Date ymd(int y, int m, int d) { return *Date::from_ymd(y, m, d); }
// Converts a UTF-8 literal to CP850 so that table text carries accented letters in that encoding.
std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// A taxpayer living in Brazil; EXTERIOR "N" with EBRASIL "S" selects the Brazilian address
// attributes.
const Values kBrazil = {
    {"TIPOEND", std::string("rua")},        {"ENDERECO", std::string("Rua das Flores")},
    {"NUMERO", std::string("12")},          {"COMPLEM", std::string("apto 3")},
    {"BAIRRO", std::string("Centro")},      {"CEP", std::string("01001000")},
    {"CODMUNI", std::string("7107")},       {"MUNICIPIO", std::string("SAO PAULO")},
    {"UF", std::string("SP")},              {"DDDTEL", std::string("11")},
    {"TELEFO", std::string("55551234")},    {"NASCIMENTO", ymd(1970, 5, 2)},
    {"TITULO", std::string("123456789012")}, {"CDPRO", std::string("225")},
    {"CODAT", std::string("11")},           {"EBRASIL", std::string("S")},
    {"EXTERIOR", std::string("N")},
};

TEST(PeopleSections, TaxpayerInBrazilAbroadAndEstate) {
  // tipoLogradouro is upper-cased, municipio takes CODMUNI while cidade takes MUNICIPIO, pais is
  // 105, and every *Ext attribute is empty.
  EXPECT_EQ(section(write_taxpayer, input(kBrazil)),
            "<contribuinte anoObito=\"\" bairro=\"Centro\" bairroExt=\"\" cep=\"01001000\" "
            "cepExt=\"\" cidade=\"SAO PAULO\" codigoExterior=\"\" complemento=\"apto 3\" "
            "complementoExt=\"\" cpfMeeiro=\"\" cpfProcurador=\"\" dataNascimento=\"02/05/1970\" "
            "ddd=\"11\" ddi=\"\" deficiente=\"N\" exterior=\"0\" logradouro=\"Rua das Flores\" "
            "logradouroExt=\"\" municipio=\"7107\" naturezaOcupacao=\"11\" nomePais=\"\" "
            "numero=\"12\" numeroExt=\"\" ocupacaoPrincipal=\"225\" pais=\"105\" "
            "telefone=\"55551234\" telefoneExt=\"\" tipoLogradouro=\"RUA\" "
            "tituloEleitor=\"123456789012\" uf=\"SP\"/>");

  // Abroad, the Brazilian address attributes are empty and the *Ext ones are filled. The
  // 20-character BAIRRO is cut to 19. DDDTEL goes to ddi, and CODPAIS fills both pais and
  // nomePais. E_INVALIDO "S" gives deficiente "S", and the missing birth date is written as "/
  // /".
  const Values abroad = {
      {"EXTERIOR", std::string("S")},          {"EBRASIL", std::string("N")},
      {"CODPAIS", std::string("249")},         {"CODEMB", std::string("012")},
      {"PROCBRASIL", std::string("98765432100")}, {"BAIRRO", std::string("Downtown District Ar")},
      {"ENDERECO", std::string("5th Avenue")}, {"NUMERO", std::string("100")},
      {"CEP", std::string("10001")},           {"TELEFO", std::string("5550100")},
      {"DDDTEL", std::string("1")},            {"MUNICIPIO", std::string("NEW YORK")},
      {"E_INVALIDO", std::string("S")},
  };
  EXPECT_EQ(section(write_taxpayer, input(abroad)),
            "<contribuinte anoObito=\"\" bairro=\"\" bairroExt=\"Downtown District A\" cep=\"\" "
            "cepExt=\"10001\" cidade=\"NEW YORK\" codigoExterior=\"012\" complemento=\"\" "
            "complementoExt=\"\" cpfMeeiro=\"\" cpfProcurador=\"98765432100\" "
            "dataNascimento=\"/  /\" ddd=\"\" ddi=\"1\" deficiente=\"S\" exterior=\"1\" "
            "logradouro=\"\" logradouroExt=\"5th Avenue\" municipio=\"\" naturezaOcupacao=\"\" "
            "nomePais=\"249\" numero=\"\" numeroExt=\"100\" ocupacaoPrincipal=\"\" pais=\"249\" "
            "telefone=\"\" telefoneExt=\"5550100\" tipoLogradouro=\"\" tituloEleitor=\"\" "
            "uf=\"\"/>");

  // DECFINAL "S" in the summary fills anoObito, and CPFCONJU appears formatted as cpfMeeiro.
  Values estate = kBrazil;
  estate.push_back({"CPFCONJU", std::string("11122233396")});
  const std::string xml = section(
      write_taxpayer,
      input(estate, {{"DECFINAL", std::string("S")}, {"ANOOBITO", Decimal(2014)}}));
  EXPECT_NE(xml.find(" anoObito=\"2014\" "), std::string::npos) << xml;
  EXPECT_NE(xml.find(" cpfMeeiro=\"111.222.333-96\" "), std::string::npos) << xml;
}

// One row per case the writers tell apart: code 3 a dependant, the nameless code 1 row that is
// skipped, 97 written in both lists, 98 an alimony recipient, and 100 an heir through CPFHERDE.
ExportInput with_people(const Values& registry = {}, const Values& summary = {}) {
  ExportInput in = input(registry, summary);
  // Builds a table 3 row with CODIDEPEN as a Decimal and appends any extra columns after the four
  // fixed ones.
  auto person = [](std::string name, int code, std::string cpf, Date born, Values more = {}) {
    Values v = {{"NOMEDEPEN", name}, {"CODIDEPEN", Decimal(code)}, {"CPFDEPEN", cpf},
                {"DATADEPEN", born}};
    v.insert(v.end(), more.begin(), more.end());
    return row(3, v);
  };
  in.tables[3] = {
      person(cp("Ana Lúcia"), 3, "22233344405", ymd(2005, 1, 9), {{"SAIUJUNT", std::string("S")}}),
      person("", 1, "", Date()),
      person("Bruno", 97, "", Date()),
      person("Carla", 98, "33344455566", ymd(1999, 12, 31)),
      person("Davi", 100, "", Date(), {{"CPFHERDE", std::string("44455566677")}}),
  };
  return in;
}

// Spouse figures: resultado 1.450,00 is 1000 + 200 + 300 − 50, with I13_4C (impRetidoFonte) taken
// off the sum of the other three.
const Values kSpouse = {{"CPFCONJU", std::string("11122233396")}, {"I9_6", std::string("S")},
                        {"I13_1C", Decimal(1000)}, {"I13_2C", Decimal(200)},
                        {"I13_3C", Decimal(300)}, {"I13_4C", Decimal(50)}};

TEST(PeopleSections, DependantsAlimonyRecipientsSpouseAndHeirs) {
  // Dependants get a formatted CPF, SAIUJUNT "S" as indSaidaPaisMesmaData "1" and names without
  // accents, and an empty CPF or date is written as a blank mask. In alimentandos, residente is 0
  // for code 97 and 1 for code 98.
  const std::string xml = section(write_people, with_people(kSpouse));
  EXPECT_EQ(xml,
            "<dependentes tipoItens=\"serpro.ppgd.irpf.dependentes.Dependente\">"
            "<item codigo=\"3\" cpfDependente=\"222.333.444-05\" dataNascimento=\"09/01/2005\" "
            "indSaidaPaisMesmaData=\"1\" nome=\"Ana Lucia\"/>"
            "<item codigo=\"97\" cpfDependente=\".   .   -\" dataNascimento=\"  /  /    \" "
            "indSaidaPaisMesmaData=\"\" nome=\"Bruno\"/></dependentes>"
            "<alimentandos tipoItens=\"serpro.ppgd.irpf.alimentandos.Alimentando\">"
            "<item cpf=\".   .   -\" dtNascimento=\"  /  /    \" nome=\"Bruno\" residente=\"0\"/>"
            "<item cpf=\"333.444.555-66\" dtNascimento=\"31/12/1999\" nome=\"Carla\" "
            "residente=\"1\"/></alimentandos>"
            "<conjuge baseCalculoImposto=\"1.000,00\" carneComImpComplementar=\"0,00\" "
            "cpfConjuge=\"11122233396\" decEntregou=\"S\" impRetidoFonte=\"50,00\" "
            "rendIsentoNaoTributaveis=\"200,00\" rendPJExigibilidadeSuspensa=\"0,00\" "
            "rendSujeitosTribExcl=\"300,00\" resultado=\"1.450,00\"/>");
  EXPECT_TRUE(well_formed(xml, true));

  // Only the row with CPFHERDE becomes an heir, with its CPF unformatted.
  EXPECT_EQ(section(write_heirs, with_people()),
            "<herdeiros tipoItens=\"serpro.ppgd.irpf.herdeiros.Herdeiro\">"
            "<item niHerdeiro=\"44455566677\" nome=\"Davi\"/> </herdeiros>");

  // In a final declaration the spouse values are ignored and every conjuge attribute is zero or
  // empty.
  const std::string estate =
      section(write_people, with_people(kSpouse, {{"DECFINAL", std::string("S")}}));
  EXPECT_NE(estate.find("<conjuge baseCalculoImposto=\"0,00\" carneComImpComplementar=\"0,00\" "
                        "cpfConjuge=\"\" decEntregou=\"\" impRetidoFonte=\"0,00\" "
                        "rendIsentoNaoTributaveis=\"0,00\" rendPJExigibilidadeSuspensa=\"0,00\" "
                        "rendSujeitosTribExcl=\"0,00\" resultado=\"0,00\"/>"),
            std::string::npos)
      << estate;
}

TEST(PeopleSections, EstateAdministratorAndDeparture) {
  // An estate with an administrator; NOMINVENT holds an ampersand, which is written as "e".
  const Values summary = {
      {"CPFINVENT", std::string("55566677788")}, {"NOMINVENT", std::string("Inventariante & Filhos")},
      {"ENDINVENT", std::string("Rua X, 1")},    {"COMARCA", std::string("Campinas")},
      {"VARACIVIL", std::string("2")},           {"NROPROCES", std::string("0001234-56.2014")},
      {"UFPROCES", std::string("SP")},           {"DATAPARTI", ymd(2014, 6, 10)},
      {"MORTE2", std::string("S")},              {"INVCONJ", std::string("N")},
      {"DECJUDI", std::string("S")},             {"CNPJCARTO", std::string("12345678000195")},
      {"FOLHCARTO", Decimal(12)},
  };
  // DECJUDI "S" gives tipoJudicial "1", and MORTE2 "S" with INVCONJ "N" gives 0. DATAPARTI becomes
  // dtDecisaoJud. The notary CNPJ is formatted while the administrator's CPF is not, and UFPROCES
  // fills both uf attributes.
  const std::string xml = section(write_estate, input({}, summary));
  EXPECT_EQ(xml,
            "<espolio comarca=\"Campinas\" cpfConjugeCompanheiro=\"\" "
            "cpfInventariante=\"55566677788\" dtDecisaoJud=\"10/06/2014\" "
            "dtTransito=\"  /  /    \" endInventariante=\"Rua X, 1\" idVaraCivil=\"2\" "
            "morteAmbosConjugesInventarioConjunto=\"0\" nomeConjugeCompanheiro=\"\" "
            "nomeInventariante=\"Inventariante e Filhos\" "
            "numProcessoJudicial=\"0001234-56.2014\" tipoJudicial=\"1\" uf=\"SP\">"
            "<escrituracaoPublica cnpjCartorio=\"12.345.678/0001-95\" "
            "dataLavratura=\"  /  /    \" folhas=\"12\" livro=\"0\" municipio=\"\" nome=\"\" "
            "uf=\"SP\"/></espolio>");
  EXPECT_TRUE(well_formed(xml));

  // Without an administrator, and in a departure declaration, every attribute is empty.
  for (const Values& s : {Values{}, Values{{"CPFINVENT", std::string("55566677788")},
                                           {"DECSAIDA", std::string("S")}}}) {
    EXPECT_EQ(section(write_estate, input({}, s)),
              "<espolio comarca=\"\" cpfConjugeCompanheiro=\"\" cpfInventariante=\"\" "
              "dtDecisaoJud=\"\" dtTransito=\"\" endInventariante=\"\" idVaraCivil=\"\" "
              "morteAmbosConjugesInventarioConjunto=\"\" nomeConjugeCompanheiro=\"\" "
              "nomeInventariante=\"\" numProcessoJudicial=\"\" tipoJudicial=\"\" uf=\"\">"
              "<escrituracaoPublica cnpjCartorio=\"\" dataLavratura=\"\" folhas=\"\" livro=\"\" "
              "municipio=\"\" nome=\"\" uf=\"\"/></espolio>");
  }

  // The departure section reuses the administrator's CPF, name and address as the
  // representative's.
  EXPECT_EQ(section(write_departure, input({}, summary)),
            "<saida cpfProcurador=\"55566677788\" dtCondicaoNaoResidente=\"  /  /    \" "
            "dtCondicaoResidente=\"  /  /    \" endProcurador=\"Rua X, 1\" "
            "nomeProcurador=\"Inventariante e Filhos\"/>");
}

}  // namespace
}  // namespace kx::exchange
