// The income lists: company income of the titular (1) and of the dependants (2), accumulated
// income (20), their cell rules and the row window of Alt-+.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* kChild = "52998224725";
constexpr const char* kParent = "39053344705";
constexpr const char* kRecipient = "12345678909";

// A titular born on `birth` with the nature code `codat`; a child (code 21), a parent (code 11)
// and an alimony recipient in Brazil as persons; the income rows before the list opens.
struct Declared {
  std::string birth = "10/05/1980";
  std::string codat = "61";
  std::string parent_birth = "01/02/1940";
  std::vector<Fields> income;
};

class IncomeListTest : public ListsTest {
 protected:
  void declaration(const Declared& s) {
    taxpayer(kTaxpayer, {{"NASCIMENTO", s.birth}, {"CODAT", s.codat}});
    add(3, {{"CPF", kTaxpayer}, {"NRODEPEN", "1"}, {"NOMEDEPEN", "FILHO"}, {"CODIDEPEN", "21"},
            {"CPFDEPEN", kChild}, {"DATADEPEN", "01/01/2005"}});
    add(3, {{"CPF", kTaxpayer}, {"NRODEPEN", "2"}, {"NOMEDEPEN", "PAI"}, {"CODIDEPEN", "11"},
            {"CPFDEPEN", kParent}, {"DATADEPEN", s.parent_birth}});
    add(3, {{"CPF", kTaxpayer}, {"NRODEPEN", "3"}, {"NOMEDEPEN", "EX"}, {"CODIDEPEN", "99"},
            {"CPFDEPEN", kRecipient}});
    for (Fields row : s.income) {
      row.insert(row.begin(), {"CPF", kTaxpayer});
      add(2, row);
    }
    open();
    watch();
  }
};

// Rows of each list before it opens.
const Fields kTitularRow = {{"I1_1", "J"}, {"I1_11", "S"}, {"I1_2", "EMPRESA"}, {"I1_4", "1000"}};
Fields dependant_row(const std::string& cpf, const Fields& more = {}) {
  Fields row = {{"I1_1", "D"}, {"I1_11", "N"}, {"I1_2", "EMPRESA"}, {"I1_8", cpf}};
  row.insert(row.end(), more.begin(), more.end());
  return row;
}
Fields accumulated_row(const Fields& more = {}) {
  Fields row = {{"I1_1", "A"}, {"I1_11", "S"}, {"I1_2", "FONTE RRA"}};
  row.insert(row.end(), more.begin(), more.end());
  return row;
}

// One cell typed in a list of screen 1 (option 11: list 1, 13: list 2, 12 and 14: list 20): the
// income row it leaves (the last of the table) and a text the operator was shown.
struct CellCase {
  const char* name;
  Declared setup;
  int option;
  std::string keys;
  std::vector<std::string> fields;
  std::string row;      // the last income row afterwards; "" when none is expected
  std::string message;  // "" when nothing in particular is told
};

