// Pages 3 (assets and debts), 4 (summary and balance) and 5 (consistency check).
#include <algorithm>
#include <sstream>
#include <variant>

#include "pages_fixture.h"
#include "print/declaration_pages.h"
#include "tax/balance.h"
#include "tax/fields.h"

namespace kx::testing::pages {
namespace {

using print::DeclarationPrint;
using print::PageSelection;
using Pagina = void (*)(print::Page&, const DeclarationPrint&, const PageSelection&);

// Prints one page function into memory and returns it through as_text. The header kind is chosen
// with final estate first, then departure, else annual, so a declaration flagged as both prints as
// a final estate.
std::string print_page(Pagina pagina, const DeclarationPrint& d, const PageSelection& s = {}) {
  MemorySink sink;
  print::Device device(sink);
  print::Page page(device, nao_dos_style());
  page.header = {d.text("NOMECONTR"), d.CPF,
                 d.final_estate() ? print::PageHeader::Kind::final_estate
                 : d.departure()  ? print::PageHeader::Kind::departure
                                  : print::PageHeader::Kind::annual};
  pagina(page, d, s);
  return as_text(sink.bytes);
}

// A row of table 4. Passing {} for before and after gives a row without values, which the page
// joins to the following row of the same item. `more` carries extra fields such as property or
// country ones.
store::Row asset(int item, int code, const std::string& description, Decimal before, Decimal after,
                 Values more = {}) {
  more.insert(
      more.end(),
      {{"I7_1", item}, {"I7_5", code}, {"I7_2", description}, {"I7_3", before}, {"I7_4", after}});
  return row(4, more);
}

// The same for table 5, debts, without extra fields.
store::Row debt(int item, int code, const std::string& description, Decimal before, Decimal after) {
  return row(
      5,
      {{"I8_1", item}, {"I8_5", code}, {"I8_2", description}, {"I8_3", before}, {"I8_4", after}});
}

std::string text_of(char c, std::size_t n) { return std::string(n, c); }

// Sets values of the computation by field name.
void set(tax::Result& r, std::initializer_list<std::pair<const char*, Decimal>> values) {
  // Every name must be a Decimal field of the result: std::get throws std::bad_variant_access for
  // a field of another type.
  for (const auto& [name, value] : values) *std::get<Decimal*>(*tax::field(r, name)) = value;
}

// The balance of the declaration's computation as the consistency check computes it, from the
// lines already in `d.computed` and the amounts entered in its rows.
void settle_balance(DeclarationPrint& d) {
  // Only the registry and summary entries the balance reads are filled, from d's rows and its
  // already computed gains. tax::balance then writes its results into d.computed. Call it after
  // `set` and after any direct change to the gains totals, since it reads both.
  tax::Declaration in;
  // Anything but "N", a blank field included, is balanced as "S".
  in.registry.USAPADRAO = d.is("USAPADRAO", "N") ? "N" : "S";
  in.registry.SO_SIMPLES = d.text("SO_SIMPLES");
  in.registry.SOMAG = d.text("SOMAG");
  for (const char* name : {"OUTREC", "OUTRDES", "PREJVEN1", "DESPNAO", "IMPOANTER"})
    *std::get<Decimal*>(*tax::field(in.summary, name)) = d.number(name);
  // Read as a decimal and cut to an int.
  in.summary.INDALERTA = static_cast<int>(d.number("INDALERTA").to_int());
  // The totals tests assign directly on d.computed.gains.totals are copied here, so they must be
  // set before this call.
  const gains::Totals& g = d.computed.gains.totals;
  in.summary.VALFUTUR = g.VALFUTUR;
  in.summary.CUSTOANT = g.CUSTOANT;
  in.summary.CUSTOANO = g.CUSTOANO;
  in.summary.ENTRADGP = g.ENTRADGP;
  in.summary.ISENTNAO = g.ISENTNAO;
  tax::balance(in, d.computed);
}

// --- Page 3 ---------------------------------------------------------------------------------

TEST(PagesBack, FinalEstateAssetsWithJoinedDescriptionRealEstateAndCountries) {
  // Final estate with spouse (CONJPAD S) and an inventory CPF. It has a description over three
  // rows, property details on the first row, and a foreign account whose country code resolves
  // through country_name.
  DeclarationPrint d =
      declaration("12345678909",
                  {{"NOMECONTR", std::string("ESPÓLIO DE JOSÉ"_cp)},
                   {"CONJPAD", std::string("S")},
                   {"I9_2", "1234.56"_dec},
                   {"I13_1C", "30000.00"_dec},
                   {"I13_2C", "1000.00"_dec},
                   {"I13_3C", "500.00"_dec},
                   {"I13_4C", "29265.44"_dec},
                   {"I13_5C", "0.00"_dec}},
                  {{"DECFINAL", std::string("S")}, {"CPFINVENT", std::string("98765432100")}});
  // Only code 249 has a name; any other code gives an empty name.
  d.country_name = [](std::string_view code) {
    return code == "249" ? std::string("ESTADOS UNIDOS") : std::string();
  };
  // A house described over three rows, the first with the item, the code and the property.
  d.assets = {
      asset(1, 11,
            "CASA RESIDENCIAL SITUADA NA RUA DAS FLORES, 120, JARDIM AMERICA, SAO PAULO - SP,", {},
            {},
            {{"ENDEIMO", std::string("RUA DAS FLORES")},
             {"NUMIMO", std::string("120")},
             {"BAIRIMO", std::string("JARDIM AMERICA")},
             {"UFIMO", std::string("SP")},
             {"MUNICIMO", std::string("SAO PAULO")},
             {"CEPIMO", std::string("01234567")},
             {"REGISTRO", std::string("S")},
             {"MATRICU", std::string("MATRICULA 12.345 FICHA 01 DO 2o REGISTRO")},
             {"LIVRORG", std::string("LIVRO 2-RG")},
             {"CARTORIO", std::string("2o OFICIAL DE REGISTRO DE IMOVEIS DE SP")},
             {"AREAIMO", "250.5"_dec},
             {"UNIDADE", std::string("S")}}),
      asset(0, 0, "ADQUIRIDA EM 15/03/2005 DE JOSE DA SILVA, CPF 111.222.333-44, PELO VALOR DE", {},
            {}),
      asset(0, 0, "R$ 150.000,00.", "150000.00"_dec, "180000.00"_dec),
      asset(2, 61, "CONTA CORRENTE NO BANK OF AMERICA", "10000.00"_dec, "12000.00"_dec,
            {{"I7_8", std::string("249")}, {"I7_7", std::string("S")}}),
      asset(3, 21, "AUTOMOVEL VW GOL 2010", "20000.00"_dec, {}),
  };
  // Compared with the golden file; setting KX_WRITE_GOLDEN rewrites it instead.
  d.debts = {debt(1, 11, "EMPRESTIMO NO BANCO DO BRASIL", "5000.00"_dec, "3000.00"_dec)};
  expect_golden("back_assets_final_estate", print_page(print::PAGINA3, d));
}

TEST(PagesBack, LongDescriptionContinuesAfterSubtotalOnNewPage) {
  DeclarationPrint d = declaration("12345678909",
                                   {{"NOMECONTR", std::string("MARIA DE SOUZA")},
                                    {"CONJPAD", std::string("N")},
                                    {"I9_2", "800.00"_dec},
                                    {"I13_1C", "20000.00"_dec},
                                    {"I13_4C", "19200.00"_dec}},
                                   {{"DECSAIDA", std::string("S")}});
  // Fifteen short assets fill page 3 before the long one starts.
  for (int i = 1; i <= 15; ++i)
    d.assets.push_back(asset(i, 61, "APLICACAO FINANCEIRA NUMERO " + std::to_string(i),
                             Decimal(1000 * i), Decimal(1100 * i)));
  std::string description;
  // Five runs of 89 letters, each followed by a space, then 40 more: 5 × 90 + 40 = 490 characters
  // in one description.
  for (char c = 'A'; c <= 'E'; ++c) description += text_of(c, 89) + " ";
  description += text_of('F', 40);
  d.assets.push_back(asset(16, 41, description, "500.00"_dec, "600.00"_dec));
  expect_golden("back_assets_long_description", print_page(print::PAGINA3, d));
}

TEST(PagesBack, DebtsCrossingAPageCarryTheirSubtotal) {
  // The debts fill page 3: the subtotal of those printed, the header of the new page and the
  // heading again, then the rest and the total of all.
  DeclarationPrint d = declaration("12345678909", {{"NOMECONTR", std::string("MARIA DE SOUZA")},
                                                   {"CONJPAD", std::string("N")}});
  // Before amounts 100·i and after amounts 10·i; since 1 + … + 30 = 465, the final totals are
  // 46.500,00 and 4.650,00.
  for (int i = 1; i <= 30; ++i)
    d.debts.push_back(debt(i, 11, "EMPRESTIMO NUMERO " + std::to_string(i), Decimal(100 * i),
                           Decimal(10 * i)));
  expect_golden("back_debts_across_pages", print_page(print::PAGINA3, d));
}

// The range 11 to 19 keeps items by their code. The apartment (11) keeps its continuation row of
// code 0, whose values 90.000,00 print with it. The terrain (12) stays, and the car (21) is
// dropped.
TEST(PagesBack, CodeRangeSelectsWholeAssetsByTheirCode) {
  DeclarationPrint d = declaration("12345678909", {{"NOMECONTR", std::string("ANA")}});
  d.assets = {
      asset(1, 11, "APARTAMENTO NA RUA A,", {}, {}),
      asset(0, 0, "ADQUIRIDO EM 2001", "90000.00"_dec, "90000.00"_dec),
      asset(2, 21, "AUTOMOVEL", "30000.00"_dec, "25000.00"_dec),
      asset(3, 12, "TERRENO", "10000.00"_dec, "10000.00"_dec),
  };
  PageSelection s;
  s.QUEPAG = 8;
  s.CSOPAG = false;
  s.NDESINI = 11;
  s.NDESFIM = 19;
  const std::string text = print_page(print::PAGINA3, d, s);
  EXPECT_NE(text.find("APARTAMENTO NA RUA A, ADQUIRIDO EM 2001"), std::string::npos) << text;
  EXPECT_NE(text.find("TERRENO"), std::string::npos) << text;
  EXPECT_EQ(text.find("AUTOMOVEL"), std::string::npos) << text;
  EXPECT_NE(text.find("90.000,00"), std::string::npos) << text;
  // Without the range every asset prints.
  EXPECT_NE(print_page(print::PAGINA3, d).find("AUTOMOVEL"), std::string::npos);
}

// A property of a final estate whose address no longer fits ends the page below its values: the
// subtotal there counts them.
TEST(PagesBack, SubtotalAbovePropertyAddressCountsItsValues) {
  // Fifteen accounts of 1.000,00 and 1.100,00 give 15.000,00 and 16.500,00. Adding the house's
  // 500,00 and 600,00 gives the expected subtotal of 15.500,00 and 17.100,00, which proves the
  // house is counted above its address.
  DeclarationPrint d = declaration("12345678909", {{"NOMECONTR", std::string("ESPOLIO")}},
                                   {{"DECFINAL", std::string("S")}});
  for (int i = 1; i <= 15; ++i)
    d.assets.push_back(asset(i, 61, "CONTA " + std::to_string(i), Decimal(1000), Decimal(1100)));
  d.assets.push_back(asset(16, 11, "CASA", "500.00"_dec, "600.00"_dec,
                           {{"ENDEIMO", std::string("RUA DAS FLORES")}}));
  const std::string text = print_page(print::PAGINA3, d);
  const std::size_t subtotal = text.find("SUBTOTAL");
  ASSERT_NE(subtotal, std::string::npos) << text;
  EXPECT_LT(text.find("CASA"), subtotal) << text;
  EXPECT_GT(text.find("LOGRADOURO RUA DAS FLORES"), subtotal) << text;
  // The subtotal line is the word, 97 blanks, the before amount, 7 blanks and the after amount.
  EXPECT_EQ(text.substr(subtotal, text.find('\n', subtotal) - subtotal),
            "SUBTOTAL" + std::string(97, ' ') + "15.500,00" + std::string(7, ' ') + "17.100,00")
      << text;
}

// A row without values joins the next only when that row carries no other item number; an
// entry without a description still shows its values.
TEST(PagesBack, RowsWithoutValuesJoinOnlyTheirOwnItem) {
  // The terrain has no values, but the next row has item 2, so the two stay apart. Asset 3 has an
  // empty description, yet its line still shows item 3, code 61 and its values. The first debt row
  // has no values and is continued by an item-0 row, so the two print as one line.
  DeclarationPrint d = declaration("12345678909", {{"NOMECONTR", std::string("ANA")}});
  d.assets = {
      asset(1, 11, "TERRENO RECEBIDO SEM VALOR", {}, {}),
      asset(2, 21, "AUTOMOVEL", "100.00"_dec, "200.00"_dec),
      asset(3, 61, "", "300.00"_dec, "400.00"_dec),
  };
  d.debts = {debt(1, 11, "PARTE UM DA DIVIDA", {}, {}), debt(0, 0, "E PARTE DOIS", "5.00"_dec, {})};
  const std::string text = print_page(print::PAGINA3, d);
  // The whole line containing `part`, or empty when absent. For the first line rfind gives npos,
  // and npos + 1 wraps to 0.
  const auto line_with = [&](std::string_view part) {
    const std::size_t at = text.find(part);
    if (at == std::string::npos) return std::string();
    const std::size_t start = text.rfind('\n', at) + 1;
    return text.substr(start, text.find('\n', at) - start);
  };
  EXPECT_EQ(line_with("TERRENO").find("AUTOMOVEL"), std::string::npos) << text;
  EXPECT_NE(line_with("AUTOMOVEL").find("200,00"), std::string::npos) << text;
  EXPECT_NE(line_with("300,00").find("    3  61"), std::string::npos) << text;
  EXPECT_NE(line_with("PARTE UM DA DIVIDA E PARTE DOIS").find("5,00"), std::string::npos) << text;
}

// No assets and no debts, with the inventory holder's CPF, name and address in the summary.
TEST(PagesBack, EmptyAssetsDebtsAndSpouseWithEstateInInventory) {
  DeclarationPrint d =
      declaration("12345678909", {{"NOMECONTR", std::string("PEDRO")}},
                  {{"CPFINVENT", std::string("98765432100")},
                   {"NOMINVENT", std::string("JOANA INVENTARIANTE")},
                   {"ENDINVENT", std::string("RUA DO INVENTARIO, 10 - CAMPINAS - SP")}});
  PageSelection s;
  s.QUEIMP = 2;
  expect_golden("back_assets_empty", print_page(print::PAGINA3, d, s));
}

// --- Page 4 ---------------------------------------------------------------------------------

TEST(PagesBack, SimplifiedModelWithTaxToPayAndFullBalance) {
  // Simplified model with automatic debit and three quotas. The computed lines are set by hand,
  // then the balance is settled from them plus 5.000,00 of VALFUTUR and the 70.000,00 of OUTRDES.
  DeclarationPrint d = declaration("12345678909",
                                   {{"NOMECONTR", std::string("CARLOS LIMA")},
                                    {"USAPADRAO", std::string("S")},
                                    {"DEBITAUT", std::string("S")},
                                    {"BANCO", std::string("001")},
                                    {"AGENCIA", std::string("123456")},
                                    {"CONTACO", std::string("000000012345601")},
                                    {"SOMAG", std::string("N")}},
                                   {{"I13_01", "60000.00"_dec},
                                    {"I13_03", "10000.00"_dec},
                                    {"I13_49", "2000.00"_dec},
                                    {"I13_08", "72000.00"_dec},
                                    {"DESPADRAO", "14400.00"_dec},
                                    {"I13_20", "57600.00"_dec},
                                    {"I13_26", "5400.00"_dec},
                                    {"I13_27", "3000.00"_dec},
                                    {"I13_29", "400.00"_dec},
                                    {"I13_35", "3400.00"_dec},
                                    {"I13_36", "2000.00"_dec},
                                    {"I13_37", "666.66"_dec},
                                    {"QTD_QUOTA", 3},
                                    {"OUTRDES", "70000.00"_dec},
                                    {"INDALERTA", 10}});
  set(d.computed, {{"I13_08", "72000.00"_dec},
                   {"I13_35", "3400.00"_dec},
                   {"DESPADRAO", "14400.00"_dec},
                   {"DESPDECLA", "1500.00"_dec},
                   {"EMPREST", "1000.00"_dec}});
  // Set before settle_balance, which copies it into the balance input.
  d.computed.gains.totals.VALFUTUR = "5000.00"_dec;
  settle_balance(d);
  expect_golden("back_summary_simplified_balance", print_page(print::PAGINA4, d));
}

// No settle_balance here: page 4 prints the computed fields as set, with the assets and debts
// feeding the patrimony evolution.
TEST(PagesBack, CompleteModelWithRefundAndPatrimonyEvolution) {
  DeclarationPrint d = declaration("12345678909",
                                   {{"NOMECONTR", std::string("BEATRIZ COSTA")},
                                    {"USAPADRAO", std::string("N")},
                                    {"BANCO", std::string("341")},
                                    {"AGENCIA", std::string("04567")},
                                    {"CONTACO", std::string("000000098765401")}},
                                   {{"I13_01", "100000.00"_dec},
                                    {"I13_08", "100000.00"_dec},
                                    {"I13_09", "5000.00"_dec},
                                    {"I13_12", "2275.08"_dec},
                                    {"I13_13", "3375.83"_dec},
                                    {"I13_14", "8000.00"_dec},
                                    {"I13_19", "18650.91"_dec},
                                    {"I13_20", "81349.09"_dec},
                                    {"I13_21", "11406.44"_dec},
                                    {"I13_23", "11406.44"_dec},
                                    {"I13_24", "1000.00"_dec},
                                    {"I13_26", "10406.44"_dec},
                                    {"I13_27", "12000.00"_dec},
                                    {"I13_35", "12000.00"_dec},
                                    {"I13_38", "1593.56"_dec},
                                    {"I13_44", "3000.00"_dec},
                                    {"I13_45", "1500.00"_dec},
                                    {"I13_46", "150.00"_dec}});
  d.assets = {asset(1, 11, "CASA", "200000.00"_dec, "200000.00"_dec),
              asset(2, 61, "CONTA CORRENTE", "5000.00"_dec, "25000.00"_dec)};
  d.debts = {debt(1, 11, "FINANCIAMENTO", "50000.00"_dec, "40000.00"_dec)};
  PageSelection s;
  s.QUEIMP = 2;
  s.LIMPBAL = false;
  expect_golden("back_summary_complete_evolution", print_page(print::PAGINA4, d, s));
}

// Every receipt of the balance and of the check is a term of RECEITA, every expense of the
// balance one of DESPESA: the rows add up to the totals printed below them.
TEST(PagesBack, BalanceRowsAddUpToTheTotalsOfTheCheck) {
  // Fills every source the balance draws from: summary amounts, computed lines, gains, variable
  // income and rural. A row missing from the printed balance would therefore change the column
  // sums below.
  DeclarationPrint d = declaration(
      "12345678909", {{"NOMECONTR", std::string("ANA")}, {"USAPADRAO", std::string("N")}},
      {{"OUTREC", "700.00"_dec},
       {"IMPOANTER", "90.00"_dec},
       {"DESPNAO", "300.00"_dec},
       {"PREJVEN1", "40.00"_dec},
       {"OUTRDES", "2000.00"_dec},
       {"INDALERTA", 10}});
  set(d.computed, {{"I13_08", "40000.00"_dec},
                   {"I13_44", "3000.00"_dec},
                   {"I13_45", "2500.00"_dec},
                   {"I4_03", "200.00"_dec},
                   {"I13_34", "120.00"_dec},
                   {"I13_46", "75.00"_dec},
                   {"I13_47", "33.00"_dec},
                   {"I13_48", "11.00"_dec},
                   {"I13_35", "4000.00"_dec},
                   {"EXGSUSP", "800.00"_dec},
                   {"I13_09", "1500.00"_dec},
                   {"I13_12", "2275.08"_dec},
                   {"I13_18", "100.00"_dec},
                   {"DESPDECLA", "6000.00"_dec},
                   {"EMPREST", "1000.00"_dec},
                   {"I10_1", "5000.00"_dec},
                   {"I10_2", "10.00"_dec},
                   {"I9_2", "1200.00"_dec},
                   {"I9_3", "1500.00"_dec}});
  d.computed.gains.totals.ENTRADGP = "900.00"_dec;
  d.computed.gains.totals.ISENTNAO = "60.00"_dec;
  d.computed.gains.totals.CUSTOANT = "700.00"_dec;
  d.computed.gains.totals.VALFUTUR = "250.00"_dec;
  d.computed.variable_income.totals.LUCRRVA = "44.00"_dec;
  d.computed.rural.EMPRUR = "66.00"_dec;
  settle_balance(d);
  // A zero RECEITA would let the sums below match trivially, with zero against zero.
  ASSERT_FALSE(d.computed.RECEITA.is_zero());

  // The amount at [col, col + 14) of each line from `first` up to the line holding `last`.
  const auto column_sum = [](const std::string& text, std::string_view first, std::string_view last,
                             std::size_t col) {
    // Starts at the beginning of the line holding `first` and stops before the line holding
    // `last`. It adds the 14 characters from col + 2 of each line longer than col + 2. Every such
    // line must hold a number in Brazilian format there.
    Decimal sum;
    std::istringstream lines(text.substr(text.rfind('\n', text.find(first)) + 1));
    for (std::string line; std::getline(lines, line);) {
      if (line.find(last) != std::string::npos) break;
      if (line.size() > col + 2) sum += *Decimal::parse_br(line.substr(col + 2, 14));
    }
    return sum;
  };
  const std::string balance = print_page(print::PAGINA4, d);
  // On page 4 receipts sit at column 26 and expenses at 64; page 5 lists receipts at column 49 and
  // ends them at an upper-case total.
  EXPECT_EQ(column_sum(balance, "Rendimentos tributaveis", "Total das RECEITAS", 26),
            d.computed.RECEITA)
      << balance;
  EXPECT_EQ(column_sum(balance, "Rendimentos tributaveis", "Total das RECEITAS", 64),
            d.computed.DESPESA)
      << balance;
  const std::string check = print_page(print::PAGINA5, d);
  EXPECT_EQ(column_sum(check, "Rendimentos tributaveis", "TOTAL DAS RECEITAS", 49),
            d.computed.RECEITA)
      << check;
}

// --- Page 5 ---------------------------------------------------------------------------------

TEST(PagesBack, CheckWithoutReceiptsShowsBlankSharesAndTheCashProblem) {
  // Nothing received and 300,00 of IMPOANTER going out leaves a balance of -300,00, the cash
  // problem the page must report.
  DeclarationPrint d = declaration("12345678909", {{"NOMECONTR", std::string("SEM RENDA")}},
                                   {{"IMPOANTER", "300.00"_dec}, {"INDALERTA", 10}});
  settle_balance(d);
  ASSERT_EQ(d.computed.SALDO, "-300.00"_dec);
  expect_golden("back_check_no_receipts", print_page(print::PAGINA5, d));
}

// The complete model, with 80.000,00 received against 28.000,00 of declared expenses and one house
// as an asset.
TEST(PagesBack, CheckOfCompleteModelWithHighReserveAndAdvice) {
  DeclarationPrint d = declaration(
      "12345678909", {{"NOMECONTR", std::string("JULIA RAMOS")}, {"USAPADRAO", std::string("N")}},
      {{"INDALERTA", 10}, {"IMPOANTER", "120.00"_dec}});
  d.assets = {asset(1, 11, "CASA", "100000.00"_dec, "100000.00"_dec)};
  set(d.computed, {{"I13_08", "80000.00"_dec},
                   {"I13_44", "5000.00"_dec},
                   {"I13_09", "4000.00"_dec},
                   {"I13_11T", "1000.00"_dec},
                   {"I13_12", "2275.08"_dec},
                   {"I13_13T", "3000.00"_dec},
                   {"I13_14", "25000.00"_dec},
                   {"I13_27", "6000.00"_dec},
                   {"I13_29", "500.00"_dec},
                   {"I13_35", "6500.00"_dec},
                   {"I13_46", "150.00"_dec},
                   {"DESPDECLA", "28000.00"_dec},
                   {"NTOTEMPREG", "9000.00"_dec},
                   {"NOUTROS", "200.00"_dec}});
  d.computed.gains.totals.VALFUTUR = "1000.00"_dec;
  settle_balance(d);
  expect_golden("back_check_high_reserve", print_page(print::PAGINA5, d));
}

// The lines below the reserve, by the reserve and what is declared.
TEST(PagesBack, CheckAdviceByReserve) {
  // Matched as exact substrings, so their spacing and punctuation must match the page byte for
  // byte.
  constexpr std::string_view kShort = "Atencao. O valor esta inferior aos 10.00% ,estabelecido.";
  constexpr std::string_view kCash = "ATENCAO!  ESSA DECLARACAO ESTA COM PROBLEMAS DE CAIXA.";
  constexpr std::string_view kHigh = "% da receita esta alto.";
  constexpr std::string_view kUseCash = "Use dinheiro em poder do contribuinte.";
  constexpr std::string_view kUpkeep = "Recomenda-se lancar as despesas para a manutencao";
  constexpr std::string_view kPersonal = "despesas nao declaradas nos gastos pessoais.";
  constexpr std::string_view kLiving = "despesas nao declaradas nos gastos para viver.";
  constexpr std::string_view kMedical = "Despesas medicas c/ % alto.";
  struct Case {
    const char* name;
    Decimal receipts, upkeep, personal, medical;
    int alert, asset_code;
    std::vector<std::string_view> shown;
  };
  // Receipts go to I13_08, upkeep to DESPNAO, personal spending to OUTRDES and medical to I13_14.
  // An asset code of 0 means no asset. With 1.000,00 received, 950,00 spent is the case below the
  // alert, 1.200,00 the deficit, and 900,00 the case at the alert, which already counts as high.
  // 250,01 of medical expenses is just above a quarter.
  const Case cases[] = {
      {"reserve below the alert", "1000.00"_dec, {}, "950.00"_dec, {}, 10, 0, {kShort}},
      {"deficit", "1000.00"_dec, {}, "1200.00"_dec, {}, 10, 0, {kCash}},
      {"reserve at the alert", "1000.00"_dec, {}, "900.00"_dec, {}, 10, 0, {kHigh}},
      {"upkeep and personal",
       "1000.00"_dec,
       "100.00"_dec,
       "100.00"_dec,
       {},
       10,
       0,
       {kHigh, kUseCash}},
      {"property without upkeep", "1000.00"_dec, {}, {}, {}, 10, 11, {kHigh, kUpkeep, kPersonal}},
      {"personal without upkeep", "1000.00"_dec, {}, "100.00"_dec, {}, 10, 28, {kHigh, kUpkeep}},
      {"no property (code 29)", "1000.00"_dec, "0.00"_dec, "100.00"_dec, {}, 10, 29, {kHigh}},
      {"upkeep without personal", "1000.00"_dec, "100.00"_dec, {}, {}, 10, 0, {kHigh, kLiving}},
      {"medical above a quarter",
       "1000.00"_dec,
       "100.00"_dec,
       "100.00"_dec,
       "250.01"_dec,
       10,
       0,
       {kHigh, kUseCash, kMedical}},
      {"nothing at all, no alert", {}, {}, {}, {}, 0, 0, {}},
  };
  // Every case checks all eight messages: each listed one must appear and each other one must not.
  const std::string_view all[] = {kShort,  kCash,     kHigh,   kUseCash,
                                  kUpkeep, kPersonal, kLiving, kMedical};
  for (const Case& c : cases) {
    DeclarationPrint d =
        declaration("12345678909", {{"NOMECONTR", std::string("X")}},
                    {{"DESPNAO", c.upkeep}, {"OUTRDES", c.personal}, {"INDALERTA", c.alert}});
    // Only a nonzero code adds an asset, with values of 1,00.
    if (c.asset_code) d.assets = {asset(1, c.asset_code, "BEM", "1.00"_dec, "1.00"_dec)};
    set(d.computed, {{"I13_08", c.receipts}, {"I13_14", c.medical}});
    settle_balance(d);
    const std::string text = print_page(print::PAGINA5, d);
    for (std::string_view line : all) {
      const bool shown = std::find(c.shown.begin(), c.shown.end(), line) != c.shown.end();
      EXPECT_EQ(text.find(line) != std::string::npos, shown) << c.name << ": " << line << "\n"
                                                             << text;
    }
  }
}

}  // namespace
}  // namespace kx::testing::pages
