/*
 * Writes the export's income sections with write_income from inputs built in memory and compares
 * chosen elements, cut out by element, with their exact XML text. The fixtures employee,
 * monthly_income and boards fill the sources of table 2, the dependants of table 3, the monthly
 * grid of table 12 and the summary row passed through input; the expected texts show which stored
 * fields feed which attributes, with amounts as "1.234,56" and CPFs as "123.456.789-09". The last
 * test goes through read_export_input over StoredRows, so computed values replace stale stored
 * ones before writing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "declaration/row_values.h"
#include "exchange/sections.h"
#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::row;
using testing::section;
using testing::Values;
using testing::well_formed;

// The first element `name` of `xml`: up to its "/>" or its end tag.
std::string element(const std::string& xml, const std::string& name) {
  // "<name" counts only when a space, '>' or '/' follows, so looking for rendPJ skips
  // rendPJComExigibilidade and its collections.
  std::size_t at = 0;
  while ((at = xml.find("<" + name, at)) != std::string::npos) {
    const char next = xml[at + name.size() + 1];
    if (next == ' ' || next == '>' || next == '/') break;
    ++at;
  }
  // No such element gives an empty string, and so does a start tag with no end tag after it.
  if (at == std::string::npos) return {};
  const std::size_t tag_end = xml.find('>', at);
  // A self-closing tag ends at its "/>"; otherwise the text runs to the first "</name>" after the
  // start.
  if (xml[tag_end - 1] == '/') return xml.substr(at, tag_end + 1 - at);
  const std::string end = "</" + name + ">";
  const std::size_t stop = xml.find(end, at);
  return stop == std::string::npos ? std::string() : xml.substr(at, stop + end.size() - at);
}

// Only the income sections are written, and the result must parse as a fragment wrapped in one
// root.
std::string income(const ExportInput& in) {
  const std::string xml = section(write_income, in);
  EXPECT_TRUE(well_formed(xml, true));
  return xml;
}

// A month whose values are all zero.
std::string zero_month(const std::string& name, int mes) {
  // mes counts from 0, so February is 1 and December 11.
  return "<" + name + " carneLeao=\"0,00\" darfPago=\"0,00\" dependentes=\"0,00\" exterior=\"0,00\"" +
         " livroCaixa=\"0,00\" mes=\"" + std::to_string(mes) +
         "\" pensao=\"0,00\" pessoaFisica=\"0,00\" previdencia=\"0,00\"/>";
}

// An employee of two companies paying the same amount, a pension for serious illness (one
// source with 13th salary, one without), a source without name or CNPJ, one without amounts,
// and a dependant's employer; some income with suspended enforceability.
ExportInput employee() {
  // The summary's I3_07 of 34.500,00 is the pension board's total: 32.000,00 of pensions plus
  // 2.500,00 of 13th salary.
  ExportInput in = input({}, {{"I3_07", "34500"_dec}});
  auto& sources = in.tables[2];
  // As the expected items show, I1_4 is the income received, I1_5 the withholding, I1_6 social
  // security, I1_7 the 13th salary, I1_39 its withholding, I1_19 the suspended income and I1_20
  // the judicial deposit.
  sources.push_back(row(2, {{"I1_1", "J"}, {"I1_2", "ACME LTDA"}, {"I1_3", "11.111.111/0001-11"},
                            {"I1_4", "60000"_dec}, {"I1_5", "5000"_dec}, {"I1_6", "6000"_dec},
                            {"I1_7", "5000"_dec}, {"I1_39", "400"_dec}, {"I1_19", "1000"_dec},
                            {"I1_20", "300"_dec}}));
  sources.push_back(row(2, {{"I1_1", "J"}, {"I1_2", "BETA SA"}, {"I1_3", "22.222.222/0001-22"},
                            {"I1_4", "60000"_dec}, {"I1_5", "1000"_dec}, {"I1_6", "500"_dec},
                            {"DT_LC", *Date::from_ymd(2014, 6, 30)}}));
  // Only pension (I1_18) and 13th salary, so PREVID appears on the pension board and not in
  // company income.
  sources.push_back(row(2, {{"I1_1", "J"}, {"I1_2", "PREVID"}, {"I1_3", "33.333.333/0001-33"},
                            {"I1_18", "30000"_dec}, {"I1_7", "2500"_dec}}));
  // PREV2's 1.000,00 is company income, while its 2.000,00 of pension and its 80,00 withheld go to
  // the pension board, so its company item shows 0,00 withheld.
  sources.push_back(row(2, {{"I1_1", "J"}, {"I1_2", "PREV2"}, {"I1_3", "66.666.666/0001-66"},
                            {"I1_4", "1000"_dec}, {"I1_18", "2000"_dec}, {"I1_5", "80"_dec}}));
  // Its 100,00 counts in the holder's total, 121.100,00 = 60.000 + 60.000 + 1.000 + 100, but it
  // gets no item.
  sources.push_back(row(2, {{"I1_1", "J"}, {"I1_4", "100"_dec}}));
  // No amounts, so no item.
  sources.push_back(row(2, {{"I1_1", "J"}, {"I1_2", "VAZIA"}, {"I1_3", "77.777.777/0001-77"}}));
  sources.push_back(row(2, {{"I1_1", "D"}, {"I1_2", "GAMA"}, {"I1_3", "44.444.444/0001-44"},
                            {"I1_8", "98765432100"}, {"I1_4", "12000"_dec}, {"I1_5", "100"_dec},
                            {"I1_6", "1200"_dec}, {"I1_7", "1000"_dec}, {"I1_39", "50"_dec},
                            {"I1_19", "500"_dec}}));
  return in;
}

TEST(IncomeSections, CompaniesOfHolderAndDependants) {
  const std::string xml = income(employee());
  // ACME and BETA tie at 60.000,00 and the expected niMaiorFontePagadora is ACME, the first. The
  // holder's totals leave the pension rows out: 13th salary 5.000,00 is ACME's alone and
  // withholding 6.000,00 is 5.000 + 1.000. Empty dates read "/  /", dependants' items carry
  // cpfDependente instead, and the group total 133.100,00 adds GAMA's 12.000,00.
  EXPECT_EQ(
      element(xml, "rendPJ"),
      "<rendPJ totalRendRecebPessoaJuridica=\"133.100,00\">"
      "<colecaoRendPJTitular niMaiorFontePagadora=\"11.111.111/0001-11\""
      " tipoItens=\"serpro.ppgd.irpf.rendpj.RendPJTitular\" totaisContribuicaoPrevOficial=\"6.500,00\""
      " totaisDecimoTerceiro=\"5.000,00\" totaisIRRFDecimoTerceiro=\"400,00\""
      " totaisImpostoRetidoFonte=\"6.000,00\" totaisRendRecebidoPJ=\"121.100,00\">"
      "<item IRRFDecimoTerceiro=\"400,00\" NIFontePagadora=\"11.111.111/0001-11\""
      " contribuicaoPrevOficial=\"6.000,00\" dataComunicacaoSaida=\"/  /\" decimoTerceiro=\"5.000,00\""
      " impostoRetidoFonte=\"5.000,00\" nomeFontePagadora=\"ACME LTDA\" rendRecebidoPJ=\"60.000,00\"/>"
      "<item IRRFDecimoTerceiro=\"0,00\" NIFontePagadora=\"22.222.222/0001-22\""
      " contribuicaoPrevOficial=\"500,00\" dataComunicacaoSaida=\"30/06/2014\" decimoTerceiro=\"0,00\""
      " impostoRetidoFonte=\"1.000,00\" nomeFontePagadora=\"BETA SA\" rendRecebidoPJ=\"60.000,00\"/>"
      "<item IRRFDecimoTerceiro=\"0,00\" NIFontePagadora=\"66.666.666/0001-66\""
      " contribuicaoPrevOficial=\"0,00\" dataComunicacaoSaida=\"/  /\" decimoTerceiro=\"0,00\""
      " impostoRetidoFonte=\"0,00\" nomeFontePagadora=\"PREV2\" rendRecebidoPJ=\"1.000,00\"/>"
      "</colecaoRendPJTitular>"
      "<colecaoRendPJDependente niMaiorFontePagadora=\"44.444.444/0001-44\""
      " tipoItens=\"serpro.ppgd.irpf.rendpj.RendPJDependente\" totaisContribuicaoPrevOficial=\"1.200,00\""
      " totaisDecimoTerceiro=\"1.000,00\" totaisIRRFDecimoTerceiro=\"50,00\""
      " totaisImpostoRetidoFonte=\"100,00\" totaisRendRecebidoPJ=\"12.000,00\">"
      "<item IRRFDecimoTerceiro=\"50,00\" NIFontePagadora=\"44.444.444/0001-44\""
      " contribuicaoPrevOficial=\"1.200,00\" cpfDependente=\"987.654.321-00\" decimoTerceiro=\"1.000,00\""
      " impostoRetidoFonte=\"100,00\" nomeFontePagadora=\"GAMA\" rendRecebidoPJ=\"12.000,00\"/>"
      "</colecaoRendPJDependente></rendPJ>");
  // ACME and GAMA, the only rows with I1_19, are the only items; GAMA's deposit is 0,00.
  EXPECT_EQ(
      element(xml, "rendPJComExigibilidade"),
      "<rendPJComExigibilidade><colecaoRendPJComExigibilidadeTitular"
      " tipoItens=\"serpro.ppgd.irpf.rendpjexigibilidade.RendPJComExigibilidadeTitular\""
      " totaisDepositoJudicial=\"300,00\" totaisRendPJExigSuspensa=\"1.000,00\">"
      "<item NIFontePagadora=\"11.111.111/0001-11\" depositoJudicial=\"300,00\""
      " nomeFontePagadora=\"ACME LTDA\" rendExigSuspensa=\"1.000,00\"/>"
      "</colecaoRendPJComExigibilidadeTitular><colecaoRendPJComExigibilidadeDependente"
      " tipoItens=\"serpro.ppgd.irpf.rendpjexigibilidade.RendPJComExigibilidadeDependente\""
      " totaisDepositoJudicial=\"0,00\" totaisRendPJExigSuspensa=\"500,00\">"
      "<item NIFontePagadora=\"44.444.444/0001-44\" cpfDependente=\"987.654.321-00\""
      " depositoJudicial=\"0,00\" nomeFontePagadora=\"GAMA\" rendExigSuspensa=\"500,00\"/>"
      "</colecaoRendPJComExigibilidadeDependente></rendPJComExigibilidade>");
}

// A dependant's pension for serious illness is exempt: its 13th salary and withholding belong
// to the pension board only, as the holder's do.
TEST(IncomeSections, DependantsPensionStaysOutOfCompanyIncome) {
  ExportInput in = input();
  // Two dependant pension sources: the expected total 800,00 adds both company incomes, 500 + 300,
  // yet the collection holds one item, INSS's, which is also niMaiorFontePagadora.
  in.tables[2].push_back(row(2, {{"I1_1", "D"}, {"I1_2", "INSS"}, {"I1_3", "29.979.036/0001-40"},
                                 {"I1_8", "98765432100"}, {"I1_4", "500"_dec}, {"I1_18", "1000"_dec},
                                 {"I1_5", "40"_dec}}));
  in.tables[2].push_back(row(2, {{"I1_1", "D"}, {"I1_2", "INSS2"}, {"I1_3", "29.979.036/0002-21"},
                                 {"I1_8", "98765432100"}, {"I1_4", "300"_dec}, {"I1_18", "800"_dec},
                                 {"I1_7", "600"_dec}}));
  const std::string xml = income(in);
  EXPECT_EQ(element(xml, "colecaoRendPJDependente"),
            "<colecaoRendPJDependente niMaiorFontePagadora=\"29.979.036/0001-40\""
            " tipoItens=\"serpro.ppgd.irpf.rendpj.RendPJDependente\""
            " totaisContribuicaoPrevOficial=\"0,00\" totaisDecimoTerceiro=\"0,00\""
            " totaisIRRFDecimoTerceiro=\"0,00\" totaisImpostoRetidoFonte=\"0,00\""
            " totaisRendRecebidoPJ=\"800,00\">"
            "<item IRRFDecimoTerceiro=\"0,00\" NIFontePagadora=\"29.979.036/0001-40\""
            " contribuicaoPrevOficial=\"0,00\" cpfDependente=\"987.654.321-00\" decimoTerceiro=\"0,00\""
            " impostoRetidoFonte=\"0,00\" nomeFontePagadora=\"INSS\" rendRecebidoPJ=\"500,00\"/>"
            "</colecaoRendPJDependente>");
  // INSS's 40,00 withheld is counted on the pension board, not as company withholding.
  EXPECT_NE(element(xml, "pensaoQuadroAuxiliar").find(" totalIRRFDependentes=\"40,00\" "),
            std::string::npos);
}

TEST(IncomeSections, PensionBoardCountsTheThirteenthOnce) {
  const std::string xml = income(employee());
  // PREVID's valorTotal 32.500,00 adds its 2.500,00 of 13th salary to the 30.000,00; PREV2's 80,00
  // withheld is the totalIRRFTitular.
  EXPECT_EQ(
      element(element(xml, "rendIsentos"), "pensaoQuadroAuxiliar"),
      "<pensaoQuadroAuxiliar tipoItens=\"serpro.ppgd.irpf.ItemQuadroPensaoMolestiaGrave\""
      " totais=\"34.500,00\" total13Salario=\"2.500,00\" totalIRRF13SalarioDependentes=\"0,00\""
      " totalIRRF13SalarioTitular=\"0,00\" totalIRRFDependentes=\"0,00\" totalIRRFTitular=\"80,00\""
      " totalRendimento=\"32.000,00\">"
      "<item cpfBeneficiario=\"123.456.789-09\" niEmpresa=\"33.333.333/0001-33\" nomeFonte=\"PREVID\""
      " tipo=\"Titular\" valor=\"30.000,00\" valor13Salario=\"2.500,00\" valorIRRF=\"0,00\""
      " valorIRRF13Salario=\"0,00\" valorTotal=\"32.500,00\"/>"
      "<item cpfBeneficiario=\"123.456.789-09\" niEmpresa=\"66.666.666/0001-66\" nomeFonte=\"PREV2\""
      " tipo=\"Titular\" valor=\"2.000,00\" valor13Salario=\"0,00\" valorIRRF=\"80,00\""
      " valorIRRF13Salario=\"0,00\" valorTotal=\"2.000,00\"/>"
      "</pensaoQuadroAuxiliar>");
  // The exclusive income's 13th salaries leave the pension rows out.
  const std::string exclusive = element(xml, "rendTributacaoExclusiva");
  // 5.000,00 is ACME's 13th salary only, PREVID's 2.500,00 staying on the board, and 1.000,00 is
  // GAMA's.
  EXPECT_EQ(exclusive.substr(0, exclusive.find(" ganhosCapital=")),
            "<rendTributacaoExclusiva decimoTerceiro=\"5.000,00\" decimoTerceiroDependentes=\"1.000,00\"");
}

TEST(IncomeSections, SectionsComeInTheirOrder) {
  const std::string xml = income(employee());
  // Positions are kept plus one, so each name must start after the previous one while a name at
  // position 0 still passes the first check.
  std::size_t last = 0;
  for (const char* name : {"<rendPJ ", "<rendPJComExigibilidade>", "<rendPFTitular ",
                           "<rendPFDependente ", "<rendAcm ", "<rendIsentos ",
                           "<rendTributacaoExclusiva ", "<impostoPago "}) {
    const std::size_t at = xml.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at + 1, last) << name;
    last = at + 1;
  }
  EXPECT_EQ(xml.substr(xml.size() - 2), "/>");  // impostoPago closes the group
}

// The holder's monthly income: January and December carry their values, March only social
// security, every other month zero.
ExportInput monthly_income(bool receipts_only) {
  // SO_REC holds receipts_only.
  ExportInput in = input({}, {{"SO_REC", receipts_only}});
  // FILHO has code 21 and EX code 99; the pension rows of table 6 name EX.
  in.tables[3].push_back(row(3, {{"NOMEDEPEN", "FILHO"}, {"CODIDEPEN", "21"_dec}}));
  in.tables[3].push_back(row(3, {{"NOMEDEPEN", "EX"}, {"CODIDEPEN", "99"_dec}}));
  // The source with I1_11 "S" gives January's and March's social security (I1_401, I1_403); the
  // one with "N" and 999,00 is left out.
  in.tables[2].push_back(row(2, {{"I1_1", "P"}, {"I1_11", "S"}, {"I1_401", "100"_dec},
                                 {"I1_403", "100"_dec}}));
  in.tables[2].push_back(row(2, {{"I1_1", "P"}, {"I1_11", "N"}, {"I1_401", "999"_dec}}));
  // EX's code-31 row puts 500,00 of pension in January; CLUBE's code-35 row with 777,00 in
  // February is left out, February staying all zero.
  in.tables[6].push_back(row(6, {{"I6_1", "EX"}, {"I6_3", "31"_dec}, {"I6_401", "500"_dec}}));
  in.tables[6].push_back(row(6, {{"I6_1", "CLUBE"}, {"I6_3", "35"_dec}, {"I6_402", "777"_dec}}));
  // As the expected months show, grid fields are I2_ then a column digit and a two-digit month: 1
  // pessoaFisica, 2 exterior, 3 livroCaixa, 4 previdencia, 5 the DARF value, 6 carneLeao; I2_212
  // is December's exterior.
  in.tables[12].push_back(row(12, {{"I2_101", "1000"_dec}, {"I2_301", "200"_dec},
                                   {"I2_501", "50"_dec}, {"I2_601", "80"_dec},
                                   {"I2_212", "300"_dec}, {"I2_512", "40"_dec},
                                   {"I2_612", "10"_dec}}));
  return in;
}

TEST(IncomeSections, HolderMonthlyTable) {
  const std::string xml = element(income(monthly_income(false)), "rendPFTitular");
  // totalDarfPago 120,00 is January's 80,00 plus December's 40,00; totalDependentes 359,42 is
  // January's and December's 179,71; totalPrevidencia 200,00 is January's and March's 100,00.
  EXPECT_EQ(xml.substr(0, xml.find("<janeiro")),
            "<rendPFTitular totalDarfPago=\"120,00\" totalDependentes=\"359,42\""
            " totalExterior=\"300,00\" totalLivroCaixa=\"200,00\" totalPensao=\"500,00\""
            " totalPessoaFisica=\"1.000,00\" totalPrevidencia=\"200,00\">");
  // Without SO_REC each expected darfPago is the larger of the month's DARF and carneLeao values:
  // January takes 80 of 50 and 80, December 40 of 40 and 10.
  const std::pair<const char*, std::string> months[] = {
      {"janeiro",
       "<janeiro carneLeao=\"80,00\" darfPago=\"80,00\" dependentes=\"179,71\" exterior=\"0,00\""
       " livroCaixa=\"200,00\" mes=\"0\" pensao=\"500,00\" pessoaFisica=\"1.000,00\""
       " previdencia=\"100,00\"/>"},
      {"fevereiro", zero_month("fevereiro", 1)},
      {"marco",
       "<marco carneLeao=\"0,00\" darfPago=\"0,00\" dependentes=\"0,00\" exterior=\"0,00\""
       " livroCaixa=\"0,00\" mes=\"2\" pensao=\"0,00\" pessoaFisica=\"0,00\" previdencia=\"100,00\"/>"},
      {"novembro", zero_month("novembro", 10)},
      {"dezembro",
       "<dezembro carneLeao=\"10,00\" darfPago=\"40,00\" dependentes=\"179,71\" exterior=\"300,00\""
       " livroCaixa=\"0,00\" mes=\"11\" pensao=\"0,00\" pessoaFisica=\"0,00\" previdencia=\"0,00\"/>"},
  };
  for (const auto& [name, expected] : months) EXPECT_EQ(element(xml, name), expected) << name;
}

// With SO_REC set, darfPago is the grid's DARF value itself: January 50,00, and the total 90,00
// adds December's 40,00.
TEST(IncomeSections, ReceiptsOnlyTakeTheDarfAsPaid) {
  const std::string xml = element(income(monthly_income(true)), "rendPFTitular");
  EXPECT_NE(xml.find("<rendPFTitular totalDarfPago=\"90,00\" "), std::string::npos);
  EXPECT_NE(xml.find("<janeiro carneLeao=\"80,00\" darfPago=\"50,00\" "), std::string::npos);
}

TEST(IncomeSections, DependantsMonthlyIncome) {
  // Without dependants the group is bare, with zero totals; a dependant whose code is 100 gives
  // the same.
  const std::string empty =
      "<rendPFDependente tipoItens=\"serpro.ppgd.irpf.rendpf.ItemRendPFDependente\""
      " totalDarfPago=\"0,00\" totalDependentes=\"0,00\" totalExterior=\"0,00\""
      " totalLivroCaixa=\"0,00\" totalPensao=\"0,00\" totalPessoaFisica=\"0,00\""
      " totalPrevidencia=\"0,00\"/>";
  ExportInput nobody = input();
  EXPECT_EQ(element(income(nobody), "rendPFDependente"), empty);
  nobody.tables[3].push_back(row(3, {{"NOMEDEPEN", "OUTRO"}, {"CODIDEPEN", "100"_dec}}));
  EXPECT_EQ(element(income(nobody), "rendPFDependente"), empty);

  ExportInput in = input();
  in.tables[3].push_back(row(3, {{"NOMEDEPEN", "FILHO"}, {"CODIDEPEN", "21"_dec},
                                 {"CPFDEPEN", "98765432100"}}));
  // A grid row without CPFDEPEN is the holder's, so its 5,00 stays out of the dependant's figures.
  in.tables[12].push_back(row(12, {{"I2_101", "5"_dec}}));  // the holder's row
  in.tables[12].push_back(row(12, {{"CPFDEPEN", "98765432100"}, {"I2_101", "300"_dec},
                                   {"I2_401", "30"_dec}, {"I2_501", "20"_dec},
                                   {"I2_601", "25"_dec}, {"I2_203", "40"_dec}, {"I2_312", "7"_dec}}));
  // A grid row whose CPF matches no dependant gives no item.
  in.tables[12].push_back(row(12, {{"CPFDEPEN", "11122233396"}}));
  // totalDarfPago 25,00 is the larger of January's 20,00 DARF and 25,00 carneLeao; the same totals
  // appear on the group and on the item's rendimentos.
  const std::string totals =
      " totalDarfPago=\"25,00\" totalDependentes=\"0,00\" totalExterior=\"40,00\""
      " totalLivroCaixa=\"7,00\" totalPensao=\"0,00\" totalPessoaFisica=\"300,00\""
      " totalPrevidencia=\"30,00\">";
  std::string months =
      "<janeiro carneLeao=\"25,00\" darfPago=\"25,00\" dependentes=\"0,00\" exterior=\"0,00\""
      " livroCaixa=\"0,00\" mes=\"0\" pensao=\"0,00\" pessoaFisica=\"300,00\" previdencia=\"30,00\"/>" +
      zero_month("fevereiro", 1) +
      "<marco carneLeao=\"0,00\" darfPago=\"0,00\" dependentes=\"0,00\" exterior=\"40,00\""
      " livroCaixa=\"0,00\" mes=\"2\" pensao=\"0,00\" pessoaFisica=\"0,00\" previdencia=\"0,00\"/>";
  const char* zero[] = {"abril", "maio", "junho", "julho", "agosto", "setembro", "outubro", "novembro"};
  // April to November are zero months, mes 3 to 10.
  for (int m = 0; m < 8; ++m) months += zero_month(zero[m], m + 3);
  months +=
      "<dezembro carneLeao=\"0,00\" darfPago=\"0,00\" dependentes=\"0,00\" exterior=\"0,00\""
      " livroCaixa=\"7,00\" mes=\"11\" pensao=\"0,00\" pessoaFisica=\"0,00\" previdencia=\"0,00\"/>";
  EXPECT_EQ(element(income(in), "rendPFDependente"),
            "<rendPFDependente tipoItens=\"serpro.ppgd.irpf.rendpf.ItemRendPFDependente\"" + totals +
                "<item cpf=\"987.654.321-00\" fooValoresPreenchidos=\"0,00\"><rendimentos" +
                totals + months + "</rendimentos></item></rendPFDependente>");
}

TEST(IncomeSections, AccumulatedIncome) {
  ExportInput in = input();
  // The pension's beneficiary is named through this dependant's CPF.
  in.tables[3].push_back(row(3, {{"NOMEDEPEN", "MARIA DA SILVA"}, {"CODIDEPEN", "99"_dec},
                                 {"CPFDEPEN", "98765432100"}}));
  auto& sources = in.tables[2];
  // TIPOCR "S" gives opcaoTributacao "A" and counts in the Ajuste totals; I1_36 "3" is written as
  // mesRecebimento "03".
  sources.push_back(row(2, {{"I1_1", "A"}, {"I1_11", "S"}, {"TIPOCR", "S"}, {"I1_2", "TRIBUNAL"},
                            {"I1_3", "55.555.555/0001-55"}, {"I1_4", "10000"_dec},
                            {"I1_5", "300"_dec}, {"I1_6", "1000"_dec}, {"I1_21", "12.5"_dec},
                            {"I1_36", "3"}}));
  // A company source, not accumulated income, so it stays out.
  sources.push_back(row(2, {{"I1_1", "J"}, {"I1_2", "ACME"}, {"I1_4", "999"_dec}}));
  // TIPOCR "N" gives "E" and the Exclusiva totals; I1_22 finds MARIA DA SILVA in table 3 as
  // alimentando, and I1_20's 150,00 is impostoDevidoRRA.
  sources.push_back(row(2, {{"I1_1", "A"}, {"I1_11", "S"}, {"TIPOCR", "N"}, {"I1_2", "TRIBUNAL"},
                            {"I1_3", "55.555.555/0001-55"}, {"I1_4", "20000"_dec},
                            {"I1_5", "600"_dec}, {"I1_12", "2000"_dec}, {"I1_20", "150"_dec},
                            {"I1_22", "98765432100"}, {"I1_21", "24"_dec}, {"I1_36", "11"}}));
  // A CPF of zeros gives an empty alimentando, and with no I1_21 numMeses reads "0" where given
  // counts read "12,5" and "24,0".
  sources.push_back(row(2, {{"I1_1", "A"}, {"I1_11", "N"}, {"TIPOCR", "S"}, {"I1_2", "INSS"},
                            {"I1_3", "29.979.036/0001-40"}, {"I1_8", "98765432100"},
                            {"I1_4", "5000"_dec}, {"I1_12", "100"_dec}, {"I1_22", "00000000000"},
                            {"I1_36", "12"}}));
  const std::string board = "<pensaoAlimenticiaQuadroAuxiliar"
                            " tipoItens=\"serpro.ppgd.irpf.rendpf.ItemQuadroPensaoAlimenticia\"";
  // Holder totals: rendRecebidos 30.000,00 = 10.000 (A) + 20.000 (E), withholding 900,00 = 300 +
  // 600; totalRendRecebAcumuladamente stays 0,00 though the rows add to 35.000,00.
  EXPECT_EQ(
      element(income(in), "rendAcm"),
      "<rendAcm totalRendRecebAcumuladamente=\"0,00\">"
      "<colecaoRendAcmTitular tipoItens=\"serpro.ppgd.irpf.rendacm.RendAcmTitular\""
      " totaisContribuicaoPrevOficial=\"1.000,00\" totaisContribuicaoPrevOficialAjuste=\"1.000,00\""
      " totaisContribuicaoPrevOficialExclusiva=\"0,00\" totaisImpostoDevidoRRA=\"150,00\""
      " totaisImpostoRetidoFonte=\"900,00\" totaisImpostoRetidoFonteAjuste=\"300,00\""
      " totaisImpostoRetidoFonteExclusiva=\"600,00\" totaisPensaoAlimenticia=\"2.000,00\""
      " totaisPensaoAlimenticiaAjuste=\"0,00\" totaisPensaoAlimenticiaExclusiva=\"2.000,00\""
      " totaisRendRecebidos=\"30.000,00\" totaisRendRecebidosAjuste=\"10.000,00\""
      " totaisRendRecebidosExclusiva=\"20.000,00\">"
      "<item contribuicaoPrevOficial=\"1.000,00\" impostoDevidoRRA=\"0,00\""
      " impostoRetidoFonte=\"300,00\" mesRecebimento=\"03\" niFontePagadora=\"55.555.555/0001-55\""
      " nomeFontePagadora=\"TRIBUNAL\" numMeses=\"12,5\" opcaoTributacao=\"A\""
      " pensaoAlimenticia=\"0,00\" rendRecebidos=\"10.000,00\">" +
          board + " totais=\"0,00\"></pensaoAlimenticiaQuadroAuxiliar></item>"
      "<item contribuicaoPrevOficial=\"0,00\" impostoDevidoRRA=\"150,00\""
      " impostoRetidoFonte=\"600,00\" mesRecebimento=\"11\" niFontePagadora=\"55.555.555/0001-55\""
      " nomeFontePagadora=\"TRIBUNAL\" numMeses=\"24,0\" opcaoTributacao=\"E\""
      " pensaoAlimenticia=\"2.000,00\" rendRecebidos=\"20.000,00\">" +
          board + " totais=\"2.000,00\"><item alimentando=\"MARIA DA SILVA\" valor=\"2.000,00\"/>"
      "</pensaoAlimenticiaQuadroAuxiliar></item></colecaoRendAcmTitular>"
      "<colecaoRendAcmDependente tipoItens=\"serpro.ppgd.irpf.rendacm.RendAcmDependente\""
      " totaisContribuicaoPrevOficial=\"0,00\" totaisContribuicaoPrevOficialAjuste=\"0,00\""
      " totaisContribuicaoPrevOficialExclusiva=\"0,00\" totaisImpostoDevidoRRA=\"0,00\""
      " totaisImpostoRetidoFonte=\"0,00\" totaisImpostoRetidoFonteAjuste=\"0,00\""
      " totaisImpostoRetidoFonteExclusiva=\"0,00\" totaisPensaoAlimenticia=\"100,00\""
      " totaisPensaoAlimenticiaAjuste=\"100,00\" totaisPensaoAlimenticiaExclusiva=\"0,00\""
      " totaisRendRecebidos=\"5.000,00\" totaisRendRecebidosAjuste=\"5.000,00\""
      " totaisRendRecebidosExclusiva=\"0,00\">"
      "<item contribuicaoPrevOficial=\"0,00\" cpfDependente=\"987.654.321-00\""
      " impostoDevidoRRA=\"0,00\" impostoRetidoFonte=\"0,00\" mesRecebimento=\"12\""
      " niFontePagadora=\"29.979.036/0001-40\" nomeFontePagadora=\"INSS\" numMeses=\"0\""
      " opcaoTributacao=\"A\" pensaoAlimenticia=\"100,00\" rendRecebidos=\"5.000,00\">" +
          board + " totais=\"100,00\"><item alimentando=\"\" valor=\"100,00\"/>"
      "</pensaoAlimenticiaQuadroAuxiliar></item></colecaoRendAcmDependente></rendAcm>");
}

// Exempt and exclusive income of the holder and of a dependant, each line's total in the summary.
ExportInput boards() {
  // The summary holds each line's total: bolsaEstudos 2.000,00 from I3_01, transferencias from
  // I3_10, meacaoDissolucao from I3_17, outros from I3_24, lucroAlienacao 150,00 from I3_04, and
  // the informed parts GCPV, UNIC, REDU and EXTR adding to totalInformado 100,00; I4_04 and I4_10
  // are exclusive lines, I13_44 and I13_45 the two totals.
  ExportInput in = input({}, {{"I3_01", "2000"_dec}, {"I3_10", "10000"_dec}, {"I3_17", "700"_dec},
                              {"I3_24", "250"_dec}, {"I3_05", "0"_dec}, {"I4_04", "800"_dec},
                              {"I4_10", "120"_dec}, {"I3_04GCPV", "10"_dec}, {"I3_04UNIC", "20"_dec},
                              {"I3_04REDU", "30"_dec}, {"I3_04EXTR", "40"_dec},
                              {"I3_04REDUC", "50"_dec}, {"I3_04", "150"_dec}, {"I13_44", "13100"_dec},
                              {"I13_45", "920"_dec}});
  auto& sources = in.tables[2];
  // The '&' in this name comes out as "e" in nomeFonte.
  sources.push_back(row(2, {{"I1_1", "J"}, {"I1_2", "ESCOLA & CIA"}, {"I1_3", "11.111.111/0001-11"},
                            {"I1_29", "1500"_dec}, {"I1_26", "700"_dec}, {"I1_9", "250"_dec},
                            {"I1_35", "PREMIO"}, {"I1_38", "800"_dec}, {"I1_15", "100"_dec}}));
  // A type-F row's scholarship stays off the board, whose items are the J and D rows, 1.500 + 500
  // = 2.000.
  sources.push_back(row(2, {{"I1_1", "F"}, {"I1_29", "999"_dec}}));
  // Besides a scholarship, the dependant's row feeds transferencias (I1_23) and the exclusive
  // outros (I1_34) with its description.
  sources.push_back(row(2, {{"I1_1", "D"}, {"I1_2", "FUNDACAO"}, {"I1_3", "22.222.222/0001-22"},
                            {"I1_8", "98765432100"}, {"I1_29", "500"_dec}, {"I1_23", "10000"_dec},
                            {"I1_34", "120"_dec}, {"I1_35", "JUROS"}}));
  return in;
}

TEST(IncomeSections, ExemptBoardsByLayout) {
  // rendIsentos is cut out first, since outrosQuadroAuxiliar also appears under
  // rendTributacaoExclusiva.
  const std::string xml = element(income(boards()), "rendIsentos");
  const std::pair<const char*, std::string> cases[] = {
      {"bolsaEstudosQuadroAuxiliar",
       "<bolsaEstudosQuadroAuxiliar tipoItens=\"serpro.ppgd.irpf.ItemQuadroTransporteDetalhado\""
       " totais=\"2.000,00\"><item cnpjEmpresa=\"11.111.111/0001-11\" cpfBeneficiario=\"123.456.789-09\""
       " nomeFonte=\"ESCOLA e CIA\" tipo=\"Titular\" valor=\"1.500,00\"/>"
       "<item cnpjEmpresa=\"22.222.222/0001-22\" cpfBeneficiario=\"987.654.321-00\""
       " nomeFonte=\"FUNDACAO\" tipo=\"Dependente\" valor=\"500,00\"/></bolsaEstudosQuadroAuxiliar>"},
      {"transferenciasQuadroAuxiliar",
       "<transferenciasQuadroAuxiliar tipoItens=\"serpro.ppgd.irpf.ItemQuadroTransferenciaPatrimonial\""
       " totais=\"10.000,00\"><item cpfBeneficiario=\"987.654.321-00\""
       " niDoadorEspolio=\"22.222.222/0001-22\" nomeDoadorEspolio=\"FUNDACAO\" tipo=\"Dependente\""
       " valor=\"10.000,00\"/></transferenciasQuadroAuxiliar>"},
      {"meacaoDissolucaoQuadroAuxiliar",
       "<meacaoDissolucaoQuadroAuxiliar tipoItens=\"serpro.ppgd.irpf.ItemQuadroMeacaoDissolucao\""
       " totais=\"700,00\"><item cpfBeneficiario=\"123.456.789-09\" tipo=\"Titular\" valor=\"700,00\"/>"
       "</meacaoDissolucaoQuadroAuxiliar>"},
      {"outrosQuadroAuxiliar",
       "<outrosQuadroAuxiliar tipoItens=\"serpro.ppgd.irpf.ItemQuadroOutrosRendimentos\""
       " totais=\"250,00\"><item cnpjEmpresa=\"11.111.111/0001-11\" cpfBeneficiario=\"123.456.789-09\""
       " descricaoRendimento=\"PREMIO\" nomeFonte=\"ESCOLA e CIA\" tipo=\"Titular\" valor=\"250,00\"/>"
       "</outrosQuadroAuxiliar>"},
      // A line whose total is zero has no items, whatever its rows hold.
      {"lucroRecebidoQuadroAuxiliar",
       "<lucroRecebidoQuadroAuxiliar tipoItens=\"serpro.ppgd.irpf.ItemQuadroTransporteDetalhado\""
       " totais=\"0,00\"></lucroRecebidoQuadroAuxiliar>"},
      {"parcIsentaAposentadoriaQuadroAuxiliar",
       "<parcIsentaAposentadoriaQuadroAuxiliar"
       " tipoItens=\"serpro.ppgd.irpf.ItemQuadroTransporteDetalhado\" totais=\"0,00\">"
       " </parcIsentaAposentadoriaQuadroAuxiliar>"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(element(xml, name), expected) << name;
  EXPECT_EQ(xml.substr(0, xml.find('>') + 1),
            "<rendIsentos bensPequenoValorInformado=\"10,00\" bensPequenoValorTransportado=\"0,00\""
            " bolsaEstudos=\"2.000,00\" capitalApolices=\"0,00\" ganhosCapitalOuro=\"0,00\""
            " ganhosLiquidosAcoes=\"0,00\" impostoRendasAnterioresCompensadoJudicialmente=\"0,00\""
            " incorporacaoReservaCapital=\"0,00\" indenizacoes=\"0,00\" lucroAlienacao=\"150,00\""
            " lucroRecebido=\"0,00\" meacaoDissolucao=\"700,00\" medicosResidentes=\"0,00\""
            " moedaEstrangeiraEspecieInformado=\"40,00\" outros=\"250,00\""
            " outrosBensImoveisGCAPTransportado=\"50,00\" outrosBensImoveisInformado=\"30,00\""
            " outrosBensImoveisMETransportado=\"0,00\" outrosBensImoveisTransportado=\"50,00\""
            " parcIsentaAposentadoria=\"0,00\" parcIsentaAtivRural=\"0,00\" pensao=\"0,00\""
            " poupanca=\"0,00\" recuperacaoPrejuizosBolsaValores=\"0,00\""
            " rendAssalariadosMoedaEstrangeira=\"0,00\" rendSocio=\"0,00\""
            " restituicaoImpostoRendaAnosAnteriores=\"0,00\" total=\"13.100,00\""
            " totalInformado=\"100,00\" totalTransportado=\"150,00\" transferencias=\"10.000,00\""
            " transportadorCargas=\"0,00\" transportadorPassageiros=\"0,00\""
            " unicoImovelInformado=\"20,00\" unicoImovelTransportado=\"0,00\" voluntariosCopa=\"0,00\">");
}

TEST(IncomeSections, ExclusiveBoards) {
  const std::string xml = element(income(boards()), "rendTributacaoExclusiva");
  EXPECT_EQ(xml.substr(0, xml.find('>') + 1),
            "<rendTributacaoExclusiva decimoTerceiro=\"0,00\" decimoTerceiroDependentes=\"0,00\""
            " ganhosCapital=\"0,00\" ganhosCapitalEmEspecie=\"0,00\" ganhosCapitalEstrangeira=\"0,00\""
            " ganhosRendaVariavel=\"0,00\" jurosCapitalProprio=\"0,00\" outros=\"120,00\""
            " participacaoLucrosResultados=\"0,00\" rendAplicacoes=\"800,00\" rraDependentes=\"0,00\""
            " rraTitular=\"0,00\" total=\"920,00\">");
  // After the opening tag come the four exclusive boards, the zero ones without items.
  EXPECT_EQ(xml.substr(xml.find('>') + 1),
            "<rendAplicacoesQuadroAuxiliar tipoItens=\"serpro.ppgd.irpf.ItemQuadroTransporteDetalhado\""
            " totais=\"800,00\"><item cnpjEmpresa=\"11.111.111/0001-11\""
            " cpfBeneficiario=\"123.456.789-09\" nomeFonte=\"ESCOLA e CIA\" tipo=\"Titular\""
            " valor=\"800,00\"/></rendAplicacoesQuadroAuxiliar>"
            "<outrosQuadroAuxiliar tipoItens=\"serpro.ppgd.irpf.ItemQuadroOutrosRendimentos\""
            " totais=\"120,00\"><item cnpjEmpresa=\"22.222.222/0001-22\""
            " cpfBeneficiario=\"987.654.321-00\" descricaoRendimento=\"JUROS\" nomeFonte=\"FUNDACAO\""
            " tipo=\"Dependente\" valor=\"120,00\"/></outrosQuadroAuxiliar>"
            "<jurosCapitalProprioQuadroAuxiliar"
            " tipoItens=\"serpro.ppgd.irpf.ItemQuadroTransporteDetalhado\" totais=\"0,00\">"
            "</jurosCapitalProprioQuadroAuxiliar>"
            "<participacaoLucrosResultadosQuadroAuxiliar"
            " tipoItens=\"serpro.ppgd.irpf.ItemQuadroTransporteDetalhado\" totais=\"0,00\">"
            "</participacaoLucrosResultadosQuadroAuxiliar></rendTributacaoExclusiva>");
}

TEST(IncomeSections, TaxPaid) {
  // As the expected attributes show, I13_27 and I13_28 are the holder's and dependants'
  // withholding, I13_29 and I13_30 their carneLeao, I13_26 the tax due with foreign income, I13_31
  // the complementary tax, I13_32 the tax paid abroad (its limit comes out equal here) and I13_33
  // the withholding total, 600,00 = 500 + 100.
  const ExportInput in = input({}, {{"I13_26", "1000"_dec}, {"I13_27", "500"_dec},
                                    {"I13_28", "100"_dec}, {"I13_29", "50"_dec},
                                    {"I13_30", "20"_dec}, {"I13_31", "10"_dec},
                                    {"I13_32", "5"_dec}, {"I13_33", "600"_dec}});
  EXPECT_EQ(element(income(in), "impostoPago"),
            "<impostoPago carneLeaoDependentes=\"20,00\" carneLeaoTitular=\"50,00\""
            " impostoComplementar=\"10,00\" impostoDevidoComRendExterior=\"1.000,00\""
            " impostoDevidoSemRendExterior=\"0,00\" impostoPagoExterior=\"5,00\""
            " impostoRetidoFonte=\"600,00\" impostoRetidoFonteDependentes=\"100,00\""
            " impostoRetidoFonteTitular=\"500,00\" limiteImpPagoExterior=\"5,00\"/>");
}

// A declaration's stored rows, kept in memory.
class StoredRows : public declaration::DeclarationRows {
 public:
  // Rows are kept as the bytes of the fixture's row, so each carries CPF "12345678909", grouped by
  // table.
  void add(int table, const Values& values) { rows_[table].push_back(row(table, values).bytes()); }
  const dbf::Schema* schema(int table) override { return &store::declaration_layout(table); }
  void visit(int table, const std::function<void(const dbf::RecordView&)>& visit) override {
    // A table's rows come back in the order added; a table never added visits nothing.
    for (const std::string& bytes : rows_[table]) visit(dbf::RecordView(*schema(table), bytes));
  }
  // Nothing is kept; the call returns false.
  bool store(const std::vector<declaration::RowUpdate>&) override { return false; }

 private:
  std::map<int, std::vector<std::string>> rows_;
};

TEST(IncomeSections, WriteWhatTheComputationGivesNotWhatWasStored) {
  StoredRows rows;
  // Empty registry and summary rows.
  rows.add(9, {});
  rows.add(1, {});
  // An exclusively taxed accumulated income of 50.000,00 over 10 months: 50.000,00 x 27,5 %
  // less 10 x 826,15. The own tax stored is stale.
  rows.add(2, {{"I1_1", "A"}, {"I1_11", "S"}, {"TIPOCR", "N"}, {"I1_2", "TRIBUNAL"},
               {"I1_4", "50000"_dec}, {"I1_21", "10"_dec}, {"I1_36", "05"}, {"I1_20", "1"_dec}});
  // January's income from persons; the stored grid still says 5,00.
  rows.add(2, {{"I1_1", "F"}, {"I1_11", "S"}, {"I1_2", "ALUGUEL"}, {"I1_401", "1000"_dec}});
  rows.add(12, {{"I2_101", "5"_dec}});
  const References none;
  tax::Context context;
  context.today = *Date::from_ymd(2015, 3, 2);
  // read_export_input reads the declaration through StoredRows and computes it under context,
  // written at 9:00:00 on context.today.
  const auto in = read_export_input(rows, context, none, {context.today, 9, 0, 0});
  ASSERT_TRUE(in.has_value());
  const std::string xml = income(*in);
  // 50.000,00 x 27,5 % = 13.750,00, less 10 x 826,15 = 8.261,50, gives 5.488,50 rather than the
  // stored 1,00.
  EXPECT_NE(element(xml, "colecaoRendAcmTitular").find(" totaisImpostoDevidoRRA=\"5.488,50\" "),
            std::string::npos);
  // January's pessoaFisica is the source's 1.000,00, not the stored grid's 5,00.
  EXPECT_NE(element(xml, "janeiro").find(" pessoaFisica=\"1.000,00\" "), std::string::npos);
}

}  // namespace
}  // namespace kx::exchange
