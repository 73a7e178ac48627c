/*
 * Checks the variable-income section, whose amounts come from the computed matrices in the input's
 * result and not from the stored worksheet rows. One declaration with a holder, a dependant and an
 * alimony recipient is checked for the holder's monthly stock and day-trade blocks, the holder's
 * fund months and the two dependant lists. An empty input must still give twelve months and empty
 * lists, and an amount too wide must stop the export naming its attribute.
 */
#include <gtest/gtest.h>

#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::row;
using testing::section;
using testing::well_formed;
using tax::Market;

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Steps one character past each match, so overlapping matches are counted too.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A worksheet row of table 7: person, market and one month's value.
Row worksheet(std::string_view cpf, int line, std::string_view market, const char* january) {
  return row(7, {{"TIPO_BEM", "4"_dec},
                 {"CPF_DEPE", std::string(cpf)},
                 {"RVAR_NRO", Decimal(line)},
                 {"DAY_TRADE", std::string(market)},
                 {"REC_MES01", *Decimal::parse(january)}});
}

constexpr const char* kDependant = "22233344405";

// The holder with common and day-trade results in January and a fund loss recovered in
// February; a dependant with both kinds; an alimony recipient (code 98) and a dependant without
// rows, neither listed. The stored rows hold stale values: what is written comes from the
// matrices.
ExportInput declaration_with_results() {
  ExportInput in = input();
  tax::PersonMatrices holder;
  // Cells are at(line, month), and the January column fills the holder's January block below: 150
  // owed, 0.05 withheld and 149.95 paid appear as 150,00, 0,05 and 149,95.
  holder.common.at(1, 1) = "1000"_dec;
  holder.common.at(14, 1) = "1000"_dec;
  holder.common.at(16, 1) = "1000"_dec;
  holder.common.at(18, 1) = "150"_dec;
  holder.common.at(24, 1) = "0.05"_dec;
  holder.common.at(27, 1) = "149.95"_dec;
  holder.common.at(28, 1) = "149.95"_dec;
  // The day-trade loss of 300 in January is written as a result of -300,00 with 300,00 to offset,
  // and in February as 300,00 carried from the month before.
  holder.day_trade.at(9, 1) = "-300"_dec;
  holder.day_trade.at(14, 1) = "-300"_dec;
  holder.day_trade.at(17, 1) = "-300"_dec;
  holder.day_trade.at(15, 2) = "-300"_dec;
  holder.day_trade.at(17, 2) = "-300"_dec;
  holder.day_trade.at(21, 1) = "3"_dec;
  holder.day_trade.at(23, 1) = "3"_dec;
  // Funds lose 200 in January, written as prejuizoCompensar 200,00; in February a result of 500
  // less the 200 carried leaves a base of 300 and a tax of 60, which is 20 % of 300.
  holder.funds.at(1, 1) = "-200"_dec;
  holder.funds.at(4, 1) = "-200"_dec;
  holder.funds.at(1, 2) = "500"_dec;
  holder.funds.at(2, 2) = "-200"_dec;
  holder.funds.at(3, 2) = "300"_dec;
  holder.funds.at(5, 2) = "60"_dec;
  holder.funds.at(6, 2) = "60"_dec;
  tax::PersonMatrices dependant;
  dependant.CPF_DEPE = kDependant;
  // The dependant's values sit in March for stocks (70) and April for funds (80), the months at
  // which the dependant lists are checked.
  dependant.common.at(1, 3) = "70"_dec;
  dependant.funds.at(1, 4) = "80"_dec;
  tax::PersonMatrices recipient;
  recipient.CPF_DEPE = "33344455566";
  // The recipient's 90 must appear nowhere among the dependants.
  recipient.common.at(1, 1) = "90"_dec;
  in.result.variable_income.persons = {holder, dependant, recipient};
  // The dependant has two rows, one per market, yet is listed once.
  in.tables[7] = {worksheet("", 1, "1", "999"), worksheet(kDependant, 1, "1", "999"),
                  worksheet(kDependant, 1, "3", "999"), worksheet("33344455566", 1, "1", "999")};
  in.tables[3] = {row(3, {{"NOMEDEPEN", std::string("Filho")}, {"CODIDEPEN", "3"_dec},
                          {"CPFDEPEN", std::string(kDependant)}}),
                  row(3, {{"NOMEDEPEN", std::string("Ex")}, {"CODIDEPEN", "98"_dec},
                          {"CPFDEPEN", std::string("33344455566")}}),
                  row(3, {{"NOMEDEPEN", std::string("Filha")}, {"CODIDEPEN", "3"_dec},
                          {"CPFDEPEN", std::string("44455566677")}})};
  return in;
}

