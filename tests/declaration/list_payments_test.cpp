// The payments and donations list (4): the code, the person a payment names, the payee's
// identifier, the amounts and their limits, the employee's CPF.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;

// The persons' CPFs: kChild goes to person 1, kInBrazil to 2 and kAbroad to 3.
constexpr const char* kChild = "52998224725";
constexpr const char* kInBrazil = "12345678909";
constexpr const char* kAbroad = "98765432100";

class PaymentListTest : public ListsTest {
 protected:
  // Persons: 1 a child, 2 an alimony recipient in Brazil (99), 3 one abroad (98).
  void declaration(bool with_persons, const Fields& payment) {
    // Persons are added only on request, so the cases without them reach the rules that need a
    // recipient.
    taxpayer(kTaxpayer);
    if (with_persons) {
      add(3, {{"CPF", kTaxpayer}, {"NRODEPEN", "1"}, {"NOMEDEPEN", "FILHO"}, {"CODIDEPEN", "21"},
              {"CPFDEPEN", kChild}});
      add(3, {{"CPF", kTaxpayer}, {"NRODEPEN", "2"}, {"NOMEDEPEN", "EX BRASIL"},
              {"CODIDEPEN", "99"}, {"CPFDEPEN", kInBrazil}});
      add(3, {{"CPF", kTaxpayer}, {"NRODEPEN", "3"}, {"NOMEDEPEN", "EX EXTERIOR"},
              {"CODIDEPEN", "98"}, {"CPFDEPEN", kAbroad}});
    }
    // An empty payment adds no row to table 6. Otherwise the row starts with the taxpayer's CPF
    // and CLINICA as I6_1, and the case's fields are appended after them.
    if (!payment.empty()) {
      Fields row = {{"CPF", kTaxpayer}, {"I6_1", "CLINICA"}};
      row.insert(row.end(), payment.begin(), payment.end());
      add(6, row);
    }
    open();
    watch();
  }
};

// Columns: 1 code, 2 person, 3 CPF/CNPJ/NIT, 4 paid, 5 non-deductible, 6 employee's CPF.
struct PaymentCase {
  const char* name;
  bool persons;
  Fields payment;  // the payment row before (empty: none)
  // Keys typed into the list. The cursor starts on the name, and right(n) reaches column n of the
  // columns listed above.
  std::string keys;
  // Columns of table 6 read back by rows(), joined with | in this order to be compared with row.
  std::vector<std::string> fields;
  std::string row;  // the last payment row afterwards
  // Message fragments, each of which must have been seen; empty when no message is checked.
  std::vector<std::string> told;
};

// A person number typed with its first digit: the box of the persons, then the number.
std::string person(const std::string& number) { return right(2) + number + "<Enter>"; }

