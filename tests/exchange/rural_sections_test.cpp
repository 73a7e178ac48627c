/*
 * Checks that write_rural writes atividadeRural as a brasil block and an exterior block, each with
 * properties, receipts, results, herd movement and debts, followed by one bens list holding the
 * assets of both. Table 15 holds the figures, 16 the properties, 17 the assets and 18 the debts.
 * ATV_BRASIL tags each row as Brazil or abroad, and TEMRURAL in the registry decides whether any
 * of it is written. The macros and constants spell out the all-zero blocks so that tests can
 * compare whole text.
 */
#include <gtest/gtest.h>

#include "base/cp850.h"
#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::row;
using testing::section;
using testing::well_formed;

// A herd element with all six figures zero; name is pasted into adjacent literals, so it must
// itself be a string literal.
#define HERD(name)                                                                      \
  "<" name " aquisicoesAno=\"0,00\" consumo=\"0,00\" estoqueFinal=\"0,00\" "           \
  "estoqueInicial=\"0,00\" nascidosAno=\"0,00\" vendas=\"0,00\"/>"
// The four herds after bovinos, which stay zero in every test here.
#define OTHER_HERDS HERD("suinos") HERD("caprinos") HERD("asininos") HERD("outros")
// A month with no receipts or costs; here the name is followed by one space, whereas filled blocks
// pad month names.
#define EMPTY_MONTH(name) "<" name " despesaCusteioInvestimento=\"0,00\" receitaBrutaMensal=\"0,00\"/>"
// A debt list with no items, self-closed; a list written with data present uses open and close
// tags even when it ends up empty.
#define EMPTY_DEBTS "<dividas tipoItens=\"serpro.ppgd.irpf.atividaderural.DividaAR\"/>"

// The brasil block when nothing is written: no property items with an empty ultimoIndiceGerado,
// twelve zero months, zero results, zero herds and a self-closed debt list.
constexpr std::string_view kEmptyBrazil =
    "<identificacaoImovel tipoItens=\"serpro.ppgd.irpf.atividaderural.brasil.ImovelARBrasil\" "
    "ultimoIndiceGerado=\"\"/>"
    "<receitasDespesas totalDespesas=\"0,00\" totalReceita=\"0,00\">" EMPTY_MONTH("janeiro")
        EMPTY_MONTH("fevereiro") EMPTY_MONTH("marco") EMPTY_MONTH("abril") EMPTY_MONTH("maio")
            EMPTY_MONTH("junho") EMPTY_MONTH("julho") EMPTY_MONTH("agosto")
                EMPTY_MONTH("setembro") EMPTY_MONTH("outubro") EMPTY_MONTH("novembro")
                    EMPTY_MONTH("dezembro")
    "</receitasDespesas>"
    "<apuracaoResultado compensacaoPrejuizoExerciciosAnteriores=\"0,00\" despesaCusteio=\"0,00\" "
    "limiteVintePorCentoReceitaBruta=\"0,00\" opcaoFormaApuracao=\"\" prejuizoCompensar=\"0,00\" "
    "prejuizoExercicioAnterior=\"0,00\" receitaBrutaTotal=\"0,00\" "
    "receitaRecebidaContaVenda=\"0,00\" resultadoI=\"0,00\" resultadoNaoTributavel=\"0,00\" "
    "resultadoTributavel=\"0,00\" valorAdiantamento=\"0,00\"/>"
    "<movimentacaoRebanho>" HERD("bovinos") OTHER_HERDS "</movimentacaoRebanho>" EMPTY_DEBTS;

// The empty exterior block: receipts are one self-closed list with a totais attribute, and the
// result is split into resultadoI_EmDolar and resultadoI_EmReais with no despesaCusteio.
constexpr std::string_view kEmptyAbroad =
    "<identificacaoImovel tipoItens=\"serpro.ppgd.irpf.atividaderural.ImovelAR\" "
    "ultimoIndiceGerado=\"\"/>"
    "<receitasDespesas tipoItens=\"serpro.ppgd.irpf.atividaderural.exterior.ReceitaDespesa\" "
    "totais=\"0,00\"/>"
    "<apuracaoResultado compensacaoPrejuizoExerciciosAnteriores=\"0,00\" "
    "limiteVintePorCentoReceitaBruta=\"0,00\" opcaoFormaApuracao=\"\" prejuizoCompensar=\"0,00\" "
    "prejuizoExercicioAnterior=\"0,00\" receitaRecebidaContaVenda=\"0,00\" "
    "resultadoI_EmDolar=\"0,00\" resultadoI_EmReais=\"0,00\" resultadoNaoTributavel=\"0,00\" "
    "resultadoTributavel=\"0,00\" valorAdiantamento=\"0,00\"/>"
    "<movimentacaoRebanho>" HERD("bovinos") OTHER_HERDS "</movimentacaoRebanho>" EMPTY_DEBTS;