TEST(VariableIncomeSections, HolderMonthsFromTheMatrices) {
  const std::string xml = section(write_variable_income, declaration_with_results());
  EXPECT_TRUE(well_formed(xml, true));
  // rfind at position 0 succeeds only for a prefix, so this is a starts-with check.
  EXPECT_EQ(xml.rfind("<rendaVariavel totalBaseCalculo=\"0,00\" totalIRFonteDayTrade=\"0,00\" "
                      "totalImpostoAPagar=\"0,00\" totalImpostoPago=\"0,00\" "
                      "totalImpostoRetidoFonteLei11033=\"0,00\"><janeiro   ",
                      0),
            0u);
  EXPECT_NE(
      xml.find(
          "<janeiro   impostoApagar=\"150,00\" impostoPago=\"149,95\" "
          "impostoRetidoFonteLei11033=\"0,05\" impostoRetidoFonteLei11033MesesAnteriores=\"0,00\" "
          "impostoRetidoFonteLei11033MesesCompensar=\"0,00\" irFonteDayTradeAcompensar=\"3,00\" "
          "irFonteDayTradeMesAtual=\"3,00\" irFonteDayTradeMesesAnteriores=\"0,00\" "
          "totalImpostoDevido=\"149,95\">"
          "<operacoesComuns aliquotaDoImposto=\"15%\" baseCalculoImposto=\"1.000,00\" "
          "impostoDevido=\"150,00\" mercadoFuturoDolar=\"0,00\" mercadoFuturoIndices=\"0,00\" "
          "mercadoFuturoJuros=\"0,00\" mercadoFuturoOutros=\"0,00\" mercadoOpcoesAcoes=\"0,00\" "
          "mercadoOpcoesForaDeBolsa=\"0,00\" mercadoOpcoesOuro=\"0,00\" "
          "mercadoOpcoesOutros=\"0,00\" mercadoTermoAcoes=\"0,00\" mercadoTermoOutros=\"0,00\" "
          "mercadoVistaAcoes=\"1.000,00\" mercadoVistaForaBolsa=\"0,00\" "
          "mercadoVistaOuro=\"0,00\" prejuizoCompensar=\"0,00\" "
          "resultadoLiquidoMes=\"1.000,00\" resultadoNegativoMesAnterior=\"0,00\"/>"
          "<operacoesDayTrade aliquotaDoImposto=\"20%\" baseCalculoImposto=\"0,00\" "
          "impostoDevido=\"0,00\" mercadoFuturoDolar=\"0,00\" mercadoFuturoIndices=\"-300,00\" "
          "mercadoFuturoJuros=\"0,00\" mercadoFuturoOutros=\"0,00\" mercadoOpcoesAcoes=\"0,00\" "
          "mercadoOpcoesForaDeBolsa=\"0,00\" mercadoOpcoesOuro=\"0,00\" "
          "mercadoOpcoesOutros=\"0,00\" mercadoTermoAcoes=\"0,00\" mercadoTermoOutros=\"0,00\" "
          "mercadoVistaAcoes=\"0,00\" mercadoVistaForaBolsa=\"0,00\" mercadoVistaOuro=\"0,00\" "
          "prejuizoCompensar=\"300,00\" resultadoLiquidoMes=\"-300,00\" "
          "resultadoNegativoMesAnterior=\"0,00\"/></janeiro  >"),
      std::string::npos)
      << xml.substr(0, 3000);
  // February carries the day-trade loss forward, as amounts.
  EXPECT_NE(xml.find("prejuizoCompensar=\"300,00\" resultadoLiquidoMes=\"0,00\" "
                     "resultadoNegativoMesAnterior=\"300,00\"/></fevereiro>"),
            std::string::npos);
  // Month element names are padded with blanks to one width, in start and end tags alike, and
  // these checks pin that padding.
  EXPECT_NE(xml.find("</setembro >"), std::string::npos);
  EXPECT_NE(xml.find("<marco     impostoApagar="), std::string::npos);
  EXPECT_NE(xml.find("</dezembro ></rendaVariavel><rendaVariavelDependente"), std::string::npos);
}

TEST(VariableIncomeSections, HolderFundMonthsWriteLossesAsAmounts) {
  const std::string xml = section(write_variable_income, declaration_with_results());
  EXPECT_NE(xml.find("<fundosInvestimentos totalBaseCalcImposto=\"0,00\" totalImpostoDevido=\"0,00\" "
                     "totalImpostoPago=\"0,00\">"
                     "<jan aliquotaImposto=\"20%\" baseCalcImposto=\"0,00\" impostoDevido=\"0,00\" "
                     "impostoPago=\"0,00\" prejuizoCompensar=\"200,00\" "
                     "resultLiquidoMes=\"-200,00\" resultNegativoAnterior=\"0,00\"/>"
                     "<fev aliquotaImposto=\"20%\" baseCalcImposto=\"300,00\" "
                     "impostoDevido=\"60,00\" impostoPago=\"60,00\" prejuizoCompensar=\"0,00\" "
                     "resultLiquidoMes=\"500,00\" resultNegativoAnterior=\"200,00\"/><mar "),
            std::string::npos);
  EXPECT_NE(xml.find("<dez aliquotaImposto=\"20%\" baseCalcImposto=\"0,00\" impostoDevido=\"0,00\" "
                     "impostoPago=\"0,00\" prejuizoCompensar=\"0,00\" resultLiquidoMes=\"0,00\" "
                     "resultNegativoAnterior=\"0,00\"/></fundosInvestimentos>"
                     "<fundosInvestimentosDependente"),
            std::string::npos);
}