// Column positions: list 1: 6 CNPJ/CPF, 10 I06, 11 I07, 20 I16 (FIFA); list 2 one more; list 20:
// 1 income, 7 month, 8 AA/EF, 9 months, 10 tax due.
const CellCase kCells[] = {
    {"SourceCnpjFormatted", {.income = {kTitularRow}}, 11, right(6) + "11222333000181<Enter><Esc>",
     {"I1_3"}, "11.222.333/0001-81", ""},
    {"SourceCpfFormatted", {.income = {kTitularRow}}, 11, right(6) + "11144477735<Enter><Esc>",
     {"I1_3"}, "111.444.777-35", ""},
    {"SourceCnpjWrongDigits", {.income = {kTitularRow}}, 11,
     right(6) + "11222333000182<Enter><Enter><Esc><Esc>", {"I1_3"}, "",
     "ATENÇÃO! CNPJ 11.222.333/0001-82 está incorreto."},
    // Born in 1940: the limit is 23,241.01 and the excess is offered for the taxable income.
    {"RetireeExcessLeftOut", {.birth = "01/02/1940", .income = {kTitularRow}}, 11,
     right(10) + "30000<Enter>n<Esc>", {"I1_17", "I1_4"}, "23241.01|1000.00",
     "de R$ 6.758,99 deve ser somado ao rendimento tributável"},
    {"RetireeExcessAddedToTheIncome", {.birth = "01/02/1940", .income = {kTitularRow}}, 11,
     right(10) + "30000<Enter>s<Esc>", {"I1_17", "I1_4"}, "23241.01|7758.99", ""},
    {"RetireeTurned65InTheYear", {.birth = "10/05/1949", .income = {kTitularRow}}, 11,
     right(10) + "20000<Enter>n<Esc>", {"I1_17"}, "16089.93", "fez 65 anos no mês 5"},
    {"RetireeOtherRowsCount",
     {.birth = "01/02/1940",
      .income = {{{"I1_1", "J"}, {"I1_11", "S"}, {"I1_2", "OUTRA"}, {"I1_17", "20000"}},
                 kTitularRow}},
     11, "<Down>" + right(10) + "5000<Enter>n<Esc>", {"I1_17"}, "3241.01", ""},
    {"RetireeUnder65", {.birth = "01/01/1951", .income = {kTitularRow}}, 11,
     right(10) + "5000<Enter><Enter><Esc>", {"I1_17"}, "0.00",
     "O contribuinte tem menos de 65 anos"},
    {"RetireeOtherNatureRefused", {.birth = "01/02/1940", .codat = "11", .income = {kTitularRow}},
     11, right(10) + "5000<Enter>n<Esc>", {"I1_17"}, "0.00",
     "ATENÇÃO! Esse campo só pode ser usado por"},
    {"IllnessOtherNatureConfirmed", {.codat = "11", .income = {kTitularRow}}, 11,
     right(11) + "1000<Enter>s<Esc>", {"I1_18"}, "1000.00",
     "por aposentados ou reformados. Preencha"},
    {"IllnessOtherNatureRefused", {.codat = "11", .income = {kTitularRow}}, 11,
     right(11) + "1000<Enter>n<Esc>", {"I1_18"}, "0.00", ""},
    {"IllnessOfItsNature", {.codat = "62", .income = {kTitularRow}}, 11,
     right(11) + "1000<Enter><Esc>", {"I1_18"}, "1000.00", ""},
    {"FifaExcessAddedToTheIncome", {.income = {kTitularRow}}, 11,
     right(20) + "50000<Enter>s<Esc>", {"I1_25", "I1_4"}, "43440.00|7560.00",
     "O limite isento para esse Benefício é de R$ 43.440,00"},
    // List 2: the rows are a dependant's ("D"), the CPF kept as its 11 digits.
    {"DependantRowKeepsTheCpfDigits", {}, 13, std::string(kChild) + "<Esc>",
     {"I1_1", "I1_11", "I1_8"}, std::string("D|N|") + kChild, ""},
    {"DependantCpfWrongDigits", {}, 13, "52998224726<Enter><Esc><Esc>", {"I1_8"}, "",
     "ATENÇÃO! CPF 529.982.247-26 está incorreto."},
    // Not a dependant: told, then the dependants' list gives the one chosen.
    {"DependantNotRegisteredIsChosen", {}, 13, "11144477735<Enter><Enter><Esc>", {"I1_8"},
     kChild, "CPF digitado não consta na relação dos dependentes"},
    {"AlimonyRecipientIsNotADependant", {}, 13,
     std::string(kRecipient) + "<Enter><Esc><Esc><Esc>", {"I1_8"}, "",
     "CPF digitado não consta na relação dos dependentes"},
    {"DependantRetireeExcessIsTheIncome", {.income = {dependant_row(kParent)}}, 13,
     right(11) + "30000<Enter>s<Esc>", {"I1_17", "I1_4"}, "23241.01|6758.99",
     "deve ser lançado no rendimento tributável"},
    {"DependantRetireeUnder65", {.income = {dependant_row(kChild)}}, 13,
     right(11) + "1000<Enter><Enter><Esc>", {"I1_17"}, "0.00",
     "O dependente tem menos de 65 anos"},
    {"DependantRetireeUnregistered", {.income = {dependant_row("11144477735")}}, 13,
     right(11) + "1000<Enter><Enter><Esc>", {"I1_17"}, "0.00",
     "Falta data do nascimento do dependente."},
    // The volunteer benefit's limit is each person's: another dependant's rows do not count.
    {"FifaLimitIsEachDependants",
     {.income = {dependant_row(kParent, {{"I1_25", "30000"}}), dependant_row(kChild)}}, 13,
     "<Down>" + right(21) + "30000<Enter><Esc>", {"I1_25", "I1_4"}, "30000.00|0.00", ""},
    {"FifaLimitCountsTheDependantsOtherRows",
     {.income = {dependant_row(kChild, {{"I1_25", "30000"}}), dependant_row(kChild)}}, 13,
     "<Down>" + right(21) + "30000<Enter>n<Esc>", {"I1_25"}, "13440.00", ""},
    {"RraDependantRowKeepsTheCpfDigits", {}, 14, std::string(kChild) + "<Esc>",
     {"I1_1", "I1_11", "I1_8"}, std::string("A|N|") + kChild, ""},
    // List 20: the month of receipt, the kind, the months and the own tax.
    {"RraMonthOutsideTheYearRefused", {.income = {accumulated_row()}}, 12,
     right(7) + "13<Enter><Esc><Esc>", {"I1_36"}, "",
     "O mês do recebimento deve ser de 1 a 12!"},
    {"RraMonthZeroRefused", {.income = {accumulated_row()}}, 12,
     right(7) + "00<Enter><Esc><Esc>", {"I1_36"}, "",
     "O mês do recebimento deve ser de 1 a 12!"},
    {"RraMonthEmptyRefused", {.income = {accumulated_row()}}, 12,
     right(7) + "<Enter><Enter><Enter><Esc><Esc>", {"I1_36"}, "",
     "Deve ser informado o mês do recebimento!"},
    {"RraMonthKeptWithTwoDigits", {.income = {accumulated_row()}}, 12, right(7) + "5<Enter><Esc>",
     {"I1_36"}, "05", ""},
    {"RraKindIsSOrN", {.income = {accumulated_row()}}, 12,
     right(8) + "X<Enter><Esc><Esc>", {"TIPOCR"}, "",
     "Informe com S (sim) se deseja lançar os rendimentos no Ajuste Anual"},
    {"RraTaxDueNotEditable",
     {.income = {accumulated_row({{"I1_4", "60000"}, {"I1_6", "6000"}, {"I1_36", "03"},
                                  {"TIPOCR", "N"}, {"I1_21", "12"}})}},
     12, right(10) + "5<Enter><Esc>", {"I1_20"}, "4936.20",
     "O imposto calculado não pode ser modificado!"},
    // 60,000.00 over 12 months less 6,000.00 of social security: 54,000 x 27.5% - 826.15 x 12.
    {"RraOwnTaxWithTheMonths",
     {.income = {accumulated_row(
          {{"I1_4", "60000"}, {"I1_6", "6000"}, {"I1_36", "03"}, {"TIPOCR", "N"}})}},
     12, right(9) + "12<Enter><Esc>", {"I1_21", "I1_20"}, "12.0|4936.20", ""},
    {"RraOwnTaxFollowsTheIncome",
     {.income = {accumulated_row({{"I1_4", "1000"}, {"I1_6", "6000"}, {"I1_36", "03"},
                                  {"TIPOCR", "N"}, {"I1_21", "12"}})}},
     12, right(1) + "60000<Enter><Esc>", {"I1_4", "I1_20"}, "60000.00|4936.20", ""},
    {"RraAnnualAdjustmentHasNoOwnTax",
     {.income = {accumulated_row({{"I1_4", "60000"}, {"I1_6", "6000"}, {"I1_36", "03"},
                                  {"TIPOCR", "N"}, {"I1_21", "12"}, {"I1_20", "4936.20"}})}},
     12, right(8) + "S<Esc>", {"TIPOCR", "I1_20"}, "S|0.00", ""},
    {"RraMonthsNeededTaxedOnItsOwn", {.income = {accumulated_row({{"TIPOCR", "N"}})}}, 12,
     right(9) + "0<Enter><Enter><Esc><Esc>", {"I1_21"}, "0.0",
     "É necessário informar a quantidade de meses"},
    {"RraAlimonyCpfOfARecipient", {.income = {accumulated_row()}}, 12,
     right(6) + kRecipient + "<Esc>", {"I1_22"}, kRecipient, ""},
    {"RraAlimonyCpfOfADependantRefused", {.income = {accumulated_row()}}, 12,
     right(6) + kChild + "<Enter><Esc><Esc><Esc>", {"I1_22"}, "",
     "CPF digitado não consta na relação dos alimentandos"},
};