// Opens atividadeRural and both blocks but leaves bens and the closing tag to the caller, because
// they differ between tests.
std::string wrapped(std::string_view brazil, std::string_view abroad) {
  return "<atividadeRural><brasil>" + std::string(brazil) + "</brasil><exterior>" +
         std::string(abroad) + "</exterior>";
}

TEST(RuralSections, NoActivityGivesBothEmptyBlocks) {
  // Rows left behind when the activity was switched off are not written.
  ExportInput in = input({{"TEMRURAL", std::string("N")}});
  in.tables[15].push_back(row(15, {{"ATV_BRASIL", std::string("S")}, {"I4R_01", "10"_dec}}));
  in.tables[17].push_back(row(17, {{"ATV_BRASIL", std::string("S")}, {"ITEM", "1"_dec},
                                   {"I8R_1", std::string("Trator")}}));
  std::vector<Warning> warnings;
  // With TEMRURAL "N" the table rows are ignored: both blocks equal the empty constants and bens
  // is self-closed with index 0.
  const std::string xml = section(write_rural, in, &warnings);
  EXPECT_EQ(xml, wrapped(kEmptyBrazil, kEmptyAbroad) +
                     "<bens tipoItens=\"serpro.ppgd.irpf.atividaderural.BemAR\" "
                     "ultimoIndiceGerado=\"0\"/></atividadeRural>");
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(well_formed(xml));
}

TEST(RuralSections, BrazilWithoutPropertyWarnsAndWritesTheEmptyBlock) {
  // The table 15 row gives Brazil figures, but the only property is abroad.
  ExportInput in = input({{"TEMRURAL", std::string("S")}});
  in.tables[15].push_back(row(15, {{"ATV_BRASIL", std::string("S")}, {"I4R_01", "10"_dec}}));
  in.tables[16].push_back(row(16, {{"ATV_BRASIL", std::string("N")}, {"I2R_01", std::string("Rancho")}}));
  std::vector<Warning> warnings;
  const std::string xml = section(write_rural, in, &warnings);
  // Both blocks come out empty, the abroad property included, and bens gets separate open and
  // close tags instead of being self-closed.
  EXPECT_EQ(xml, wrapped(kEmptyBrazil, kEmptyAbroad) +
                     "<bens tipoItens=\"serpro.ppgd.irpf.atividaderural.BemAR\" "
                     "ultimoIndiceGerado=\"0\"></bens></atividadeRural>");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], Warning{std::string(
                             "Sem um imovel rural não é possível transmitir a Atividade Rural"_cp)});
  EXPECT_TRUE(well_formed(xml));
}

