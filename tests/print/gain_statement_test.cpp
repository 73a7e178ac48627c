// The capital-gain statement: golden pages of each kind of sale, the figures the computation
// used (a swap's cost), page breaks in long statements, and print item 6 through FOLHA.
#include <algorithm>
#include <string>
#include <vector>

#include "pages_fixture.h"
#include "print/folha.h"
#include "print/gain_statement.h"

namespace kx::testing::pages {
namespace {

using print::DeclarationPrint;

constexpr const char* kCpf = "12345678909";

Date date(int y, int m, int d) { return *Date::from_ymd(y, m, d); }
std::string t(const char* text) { return text; }

// A sale of table 7 of the taxpayer: number, kind and these values.
store::Row sale(int number, int kind, Values values) {
  values.insert(values.end(), {{"CPF", t(kCpf)},
                               {"CPFALIEN", t(kCpf)},
                               {"BEM_NRO", number},
                               {"TIPO_BEM", kind},
                               {"CPFADQ", t("111.444.777-35")},
                               {"NOME_ADQ", t("JOSE COMPRADOR")}});
  return row(7, values);
}

// A cost part (or share movement) of table 8.
store::Row part(int sale_number, int number, Date when, Decimal cost, Values values = {}) {
  values.insert(values.end(), {{"CPF", t(kCpf)},
                               {"BEM_NRO", sale_number},
                               {"RVAR_NRO", number},
                               {"DATA_CUST", when},
                               {"VALOR_CUST", cost}});
  return row(8, values);
}

// The taxpayer with these sales and cost rows.
DeclarationPrint taxpayer(const std::vector<store::Row>& sales,
                          const std::vector<store::Row>& costs = {}) {
  return with_sales(declaration(kCpf, {{"NOMECONTR", std::string("MARIA DA CONCEIÇÃO"_cp)}}),
                    sales, costs);
}

// What print item 6 prints for the taxpayer: the printer's bytes, and as text.
std::string item6_bytes(const DeclarationPrint& d) {
  MemorySink sink;
  print::Device device(sink);
  print::Page page(device, nao_dos_style());
  print::PageSelection s;
  s.PRIF = 6;
  print::FOLHA(6, page, d, s, 1);
  return sink.bytes;
}
std::string item6(const DeclarationPrint& d) { return as_text(item6_bytes(d)); }

const Values kAddress = {{"RUAIMO", t("RUA")},
                         {"ENDEIMO", t("DAS PALMEIRAS")},
                         {"NUMIMO", t("45")},
                         {"COMPIMO", t("CASA 2")},
                         {"BAIRIMO", t("JARDIM BOTANICO")},
                         {"CEPIMO", t("80210300")},
                         {"MUNICIMO", t("CURITIBA")},
                         {"UFIMO", t("PR")}};

Values with(Values base, const Values& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Real estate bought in 1980 at once, sold in 2014 for cash: the Law 7.713 reduction with its
// percentage, FR1 and FR2.
TEST(GainStatement, RealEstateBoughtAtOnce) {
  const DeclarationPrint d = taxpayer({sale(1, 1, with(kAddress, {
      {"NATUOPER", t("Venda")},
      {"ESPC_BEM", t("CASA RESIDENCIAL DE ALVENARIA COM 180 M2 EM TERRENO DE 400 M2, MATRICULA "
                     "12.345 DO 3O REGISTRO DE IMOVEIS DE CURITIBA, ADQUIRIDA DE PEDRO ALVES")},
      {"DATA_ADQ", date(1980, 5, 10)},
      {"DATA_ALI", date(2014, 6, 15)},
      {"VAL_ALI", "500000.00"_dec},
      {"CUS_ATUAL", "200000.00"_dec},
      {"VAL_CORR", "10000.00"_dec},
      {"IMPPAGO", "5000.00"_dec}}))});
  expect_golden("gain_real_estate_at_once", item6(d));
}

// Real estate bought in three parts, part of the sale reinvested in a home, several buyers.
TEST(GainStatement, RealEstateBoughtInParts) {
  const DeclarationPrint d = taxpayer(
      {sale(1, 1, with(kAddress, {
           {"NATUOPER", t("Venda")},
           {"ESPC_BEM", t("SOBRADO CONSTRUIDO EM ETAPAS")},
           {"PARCOMPRA", t("S")},
           {"DATA_ADQ", date(1985, 3, 1)},
           {"DATA_ALI", date(2014, 9, 20)},
           {"VAL_ALI", "900000.00"_dec},
           {"USA_ART31", t("S")},
           {"VAL_PARTE", "450000.00"_dec},
           {"MAISDE1", t("S")},
           {"CPFNOME", t("111.444.777-35,ANA LIMA,12.345.678/0001-95,IMOBILIARIA SOL LTDA")}}))},
      {part(1, 1, date(1985, 3, 1), "100000.00"_dec),
       part(1, 2, date(1995, 7, 15), "150000.00"_dec),
       part(1, 3, date(2008, 11, 30), "250000.00"_dec)});
  expect_golden("gain_real_estate_in_parts", item6(d));
}

// Other goods of small value: no tax, said so, and the question that exempts it.
TEST(GainStatement, ZeroTax) {
  const DeclarationPrint d = taxpayer({sale(1, 2, {{"NATUOPER", t("Venda")},
                                                   {"ESPC_BEM", t("AUTOMOVEL VW GOL 2010")},
                                                   {"DATA_ADQ", date(2010, 2, 1)},
                                                   {"DATA_ALI", date(2014, 4, 10)},
                                                   {"VAL_ALI", "30000.00"_dec},
                                                   {"CUS_ATUAL", "22000.00"_dec},
                                                   {"PEQ_VALOR", t("S")}})});
  expect_golden("gain_zero_tax", item6(d));
}

// Real estate sold in instalments, three of them received in 2014.
TEST(GainStatement, ThreeInstalments) {
  const DeclarationPrint d = taxpayer({sale(1, 1, with(kAddress, {
      {"NATUOPER", t("Venda")},
      {"ESPC_BEM", t("SALA COMERCIAL 804")},
      {"DATA_ADQ", date(2006, 8, 1)},
      {"DATA_ALI", date(2014, 3, 5)},
      {"VAL_ALI", "600000.00"_dec},
      {"CUS_ATUAL", "250000.00"_dec},
      {"VEN_PRAZO", t("S")},
      {"REC_MES03", "100000.00"_dec},
      {"DIA_REC03", 5},
      {"REC_MES06", "50000.00"_dec},
      {"DIA_REC06", 10},
      {"REC_MES11", "50000.00"_dec},
      {"DIA_REC11", 20},
      {"IMP_PAG03", "3000.00"_dec}}))});
  const std::string text = item6(d);
  expect_golden("gain_three_instalments", text);
  // One line a month received, between the instalments' heading and its closing separator.
  const std::size_t from = text.find(" MES Valor Recebido"), to = text.find("CONSOLIDACAO");
  ASSERT_NE(from, std::string::npos);
  const std::string months = text.substr(from, to - from);
  for (const char* month : {"N|  03 ", "N|  06 ", "N|  11 "})
    EXPECT_NE(months.find(month), std::string::npos) << month;
  EXPECT_EQ(std::count(months.begin(), months.end(), '\n'), 2 + 3 + 1);
}

// Shares sold in two movements, with an acquisition between the balance and the sales: the
// cost of each movement is the one the computation charged.
TEST(GainStatement, SharesWithTwoSaleMovements) {
  const DeclarationPrint d = taxpayer(
      {sale(1, 3, {{"ESPC_BEM", t("PETROLEO NACIONAL S.A.")},
                   {"TIPOPART", 1},
                   {"CGC_SOCIE", t("33000167000101")},
                   {"CID_SOCIE", t("RIO DE JANEIRO")},
                   {"EST_SOCIE", t("RJ")},
                   {"VAL_ALI", "25000.00"_dec},
                   {"VAL_PARTE", "1.25"_dec},
                   {"IMPPAGO", "1000.00"_dec}})},
      {part(1, 1, date(2013, 12, 31), "10000.00"_dec, {{"TIPO_OPER", 1}, {"MOV_ACAO", 1000}}),
       part(1, 2, date(2014, 3, 3), "7000.00"_dec, {{"TIPO_OPER", 2}, {"MOV_ACAO", 300}}),
       part(1, 3, date(2014, 5, 12), Decimal(), {{"TIPO_OPER", 3}, {"MOV_ACAO", 700}}),
       part(1, 4, date(2014, 8, 20), Decimal(), {{"TIPO_OPER", 3}, {"MOV_ACAO", 600}})});
  const std::string text = item6(d);
  expect_golden("gain_shares_two_sales", text);
  // 1,300 shares for 17,000.00: 700 cost 9,153.84 and the rest 7,846.16, which sum to the cost.
  EXPECT_NE(text.find("N|         700         13,0769      9.153,84\n"), std::string::npos);
  EXPECT_NE(text.find("N|         600         13,0769      7.846,16\n"), std::string::npos);
  EXPECT_NE(text.find("N|       1.300         13,0769     17.000,00"), std::string::npos);
}

// A swap with balance payment bought in parts: the cost of the swap is the computation's, from
// its share kept to 8 decimals.
TEST(GainStatement, SwapPrintsTheComputedCost) {
  const DeclarationPrint d = taxpayer(
      {sale(1, 1, with(kAddress, {{"NATUOPER", t("Permuta com recebimento torna")},
                                  {"ESPC_BEM", t("TERRENO PERMUTADO POR APARTAMENTO")},
                                  {"PARCOMPRA", t("S")},
                                  {"DATA_ADQ", date(2010, 1, 10)},
                                  {"DATA_ALI", date(2014, 7, 1)},
                                  {"VAL_ALI", "70000.00"_dec}}))},
      {part(1, 1, date(2010, 1, 10), "100000.00"_dec),
       part(1, 2, date(2012, 6, 1), "100000.00"_dec)});
  ASSERT_EQ(d.sales.size(), 1u);
  EXPECT_EQ(d.sales[0].computed.cost.CUS_TORNA, "51851.85"_dec);
  const std::string text = item6(d);
  expect_golden("gain_swap", text);
  // With the share cut to 4 decimals (0,2592) the cost would be 51.840,00.
  EXPECT_NE(text.find("N| Custo de aquisicao da torna                         51.851,85"),
            std::string::npos);
  EXPECT_NE(text.find("N| Ganho de capital - Resultado 1                      18.148,15"),
            std::string::npos);
}

// The last question of real estate follows the exemption the sale has.
TEST(GainStatement, TheQuestionsFollowTheExemption) {
  const std::string kSmall =
      " O valor dos bens da mesma natureza no mes foi superior a R$35.000,00     Nao";
  const std::string kOther =
      " Voce possui outro imovel como proprietario individual ou em comunhao     Nao\n"
      "N| Nos ultimos cinco anos, voce efetuou outra alienacao a qualquer titulo   Nao";
  const std::string kReinvested =
      " Foi adquirido outro imovel no prazo de 180 dias conforme lei 11.196      ";
  const struct {
    Values answers;
    std::string last;
  } cases[] = {
      {{{"VAL_ALI", "30000.00"_dec}, {"PEQ_VALOR", t("S")}}, kSmall},
      {{{"VAL_ALI", "300000.00"_dec}, {"USU_440", t("N")}}, kOther},  // the single property
      {{{"VAL_ALI", "300000.00"_dec}, {"USU_440", t("S")}}, kReinvested + "Nao"},
      {{{"VAL_ALI", "300000.00"_dec}, {"USA_ART31", t("S")}, {"VAL_PARTE", "90000.00"_dec}},
       kReinvested + "Sim"},
      // Refused above R$ 440.000,00: no exemption.
      {{{"VAL_ALI", "500000.00"_dec}, {"USU_440", t("N")}}, kReinvested + "Nao"},
  };
  for (const auto& c : cases) {
    const DeclarationPrint d = taxpayer({sale(
        1, 1, with(c.answers, {{"DATA_ADQ", date(2000, 1, 5)}, {"DATA_ALI", date(2014, 1, 5)},
                               {"CUS_ATUAL", "20000.00"_dec}}))});
    const std::string text = item6(d);
    const std::string before =
        "N| Houve edificacao, ampliacao, reforma ou adquirido em datas diferentes    Nao\nN|";
    EXPECT_NE(text.find(before + c.last + "\nN|---"), std::string::npos) << c.last << "\n" << text;
  }
}

// An instalment of an earlier year's sale: the deferred values typed, and what 2014 received.
TEST(GainStatement, TheConsolidationOfAnEarlierYearsSale) {
  const DeclarationPrint d = taxpayer({sale(1, 2, {{"ESPC_BEM", t("LANCHA")},
                                                   {"DATA_ALI", date(2012, 5, 10)},
                                                   {"VENDAANT", t("S")},
                                                   {"VEN_PRAZO", t("S")},
                                                   {"PER_TRI", "40.00"_dec},
                                                   {"VAL_ALI", "300000.00"_dec},
                                                   {"VAL_ANTE", "300000.00"_dec},
                                                   {"VAL_DIFE", "200000.00"_dec},
                                                   {"REC_MES02", "50000.00"_dec},
                                                   {"DIA_REC02", 10}})});
  const std::string text = item6(d);
  EXPECT_NE(text.find("N|CONSOLIDACAO              Alienacao           Imposto\n"
                      "N| Valores Totais          300.000,00         18.000,00\n"
                      "N| Diferido anterior       200.000,00         12.000,00\n"
                      "N| Valores  em 2014         50.000,00          3.000,00\n"
                      "N| Diferido p/ 2015        150.000,00          9.000,00\n"),
            std::string::npos)
      << text;
}

TEST(GainStatement, TheRateOfTheTaxFollowsTheParticipation) {
  const struct {
    int TIPOPART;
    std::string rate, kind;
  } cases[] = {{1, "15%", "Acoes"}, {2, "15%", "Quotas"}, {3, "20%", "Fundo I.Imobiliario"}};
  for (const auto& c : cases) {
    const DeclarationPrint d = taxpayer({sale(1, 3, {{"ESPC_BEM", t("FUNDO OU EMPRESA")},
                                                     {"TIPOPART", c.TIPOPART},
                                                     {"DATA_ALI", date(2014, 2, 1)},
                                                     {"VAL_ALI", "90000.00"_dec},
                                                     {"CUS_ATUAL", "50000.00"_dec}})});
    const std::string text = item6(d);
    EXPECT_NE(text.find("N| Imposto devido    " + c.rate), std::string::npos) << c.TIPOPART;
    EXPECT_NE(text.find("N| " + c.kind + " "), std::string::npos) << c.TIPOPART;
    // Only shares ("Acoes") offset the tax withheld under Law 11.033.
    EXPECT_EQ(text.find("Imposto devido apos compensacao") != std::string::npos, c.TIPOPART == 1);
  }
}

// A purchase in many parts does not fit one page: every page holds at most 60 lines under the
// statement's header, and a list going on on the next page repeats its heading.
TEST(GainStatement, LongStatementsBreakUnderTheHeader) {
  std::vector<store::Row> parts;
  for (int n = 1; n <= 40; ++n)
    parts.push_back(part(1, n, date(1970 + n, 1 + n % 12, 10), Decimal(10000 + 1000 * n)));
  const DeclarationPrint d = taxpayer({sale(1, 1,
                                            with(kAddress, {{"NATUOPER", t("Venda")},
                                                            {"ESPC_BEM", t("CHACARA")},
                                                            {"PARCOMPRA", t("S")},
                                                            {"DATA_ADQ", date(1971, 2, 10)},
                                                            {"DATA_ALI", date(2014, 12, 1)},
                                                            {"VAL_ALI", "2000000.00"_dec},
                                                            {"VEN_PRAZO", t("S")},
                                                            {"REC_MES12", "500000.00"_dec}}))},
                                      parts);
  const std::string bytes = item6_bytes(d);
  const std::vector<print::StreamPage> pages = print::stream_pages(bytes);
  ASSERT_GE(pages.size(), 2u);
  bool repeated = false;
  for (const print::StreamPage& p : pages) {
    EXPECT_LE(p.size(), 60u);
    ASSERT_GE(p.size(), 4u);
    EXPECT_TRUE(p[0].text.starts_with(" Nome: MARIA")) << p[0].text;
    EXPECT_TRUE(p[2].text.starts_with(" DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL N.  1"));
    if (&p != &pages.front())
      repeated = repeated || p[4].text == " DESDOBRAMENTO DO CUSTO DE AQUISICAO" ||
                 p[4].text == " APURACAO DE GANHOS";
  }
  EXPECT_TRUE(repeated);
  // Nothing is left out: the last part, the month received and the consolidation.
  const std::string text = as_text(bytes);
  EXPECT_NE(text.find("N| 2010   05            50.000,00"), std::string::npos);
  EXPECT_NE(text.find("N|  12      500.000,00"), std::string::npos);
  EXPECT_NE(text.find("N|CONSOLIDACAO"), std::string::npos);
}

// Print item 6: every sale of kinds 1 to 3 (none of a kind left blank) in number order, each from a new sheet; FOLHA 6 as a
// declaration's page prints nothing and tells nothing.
TEST(GainStatement, Item6PrintsEverySaleInNumberOrder) {
  const DeclarationPrint d =
      taxpayer({sale(2, 2, {{"ESPC_BEM", t("BARCO")}, {"DATA_ALI", date(2014, 1, 5)},
                            {"VAL_ALI", "90000.00"_dec}, {"CUS_ATUAL", "80000.00"_dec}}),
                sale(1, 1, {{"ESPC_BEM", t("CASA")}, {"DATA_ADQ", date(2000, 1, 5)},
                            {"DATA_ALI", date(2014, 1, 5)}, {"VAL_ALI", "90000.00"_dec},
                            {"CUS_ATUAL", "80000.00"_dec}}),
                sale(3, 5, {{"ESPC_BEM", t("OUTRO")}, {"VAL_ALI", "90000.00"_dec}}),
                sale(4, 0, {{"ESPC_BEM", t("SEM TIPO")}, {"VAL_ALI", "90000.00"_dec}})});
  ASSERT_EQ(d.sales.size(), 4u);
  std::vector<std::string> printed;
  const std::string bytes = item6_bytes(d);
  for (const print::StreamPage& p : print::stream_pages(bytes))
    printed.push_back(p.at(2).text + "|" + p.at(7).text);
  EXPECT_EQ(printed,
            (std::vector<std::string>{
                " DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL N.  1  BENS IMOVEIS|   CASA",
                " DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL N.  2  BENS MOVEIS|   BARCO"}));
  EXPECT_TRUE(bytes.ends_with("\f\r")) << "each statement ends with a page break";
  // A house without its address: no separators of an empty CEP.
  EXPECT_EQ(print::stream_pages(bytes).front().at(9).text, "");

  MemorySink none;
  print::Device other(none);
  print::Page declaration_page(other, nao_dos_style());
  print::FOLHA(6, declaration_page, d, print::PageSelection{}, 1);
  EXPECT_EQ(none.bytes, "");
  EXPECT_EQ(print::report_status(6, print::PageSelection{}), "") << "nor says it prints";
}

}  // namespace
}  // namespace kx::testing::pages
