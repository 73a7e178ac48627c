/*
 * Checks the bens and dividas sections that write_assets builds from asset rows (table 4), debt
 * rows (table 5) and heir share rows (table 20), plus the fixed section from
 * write_foreign_currency. The cases cover number formatting, the registered and unit flag values,
 * how codes spread over continuation rows and estate heirs' shares joined through I7_6 and
 * REFEREN. They also cover the default debt code and the checks that each document is well formed.
 * codes_of pulls the codigo attribute of each item in one list so that code rules can be compared
 * as sequences.
 */
#include <gtest/gtest.h>

#include <regex>

#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::row;
using testing::section;
using testing::well_formed;

std::vector<std::string> codes_of(const std::string& xml, std::string_view list) {
  // The search starts at the list's first opening tag; codes_of expects the list to be present.
  const std::string part = xml.substr(xml.find("<" + std::string(list)));
  std::vector<std::string> out;
  // The lazy match stops at the tag's end, so heir items inside participacoesInventario, which
  // carry ni and no codigo, are not collected.
  const std::regex code(R"re(<item [^>]*?codigo="([^"]*)")re");
  for (std::sregex_iterator it(part.begin(), part.end(), code), end; it != end; ++it) {
    // Matches after the list's closing tag belong to a later section, such as dividas after bens,
    // and end the scan.
    if (it->position() > static_cast<long>(part.find("</" + std::string(list) + ">"))) break;
    out.push_back((*it)[1]);
  }
  return out;
}

TEST(AssetSections, OneAssetWithEveryAttribute) {
  ExportInput in = input({}, {{"I13_39", "1000"_dec}, {"I13_40", "1500.5"_dec}});
  in.tables[4].push_back(row(4, {{"I7_1", "1"_dec},
                                 {"I7_2", std::string("Casa na praia")},
                                 {"I7_3", "1000"_dec},
                                 {"I7_4", "1500.5"_dec},
                                 {"I7_5", "11"_dec},
                                 {"ENDEIMO", std::string("Rua A")},
                                 {"NUMIMO", std::string("10")},
                                 {"BAIRIMO", std::string("Centro")},
                                 {"CEPIMO", std::string("01001000")},
                                 {"MUNICIMO", std::string("S\xC6o Paulo")},
                                 {"UFIMO", std::string("SP")},
                                 {"CODMIMO", std::string("7107")},
                                 {"AREAIMO", "120.5"_dec},
                                 {"REGISTRO", std::string("S")},
                                 {"UNIDADE", std::string("N")},
                                 {"MATRICU", std::string("M1")},
                                 {"LIVRORG", std::string("L2")},
                                 {"CARTORIO", std::string("1o Cartorio")}}));
  const std::string xml = section(write_assets, in);
  // The expected XML shows amounts with dot thousands and comma decimals, REGISTRO S becoming
  // registrado 1, UNIDADE N becoming unidade 1, and an empty dividas section with zero totals.
  // nomeMunicipio is written in plain ASCII.
  EXPECT_EQ(xml,
            "<bens tipoItens=\"serpro.ppgd.irpf.bens.Bem\" totalExercicioAnterior=\"1.000,00\" "
            "totalExercicioAtual=\"1.500,50\" ultimoIndiceGerado=\"1\">"
            "<item areaTotal=\"120,50\" bairro=\"Centro\" cep=\"01001000\" cidade=\"\" codigo=\"11\" "
            "complemento=\"\" discriminacao=\"Casa na praia\" indice=\"1\" logradouro=\"Rua A\" "
            "matricula=\"M1\" municipio=\"7107\" nomeCartorio=\"1o Cartorio\" "
            "nomeMunicipio=\"Sao Paulo\" nomePais=\"Brasil\" numero=\"10\" pais=\"105\" "
            "registrado=\"1\" registro=\"L2\" uf=\"SP\" unidade=\"1\" "
            "valorExercicioAnterior=\"1.000,00\" valorExercicioAtual=\"1.500,50\">"
            "<participacoesInventario "
            "tipoItens=\"serpro.ppgd.irpf.bens.ItemPercentualParticipacaoInvetario\" "
            "totalPercentual=\"0\"/></item></bens>"
            "<dividas tipoItens=\"serpro.ppgd.irpf.dividas.Divida\" totalExercicioAnterior=\"0,00\" "
            "totalExercicioAtual=\"0,00\" ultimoIndiceGerado=\"0\"></dividas>");
  EXPECT_TRUE(well_formed(xml, true));
}

TEST(AssetSections, RegisteredAndUnitFlags) {
  struct Case {
    const char *registro, *unidade, *registrado, *unit;
  };
  // REGISTRO S/N/empty maps to registrado 1/0/2; UNIDADE S/N/empty maps to unidade 0/1/2.
  const Case cases[] = {{"S", "S", "1", "0"}, {"N", "N", "0", "1"}, {"", "", "2", "2"}};
  for (const Case& c : cases) {
    ExportInput in = input();
    in.tables[4].push_back(row(4, {{"I7_2", std::string("Lote")},
                                   {"REGISTRO", std::string(c.registro)},
                                   {"UNIDADE", std::string(c.unidade)}}));
    const std::string xml = section(write_assets, in);
    EXPECT_NE(xml.find("registrado=\"" + std::string(c.registrado) + "\""), std::string::npos)
        << c.registro;
    EXPECT_NE(xml.find("unidade=\"" + std::string(c.unit) + "\""), std::string::npos) << c.unidade;
  }
}

// Descriptions running over several rows: the group's code comes from its first row, else from
// its last when it ends before an item number or at the end, and stays empty when it ends at a
// row with values.
TEST(AssetSections, ContinuationGroupsShareOneCode) {
  struct Line {
    int item, code;
    const char* before;
  };
  const Line lines[] = {
      {1, 0, "0"},    // group ending at a row with values: "00"
      {0, 0, "100"},  //
      {2, 11, "0"},   // first row's code
      {0, 0, "0"},    //
      {0, 0, "200"},  //
      {3, 0, "0"},    // ends before an item number: the last row's code
      {0, 13, "0"},   //
      {4, 0, "300"},  // no group, empty code: 99
      {5, 0, "0"},    // ends at the end, last code empty: 99
      {0, 0, "0"},
  };
  ExportInput in = input();
  for (const Line& l : lines)
    in.tables[4].push_back(row(4, {{"I7_1", Decimal(l.item)},
                                   {"I7_2", std::string("Parte")},
                                   {"I7_5", Decimal(l.code)},
                                   {"I7_3", *Decimal::parse(l.before)}}));
  const std::string xml = section(write_assets, in);
  // Each of the ten described rows is one item, so ten codes follow the group rules;
  // ultimoIndiceGerado 5 matches the last and largest I7_1.
  EXPECT_EQ(codes_of(xml, "bens"), (std::vector<std::string>{"00", "00", "11", "11", "11", "13",
                                                             "13", "99", "99", "99"}));
  EXPECT_NE(xml.find("ultimoIndiceGerado=\"5\""), std::string::npos);
  EXPECT_TRUE(well_formed(xml, true));
}

TEST(AssetSections, RowsWithoutDescriptionAreNoItemsButStillCloseGroups) {
  ExportInput in = input();
  in.tables[4].push_back(row(4, {{"I7_1", "1"_dec}, {"I7_2", std::string("Terreno")}}));
  // This row has no description, so it yields no item, yet it ends Terreno's group and supplies
  // its code 15. Sala, with no code, gets 99.
  in.tables[4].push_back(row(4, {{"I7_5", "15"_dec}}));  // continuation without text
  in.tables[4].push_back(row(4, {{"I7_1", "2"_dec}, {"I7_2", std::string("Sala")}, {"I7_4", "5"_dec}}));
  const std::string xml = section(write_assets, in);
  EXPECT_EQ(codes_of(xml, "bens"), (std::vector<std::string>{"15", "99"}));
}

TEST(AssetSections, EstateAssetsListTheirHeirsShares) {
  // DECFINAL S makes the declaration an estate's, the only case that lists shares.
  ExportInput in = input({}, {{"DECFINAL", std::string("S")}});
  in.tables[4].push_back(row(4, {{"I7_1", "1"_dec},
                                 {"I7_2", std::string("Apartamento em Miami")},
                                 {"I7_4", "10"_dec},
                                 {"I7_5", "12"_dec},
                                 {"I7_6", "7"_dec},
                                 {"I7_7", std::string("S")},
                                 {"I7_8", std::string("249")},
                                 {"NUMIMO", std::string("5")}}));
  in.tables[4].push_back(
      row(4, {{"I7_1", "2"_dec}, {"I7_2", std::string("Carro")}, {"I7_4", "5"_dec}, {"I7_6", "9"_dec}}));
  // REFEREN matches an asset's I7_6: two rows reference 7 (the apartment) and list in table order
  // with a total of 100. REFEREN 8 matches no asset, and the car's 9 has no shares.
  in.tables[20].push_back(row(20, {{"REFEREN", "7"_dec},
                                   {"CPFHERDE", std::string("111.444.777-35")},
                                   {"NOMEDEPEN", std::string("Concei\x87\xC6o")},
                                   {"PERCENT", "60"_dec}}));
  in.tables[20].push_back(row(20, {{"REFEREN", "8"_dec}, {"NOMEDEPEN", std::string("Outro")}, {"PERCENT", "100"_dec}}));
  in.tables[20].push_back(row(20, {{"REFEREN", "7"_dec},
                                   {"CPFHERDE", std::string("222.333.444-05")},
                                   {"NOMEDEPEN", std::string("Rui")},
                                   {"PERCENT", "40"_dec}}));
  const std::string xml = section(write_assets, in);
  // With I7_7 S, country 249 comes from I7_8 and nomePais is empty; NUMIMO gives numero.
  EXPECT_NE(xml.find("nomePais=\"\" numero=\"5\" pais=\"249\""), std::string::npos);
  EXPECT_NE(xml.find("valorExercicioAtual=\"10,00\"><participacoesInventario "
                     "tipoItens=\"serpro.ppgd.irpf.bens.ItemPercentualParticipacaoInvetario\" "
                     "totalPercentual=\"100\"><item ni=\"111.444.777-35\" nome=\"Conceicao\" "
                     "percentual=\"60,00\"/><item ni=\"222.333.444-05\" nome=\"Rui\" "
                     "percentual=\"40,00\"/></participacoesInventario></item>"),
            std::string::npos)
      << xml;
  // An estate's asset in Brazil without shares.
  EXPECT_NE(xml.find("nomePais=\"105 - Brasil\" numero=\"\" pais=\"105\""), std::string::npos);
  // An asset without matching shares still writes an empty participacoesInventario with total 0.
  EXPECT_NE(xml.find("valorExercicioAtual=\"5,00\"><participacoesInventario "
                     "tipoItens=\"serpro.ppgd.irpf.bens.ItemPercentualParticipacaoInvetario\" "
                     "totalPercentual=\"0\"/></item>"),
            std::string::npos);
  EXPECT_TRUE(well_formed(xml, true));
}

TEST(AssetSections, SharesBelongOnlyToEstates) {
  ExportInput in = input();
  in.tables[4].push_back(row(4, {{"I7_1", "1"_dec}, {"I7_2", std::string("Casa")}, {"I7_6", "7"_dec}}));
  // The share matches the asset's I7_6, but without DECFINAL no ni item may appear.
  in.tables[20].push_back(row(20, {{"REFEREN", "7"_dec}, {"PERCENT", "100"_dec}}));
  const std::string xml = section(write_assets, in);
  EXPECT_NE(xml.find("totalPercentual=\"0\"/></item>"), std::string::npos);
  EXPECT_EQ(xml.find("<item ni="), std::string::npos);
}

TEST(AssetSections, DebtsWithEmptyCodeTakeSixteen) {
  // The first debt has no I8_5 and gets code 16; the second keeps 12. A missing I8_3 prints as
  // 0,00 and descriptions come out in plain ASCII.
  ExportInput in = input({}, {{"I13_41", "2000"_dec}, {"I13_42", "1200"_dec}});
  in.tables[5].push_back(row(5, {{"I8_1", "1"_dec},
                                 {"I8_2", std::string("Empr\x82stimo banc\xA0rio")},
                                 {"I8_3", "2000"_dec},
                                 {"I8_4", "1000"_dec}}));
  in.tables[5].push_back(row(5, {{"I8_1", "2"_dec},
                                 {"I8_2", std::string("Cart\xC6o")},
                                 {"I8_4", "200"_dec},
                                 {"I8_5", "12"_dec}}));
  const std::string xml = section(write_assets, in);
  const std::string debts = xml.substr(xml.find("<dividas"));
  EXPECT_EQ(debts,
            "<dividas tipoItens=\"serpro.ppgd.irpf.dividas.Divida\" "
            "totalExercicioAnterior=\"2.000,00\" totalExercicioAtual=\"1.200,00\" "
            "ultimoIndiceGerado=\"2\">"
            "<item codigo=\"16\" discriminacao=\"Emprestimo bancario\" "
            "valorExercicioAnterior=\"2.000,00\" valorExercicioAtual=\"1.000,00\"/>"
            "<item codigo=\"12\" discriminacao=\"Cartao\" valorExercicioAnterior=\"0,00\" "
            "valorExercicioAtual=\"200,00\"/></dividas>");
  EXPECT_TRUE(well_formed(xml, true));
}

TEST(AssetSections, ForeignCurrencyIsFixed) {
  // The output depends on no input values: only empty collections and zero tax totals.
  const std::string xml = section(write_foreign_currency, input());
  EXPECT_EQ(xml,
            "<moedaEstrangeira totalImpostoDevidoSobreGanhosCapital=\"0,00\" "
            "totalImpostoPagoSobreGanhosCapital=\"0,00\">"
            "<rendAuferidosReais "
            "tipoItens=\"serpro.ppgd.irpf.moedaestrangeira.rendreais.ItemDadosRendReais\"/>"
            "<rendAuferidosMoedaEstrangeira "
            "tipoItens=\"serpro.ppgd.irpf.moedaestrangeira.rendme.ItemDadosRendME\"/>"
            "<rendAuferidosReaisMoedaEstrangeira "
            "tipoItens=\"serpro.ppgd.irpf.moedaestrangeira.rendreaisme.ItemDadosRendReaisME\"/>"
            "<especie tipoItens=\"serpro.ppgd.irpf.moedaestrangeira.especie.ItemDadosEspecie\"/>"
            "<colecaoDadoConsolidadoGeral "
            "tipoItens=\"serpro.ppgd.irpf.moedaestrangeira.DadoConsolidadoGeral\"/>"
            "</moedaEstrangeira>");
  EXPECT_TRUE(well_formed(xml));
}

}  // namespace
}  // namespace kx::exchange