ExportInput both_parts() {
  ExportInput in = input({{"TEMRURAL", std::string("S")}});
  // Static because in.references keeps only its address; a local object would be gone once
  // both_parts returns.
  static References countries;
  countries.add_country("249", "Estados Unidos");
  in.references = &countries;
  // The abroad row gives resultadoI_EmDolar 100 and resultadoI_EmReais 265,56, and OPT_20E "S"
  // gives opcaoFormaApuracao 1; its negative I4R_07 yields resultadoTributavel 0,00. The Brazil
  // row fills January from I3_01OR and I3_01OD, December receipts from I3_12OR, totals from I4R_01
  // and I4R_02, and herd figures from I7_1B to I7_5B.
  in.tables[15] = {
      row(15, {{"ATV_BRASIL", std::string("N")},
               {"I4R_02", "100"_dec},
               {"I4R_03", "265.56"_dec},
               {"I4R_07", "-50"_dec},
               {"OPT_20E", std::string("S")}}),
      row(15, {{"ATV_BRASIL", std::string("S")},
               {"I3_01OR", "1000"_dec},
               {"I3_01OD", "400"_dec},
               {"I3_12OR", "7"_dec},
               {"I4R_01", "1000"_dec},
               {"I4R_02", "400"_dec},
               {"I4R_03", "600"_dec},
               {"I4R_07", "600"_dec},
               {"I5_08", "12"_dec},
               {"OPT_20", std::string("N")},
               {"I7_1B", "10"_dec},
               {"I7_2B", "5"_dec},
               {"I7_3B", "2"_dec},
               {"I7_4B", "1"_dec},
               {"I7_5B", "3"_dec}})};
  // One Brazil property, a Brazil row without I2R_01, and an abroad property whose CODPAIS,
  // RECEXT, DESEXT and RESUS feed the abroad receipts item.
  in.tables[16] = {
      row(16, {{"ATV_BRASIL", std::string("S")},
               {"I2R_01", std::string("Fazenda S\xC6o Jo\xC6o")},
               {"I2R_02", "150.5"_dec},
               {"I2R_03", std::string("12345678")},
               {"I2R_04", "100"_dec},
               {"I2R_05", "1"_dec},
               {"I2R_06", std::string("Zona rural")},
               {"I2R_07", "3"_dec}}),
      row(16, {{"ATV_BRASIL", std::string("S")}, {"I2R_02", "9"_dec}}),  // no name: no property
      row(16, {{"ATV_BRASIL", std::string("N")},
               {"I2R_01", std::string("Rancho")},
               {"I2R_03", std::string("99999999")},
               {"CODPAIS", std::string("249")},
               {"RECEXT", "500"_dec},
               {"DESEXT", "300"_dec},
               {"RESUS", "75.3"_dec}})};
  // The abroad asset is listed first here, but the Brazil one with ITEM 1 comes first in bens.
  in.tables[17] = {
      row(17, {{"ATV_BRASIL", std::string("N")}, {"ITEM", "2"_dec}, {"CODIGO", "5"_dec},
               {"I8R_1", std::string("Gado no exterior")}, {"I8R_2", "1234.56"_dec},
               {"I8R_3", std::string("249")}}),
      row(17, {{"ATV_BRASIL", std::string("S")}, {"ITEM", "1"_dec},
               {"I8R_1", std::string("Trator")}, {"I8R_2", "80000"_dec}})};
  // Only the debt with a description in I9R_1 is written.
  in.tables[18] = {row(18, {{"ATV_BRASIL", std::string("S")},
                            {"I9R_1", std::string("Financiamento")},
                            {"I9R_2", "100"_dec},
                            {"I9R_3", "50"_dec}}),
                   row(18, {{"ATV_BRASIL", std::string("S")}, {"I9R_2", "9"_dec}})};
  return in;
}