TEST(VariableIncomeSections, DependantsWithTheirRowsOnly) {
  const std::string xml = section(write_variable_income, declaration_with_results());
  // The blank after the holder's fund element name keeps the search off
  // "<fundosInvestimentosDependente", so the slice ends just before the holder's funds.
  const std::string stocks =
      xml.substr(xml.find("<rendaVariavelDependente"), xml.find("<fundosInvestimentos ") -
                                                           xml.find("<rendaVariavelDependente"));
  EXPECT_EQ(stocks.rfind("<rendaVariavelDependente "
                         "tipoItens=\"serpro.ppgd.irpf.rendavariavel.ItemRendaVariavelDependente\" "
                         "totalBaseCalculo=\"0,00\" totalIRFonteDayTrade=\"0,00\" "
                         "totalImpostoAPagar=\"0,00\" totalImpostoPago=\"0,00\" "
                         "totalImpostoRetidoFonteLei11033=\"0,00\"><item cpf=\"222.333.444-05\">"
                         "<rendaVariavel totalBaseCalculo=\"0,00\" ",
                         0),
            0u);
  // One item, although the dependant has two worksheet rows and the recipient has one.
  EXPECT_EQ(occurrences(stocks, "<item "), 1u);
  EXPECT_NE(stocks.find("<marco     impostoApagar=\"0,00\""), std::string::npos);
  EXPECT_NE(stocks.find("mercadoVistaAcoes=\"70,00\""), std::string::npos);
  EXPECT_EQ(stocks.find("90,00"), std::string::npos);
  EXPECT_NE(stocks.find("</dezembro ></rendaVariavel></item></rendaVariavelDependente>"),
            std::string::npos);

  // Runs to the end of the text, since the dependants' fund list is written last.
  const std::string funds = xml.substr(xml.find("<fundosInvestimentosDependente"));
  EXPECT_EQ(funds.rfind("<fundosInvestimentosDependente "
                        "tipoItens=\"serpro.ppgd.irpf.rendavariavel."
                        "ItemFundosInvestimentosDependente\" totalBaseCalcImposto=\"0,00\" "
                        "totalImpostoDevido=\"0,00\" totalImpostoPago=\"0,00\">"
                        "<item cpf=\"222.333.444-05\"><fundosInvestimentos  "
                        "totalBaseCalcImposto=\"0,00\" totalImpostoDevido=\"0,00\" "
                        "totalImpostoPago=\"0,00\"><jan ",
                        0),
            0u);
  // Only the dependant is listed; the recipient and the dependant without rows are left out.
  EXPECT_EQ(occurrences(funds, "<item "), 1u);
  EXPECT_NE(funds.find("<abr aliquotaImposto=\"20%\" baseCalcImposto=\"0,00\" impostoDevido=\"0,00\" "
                       "impostoPago=\"0,00\" prejuizoCompensar=\"0,00\" resultLiquidoMes=\"80,00\""),
            std::string::npos);
  EXPECT_TRUE(funds.ends_with("</fundosInvestimentos></item></fundosInvestimentosDependente>"));
}

TEST(VariableIncomeSections, NoResultsGiveZeroMonthsAndEmptyLists) {
  const std::string xml = section(write_variable_income, input());
  EXPECT_TRUE(well_formed(xml, true));
  // Twelve stock blocks and twelve fund months for the holder alone show that months are written
  // even with no persons.
  EXPECT_EQ(occurrences(xml, "<operacoesComuns "), 12u);
  EXPECT_EQ(occurrences(xml, "aliquotaImposto=\"20%\""), 12u);
  EXPECT_NE(xml.find("totalImpostoRetidoFonteLei11033=\"0,00\"></rendaVariavelDependente>"),
            std::string::npos);
  EXPECT_TRUE(xml.ends_with("totalImpostoPago=\"0,00\"></fundosInvestimentosDependente>"));
}

// A computed amount beyond the money mask stops the export with the attribute's name, as a field
// too wide does, rather than escaping as another exception.
TEST(VariableIncomeSections, AmountTooWideStopsTheExport) {
  ExportInput in = input();
  tax::PersonMatrices holder;
  holder.common.at(1, 5) = "1000000000"_dec;
  in.result.variable_income.persons = {holder};
  try {
    section(write_variable_income, in);
    FAIL() << "written";
  } catch (const ExportError& e) {
    // The trailing blank makes sure the full attribute name is matched, not a longer one starting
    // with it.
    EXPECT_NE(std::string(e.what()).find("O valor de mercadoVistaAcoes "), std::string::npos);
  }
}

}  // namespace
}  // namespace kx::exchange
