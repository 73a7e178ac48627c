// The rules of the consistency check, each on a small declaration that raises it and on the
// edge that does not. The messages are "M" + code, so a note's text shows the appended text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/cp850.h"
#include "utility/check_rules.h"

namespace kx::utility {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;
using Expected = std::vector<std::pair<int, std::string>>;  // code, note text (UTF-8)

// Values are stored as CP850, the form the rules read. A name already present is overwritten,
// which is how `more` and each case's change override the defaults.
void set(CheckRow& r, const Fields& fields) {
  for (const auto& [name, value] : fields) r.fields[name] = cp850::from_utf8(value);
}

// A row of `fields`, then `more` (which may change some of them).
CheckRow row(const Fields& fields, const Fields& more = {}) {
  CheckRow r;
  set(r, fields);
  set(r, more);
  return r;
}

// A complete declaration of a resident taxpayer: no rule raises anything.
CheckDeclaration complete() {
  // Every field a rule asks for is filled. SO_REC is T, and DECFINAL, RETIFICA and TEMRURAL are N,
  // so the estate, rectifying and rural cases below each start by setting these to S. The first
  // test asserts that this declaration raises nothing.
  CheckDeclaration d;
  d.values = row({{"CPF", "11144477735"}, {"NASCIMENTO", "19700510"}, {"ENDERECO", "Rua A"},
                  {"CEP", "01001000"}, {"MUNICIPIO", "SAO PAULO"}, {"UF", "SP"},
                  {"CODMUNI", "7107"}, {"TITULO", "1234567890123"}, {"RECIBOANT", "123456789012"},
                  {"EBRASIL", "S"}, {"EXTERIOR", "N"}, {"EMAIL", "a@b.com"}, {"CODAT", "11"},
                  {"OUTRDES", "1000.00"}, {"SO_REC", "T"}, {"DECFINAL", "N"}, {"RETIFICA", "N"},
                  {"TEMRURAL", "N"}});
  return d;
}

// The titular's computed month m of column x.
void month(CheckDeclaration& d, int x, int m, const char* value) {
  // The titular's months are the first entry of result.monthly, created on first use so cases can
  // set months in any order.
  if (d.result.monthly.empty()) d.result.monthly.emplace_back();
  // Decimal::parse is dereferenced, so the value must be a number it parses.
  d.result.monthly[0].at(x, m) = *Decimal::parse(value);
}

// An income row of kind `kind` from a company payer with name and CNPJ. `more` adds amounts or
// blanks a field.
CheckRow income(const char* kind, const Fields& more = {}) {
  return row({{"I1_1", kind}, {"I1_2", "EMPRESA"}, {"I1_3", "11.222.333/0001-81"}}, more);
}
// A dependant with a name, a code, a birth date as YYYYMMDD and a CPF. The age cases vary only the
// code and the year.
CheckRow dependant(const char* code, const char* born, const Fields& more = {}) {
  return row({{"NOMEDEPEN", "FILHO"}, {"CODIDEPEN", code}, {"DATADEPEN", born},
              {"CPFDEPEN", "52998224725"}},
             more);
}
// A payment of 100.00 with the given code and payee. Code 10 with kPersonPayee and code 26 with
// kCompanyPayee raise nothing.
CheckRow payment(const char* code, const char* payee, const Fields& more = {}) {
  return row({{"I6_1", "CLINICA"}, {"I6_2", payee}, {"I6_3", code}, {"I6_4", "100.00"}}, more);
}
// A capital-gain sale of kind `kind`, with cost 10.00, sale value 100.00, and description and
// property address filled.
CheckRow sale(const char* kind, const Fields& more = {}) {
  return row({{"TIPO_BEM", kind}, {"ESPC_BEM", "BEM"}, {"ENDEIMO", "RUA"}, {"CEPIMO", "01001000"},
              {"MUNICIPIO", "X"}, {"MUNICIMO", "X"}, {"CUS_ATUAL", "10.00"}, {"VAL_ALI", "100.00"}},
             more);
}
// A rural property with every field filled; cases blank or zero fields through `more`.
CheckRow property(const Fields& more = {}) {
  return row({{"ATV_BRASIL", "S"}, {"I2R_01", "FAZENDA"}, {"I2R_02", "10.00"}, {"I2R_03", "12345678"},
              {"I2R_04", "100.00"}, {"I2R_05", "1"}, {"I2R_06", "INTERIOR"}, {"I2R_07", "1"}},
             more);
}

// The payees of the payment cases: a formatted CNPJ and a formatted CPF. Code 1 with the CPF
// raises 61, and code 10 with the CNPJ raises 62.
const char* const kCompanyPayee = "11.222.333/0001-81";  // 18 characters
const char* const kPersonPayee = "111.444.777-35";       // 14 characters

// A named change applied to a fresh complete(), and the findings it must raise, as code and note
// text in the order check_declaration returns them.
struct Case {
  const char* name;
  std::function<void(CheckDeclaration&)> change;
  Expected expected;
};

// Most rules appear twice: once raised, and once on the same change just inside the limit, where
// nothing is raised. This pins each bound from both sides.
const Case kCases[] = {
    // Calculations.
    {"exclusive line below 0", [](auto& d) { d.result.I4[7] = -1; }, {{1, "M1"}}},
    {"exempt line below 0", [](auto& d) { d.result.I3[24] = Decimal::raw(-1, 2); }, {{2, "M2"}}},
    {"estate income after the deed's month",
     [](auto& d) {
       set(d.values, {{"DECFINAL", "S"}, {"DECJUDI", "N"}, {"DATALAVRA", "20140515"},
                      {"NOMECARTO", "C"}, {"CNPJCARTO", "1"}, {"MUNICARTO", "M"},
                      {"LIVRCARTO", "1"}, {"FOLHCARTO", "2"}, {"UFPROCES", "SP"}});
       // The deed is dated 20140515, so income in month 6 of column 2 falls after the deed's month
       // and raises 91.
       month(d, 2, 6, "10.00");
     },
     {{91, "M91"}}},
    {"estate income in the deed's month",
     [](auto& d) {
       set(d.values, {{"DECFINAL", "S"}, {"DECJUDI", "N"}, {"DATALAVRA", "20140515"},
                      {"NOMECARTO", "C"}, {"CNPJCARTO", "1"}, {"MUNICARTO", "M"},
                      {"LIVRCARTO", "1"}, {"FOLHCARTO", "2"}, {"UFPROCES", "SP"}});
       // Income in month 5, the deed's own month, is accepted.
       month(d, 1, 5, "10.00");
     },
     {}},
    {"tax due without tax paid", [](auto& d) { month(d, 6, 3, "5.00"); }, {{9, "M9"}}},
    {"tax due paid", [](auto& d) { month(d, 6, 3, "5.00"); month(d, 5, 3, "5.00"); }, {}},
    {"tax due unpaid counts only paid amounts",
     [](auto& d) { month(d, 6, 3, "5.00"); set(d.values, {{"SO_REC", "F"}}); }, {}},
    // Four months of income from persons, 100 in all: one above 3 x (100 / 4) raises it.
    {"month far above the income from persons: four months",
     [](auto& d) {
       // 3 x (100 / 4) = 75, and month 4 at 97.00 is above it, so 10 is raised.
       for (int m : {1, 2, 3}) month(d, 1, m, "1.00");
       month(d, 1, 4, "97.00");
       d.result.I13_03 = 100;
     },
     {{10, "M10"}}},
    {"month far above the income from persons: three months",
     [](auto& d) {
       // Over three months the bound is 3 x (100 / 3) = 100, which 98 does not pass.
       for (int m : {1, 2}) month(d, 1, m, "1.00");
       month(d, 1, 3, "98.00");
       d.result.I13_03 = 100;
     },
     {}},
    {"month at the limit of the income from persons",
     [](auto& d) {
       // Here the income from persons is I13_03 plus I13_04, 80 + 20 = 100, so the bound is 75.
       // Month 4 at 75.00 equals it and is not above it.
       for (int m : {1, 2, 3}) month(d, 1, m, "1.00");
       month(d, 1, 4, "75.00");
       d.result.I13_03 = 80;
       d.result.I13_04 = 20;
     },
     {}},
    // The cash-book column is compared, not the one of income from abroad.
    {"month far above the cash-book expenses",
     [](auto& d) {
       // Column 3 with 97 against 3 x (100 / 4) = 75 raises 11. I13_03 is set equal to I13_18 so
       // that 73, cash-book expenses above the income, is not raised as well.
       for (int m : {1, 2, 3}) month(d, 3, m, "1.00");
       month(d, 3, 4, "97.00");
       d.result.I13_18 = 100;
       d.result.I13_03 = 100;
     },
     {{11, "M11"}}},
    {"income from abroad is not the cash book",
     [](auto& d) {
       // The same figures as the case before, so only the column explains why nothing is raised
       // here.
       for (int m : {1, 2, 3}) month(d, 2, m, "1.00");
       month(d, 2, 4, "97.00");
       d.result.I13_18 = 100;
       d.result.I13_03 = 100;
     },
     {}},
    {"cash-book expenses above the income", [](auto& d) { d.result.I13_18 = Decimal::raw(10001, 2);
                                                          // Cash-book expenses just above the 100 of income
                                                          // raise 73. Equal to it, as in the two cases before,
                                                          // they do not.
                                                          d.result.I13_03 = 100; },
     {{73, "M73"}}},
    {"administrator without name", [](auto& d) {
       set(d.values, {{"CPFINVENT", "52998224725"}, {"ENDINVENT", "RUA"}}); },
     {{28, "M28"}}},
    {"judicial estate without court", [](auto& d) {
       set(d.values, {{"DECFINAL", "S"}, {"DECJUDI", "S"}, {"DATAPARTI", "20140101"},
                      {"DATADECIS", "20140101"}, {"NROPROCES", "1"}, {"VARACIVIL", "1"},
                      {"UFPROCES", "SP"}, {"TITULO", ""}}); },
     {{32, "M32"}}},
    // Income.
    {"other exempt and other taxed without description",
     [](auto& d) { d.income = {income("D", {{"I1_8", "52998224725"}, {"I1_9", "1.00"},
                                            {"I1_34", "2.00"}, {"I1_35", ""}})}; },
     {{82, "M82 no Outros isento Dependente"}, {82, "M82 no Outros Tributado na fonte Dependente"}}},
    {"other exempt with description",
     [](auto& d) { d.income = {income("J", {{"I1_9", "1.00"}, {"I1_35", "BOLSA"}})}; }, {}},
    {"income rows of other kinds are not checked",
     [](auto& d) { d.income = {row({{"I1_1", "F"}, {"I1_9", "1.00"}, {"I1_5", "9.00"}})}; }, {}},
    {"payer without name",
     [](auto& d) { d.income = {income("J", {{"I1_2", ""}, {"I1_4", "10.00"}, {"I1_38", "1.00"}})}; },
     {{81, "M81 Pagadora Pessoa Juridica  Titular"}, {81, "M81 Aplicacao  Titular"}}},
    {"payer without CNPJ",
     [](auto& d) { d.income = {income("A", {{"I1_3", ""}, {"I1_15", "10.00"}, {"TIPOCR", "S"}})}; },
     {{84, "M84 rendimento Pessoa Juridica Acumulado"}, {84, "M84 Lucro Real Acumulado"},
      {74, "M74"}}},
    {"tax withheld above the income",
     [](auto& d) { d.income = {income("J", {{"I1_4", "10.00"}, {"I1_5", "10.01"}})}; },
     {{14, "M14 Titular"}}},
    {"tax withheld above the income with retirement for illness",
     [](auto& d) { d.income = {income("J", {{"I1_4", "10.00"}, {"I1_5", "10.01"},
                                            {"I1_18", "5.00"}})}; },
     {}},
    {"dependant's income without the dependant",
     [](auto& d) { d.income = {income("D")}; }, {{45, "M45"}}},
    {"profits with a short CNPJ",
     [](auto& d) { d.income = {income("J", {{"I1_3", "11222333000181"}, {"I1_15", "1.00"}})}; },
     {{74, "M74"}}},
    {"accumulated income without its kind",
     [](auto& d) { d.income = {income("A")}; },
     {{83, "M83 com S ou N o campo AA/EF no acumulado"}}},
    {"accumulated income taxed on its own without months",
     [](auto& d) { d.income = {income("A", {{"TIPOCR", "N"}}), income("A", {{"TIPOCR", "N"},
                                                                           {"I1_21", "3.0"}})}; },
     {{75, "M75"}}},
    // Dependants.
    {"dependant without name, code and birth date",
     [](auto& d) { d.dependants = {row({{"CPFDEPEN", "52998224725"}})}; },
     {{15, "M15"}, {16, "M16"}, {17, "M17"}}},
    {"heir without birth date", [](auto& d) { d.dependants = {dependant("100", "")}; }, {}},
    {"code 22 aged 21", [](auto& d) { d.dependants = {dependant("22", "19930101")}; }, {{55, "M55"}}},
    {"code 22 aged 22", [](auto& d) { d.dependants = {dependant("22", "19920101")}; }, {}},
    {"code 22 aged 25", [](auto& d) { d.dependants = {dependant("22", "19890101")}; }, {}},
    {"code 22 aged 26", [](auto& d) { d.dependants = {dependant("22", "19880101")}; }, {{56, "M56"}}},
    {"code 21 aged 21", [](auto& d) { d.dependants = {dependant("21", "19930101")}; }, {}},
    {"code 24 aged 22", [](auto& d) { d.dependants = {dependant("24", "19920101")}; }, {{57, "M57"}}},
    {"code 21 aged 26", [](auto& d) { d.dependants = {dependant("21", "19880101")}; }, {}},
    {"code 41 aged 22", [](auto& d) { d.dependants = {dependant("41", "19920101")}; }, {{56, "M56"}}},
    {"code 41 aged 21", [](auto& d) { d.dependants = {dependant("41", "19930101")}; }, {}},
    {"parent nine years older", [](auto& d) { d.dependants = {dependant("31", "19610101")}; },
     {{85, "M85"}}},
    {"parent ten years older", [](auto& d) { d.dependants = {dependant("31", "19600101")}; }, {}},
    {"dependant aged 16 without CPF",
     [](auto& d) { d.dependants = {dependant("21", "19980101", {{"CPFDEPEN", ""}})}; },
     {{46, "M46"}}},
    {"dependant aged 15 without CPF",
     [](auto& d) { d.dependants = {dependant("21", "19990101", {{"CPFDEPEN", ""}})}; }, {}},
    {"alimony recipient without CPF",
     [](auto& d) { d.dependants = {dependant("98", "19800101", {{"CPFDEPEN", ""}})}; }, {}},
    // Assets and expenses.
    {"estate real estate without address",
     [](auto& d) {
       set(d.values, {{"DECFINAL", "S"}, {"DECJUDI", "S"}, {"DATAPARTI", "20140101"},
                      {"DATADECIS", "20140101"}, {"NROPROCES", "1"}, {"VARACIVIL", "1"},
                      {"COMARCA", "X"}, {"UFPROCES", "SP"}, {"DESPNAO", "1.00"}});
       // An asset of code 11 with only ENDEIMO filled raises 76.
       d.assets = {row({{"I7_5", "11"}, {"ENDEIMO", "RUA"}})};
     },
     {{76, "M76"}}},
    {"assets without maintenance", [](auto& d) { d.assets = {row({{"I7_5", "28"}})}; },
     {{24, "M24"}}},
    {"assets of code 29 need no maintenance", [](auto& d) { d.assets = {row({{"I7_5", "29"}})}; }, {}},
    {"assets abroad above 99,999 dollars",
     [](auto& d) { d.assets = {row({{"I7_5", "61"}, {"I7_7", "S"}, {"I7_4", "265617.35"}})}; },
     {{50, "M50"}}},
    {"assets abroad at 99,999 dollars",
     [](auto& d) { d.assets = {row({{"I7_5", "61"}, {"I7_7", "S"}, {"I7_4", "265617.34"}})}; }, {}},
    {"estate occupation without administrator",
     [](auto& d) { set(d.values, {{"CODAT", "81"}, {"CPFINVENT", "52998224725"},
                                  {"NOMINVENT", "X"}}); },
     {{28, "M28"}, {58, "M58"}}},
    {"no personal expenses", [](auto& d) { set(d.values, {{"OUTRDES", "0.00"}}); }, {{25, "M25"}}},
    {"no expenses of the estate",
     [](auto& d) { set(d.values, {{"OUTRDES", ""}, {"CODAT", "81"}, {"CPFINVENT", "1"},
                                  {"NOMINVENT", "X"}, {"ENDINVENT", "Y"}}); },
     {{51, "M51"}}},
    {"standard discount counts as expenses",
     [](auto& d) { set(d.values, {{"OUTRDES", ""}}); d.result.DESPADRAO = 100; }, {}},
    // Payments.
    {"payment without payee", [](auto& d) { d.payments = {payment("9", "", {{"I6_1", ""}})}; },
     {{18, "M18"}, {19, "M19"}, {62, "M62 cod.  9"}}},
    {"payment of a code without payee number", [](auto& d) { d.payments = {payment("2", "")}; }, {}},
    {"company code with a CPF", [](auto& d) { d.payments = {payment("1", kPersonPayee)}; },
     {{61, "M61 cod.  1"}}},
    {"company code with a CNPJ", [](auto& d) { d.payments = {payment("26", kCompanyPayee)}; }, {}},
    {"person code with a CNPJ", [](auto& d) { d.payments = {payment("10", kCompanyPayee)}; },
     {{62, "M62 cod. 10"}}},
    {"person code with a CPF", [](auto& d) { d.payments = {payment("10", kPersonPayee)}; }, {}},
    {"domestic employee without NIT nor CPF", [](auto& d) { d.payments = {payment("50", "")}; },
     {{19, "M19"}, {62, "M62 cod. 50"}, {59, "M59"}, {30, "M30"}}},
    {"payment without code", [](auto& d) { d.payments = {payment("0", kPersonPayee)}; },
     {{31, "M31"}}},
    {"payment without amounts",
     [](auto& d) { d.payments = {payment("3", kPersonPayee, {{"I6_4", "0.00"}})}; },
     {{27, "M27 cod.  3"}}},
    {"education without person", [](auto& d) { d.payments = {payment("30", kPersonPayee)}; },
     {{35, "M35"}}},
    {"education of a person not listed",
     [](auto& d) {
       // One dependant is listed, and two education payments name persons 2 and 1 in I6_6. Only
       // the payment for person 2, who is not listed, raises 48, and only once.
       d.dependants = {dependant("21", "20000101")};
       d.payments = {payment("31", kPersonPayee, {{"I6_6", "2"}}),
                     payment("31", kPersonPayee, {{"I6_6", "1"}})};
     },
     {{48, "M48"}}},
    {"other payment of a person not listed",
     [](auto& d) { d.payments = {payment("10", kPersonPayee, {{"I6_6", "1"}})}; },
     {{47, "M47"}}},
    {"payment above code 38 with a person",
     [](auto& d) { d.payments = {payment("40", kCompanyPayee, {{"I6_6", "1"}})}; },
     {{47, "M47"}, {77, "M77"}}},
    {"payment of code 38 with a person",
     [](auto& d) { d.dependants = {dependant("21", "20000101")};
                   // Code 38 for a listed person raises nothing. In the case before, code 40 for a
                   // person not listed raises both 47 and 77.
                   d.payments = {payment("38", kCompanyPayee, {{"I6_6", "1"}})}; },
     {}},
    {"payment of code 81", [](auto& d) { d.payments = {payment("81", kPersonPayee)}; },
     {{80, "M80"}}},
    {"health above 18,000",
     [](auto& d) { d.payments = {payment("10", kPersonPayee, {{"I6_4", "18000.01"}}),
                                 payment("11", kPersonPayee, {{"I6_4", "5.00"}, {"I6_5", "5.00"}})}; },
     {{49, "M49"}}},
    {"health at 18,000",
     [](auto& d) { d.payments = {payment("10", kPersonPayee, {{"I6_4", "18000.00"}})}; }, {}},
    {"health plans and other health above 10,000",
     [](auto& d) { d.payments = {payment("26", kCompanyPayee, {{"I6_4", "10000.01"}}),
                                 payment("10", kPersonPayee, {{"I6_4", "10000.01"}})}; },
     {{52, "M52"}}},
    {"health plans alone above 10,000",
     [](auto& d) { d.payments = {payment("26", kCompanyPayee, {{"I6_4", "30000.00"}})}; }, {}},
    {"exempt line 10", [](auto& d) { d.result.I3[10] = 1; }, {{79, "M79"}}},
    {"assets of last year's declaration differ",
     [](auto& d) { d.result.NTOTBANT1 = 10; d.result.I13_39 = 11; }, {{40, "M40"}}},
    {"debts of last year's declaration differ",
     [](auto& d) { d.result.NTOTDANT1 = 10; }, {{41, "M41"}}},
    {"rectifying declaration: last year's totals not compared, receipt missing",
     [](auto& d) { set(d.values, {{"RETIFICA", "S"}}); d.result.NTOTBANT1 = 10; },
     {{53, "M53"}}},
    // Capital gains.
    {"instalments above the sale value",
     [](auto& d) { d.sales = {sale("2", {{"VEN_PRAZO", "S"}, {"VAL_RECOL", "100.01"}})}; },
     {{78, "M78"}}},
    {"instalments of an earlier sale above what remained",
     [](auto& d) { d.sales = {sale("2", {{"VEN_PRAZO", "S"}, {"VENDAANT", "S"},
                                         {"VAL_DIFE", "50.00"}, {"VAL_RECOL", "50.01"}})}; },
     {{78, "M78"}}},
    {"instalments of an earlier sale within what remained",
     [](auto& d) { d.sales = {sale("2", {{"VEN_PRAZO", "S"}, {"VENDAANT", "S"},
                                         {"VAL_DIFE", "50.00"}, {"VAL_RECOL", "50.00"}})}; },
     {}},
    {"sales without description",
     [](auto& d) { d.sales = {sale("1", {{"ESPC_BEM", ""}}), sale("2", {{"ESPC_BEM", ""}}),
                              sale("3", {{"ESPC_BEM", ""}}), sale("4", {{"ESPC_BEM", ""}})}; },
     {{60, "M60"}, {63, "M63"}, {64, "M64"}}},
    {"real-estate sale without address",
     [](auto& d) { d.sales = {sale("1", {{"CEPIMO", ""}})}; }, {{20, "M20"}}},
    {"shareholding without cost",
     [](auto& d) { d.sales = {sale("3", {{"CUS_ATUAL", "0.00"}}),
                              sale("3", {{"CUS_ATUAL", "0.00"}, {"VENDAANT", "S"}})}; },
     {{23, "M23"}}},
    {"gain without sales",
     [](auto& d) { d.result.I4[2] = 1; d.sales = {sale("4")}; }, {{6, "M6"}}},
    // Registry.
    {"address incomplete, no voter card, negative balance",
     [](auto& d) { set(d.values, {{"UF", ""}, {"TITULO", ""}, {"CODMUNI", ""}, {"RECIBOANT", ""}});
                   // A balance just below zero, with UF, TITULO, CODMUNI and RECIBOANT blank. The
                   // five findings come out in the order of the rules, not the order of the
                   // fields.
                   d.result.SALDO = Decimal::raw(-1, 2); },
     {{21, "M21"}, {8, "M8"}, {22, "M22"}, {34, "M34"}, {54, "M54"}}},
    {"residence and e-mail missing",
     [](auto& d) { set(d.values, {{"EBRASIL", ""}, {"EMAIL", ""}}); },
     {{83, "M83 se o Declarante esta no Brasil ou Exterior"},
      {83, "M83 o email (nao e obrigatorio)"}}},
    {"abroad without attorney, country and embassy",
     [](auto& d) { set(d.values, {{"EBRASIL", "N"}, {"EXTERIOR", "S"}}); },
     {{83, "M83 o cpf do procurador no Brasil"}, {83, "M83 o País do contribuinte"},
      {83, "M83 a embaixada no País"}}},
    {"automatic debit without bank account",
     [](auto& d) { d.result.IMPPGRE = 10; d.result.DEBITAUT = "S"; },
     {{83, "M83 o Nome do Banco para o Debito automatico"},
      {83, "M83o Nome da Agencia para o Debito automatico"},
      {83, "M83o Nro da Conta para o Debito automatico"}}},
    {"refund without bank account",
     [](auto& d) { d.result.IMPPGRE = -10; d.result.DEBITAUT = "S";
                   set(d.values, {{"BANCO", "341"}, {"AGENCIA", "1"}}); },
     {{83, "M83o Nro da Conta para a Devolucao"}}},
    {"no debit: no bank account asked",
     [](auto& d) { d.result.IMPPGRE = 10; d.result.DEBITAUT = "N"; }, {}},
    {"rural activity without property", [](auto& d) { set(d.values, {{"TEMRURAL", "S"}}); },
     {{65, "M65"}}},
    {"properties with fields missing",
     [](auto& d) {
       set(d.values, {{"TEMRURAL", "S"}});
       // Three properties with different fields blank or zero. Each expected code appears once,
       // although I2R_03 is blank in two of the properties.
       d.properties = {property({{"I2R_01", ""}, {"I2R_07", "0"}}),
                       property({{"ATV_BRASIL", "N"}, {"I2R_03", ""}}),
                       property({{"I2R_03", ""}, {"I2R_05", ""}})};
     },
     {{66, "M66"}, {68, "M68"}, {70, "M70"}, {72, "M72"}}},
};

// Each rule's message becomes "M" plus its code plus two spaces, with grade attention and page
// code % 11. Findings read "M62 cod.  9" with those spaces gone, so the message is trimmed before
// the rule's text is appended. Texts that start without a space are joined directly, as in "M83o
// Nro".
CheckMessages numbered_messages() {
  CheckMessages m;
  for (const CheckRule& r : check_rules())
    m[r.code] = {"M" + std::to_string(r.code) + "  ", Grade::attention, r.code % 11};
  return m;
}

TEST(CheckRules, EachRuleOnTheDeclarationThatRaisesItAndTheEdgeThatDoesNot) {
  const CheckMessages messages = numbered_messages();
  // complete() alone must raise nothing; otherwise its findings would show up in every case.
  EXPECT_TRUE(check_declaration(complete(), messages).empty());
  for (const Case& c : kCases) {
    // Each case starts from a fresh declaration, so no change leaks into the next case.
    CheckDeclaration d = complete();
    c.change(d);
    Expected got;
    for (const CheckFinding& f : check_declaration(d, messages)) {
      got.emplace_back(f.code, cp850::to_utf8(f.text));
      // The page must come from the message: code 62, for example, gives page 62 % 11 = 7.
      EXPECT_EQ(f.page, f.code % 11) << c.name;
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// Only 83 and 61 have messages here. The code-1 payment to a CPF raises 61 and the blank EMAIL
// raises 83, in that order.
TEST(CheckRules, FindingsTakeGradeAndPageOfTheirMessageAndACodeWithoutMessageIsAnError) {
  CheckDeclaration d = complete();
  d.payments = {payment("1", kPersonPayee)};
  set(d.values, {{"EMAIL", ""}});
  const CheckMessages messages = {
      {83, {"Informe", Grade::attention, 6}},
      {61, {std::string(55, 'x'), Grade::danger, 4}}};
  const std::vector<CheckFinding> f = check_declaration(d, messages);
  ASSERT_EQ(f.size(), 2u);
  // 55 x's plus the appended " cod.  1" make 63 characters. The finding keeps the first 60, which
  // drops the code number and its padding.
  EXPECT_EQ(f[0].text, std::string(55, 'x') + " cod.");  // cut to the note's width
  EXPECT_EQ(f[0].grade, Grade::danger);
  EXPECT_EQ(f[0].page, 4);
  EXPECT_EQ(f[1].text, "Informe o email (nao e obrigatorio)");
  EXPECT_EQ(f[1].grade, Grade::attention);
  // With no messages at all, each finding is just the rule's appended text, with grade error and
  // page 0.
  const std::vector<CheckFinding> bare = check_declaration(d, {});
  ASSERT_EQ(bare.size(), 2u);
  EXPECT_EQ(bare[0].text, " cod.  1");
  EXPECT_EQ(bare[0].grade, Grade::error);
  EXPECT_EQ(bare[0].page, 0);
}

TEST(CheckRules, TheMessageAfterACheckFollowsTheModeAndTheGradesFound) {
  const auto found = [](std::initializer_list<Grade> grades) {
    // Findings that differ only in grade, the one thing these cases vary.
    std::vector<CheckFinding> out;
    for (Grade g : grades) {
      CheckFinding f;
      f.grade = g;
      out.push_back(f);
    }
    return out;
  };
  const std::string ready = "Declaraçção OK e pronta para transferir";
  const struct {
    std::vector<CheckFinding> findings;
    int mode;
    std::vector<std::string> lines;  // UTF-8
  } cases[] = {
      {{}, 1, {ready}},
      {{}, 2, {ready}},
      {{}, 3, {}},
      {found({Grade::error}), 1, {}},
      {found({Grade::error, Grade::attention}), 3, {}},
      {found({Grade::attention, Grade::danger}), 2,
       {"Atenção! O programa localizou alguns erros que devem",
        "ser conferidos. Veja a relação na tela 11(F11)     "}},
      {found({Grade::error, Grade::error}), 2,
       {"Atençção! Essa declaraçção tem erro que não irá passar no programa da",
        "Receita. Corrija-o antes de enviar. Veja a relação na tela 11(F11)"}},
      {found({Grade::danger}), 2,
       {"Atençção! Declaraçção com problemas embora passe no programa da",
        "Receita. Confira a relaçção na tela 11 (F11) antes de enviar."}},
      {found({Grade::attention}), 2,
       {"Atenção! Há algum item que pode ser erro de digitação. Ela passará",
        "no programa da Receita, mas convéÚm ver a relação na tela 11 (F11)"}},
  };
  // In these cases mode 3 never gives lines, and mode 1 gives the ready line only when nothing was
  // found. Mode 2 has one text for errors, one for danger alone, one for attention alone, and
  // another for attention with danger.
  for (const auto& c : cases) {
    std::vector<std::string> got;
    // check_message returns CP850 lines; they are compared as UTF-8.
    for (const std::string& line : check_message(c.findings, c.mode)) got.push_back(cp850::to_utf8(line));
    EXPECT_EQ(got, c.lines) << "mode " << c.mode << ", " << c.findings.size() << " findings";
  }
}

// Groups start at 0, never go down and end at 5, so the rules run group by group in order. The
// first rule is code 1 and the last is code 72.
TEST(CheckRules, RulesRunInSixGroupsInOrder) {
  int group = 0;
  for (const CheckRule& r : check_rules()) {
    EXPECT_GE(r.group, group) << "code " << r.code;
    group = r.group;
  }
  EXPECT_EQ(group, 5);
  EXPECT_EQ(check_rules().front().code, 1);
  EXPECT_EQ(check_rules().back().code, 72);
}

}  // namespace
}  // namespace kx::utility