class IncomeCells : public IncomeListTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(IncomeCells, RuleOfTheCell) {
  const CellCase& c = GetParam();
  declaration(c.setup);
  run(1, c.option, c.keys);
  const std::vector<std::string> after = rows(2, c.fields);
  if (c.setup.income.empty() && c.row.empty()) {
    EXPECT_TRUE(after.empty()) << ::testing::PrintToString(after);
  } else {
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), c.row);
  }
  if (!c.message.empty()) {
    EXPECT_TRUE(saw(c.message)) << c.message;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, IncomeCells, ::testing::ValuesIn(kCells),
                         [](const auto& p) { return std::string(p.param.name); });

// Alt-+ needs the source's name; the window then edits the row's fields, Esc dropping them.
TEST_F(IncomeListTest, TheRowWindowNeedsTheSourceName) {
  declaration({.income = {{{"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "10"}}}});
  run(1, 11, "<Alt-=><Enter><Down><Alt-=><Enter><Esc>");
  EXPECT_TRUE(saw("Preencha o nome da fonte pagadora antes de usar esse recurso!"));
  EXPECT_THAT(rows(2, {"I1_4"}), ElementsAre("10.00"));
}

TEST_F(IncomeListTest, TheRowWindowStoresItsFieldsAndEscDropsThem) {
  declaration({.income = {kTitularRow}});
  // Income, pension, tax and the source's CNPJ, then the rest as it is.
  run(1, 11, "<Alt-=>2000<Enter>300<Enter>100<Enter>11222333000181<Enter><PgDn>"
             "<Alt-=>9999<Enter><Esc><Esc>");
  EXPECT_THAT(rows(2, {"I1_4", "I1_6", "I1_5", "I1_3"}),
              ElementsAre("2000.00|300.00|100.00|11.222.333/0001-81"));
  EXPECT_EQ(number("I13_01"), Decimal(2000));
}

TEST_F(IncomeListTest, TheRowWindowChecksItsFieldsAsTheCellsDo) {
  declaration({.birth = "01/02/1940", .income = {kTitularRow}});
  // A wrong CNPJ is refused; the retiree limit (the last field) adds the excess to the income.
  std::string keys = "<Alt-=><Enter><Enter><Enter>11222333000182<Enter><Enter><Esc><Alt-=>";
  for (int i = 0; i < 18; ++i) keys += "<Enter>";
  run(1, 11, keys + "30000<Enter>s<Esc>");
  EXPECT_TRUE(saw("ATENÇÃO! CNPJ 11.222.333/0001-82 está incorreto."));
  EXPECT_THAT(rows(2, {"I1_17", "I1_4", "I1_3"}), ElementsAre("23241.01|7758.99|"));
}

TEST_F(IncomeListTest, TheRowWindowOfAccumulatedIncomeComputesItsTax) {
  declaration({.income = {accumulated_row()}});
  // Income, pension, tax, CNPJ, alimony, its CPF, month, kind and then the months.
  run(1, 12, "<Alt-=>60000<Enter>6000<Enter><Enter><Enter><Enter><Enter>3<Enter>N12<Enter><Esc>");
  EXPECT_THAT(rows(2, {"I1_4", "I1_36", "TIPOCR", "I1_21", "I1_20"}),
              ElementsAre("60000.00|03|N|12.0|4936.20"));
}

}  // namespace
}  // namespace kx::declaration::testing