// Worked limits: code 1 paid 5000 leaves 1624.17 non-deductible, so 3375.83 is deductible. Code 50
// paid 2000 leaves 847.12. A refused NIT or CPF reads back empty, and a refused reimbursement
// reads 0.00.
const PaymentCase kPayments[] = {
    {"AlimonyAbroadNamingARecipientInBrazil", true, {{"I6_3", "31"}},
     person("2") + "<Enter><Enter><Esc><Esc>", {"I6_6", "I6_1"}, "0|CLINICA",
     {"Não existe alimentando no exterior com esse número.", "ou o código 31 não está correto!"}},
    {"AlimonyInBrazilNamingOneAbroad", true, {{"I6_3", "30"}},
     person("3") + "<Enter><Enter><Esc><Esc>", {"I6_6"}, "0",
     {"Não existe alimentando no Brasil com esse número.", "ou o código 30 não está correto!"}},
    {"AlimonyTakesTheRecipientsNameAndCpf", true, {{"I6_3", "30"}}, person("2") + "<Enter><Esc>",
     {"I6_6", "I6_1", "I6_2"}, "2|EX BRASIL|123.456.789-09",
     {"Informe o número do Alimentando conforme a relação.", "2 - EX BRASIL"}},
    {"AlimonyByDeedAbroad", true, {{"I6_3", "34"}}, person("3") + "<Enter><Esc>", {"I6_6", "I6_1"},
     "3|EX EXTERIOR", {}},
    {"MedicalOfADependantKeepsThePayee", true, {{"I6_3", "10"}}, person("1") + "<Enter><Esc>",
     {"I6_6", "I6_1"}, "1|CLINICA",
     {"Informe o número do Dependente ou Alimentando conforme a relação.", " 0 - Titular "}},
    {"NoSuchPerson", true, {{"I6_3", "10"}}, person("7") + "<Enter><Enter><Esc><Esc>", {"I6_6"},
     "0", {"Não existe dependente ou alimentando com esse número."}},
    {"NoPersonAboveCode38", true, {{"I6_3", "40"}}, right(2) + "2<Esc>", {"I6_6"}, "0", {}},
    {"NoPersonWithoutPersons", false, {{"I6_3", "10"}}, right(2) + "2<Esc>", {"I6_6"}, "0", {}},
    {"AlimonyCodeNeedsARecipient", false, {}, "PENSAO<Enter><Right>30<Enter><Esc>",
     {"I6_1", "I6_3"}, "PENSAO|0", {"Para lançar a pensão precisa antes cadastrar o alimentando"}},
    {"KnownCodeShowsItsDescription", false, {{"I6_3", "9"}}, right(1) + "10<Enter><Esc>",
     {"I6_3"}, "10", {"Fonoaudiólogos no exterior"}},
    {"WorkerNitOfCode50", false, {{"I6_3", "50"}}, right(3) + "12345678900<Enter><Esc>", {"I6_2"},
     "123.45678.90-0", {}},
    {"WrongNitRefused", false, {{"I6_3", "50"}}, right(3) + "12345678901<Enter><Enter><Esc><Esc>",
     {"I6_2"}, "", {"ATENÇÃO! NIT está incorreto. "}},
    {"PayeeCnpjOfOtherCodes", false, {{"I6_3", "10"}}, right(3) + "11222333000181<Enter><Esc>",
     {"I6_2"}, "11.222.333/0001-81", {}},
    {"EducationAboveItsLimit", false, {{"I6_3", "1"}}, right(4) + "5000<Enter><Esc>",
     {"I6_4", "I6_5"}, "5000.00|1624.17", {}},
    {"DomesticEmployerAboveTheCap", false, {{"I6_3", "50"}}, right(4) + "2000<Enter><Esc>",
     {"I6_4", "I6_5"}, "2000.00|847.12", {}},
    {"PrivatePensionWithoutOfficialOne", false, {{"I6_3", "36"}},
     right(4) + "1000<Enter><Enter><Esc>", {"I6_4"}, "1000.00",
     {"Atenção! As contribuições de previdência complementar cujo o ônus "}},
    // Without deductions (the simplified model) a donation is wholly non-deductible.
    {"DonationPartFollowsItsLimit", false, {{"I6_3", "40"}}, right(4) + "500<Enter><Esc>",
     {"I6_4", "I6_5"}, "500.00|500.00", {}},
    {"DonationCodeGivesItsPart", false, {{"I6_3", "99"}, {"I6_4", "500"}},
     right(1) + "40<Enter><Esc>", {"I6_3", "I6_5"}, "40|500.00", {}},
    {"ReimbursedPart", false, {{"I6_3", "10"}, {"I6_4", "1000"}}, right(5) + "300<Enter><Esc>",
     {"I6_5"}, "300.00", {}},
    {"ReimbursementAboveThePaymentRefused", false, {{"I6_3", "10"}, {"I6_4", "1000"}},
     right(5) + "1200<Enter><Enter><Esc>", {"I6_5"}, "0.00",
     {"O valor não dedutível ou reembolsado", "não pode ser maior que o valor pago "}},
    {"NonDeductibleOfANonMedicalCode", false, {{"I6_3", "70"}, {"I6_4", "1000"}},
     right(5) + "100<Enter><Enter><Esc>", {"I6_5"}, "0.00",
     {"Valores não dedutíveis só deve ser preenchido para convênios"}},
    {"EmployeeCpfKeptAsDigits", false, {{"I6_3", "50"}}, right(6) + "11144477735<Esc>",
     {"I6_7"}, "11144477735", {}},
    {"EmployeeCpfWrongDigits", false, {{"I6_3", "50"}},
     right(6) + "11144477736<Enter><Esc><Esc>", {"I6_7"}, "",
     {"ATENÇÃO! CPF 111.444.777-36 está incorreto."}},
};

// Adds the parameter to the fixture so that RuleOfTheCell runs once for each entry of kPayments.
class PaymentCells : public PaymentListTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(PaymentCells, RuleOfTheCell) {
  const PaymentCase& c = GetParam();
  declaration(c.persons, c.payment);
  // Runs the keys on the payments list at 4/43; the result is then read from table 6.
  run(4, 43, c.keys);
  const std::vector<std::string> after = rows(6, c.fields);
  // ASSERT stops the test here so that back() is never called on an empty vector.
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), c.row);
  // Each expected fragment is checked on its own and named when it fails.
  for (const std::string& text : c.told) EXPECT_TRUE(saw(text)) << text;
}

// Each case's name becomes its test suffix, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Lists, PaymentCells, ::testing::ValuesIn(kPayments),
                         [](const auto& p) { return std::string(p.param.name); });

// A medical payment of 1,000.00 with 300.00 reimbursed: 700.00 on line 14, 300.00 reimbursed.
TEST_F(PaymentListTest, TheReimbursedPartLeavesTheMedicalDeduction) {
  declaration(false, {{"I6_3", "10"}});
  // 1000 is typed as the amount paid, then Right moves to the non-deductible column for 300. The
  // difference, 700, goes to I13_14 and the 300 goes to I13_14D.
  run(4, 43, right(4) + "1000<Enter><Right>300<Enter><Esc>");
  EXPECT_EQ(number("I13_14"), Decimal(700));
  EXPECT_EQ(number("I13_14D"), Decimal(300));
}

// The amount from the monthly window goes through the paid column's rule.
TEST_F(PaymentListTest, AnAmountFromTheMonthlyWindowHasItsLimit) {
  declaration(false, {{"I6_3", "1"}});
  // Alt-U opens the monthly window on the paid column. The 4000 stored in I6_401 is copied to
  // I6_4, and 4000 - 3375.83 gives 624.17 non-deductible, as in EducationAboveItsLimit.
  run(4, 43, right(4) + "<Alt-U>4000<Enter><Esc><Esc>");
  EXPECT_THAT(rows(6, {"I6_401", "I6_4", "I6_5"}), ElementsAre("4000.00|4000.00|624.17"));
}

}  // namespace
}  // namespace kx::declaration::testing
