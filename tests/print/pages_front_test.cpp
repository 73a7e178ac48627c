/*
 * Checks the front pages of the printed declaration by printing PAGINA1, PAGINA2, PAGINA17 and
 * some of their sections into a MemorySink, then comparing the text with a named golden or
 * searching it for exact lines and page markers. Helpers build each case: taxpayer() gives the
 * holder's main record, and rows of tables 2, 3, 6 and 12 hold income, persons, payments and
 * monthly values, each tagged with the holder's CPF. Every printed() call starts from a fresh
 * sink, device and page.
 */
#include <functional>

#include "pages_fixture.h"
#include "print/declaration_pages.h"
#include "print/folha.h"
#include "print/front_sections.h"

namespace kx::testing::pages {
namespace {

using print::DeclarationPrint;
using print::PageSelection;
using PageFunction = void (*)(print::Page&, const DeclarationPrint&, const PageSelection&);

Date date(int y, int m, int d) { return *Date::from_ymd(y, m, d); }

// The pages `write` prints from a fresh sheet, as text.
std::string printed(const std::function<void(print::Page&)>& write) {
  MemorySink sink;
  print::Device device(sink);
  print::Page page(device, nao_dos_style());
  write(page);
  // as_text renders the device's bytes with markers such as "--- page 2 ---", which the tests
  // below use to tell whether a new sheet was started.
  return as_text(sink.bytes);
}

// Sets page.header from the declaration before the page function runs, as the fixture test does by
// hand before CABEC_PAG; tests that call a section directly get no header.
std::string printed(PageFunction pages, const DeclarationPrint& d, const PageSelection& s) {
  return printed([&](print::Page& page) {
    page.header = print::page_header(d);
    pages(page, d, s);
  });
}

PageSelection selection(int QUEIMP, int QUEPAG) {
  PageSelection s;
  s.QUEIMP = QUEIMP;
  s.QUEPAG = QUEPAG;
  return s;
}

// The holder's main record: identification, address, contact, occupation, spouse, rectification
// and bank values, the same for every declaration built below; the accented name is given with the
// _cp literal.
Values taxpayer() {
  return {{"NOMECONTR", std::string("MARIA DA CONCEIÇÃO"_cp)},
          {"TIPOEND", std::string("RUA")},
          {"ENDERECO", std::string("DAS FLORES")},
          {"NUMERO", std::string("120")},
          {"COMPLEM", std::string("APTO 31")},
          {"BAIRRO", std::string("CENTRO")},
          {"CEP", std::string("01310100")},
          {"MUNICIPIO", std::string("SAO PAULO")},
          {"UF", std::string("SP")},
          {"DDDTEL", std::string("11")},
          {"TELEFO", std::string("987654321")},
          {"EMAIL", std::string("maria@exemplo.com.br")},
          {"NASCIMENTO", date(1970, 5, 12)},
          {"TITULO", std::string("1234567890123")},
          {"CODAT", std::string("11")},
          {"DESCRAT", std::string("EMPREGADO DO SETOR PRIVADO")},
          {"CDPRO", std::string("212")},
          {"OCUPACAO", std::string("CONTADOR")},
          {"CPFCONJU", std::string("11144477735")},
          {"ESTATUS", 3},
          {"NOMEAG", std::string("ANA")},
          {"RETIFICA", std::string("S")},
          {"NRORECIBO", std::string("123456789012")},
          {"RECIBOANT", std::string("111111111111")},
          {"NOVOEND", std::string("N")},
          {"USAPADRAO", std::string("N")},
          {"BANCO", std::string("341")},
          {"AGENCIA", std::string("123456")},
          {"CONTACO", std::string("000001234567")},
          {"DEBITAUT", std::string("S")}};
}

constexpr const char* kCpf = "12345678909";
// A dependant's CPF, used for a person row and again in I1_8 or CPFDEPEN to tie income and monthly
// rows to that person.
constexpr const char* kChildCpf = "52998224725";

// A table-3 person row; `code` goes to CODIDEPEN, where the tests use 3 for a dependant and 99 or
// 98 for alimony recipients.
store::Row person(const std::string& name, int code, const std::string& cpf = "",
                  Date born = {}) {
  return row(3, {{"CPF", std::string(kCpf)},
                 {"NOMEDEPEN", name},
                 {"CODIDEPEN", code},
                 {"CPFDEPEN", cpf},
                 {"DATADEPEN", born}});
}

// An heir uses code 100 and keeps its identifier in CPFHERDE, not CPFDEPEN; the tests pass it
// already masked.
store::Row heir(const std::string& name, const std::string& id) {
  return row(3, {{"CPF", std::string(kCpf)},
                 {"NOMEDEPEN", name},
                 {"CODIDEPEN", 100},
                 {"CPFHERDE", id}});
}

// Takes the values by copy, appends the holder's CPF and files them as a table-2 income row, so
// callers list only the I1_ fields they need.
store::Row income(Values values) {
  values.push_back({"CPF", std::string(kCpf)});
  return row(2, values);
}

// I1_5 is the withheld tax and I1_7 the 13th salary, as the taxable-values test below reads them;
// both are fixed, so two rows total 3.000,00 in I1_5, while the amount I1_4 varies.
store::Row company(const std::string& kind, const std::string& payer, Decimal amount,
                   const std::string& dependant = "") {
  return income({{"I1_1", kind},
                 {"I1_2", payer},
                 {"I1_3", std::string("12.345.678/0001-95")},
                 {"I1_4", amount},
                 {"I1_5", "1500.00"_dec},
                 {"I1_6", "550.25"_dec},
                 {"I1_7", "3000.00"_dec},
                 {"I1_39", "120.10"_dec},
                 {"I1_8", dependant}});
}

// A table-6 payment: I6_3 is the code, I6_1 and I6_2 the payee and its CNPJ, I6_4 the amount and
// I6_6 the number of the person it was for, 0 when none.
store::Row payment(int code, const std::string& payee, Decimal paid, int person_number = 0) {
  return row(6, {{"CPF", std::string(kCpf)},
                 {"I6_3", code},
                 {"I6_1", payee},
                 {"I6_2", std::string("98.765.432/0001-10")},
                 {"I6_4", paid},
                 {"I6_5", "10.00"_dec},
                 {"I6_6", person_number}});
}

// A monthly row: column c of month m holds c * 100 + m.
store::Row monthly(const std::string& dependant) {
  Values values = {{"CPF", std::string(kCpf)}, {"CPFDEPEN", dependant}};
  for (int m = 1; m <= 12; ++m)
    for (int c = 1; c <= 6; ++c)
      values.push_back({"I2_" + std::to_string(c) + (m < 10 ? "0" : "") + std::to_string(m),
                        Decimal(c * 100 + m)});
  return row(12, values);
}

// An estate in judicial partition with a dependant, two alimony recipients and an heir, income
// from companies of the holder and of the dependant, and monthly income of both.
DeclarationPrint estate() {
  // DECFINAL and DECJUDI set to S, plus the inventory executor, court process and dates, make this
  // a final estate under judicial partition.
  DeclarationPrint d = declaration(kCpf, taxpayer(),
                                   {{"DECFINAL", std::string("S")},
                                    {"DECJUDI", std::string("S")},
                                    {"CPFINVENT", std::string("11144477735")},
                                    {"NOMINVENT", std::string("JOSE INVENTARIANTE")},
                                    {"ENDINVENT", std::string("AV. PAULISTA 1000")},
                                    {"NROPROCES", std::string("0012345-67.2014.8.26.0100")},
                                    {"COMARCA", std::string("SAO PAULO")},
                                    {"VARACIVIL", std::string("3A")},
                                    {"UFPROCES", std::string("SP")},
                                    {"DATAPARTI", date(2014, 3, 10)},
                                    {"DATADECIS", date(2014, 4, 20)}});
  // Codes 3, 99, 100 and 98 give the dependant, the two alimony recipients and the heir; PEDRO's
  // CPF is the one the second income row and the second monthly row carry.
  d.dependants = {person("PEDRO FILHO", 3, kChildCpf, date(2005, 1, 2)),
                  person("LUCIA ALIMENTANDA", 99, "39053344705", date(2001, 7, 8)),
                  heir("CARLOS HERDEIRO", "390.533.447-05"),
                  person("JOANA NO EXTERIOR", 98, "", date(1999, 12, 31))};
  d.income = {company("J", "EMPRESA ALFA COMERCIO E INDUSTRIA DE PECAS LTDA", "50000.00"_dec),
              company("D", "BETA SERVICOS", "12000.00"_dec, kChildCpf)};
  d.monthly = {monthly(""), monthly(kChildCpf)};
  return d;
}

TEST(FrontPages, Page1OfAnEmptyDeclarationByItem) {
  // Item 1 says "Sem informacoes" where item 2 prints the empty tables and the bank row.
  const DeclarationPrint d = declaration(kCpf, taxpayer());
  expect_golden("front_page1_item1_empty", printed(print::PAGINA1, d, selection(1, 5)));
  expect_golden("front_page1_item2_empty", printed(print::PAGINA1, d, selection(2, 5)));
}

TEST(FrontPages, Page1OfAFinalEstate) {
  expect_golden("front_page1_estate", printed(print::PAGINA1, estate(), selection(1, 1)));
}

TEST(FrontPages, Page1OfADeparture) {
  DeclarationPrint d = declaration(kCpf, taxpayer(),
                                   {{"DECSAIDA", std::string("S")},
                                    {"CPFINVENT", std::string("11144477735")},
                                    {"NOMINVENT", std::string("PROCURADOR")},
                                    {"ENDINVENT", std::string("RUA B 2")},
                                    {"DATASAIDA", date(2014, 8, 1)},
                                    {"DATADECIS", date(2014, 9, 2)}});
  d.dependants = {person("ALIMENTANDO", 99)};
  expect_golden("front_page1_departure", printed(print::PAGINA1, d, selection(1, 5)));
}

TEST(FrontPages, EstateByPublicDeed) {
  // A final estate with notary data and no DECJUDI value; the checks below find the deed block's
  // lines one by one.
  const DeclarationPrint d = declaration(kCpf, taxpayer(),
                                         {{"DECFINAL", std::string("S")},
                                          {"CNPJCARTO", std::string("12345678000195")},
                                          {"DATALAVRA", date(2014, 6, 30)},
                                          {"NOMECARTO", std::string(70, 'N')},
                                          {"LIVRCARTO", 12},
                                          {"FOLHCARTO", 345},
                                          {"MUNICARTO", std::string("CAMPINAS")},
                                          {"UFPROCES", std::string("SP")}});
  const std::string text = printed(print::PAGINA1, d, selection(1, 5));
  EXPECT_NE(text.find("N|INFORMACOES SOBRE A ESCRITURA PUBLICA\n"), std::string::npos);
  EXPECT_NE(text.find("N|CNPJ do Cartorio 12.345.678/0001-95" + std::string(5, ' ') +
                      "Data da Lavratura  30/06/2014\n"),
            std::string::npos);
  // The 70-character name is cut to 63, so the 17-character label and the name fill exactly 80
  // columns.
  EXPECT_NE(text.find("N|Nome do Cartorio " + std::string(63, 'N') + "\n"), std::string::npos);
  EXPECT_NE(text.find("N|Livro       12  Folha     345\n"), std::string::npos);
  EXPECT_NE(text.find("N|Municipio CAMPINAS" + std::string(23, ' ') + "UF SP\n"),
            std::string::npos);
  EXPECT_NE(text.find("C|CPF do Meeiro:"), std::string::npos);
}

TEST(FrontPages, CompanyTotalsStandOneColumnRightOfTheirRows) {
  DeclarationPrint d = declaration(kCpf, taxpayer());
  d.income = {company("J", "ALFA", "100.00"_dec), company("J", "BETA", "200.00"_dec)};
  const std::string text = printed(print::PAGINA1, d, selection(1, 5));
  // Returns the first C| line beginning with `start`, without its two-character prefix: `at`
  // points at the newline before it, so the text starts at at + 3.
  const auto line_of = [&](const std::string& start) {
    const auto at = text.find("\nC|" + start);
    return text.substr(at + 3, text.find('\n', at + 1) - at - 3);
  };
  const std::string row = line_of(" ALFA"), totals = line_of("TOTAIS");
  // Amounts stay at column 46 in both lines, but the I1_5 value sits at 81 in a row and at 82 in
  // the totals: the one-column shift the test's name states.
  EXPECT_EQ(row.substr(81, 14), "      1.500,00");
  EXPECT_EQ(totals.substr(82, 14), "      3.000,00");
  EXPECT_EQ(row.substr(46, 14), "        100,00");
  EXPECT_EQ(totals.substr(46, 14), "        300,00");
}

TEST(FrontPages, CompanyIncomeListsEveryRowWithTaxableValues) {
  // A source with only a 13th salary, or only withheld tax under a CNPJ, is listed; a row with
  // only exempt values is not, so the dependants' list says "Sem informacoes".
  DeclarationPrint d = declaration(kCpf, taxpayer());
  d.income = {income({{"I1_1", std::string("J")},
                      {"I1_2", std::string("SO DECIMO")},
                      {"I1_7", "900.00"_dec}}),
              income({{"I1_1", std::string("J")},
                      {"I1_2", std::string("SO RETENCAO")},
                      {"I1_3", std::string("12.345.678/0001-95")},
                      {"I1_5", "80.00"_dec}}),
              income({{"I1_1", std::string("D")},
                      {"I1_2", std::string("SO ISENTO")},
                      {"I1_15", "500.00"_dec},
                      {"I1_18", "700.00"_dec}})};
  const std::string text = printed(print::PAGINA1, d, selection(1, 5));
  EXPECT_NE(text.find("C| SO DECIMO"), std::string::npos);
  EXPECT_NE(text.find("C| SO RETENCAO"), std::string::npos);
  EXPECT_EQ(text.find("SO ISENTO"), std::string::npos);
  // The dependants' heading is followed at once by its rule and Sem informacoes, so the D row with
  // only exempt values added nothing there.
  EXPECT_NE(text.find("PELOS DEPENDENTES\nN|" + std::string(80, '-') + "\nN|Sem informacoes\n"),
            std::string::npos);
}

TEST(FrontPages, CumulativeIncomeWithoutMarkIsTheHolders) {
  DeclarationPrint d = declaration(kCpf, taxpayer());
  d.income = {income({{"I1_1", std::string("A")},
                      {"I1_2", std::string("SEM MARCA")},
                      {"I1_4", "1000.00"_dec}})};
  const std::string text = printed([&](print::Page& page) {
    print::front::TRIBUPJ_cumulative(page, d);
  });
  const auto holder = text.find("ACUMULADAMENTE DO TITULAR");
  const auto listed = text.find("C| SEM MARCA");
  // The row must lie after the holder's heading and before the dependants', so a kind-A row with
  // no mark is listed as the holder's.
  EXPECT_LT(holder, listed);
  EXPECT_LT(listed, text.find("ACUMULADAMENTE DOS DEPENDENTES"));
}

TEST(FrontPages, AllPagesGoOnOnTheSameSheet) {
  // "Tudo na declaração": page 2 starts below page 1 while fewer than 50 lines are used.
  const DeclarationPrint d = declaration(kCpf, taxpayer());
  // With QUEPAG 1 page 2 is expected to follow on the same sheet, with 2 to start a new one.
  for (const auto& [QUEPAG, same_sheet] : std::vector<std::pair<int, bool>>{{1, true}, {2, false}}) {
    const std::string text = printed([&](print::Page& page) {
      print::PAGINA1(page, d, selection(1, QUEPAG));
      print::PAGINA2(page, d, selection(1, QUEPAG));
    });
    // If no second sheet was started, find returns npos for the marker, so any found heading
    // compares below it and the result is true.
    EXPECT_EQ(text.find("RENDIMENTOS ISENTOS") < text.find("--- page 2 ---"), same_sheet)
        << QUEPAG;
  }
}

TEST(FrontPages, MonthlyTableNeedsNineteenLines) {
  // The 12 months, their totals and the titles never start with fewer than 19 lines left.
  const DeclarationPrint d = declaration(kCpf, taxpayer());
  const store::Row holder = monthly("");
  for (const auto& [line, new_page] : std::vector<std::pair<int, bool>>{{41, false}, {42, true}}) {
    const std::string text = printed([&](print::Page& page) {
      page.QLIN = line;
      print::front::QUADRO2(page, d, selection(1, 1), &holder);
    });
    const auto title = text.find("RENDIMENTOS TRIBUTAVEIS RECEBIDO");
    EXPECT_EQ(text.find("--- page 2 ---") < title, new_page) << line;
    // The first check alone would pass at 41 even with a break after the title; this one requires
    // no second sheet at all when none is expected.
    EXPECT_EQ(text.find("--- page 2 ---") == std::string::npos, !new_page) << line;
  }
}


// Exempt and exclusive lines with detail items of the holder and of a dependant, suspended and
// cumulative income, and payments of code 2 linked to dependant 1 and to a missing number 3.
DeclarationPrint page2_declaration() {
  // I13_44 is the sum of the I3_ lines, 800 + 1000 + 250 + 99.90 = 2149.90, and I13_45 equals the
  // single I4_ line, 70.00.
  DeclarationPrint d = declaration(kCpf, taxpayer(),
                                   {{"I3_01", "800.00"_dec},
                                    {"I3_05", "1000.00"_dec},
                                    {"I3_17", "250.00"_dec},
                                    {"I3_24", "99.90"_dec},
                                    {"I4_10", "70.00"_dec},
                                    {"I13_44", "2149.90"_dec},
                                    {"I13_45", "70.00"_dec},
                                    {"I13_31", "12.34"_dec},
                                    {"I13_32", "56.78"_dec}});
  d.dependants = {person("PEDRO FILHO", 3, kChildCpf), person("LUCIA", 99, "39053344705")};
  // Detail amounts repeat main-record lines: I1_29 800.00 as I3_01, I1_26 250.00 as I3_17, I1_9
  // 99.90 as I3_24 and I1_34 70.00 as I4_10; of the two kind-A rows, only the second carries a
  // dependant's CPF.
  d.income = {
      income({{"I1_1", std::string("J")},
              {"I1_2", std::string("UNIVERSIDADE FEDERAL DE EXEMPLO E PESQUISA")},
              {"I1_3", std::string("11.222.333/0001-81")},
              {"I1_29", "800.00"_dec},
              {"I1_15", "600.00"_dec},
              {"I1_9", "99.90"_dec},
              {"I1_35", std::string("RESGATE DE CONSORCIO")},
              {"I1_19", "5000.00"_dec},
              {"I1_20", "500.00"_dec}}),
      income({{"I1_1", std::string("D")},
              {"I1_2", std::string("BANCO DIVIDENDOS")},
              {"I1_3", std::string("22.333.444/0001-05")},
              {"I1_8", std::string(kChildCpf)},
              {"I1_15", "400.00"_dec},
              {"I1_26", "250.00"_dec},
              {"I1_34", "70.00"_dec},
              {"I1_35", std::string("PREMIO")}}),
      income({{"I1_1", std::string("A")},
              {"I1_2", std::string("INSS")},
              {"I1_3", std::string("29.979.036/0001-40")},
              {"I1_11", std::string("S")},
              {"I1_4", "30000.00"_dec},
              {"I1_5", "900.00"_dec},
              {"I1_6", "0.00"_dec},
              {"I1_12", "100.00"_dec},
              {"TIPOCR", std::string("N")},
              {"DT_LC", date(2014, 2, 15)},
              {"I1_21", "24.0"_dec},
              {"I1_20", "450.00"_dec}}),
      income({{"I1_1", std::string("A")},
              {"I1_2", std::string("FUNDACAO")},
              {"I1_3", std::string("33.444.555/0001-06")},
              {"I1_11", std::string("N")},
              {"I1_8", std::string(kChildCpf)},
              {"I1_4", "2000.00"_dec},
              {"TIPOCR", std::string("S")},
              {"DT_LC", date(2014, 6, 1)},
              {"I1_21", "3.5"_dec}}),
  };
  // The code-2 payments name person 1 and person 3, while only two persons exist; codes 10 and 26
  // are the bounds PaymentsOfACodeRange uses.
  d.payments = {payment(2, "ESCOLA", "3000.00"_dec, 1), payment(2, "COLEGIO", "400.00"_dec, 3),
                payment(10, "DENTISTA", "700.00"_dec), payment(26, "CLINICA", "800.00"_dec)};
  return d;
}

TEST(FrontPages, Page2ByItem) {
  // Item 1 adds the paid tax; a payment of code 2 names its dependant only when the number is
  // one of the declaration's persons.
  const DeclarationPrint d = page2_declaration();
  expect_golden("front_page2_item1", printed(print::PAGINA2, d, selection(1, 7)));
  expect_golden("front_page2_item2_empty",
                printed(print::PAGINA2, declaration(kCpf, taxpayer()), selection(2, 7)));
}

TEST(FrontPages, PaymentsOfACodeRange) {
  DeclarationPrint d = page2_declaration();
  PageSelection s = selection(1, 7);
  // With CSOPAG off, NDESINI and NDESFIM give the range of payment codes: 10 to 26 holds DENTISTA
  // and CLINICA and leaves out both code-2 payments.
  s.CSOPAG = false;
  s.NDESINI = 10;
  s.NDESFIM = 26;
  expect_golden("front_page2_range", printed(print::PAGINA2, d, s));
  s.NDESINI = s.NDESFIM = 50;  // nothing in the range: not even a page break
  EXPECT_EQ(printed(print::PAGINA2, d, s), "");
}

TEST(FrontPages, ListsCrossingPages) {
  // Company income (partial totals), dependants, alimony recipients and payments continue on a
  // new page under their heading once a page is full.
  DeclarationPrint d = declaration(kCpf, taxpayer());
  for (int i = 1; i <= 45; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    d.dependants.push_back(person("DEPENDENTE " + n, 3, kChildCpf));
    d.dependants.push_back(person("ALIMENTANDO " + n, 99));
    // Persons go on to 45 of each kind, while income and payments stop at 30.
    if (i > 30) continue;
    d.income.push_back(company("J", "FONTE " + n, Decimal(1000 * i)));
    d.payments.push_back(payment(10, "MEDICO " + n, Decimal(100 * i)));
  }
  expect_golden("front_lists_page1", printed(print::PAGINA1, d, selection(1, 5)));
  // Forty code-1 payments ahead of the 30 code-10 ones give the payment list 70 rows to carry
  // across pages.
  d.payments.insert(d.payments.begin(), 40, payment(1, "ESCOLA", "1.00"_dec));
  expect_golden("front_lists_page2", printed([&](print::Page& page) {
                  // REL_PAGAMENTO is called on its own, so the header printed() sets for page
                  // functions is set here by hand.
                  page.header = print::page_header(d);
                  print::front::REL_PAGAMENTO(page, d, 1, 99, false);
                }));
}

DeclarationPrint individuals() {
  DeclarationPrint d = declaration(kCpf, taxpayer());
  const auto item = [](const std::string& kind, const std::string& name, int amount,
                       const std::string& dependant) {
    // I1_4 is twelve times the monthly value held in I1_401 to I1_412: 500 a month gives 6000.
    Values values = {{"I1_1", kind}, {"I1_2", name}, {"I1_4", Decimal(12 * amount)},
                     {"I1_8", dependant}};
    for (int m = 1; m <= 12; ++m)
      values.push_back({"I1_4" + std::string(m < 10 ? "0" : "") + std::to_string(m),
                        Decimal(amount)});
    return income(values);
  };
  // Two L rows and two F rows, each for holder and dependant, plus a J row; the test below shows
  // the L rows are the expenses.
  d.income = {item("L", "ALUGUEL DO CONSULTORIO", 500, ""),
              item("F", "CONSULTAS PARTICULARES", 2000, ""),
              item("F", "AULAS PARTICULARES", 300, kChildCpf),
              item("J", "EMPRESA", 9999, ""),
              item("L", "MATERIAL", 50, kChildCpf)};
  return d;
}

TEST(FrontPages, Page17ByChoice) {
  PageSelection s = selection(1, 6);
  // page17 = 3 prints receipts and expenses, 1 only the receipts; 2 is checked below on data with
  // no expenses.
  s.page17 = 3;
  expect_golden("front_page17_both", printed(print::PAGINA17, individuals(), s));
  s.page17 = 1;
  const std::string receipts = printed(print::PAGINA17, individuals(), s);
  EXPECT_NE(receipts.find("pelo dependente"), std::string::npos);
  EXPECT_EQ(receipts.find("Despesas"), std::string::npos);
  s.page17 = 2;  // without expenses nothing prints
  DeclarationPrint only_receipts = individuals();
  // Removing the L rows leaves F and J income only, so with page17 = 2 the whole output is empty.
  std::erase_if(only_receipts.income, [](const store::Row& r) { return r.text("I1_1") == "L"; });
  EXPECT_EQ(printed(print::PAGINA17, only_receipts, s), "");
}

TEST(FrontPages, MaskedIdentifiersPrintTheirLiteralsOnce) {
  // Stored with or without the mask's separators, an identifier prints the same.
  struct Case {
    std::string_view value, mask, expected;
  };
  // Each mask is tried with the value already carrying its separators and without them; both @r
  // and @R forms are used, and 80700092 under @r 99999-999 becomes 80700-092.
  for (const Case& c : {Case{"80700-092", "@r 99999-999", "80700-092"},
                        Case{"80700092", "@r 99999-999", "80700-092"},
                        Case{"390.533.447-05", "@r 999.999.999-99", "390.533.447-05"},
                        Case{"39053344705", "@r 999.999.999-99", "390.533.447-05"},
                        Case{"12.34.56.78.90-12", "@R 99.99.99.99.99-99", "12.34.56.78.90-12"}}) {
    EXPECT_EQ(print::masked(c.value, c.mask), c.expected) << c.value << " " << c.mask;
  }
}

}  // namespace
}  // namespace kx::testing::pages