TEST(RuralSections, BrazilPart) {
  std::vector<Warning> warnings;
  const std::string xml = section(write_rural, both_parts(), &warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(well_formed(xml));
  // rfind from position 0 returns 0 only when brazil starts with the text, so this checks the
  // opening without spelling out every month.
  const std::string brazil = xml.substr(0, xml.find("</brasil>"));
  // Totals come from I4R_01 and I4R_02, not from the months: January's 1.000 plus December's 7
  // would be 1.007, yet totalReceita is 1.000,00. Filled month names are padded to ten columns,
  // area keeps its one decimal as "150,5", and participacao shows two decimals.
  EXPECT_EQ(brazil.rfind(
                "<atividadeRural><brasil><identificacaoImovel "
                "tipoItens=\"serpro.ppgd.irpf.atividaderural.brasil.ImovelARBrasil\" "
                "ultimoIndiceGerado=\"0\"><item area=\"150,5\" codigo=\"3\" "
                "condicaoExploracao=\"1\" indice=\"1\" localizacao=\"Zona rural\" "
                "nirf=\"12345678\" nome=\"Fazenda Sao Joao\" participacao=\"100,00\"/>"
                "</identificacaoImovel><receitasDespesas totalDespesas=\"400,00\" "
                "totalReceita=\"1.000,00\"><janeiro   despesaCusteioInvestimento=\"400,00\" "
                "receitaBrutaMensal=\"1.000,00\"/><fevereiro despesaCusteioInvestimento=\"0,00\" "
                "receitaBrutaMensal=\"0,00\"/><marco     despesaCusteioInvestimento=\"0,00\" ",
                0),
            0u)
      << brazil;
  // estoqueFinal 13 is 10 initial + 5 bought + 2 born − 1 consumed − 3 sold. OPT_20 "N" gives
  // opcaoFormaApuracao 2, and I5_08 fills prejuizoCompensar.
  EXPECT_NE(brazil.find("<dezembro  despesaCusteioInvestimento=\"0,00\" "
                        "receitaBrutaMensal=\"7,00\"/></receitasDespesas>"
                        "<apuracaoResultado compensacaoPrejuizoExerciciosAnteriores=\"0,00\" "
                        "despesaCusteio=\"400,00\" limiteVintePorCentoReceitaBruta=\"0,00\" "
                        "opcaoFormaApuracao=\"2\" prejuizoCompensar=\"12,00\" "
                        "prejuizoExercicioAnterior=\"0,00\" receitaBrutaTotal=\"1.000,00\" "
                        "receitaRecebidaContaVenda=\"0,00\" resultadoI=\"600,00\" "
                        "resultadoNaoTributavel=\"0,00\" resultadoTributavel=\"600,00\" "
                        "valorAdiantamento=\"0,00\"/>"
                        "<movimentacaoRebanho><bovinos aquisicoesAno=\"5,00\" consumo=\"1,00\" "
                        "estoqueFinal=\"13,00\" estoqueInicial=\"10,00\" nascidosAno=\"2,00\" "
                        "vendas=\"3,00\"/>" OTHER_HERDS "</movimentacaoRebanho>"
                        "<dividas tipoItens=\"serpro.ppgd.irpf.atividaderural.DividaAR\">"
                        "<item contraidasAteExercicioAnterior=\"100,00\" "
                        "contraidasAteExercicioAtual=\"50,00\" discriminacao=\"Financiamento\"/>"
                        "</dividas>"),
            std::string::npos)
      << brazil;
}

TEST(RuralSections, AbroadPartAndTheAssetsOfBoth) {
  const std::string xml = section(write_rural, both_parts());
  const std::string abroad = xml.substr(xml.find("<exterior>"));
  // Abroad property items carry zeros for area, codigo and condicaoExploracao and have no nirf.
  // The receipts item takes its country name from references, with resultadoIMoedaOriginal 200 =
  // 500 − 300. In bens, an asset without CODIGO is written as 99, code 5 as 05, and nomePais joins
  // code and name.
  EXPECT_EQ(abroad,
            "<exterior><identificacaoImovel tipoItens=\"serpro.ppgd.irpf.atividaderural.ImovelAR\" "
            "ultimoIndiceGerado=\"0\"><item area=\"0\" codigo=\"0\" condicaoExploracao=\"0\" "
            "indice=\"1\" localizacao=\"\" nome=\"Rancho\" participacao=\"0,00\"/>"
            "</identificacaoImovel>"
            "<receitasDespesas "
            "tipoItens=\"serpro.ppgd.irpf.atividaderural.exterior.ReceitaDespesa\" "
            "totais=\"500,00\"><item descricaoPais=\"Estados Unidos\" despesaCusteio=\"300,00\" "
            "pais=\"249\" receitaBruta=\"500,00\" resultadoIMoedaOriginal=\"200,00\" "
            "resultadoI_EmDolar=\"75,30\"/></receitasDespesas>"
            "<apuracaoResultado compensacaoPrejuizoExerciciosAnteriores=\"0,00\" "
            "limiteVintePorCentoReceitaBruta=\"0,00\" opcaoFormaApuracao=\"1\" "
            "prejuizoCompensar=\"0,00\" prejuizoExercicioAnterior=\"0,00\" "
            "receitaRecebidaContaVenda=\"0,00\" resultadoI_EmDolar=\"100,00\" "
            "resultadoI_EmReais=\"265,56\" resultadoNaoTributavel=\"0,00\" "
            "resultadoTributavel=\"0,00\" valorAdiantamento=\"0,00\"/>"
            "<movimentacaoRebanho>" HERD("bovinos") OTHER_HERDS "</movimentacaoRebanho>"
            "<dividas tipoItens=\"serpro.ppgd.irpf.atividaderural.DividaAR\"></dividas>"
            "</exterior>"
            "<bens tipoItens=\"serpro.ppgd.irpf.atividaderural.BemAR\" ultimoIndiceGerado=\"1\">"
            "<item codigo=\"99\" discriminacao=\"Trator\" indice=\"1\" nomePais=\"105 - Brasil\" "
            "pais=\"105\" valor=\"80.000,00\"/>"
            "<item codigo=\"05\" discriminacao=\"Gado no exterior\" indice=\"2\" "
            "nomePais=\"249 - Estados Unidos\" pais=\"249\" valor=\"1.234,56\"/>"
            "</bens></atividadeRural>");
}

TEST(RuralSections, AbroadOnlyLeavesBrazilEmptyWithoutWarning) {
  ExportInput in = both_parts();
  // Without the Brazil figures row, the Brazil property in table 16 is still present, yet the
  // brasil block is the empty constant and, unlike the case without a property, no warning is
  // raised.
  std::erase_if(in.tables[15], [](const Row& r) { return r.text("ATV_BRASIL") == "S"; });
  std::vector<Warning> warnings;
  const std::string xml = section(write_rural, in, &warnings);
  EXPECT_EQ(xml.rfind("<atividadeRural><brasil>" + std::string(kEmptyBrazil) + "</brasil><exterior><identificacaoImovel tipoItens=\"serpro.ppgd.irpf.atividaderural.ImovelAR\" ultimoIndiceGerado=\"0\"><item ", 0), 0u);
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace kx::exchange
