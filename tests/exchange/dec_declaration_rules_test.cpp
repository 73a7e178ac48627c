// The rules that join records of a declaration file, each from a small hand-typed file.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"
#include "dec_lines.h"
#include "dec_writer.h"
#include "store/layout.h"

namespace kx::exchange::dec {
namespace {

using testing::cents;
using testing::convert_records;
using testing::convert_text;
using testing::Converted;
using testing::Expect;
using testing::expect_fields;
using testing::file_text;
using testing::kCpf;
using testing::line;
using testing::Operator;
using testing::rows_of;
using testing::ymd;

// Checks how a declaration file's fixed-position records become table rows. Records are built with
// line(type, {position, text}) and cents. convert_records or convert_text then run the conversion
// for a year, optionally on top of rows already stored for the taxpayer, and rows_of picks out one
// table's rows for field checks. Results also carry notices, asked prompts, conversion flags or a
// Refusal. kCnpj serves as the payer, source and holder CNPJ in the records below.
const std::string kCnpj = "12345678000195";
const std::string kChildCpf = "98765432100";

// A row of table n for the taxpayer with `values` put in.
std::string row_bytes(int n, const std::vector<std::pair<std::string, std::string>>& texts,
                      const std::vector<std::pair<std::string, Decimal>>& numbers = {}) {
  // The row carries the fixture's taxpayer CPF, so the conversion sees it as a row the taxpayer
  // already has. Text fields are set before numeric ones.
  ImportRow row(n);
  row.set("CPF", kCpf);
  for (const auto& [field, value] : texts) row.set(field, value);
  for (const auto& [field, value] : numbers) row.set(field, value);
  return row.bytes();
}

std::string dependant(int number, int code, std::string_view born, std::string_view name) {
  // Record 25 places the dependant number as five digits at 14, the code as two digits at 19, the
  // name at 21 and the DDMMYYYY birth date at 81.
  return line("25", {{14, text::strzero(number, 5)}, {19, text::strzero(code, 2)},
                     {21, std::string(name)}, {81, std::string(born)}});
}

std::string month(bool of_dependant, int m, std::string_view persons, std::string_view abroad,
                  std::string_view cash_book, std::string_view alimony,
                  std::string_view social_security, std::string_view tax_paid) {
  return line("22", {{14, of_dependant ? "S" : "N"},
                     {15, of_dependant ? kChildCpf : std::string(kCpf)},
                     {26, text::strzero(m, 2)},
                     {28, cents(persons)},
                     {41, cents(abroad)},
                     {54, cents(cash_book)},
                     {67, cents(alimony)},
                     {93, cents(social_security)},
                     {119, cents(tax_paid)}});
}

std::string payment(int code, std::string_view link, int number, std::string_view amount,
                    std::string_view payee = "PAGO") {
  // Record 26 places the link letter at 133. D points to a dependant, A to an alimony recipient,
  // and empty to the holder, and the person's number sits at 16.
  return line("26", {{14, text::strzero(code, 2)},
                     {16, text::strzero(number, 5)},
                     {21, kCnpj},
                     {35, std::string(payee)},
                     {106, cents(amount)},
                     {133, std::string(link)}});
}

TEST(DecSources, TheOldFundIsStoredAsTheGeneralFund) {
  // The old fund's name and CNPJ are stored under the general fund's description, with that fund's
  // own formatted CNPJ.
  auto sources = rows_of(
      convert_records(2015, {line("21", {{14, "29979036000140"}, {28, "INSS ANTIGO"}})}).rows, 2);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].text("I1_2"), "Fundo do Regime Geral de Previdencia Social");
  EXPECT_EQ(sources[0].text("I1_3"), "16.727.230/0001-97");
}

// Holder months 1, 2 and 12, a dependant's months 3 and 12, one dependant kept: the rows of the
// five kinds with their months, the monthly deduction and the alimony months of the payment.
class DecMonthly : public ::testing::Test {
 protected:
  std::vector<std::string> records() const {
    // Five monthly records, three for the holder (months 1, 2 and 12) and two for the dependant
    // (months 3 and 12). One dependant of code 3 is kept, and there are two unlinked payments of
    // codes 30 and 33.
    return {month(false, 1, "1000", "0", "10", "50", "100", "20"),
            month(false, 2, "0", "500", "0", "0", "30", "0"),
            month(true, 3, "300", "0", "0", "0", "0", "0"),
            month(true, 12, "0", "0", "0", "0", "40", "0"),
            month(false, 12, "0", "0", "5", "0", "0", "0"),
            dependant(1, 3, "01012010", "FILHO"),
            payment(30, "", 0, "600"),
            payment(33, "", 0, "700")};
  }
};

TEST_F(DecMonthly, RowsOfTheFiveKindsForTheDependantThenTheHolder) {
  auto sources = rows_of(convert_records(2015, records()).rows, 2);
  struct Want {
    std::string letter, description, dependant, holder;
    Decimal total;
    std::vector<Expect> months;
  };
  // Dependant rows come before holder rows, and within each person the kinds follow a fixed order.
  // I1_4 is the year total: 100 + 30 = 130 for the holder's P row and 10 + 5 = 15 for L. Month m
  // goes to I1_4 followed by its two digits, so month 3 is I1_403.
  const std::vector<Want> want = {
      {"F", "Diversas fontes pagadoras", kChildCpf, "N", "300"_dec, {{"I1_403", "300"_dec}}},
      {"P", "INSS", kChildCpf, "N", "40"_dec, {{"I1_412", "40"_dec}}},
      {"F", "Diversas fontes pagadoras", "", "S", "1000"_dec,
       {{"I1_401", "1000"_dec}, {"I1_402", "0"_dec}}},
      {"E", "Rendimentos do Exterior", "", "S", "500"_dec, {{"I1_402", "500"_dec}}},
      {"L", "Despesas livro caixa", "", "S", "15"_dec, {{"I1_401", "10"_dec}, {"I1_412", "5"_dec}}},
      {"P", "INSS", "", "S", "130"_dec, {{"I1_401", "100"_dec}, {"I1_402", "30"_dec}}},
      {"I", "Receita Federal", "", "S", "20"_dec, {{"I1_401", "20"_dec}}},
  };
  ASSERT_EQ(sources.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    std::vector<Expect> fields = {{"I1_1", want[i].letter}, {"I1_2", want[i].description},
                                  {"I1_8", want[i].dependant}, {"I1_11", want[i].holder},
                                  {"I1_4", want[i].total}};
    fields.insert(fields.end(), want[i].months.begin(), want[i].months.end());
    expect_fields(sources[i], fields, "row " + std::to_string(i));
  }
}

TEST_F(DecMonthly, DeductionGoesToTheTaxpayersOwnRowMadeWhenMissing) {
  auto own = rows_of(convert_records(2015, records()).rows, 12);
  ASSERT_EQ(own.size(), 1u);
  // The own row is the one with an empty CPFDEPEN. Month 1 adds social security 100 and alimony 50
  // to 179,71; month 2 adds 30 to 179,71. Month 12 stays 0 because the holder has no income that
  // month.
  expect_fields(own[0],
                {{"CPFDEPEN", ""},
                 {"I2_401", "329.71"_dec},  // 100 + 50 + 179.71
                 {"I2_402", "209.71"_dec},  // 30 + 179.71
                 {"I2_412", "0"_dec}},
                "own row");
  // With only cash-book and social-security amounts and no income, no own row is created in table
  // 12.
  const auto without_income =
      convert_records(2015, {month(false, 1, "0", "0", "5", "0", "9", "0")});
  EXPECT_TRUE(rows_of(without_income.rows, 12).empty());
}

TEST_F(DecMonthly, DeductionKeepsTheOtherFieldsAndRowsOfTable12) {
  TaxpayerRows before;
  // One existing dependant row and one own row. Conversion must leave the dependant row untouched
  // and change only the month fields it computes on the own row.
  before[12] = {row_bytes(12, {{"CPFDEPEN", kChildCpf}}, {{"I2_401", "7"_dec}}),
                row_bytes(12, {}, {{"I2_101", "5"_dec}, {"I2_403", "9"_dec}})};
  auto rows = rows_of(convert_records(2015, records(), before).rows, 12);
  ASSERT_EQ(rows.size(), 2u);
  expect_fields(rows[0], {{"CPFDEPEN", kChildCpf}, {"I2_401", "7"_dec}}, "dependant's row");
  // I2_101 and I2_403 keep their earlier values, and only I2_401 is overwritten with the new
  // deduction.
  expect_fields(rows[1], {{"I2_101", "5"_dec}, {"I2_401", "329.71"_dec}, {"I2_403", "9"_dec}},
                "own row");
}

TEST_F(DecMonthly, TheFirstAlimonyPaymentGetsTheHoldersMonths) {
  // The 50 of month-1 alimony goes to the first payment, of code 30. The later payment of code 33
  // gets 0.
  auto payments = rows_of(convert_records(2015, records()).rows, 6);
  ASSERT_EQ(payments.size(), 2u);
  expect_fields(payments[0], {{"I6_401", "50"_dec}, {"I6_402", "0"_dec}}, "first");
  expect_fields(payments[1], {{"I6_401", "0"_dec}}, "second");
}

std::vector<std::string> texts(std::initializer_list<std::string_view> lines) {
  return std::vector<std::string>(lines.begin(), lines.end());
}

TEST(DecAgeRule, ThreePromptsWithTheirTexts) {
  const std::string name = "JOSE DE OLIVEIRA SANTOS FILHO NETO BISNETO";  // 42 characters
  // Code 21 asks a question. Its first line puts two spaces after the label and cuts the name to
  // 41 characters.
  auto question = age_rule(21, ymd(1991, 6, 1), name);
  ASSERT_TRUE(question);
  EXPECT_TRUE(question->question);
  EXPECT_EQ(question->lines,
            texts({"Dependente:  " + name.substr(0, 41),
                   "O dependente completou 22 anos. A menos que ele seja  "_cp,
                   "incapacitado física ou mentalmente não pode permanecer"_cp,
                   "mais como dependente. Retira-o da relação?        "_cp}));
  // Code 41 only informs (question false) and cuts the name to 37 characters with no space after
  // the label.
  auto poor = age_rule(41, ymd(1990, 1, 1), name);
  ASSERT_TRUE(poor);
  EXPECT_FALSE(poor->question);
  EXPECT_EQ(poor->lines, texts({"Dependente:" + name.substr(0, 37),
                                "O menor pobre completou 22 anos e não pode ficar"_cp,
                                "como dependente. Ele será retirado da relação. "_cp}));
  // Code 25 only informs and pads a short name to 36 characters: ANA plus 33 spaces.
  auto student = age_rule(25, ymd(1988, 12, 31), "ANA");
  ASSERT_TRUE(student);
  EXPECT_FALSE(student->question);
  EXPECT_EQ(student->lines, texts({"Dependente:ANA" + std::string(33, ' '),
                                   "O dependente completou 25 anos e não pode ficar"_cp,
                                   "como dependente. Ele será\u00a0 retirado da relação."_cp}));
}

TEST(DecAgeRule, AppliesOnlyBeforeItsYear) {
  struct Case {
    int code;
    Date born;
    bool applies;
  };
  // A rule applies only when the birth date is before that code's cutoff year. For code 22 the
  // cutoff falls between 31/12/1988 and 01/01/1989. Code 3 never applies, and a
  // default-constructed Date gives no rule.
  for (Case c : {Case{21, ymd(1991, 12, 31), true}, Case{24, ymd(1992, 1, 1), false},
                 Case{41, ymd(1992, 1, 1), false}, Case{22, ymd(1988, 12, 31), true},
                 Case{22, ymd(1989, 1, 1), false}, Case{25, ymd(1990, 1, 1), false},
                 Case{3, ymd(1950, 1, 1), false}, Case{21, Date(), false}}) {
    EXPECT_EQ(age_rule(c.code, c.born, "X").has_value(), c.applies)
        << c.code << " " << c.born.year();
  }
}

TEST(DecAgeRule, TheQuestionDecidesAndTheNoticesLeaveOutWithoutAsking) {
  const std::vector<std::string> records = {dependant(1, 21, "01011991", "ESTUDANTE"),
                                            dependant(2, 41, "01011990", "MENOR POBRE")};
  // The fourth argument answers the question: false keeps the code-21 dependant. The code-41
  // dependant is removed without asking, with a notice that names it.
  const Converted keep = convert_records(2015, records, {}, false);
  ASSERT_EQ(keep.asked.size(), 1u);
  EXPECT_EQ(keep.asked[0][0].substr(0, 22), "Dependente:  ESTUDANTE");
  auto kept = rows_of(keep.rows, 3);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].text("NOMEDEPEN"), "ESTUDANTE");
  ASSERT_EQ(keep.conversion.notices.size(), 1u);
  EXPECT_NE(keep.conversion.notices[0].find("MENOR POBRE"), std::string::npos);

  // Answering true also removes the asked dependant, so table 3 ends up empty.
  const Converted leave = convert_records(2015, records, {}, true);
  EXPECT_TRUE(rows_of(leave.rows, 3).empty());
}

// Dependants 1 and 3 kept, 2 left out; alimony recipient 1 after them.
TEST(DecPaymentLinks, PositionsAmongTheKeptAndTheHolderForTheUnresolved) {
  // The code-22 dependant born in 1980 is left out. The record-35 alimony recipient is added after
  // the two kept dependants as number 3 with code 98. I6_6 is the linked person's position among
  // the kept ones: D3 gives 2 and A1 gives 3.
  const Converted out = convert_records(
      2015, {dependant(1, 3, "01012010", "UM"), dependant(2, 22, "01011980", "DOIS"),
             dependant(3, 3, "01012012", "TRES"), payment(10, "D", 3, "1", "MEDICO TRES"),
             payment(10, "D", 2, "2", "MEDICO DOIS"), payment(10, "A", 1, "3", "MEDICO ALIM"),
             payment(10, "A", 5, "4", "MEDICO CINCO"), payment(10, "", 7, "5", "MEDICO TITULAR"),
             line("35", {{14, "1"}, {15, "00001"}, {20, "ALIMENTANDA"}})});
  auto people = rows_of(out.rows, 3);
  ASSERT_EQ(people.size(), 3u);
  EXPECT_EQ(people[2].number("NRODEPEN"), "3"_dec);
  EXPECT_EQ(people[2].number("CODIDEPEN"), "98"_dec);

  auto payments = rows_of(out.rows, 6);
  ASSERT_EQ(payments.size(), 5u);
  const std::vector<Decimal> links = {"2"_dec, "0"_dec, "3"_dec, "0"_dec, "0"_dec};
  for (std::size_t i = 0; i < links.size(); ++i)
    EXPECT_EQ(payments[i].number("I6_6"), links[i]) << payments[i].text("I6_1");
  auto noticed = [&](std::string_view payee) {
    return std::any_of(out.conversion.notices.begin(), out.conversion.notices.end(),
                       [&](const std::string& n) { return n.find(payee) != std::string::npos; });
  };
  // A link to a left-out dependant (D2) or to a number that does not exist (A5) becomes 0 with a
  // notice. The holder's unlinked payment becomes 0 silently.
  EXPECT_TRUE(noticed("MEDICO DOIS"));
  EXPECT_TRUE(noticed("MEDICO CINCO"));
  EXPECT_FALSE(noticed("MEDICO TRES"));
  EXPECT_FALSE(noticed("MEDICO TITULAR"));
}

TEST(DecPayments, DomesticEmployeeNitAndEducationLimit) {
  // Code 50 takes the NIT at position 95, formatted as 123.45678.90-1, and the name at 21 as I6_7.
  // In the expected rows, only the first code-1 payment has a non-zero I6_5.
  auto payments = rows_of(
      convert_records(
          2015, {line("26", {{14, "50"}, {21, "EMPREGADA"}, {35, "MARIA"}, {95, "12345678901"},
                             {106, cents("9000")}}),
                 payment(1, "", 0, "4000"), payment(2, "", 0, "3000"),
                 payment(1, "", 0, "3375.83")})
          .rows,
      6);
  ASSERT_EQ(payments.size(), 4u);
  expect_fields(payments[0], {{"I6_2", "123.45678.90-1"}, {"I6_7", "EMPREGADA"}}, "code 50");
  EXPECT_EQ(payments[1].number("I6_5"), "624.17"_dec);
  EXPECT_EQ(payments[2].number("I6_5"), "0"_dec);
  EXPECT_EQ(payments[3].number("I6_5"), "0"_dec);
}

std::string asset(int code, std::string_view before, std::string_view now,
                  std::string_view description) {
  // Record 27 places the asset code at 14, the description at 20, and the values before and now at
  // 532 and 545 in cents.
  return line("27", {{14, std::to_string(code)}, {16, "0"}, {17, "000"},
                     {20, std::string(description)}, {532, cents(before)}, {545, cents(now)}});
}

TEST(DecAssets, A2015FileRewritesTheRowsInPlaceAndRemovesTheLeftOver) {
  TaxpayerRows before;
  // The stored rows carry I7_10 and CODMIMO. These must survive on the rows that are rewritten in
  // place.
  for (std::string_view d : {"VELHO 1", "VELHO 2", "VELHO 3"})
    before[4].push_back(
        row_bytes(4, {{"I7_2", std::string(d)}, {"I7_10", "X"}, {"CODMIMO", "1234"}}));
  auto assets = rows_of(convert_records(2015, {asset(11, "100", "200", "CASA"),
                                               asset(12, "0", "0", "DESCRICAO"),
                                               asset(13, "50", "50", "CONTINUA")},
                                        before)
                            .rows,
                        4);
  ASSERT_EQ(assets.size(), 3u);
  struct Want {
    std::string description;
    Decimal order, item, code;
  };
  // I7_0 runs 1, 11, 21 in steps of 10. The third record gets item 0 and code 0 in place of its
  // own numbering.
  const std::vector<Want> want = {{"CASA", "1"_dec, "1"_dec, "11"_dec},
                                  {"DESCRICAO", "11"_dec, "2"_dec, "12"_dec},
                                  {"CONTINUA", "21"_dec, "0"_dec, "0"_dec}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    expect_fields(assets[i],
                  {{"I7_2", want[i].description}, {"I7_0", want[i].order}, {"I7_1", want[i].item},
                   {"I7_5", want[i].code}, {"I7_10", "X"}, {"CODMIMO", "1234"}},
                  want[i].description);
  }

  // A shorter file removes the rows it does not rewrite, leaving only SO UM.
  auto fewer = rows_of(convert_records(2015, {asset(11, "1", "1", "SO UM")}, before).rows, 4);
  ASSERT_EQ(fewer.size(), 1u);
  EXPECT_EQ(fewer[0].text("I7_2"), "SO UM");
  // The file is the whole declaration: one without assets leaves none.
  EXPECT_TRUE(rows_of(convert_records(2015, {}, before).rows, 4).empty());
}

TEST(DecAssets, A2014FileAddsClosingValuesWithTheTokenCodes) {
  auto assets = rows_of(convert_records(2014, {asset(45, "0", "1000", "ACOES"),
                                               asset(11, "5", "0", "VENDIDO"),
                                               asset(61, "0", "10", "VEICULO"),
                                               asset(80, "0", "5", "OUTRO")})
                            .rows,
                        4);
  // A 2014 file carries closing values forward. The record's value now becomes I7_3 and I7_9, and
  // an asset with 0 now (VENDIDO) is dropped. Codes 45 and 61 get 0,01 as their new value, while
  // code 80 keeps its own.
  ASSERT_EQ(assets.size(), 3u);
  struct Want {
    std::string description;
    Decimal before, now, order, item;
  };
  const std::vector<Want> want = {{"ACOES", "1000"_dec, "0.01"_dec, "1"_dec, "1"_dec},
                                  {"VEICULO", "10"_dec, "0.01"_dec, "11"_dec, "2"_dec},
                                  {"OUTRO", "5"_dec, "5"_dec, "21"_dec, "3"_dec}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    expect_fields(assets[i],
                  {{"I7_2", want[i].description}, {"I7_3", want[i].before}, {"I7_4", want[i].now},
                   {"I7_9", want[i].before}, {"I7_0", want[i].order}, {"I7_1", want[i].item}},
                  want[i].description);
  }
}

TEST(DecHeirs, SharesTakeTheHeirOfTheirNumberAndOneWithoutHeirIsKeptUnnamed) {
  TaxpayerRows before;
  // Before conversion there is one dependant of code 3, an old heir of code 100 and one old share.
  // Only the file's records survive: there are no dependants in it, so the old ones go.
  before[3] = {row_bytes(3, {{"NOMEDEPEN", "FILHO"}}, {{"CODIDEPEN", "3"_dec}}),
               row_bytes(3, {{"NOMEDEPEN", "HERDEIRO VELHO"}}, {{"CODIDEPEN", "100"_dec}})};
  before[20] = {row_bytes(20, {{"NOMEDEPEN", "QUINHAO VELHO"}})};
  const Converted out = convert_records(
      2015, {line("58", {{14, "00001"}, {19, "ANA"}, {79, "11122233396"}}),
             line("58", {{14, "00002"}, {19, "BRUNO"}, {79, "12345678000195"}}),
             line("59", {{14, "00001"}, {19, "00002"}, {24, "05000"}}),
             line("59", {{14, "00002"}, {19, "00003"}, {24, "02550"}})},
      before);
  // The dependants are the file's (none here); the heirs replace the old heir.
  auto people = rows_of(out.rows, 3);
  ASSERT_EQ(people.size(), 2u);
  expect_fields(people[0],
                {{"NOMEDEPEN", "ANA"}, {"CODIDEPEN", "100"_dec}, {"CPFHERDE", "111.222.333-96"}},
                "first heir");
  expect_fields(people[1], {{"NOMEDEPEN", "BRUNO"}, {"CPFHERDE", "12.345.678/0001-95"}},
                "second heir");
  auto shares = rows_of(out.rows, 20);
  ASSERT_EQ(shares.size(), 2u);
  expect_fields(shares[0], {{"REFEREN", "1"_dec}, {"PERCENT", "50"_dec}, {"NOMEDEPEN", "BRUNO"},
                            {"CPFHERDE", "12.345.678/0001-95"}},
                "share of heir 2");
  // The share that points to heir 3, who is not in the file, is kept with empty name and CPF, and
  // it raises the single notice.
  expect_fields(shares[1], {{"REFEREN", "2"_dec}, {"PERCENT", "25.5"_dec}, {"NOMEDEPEN", ""},
                            {"CPFHERDE", ""}},
                "share without heir");
  EXPECT_EQ(out.conversion.notices.size(), 1u);
}

TEST(DecIdentification, RegistryFromRecord16) {
  // Record 16 is positional. Phone area codes and numbers are right-aligned in padded fields, so
  // 0011 becomes "  11" and 33334444 becomes " 33334444".
  const std::string first = testing::identification(
      {{74, "RUA"}, {89, "DAS FLORES"}, {129, "100"}, {135, "APTO 5"}, {156, "CENTRO"},
       {175, "01001000"}, {183, "0"}, {184, "7107"}, {188, "SAO PAULO"}, {228, "SP"},
       {236, "MARIA@EXEMPLO.COM"}, {336, "0011"}, {340, "33334444"}, {348, "0021"},
       {352, "098765432"}, {361, "01021970"}, {369, "1234567890123"}, {382, "123"},
       {385, "11"}, {387, "2"}, {388, "S"}, {389, "S"}, {391, "N"}, {404, "001"}, {407, "1234"},
       {413, "00012345"}, {428, "S"}, {454, "E"}});
  const Converted out = convert_text(file_text(2015, {}, first));
  auto registry = rows_of(out.rows, 9);
  ASSERT_EQ(registry.size(), 1u);
  const DecFile file = testing::read(file_text(2015, {}, first));
  // The occupation and nature descriptions are looked up from CDPRO and CODAT. The receipts come
  // from the parsed file's receipt and receipt_before.
  expect_fields(registry[0],
                {{"CPF", std::string(kCpf)}, {"NOMECONTR", "MARIA DA SILVA"}, {"TIPOEND", "RUA"},
                 {"ENDERECO", "DAS FLORES"}, {"NUMERO", "100"}, {"COMPLEM", "APTO 5"},
                 {"BAIRRO", "CENTRO"}, {"CODMUNI", "7107"}, {"MUNICIPIO", "SAO PAULO"},
                 {"UF", "SP"}, {"EBRASIL", "S"}, {"EXTERIOR", "N"}, {"EMAIL", "MARIA@EXEMPLO.COM"},
                 {"DDDFAX", "  11"}, {"NROFAX", " 33334444"}, {"DDDTEL", "  21"},
                 {"TELEFO", " 98765432"}, {"NASCIMENTO", ymd(1970, 2, 1)},
                 {"TITULO", "1234567890123"}, {"CDPRO", "123"}, {"OCUPACAO", "Ocupacao 123"},
                 {"CODAT", "11"}, {"DESCRAT", "Natureza 11"}, {"QTD_QUOTA", "2"_dec},
                 {"USAPADRAO", "N"}, {"RETIFICA", "S"}, {"NOVOEND", "N"}, {"BANCO", "001"},
                 {"TEMRURAL", "N"}, {"IMPRE", ""}, {"ORDEM", "0"_dec}, {"ESTATUS", "1"_dec},
                 {"RECIBOATU", file.receipt}, {"RECIBOANT", file.receipt_before}},
                "registry");
  auto summary = rows_of(out.rows, 1);
  ASSERT_EQ(summary.size(), 1u);
  expect_fields(summary[0], {{"DECFINAL", "S"}, {"DECSAIDA", "N"}, {"INDALERTA", "10"_dec}},
                "summary");
}

TEST(DecIdentification, A2014FileStartsTheYear) {
  // For a 2014 file, the file's receipt becomes the earlier receipt RECIBOANT, and RECIBOATU is
  // empty.
  const DecFile file = testing::read(file_text(2014, {}));
  auto registry = rows_of(convert_text(file_text(2014, {})).rows, 9);
  ASSERT_EQ(registry.size(), 1u);
  expect_fields(registry[0],
                {{"RETIFICA", "N"}, {"NOVOEND", "N"}, {"E_INVALIDO", "N"}, {"ESTATUS", "1"_dec},
                 {"I9_4", "N"}, {"I9_5", "N"}, {"RECIBOANT", file.receipt}, {"RECIBOATU", ""}},
                "registry");
}

TEST(DecIdentification, TheHeaderKindDecidesFinalAndDeparture) {
  // The header kind SAID marks a departure declaration: DECSAIDA S and DECFINAL N.
  auto summary = rows_of(
      convert_text(file_text(2015, {}, testing::identification({{454, "E"}}), "SAID")).rows, 1);
  ASSERT_EQ(summary.size(), 1u);
  expect_fields(summary[0], {{"DECFINAL", "N"}, {"DECSAIDA", "S"}}, "departure");
}

TEST(DecModes, NothingToImportAndTheReceipts) {
  const std::string text = file_text(2015, {line("21", {{14, kCnpj}})});
  // In gains or rural mode, a file with only a source gives the mode's nothing-to-import message
  // and writes no source rows.
  const Converted gains = convert_text(text, ImportMode::gains);
  EXPECT_EQ(gains.conversion.nothing, "Esse contribuinte não tem ganho de capital"_cp);
  EXPECT_TRUE(rows_of(gains.rows, 2).empty());
  const Converted rural = convert_text(text, ImportMode::rural);
  EXPECT_EQ(rural.conversion.nothing, "Esse contribuinte não tem Atividade Rural"_cp);

  TaxpayerRows before;
  before[9] = {row_bytes(9, {{"NOMECONTR", "NOME ANTIGO"}, {"RECIBOANT", "111111111111"}})};
  const DecFile file = testing::read(text);
  // Receipts mode keeps the stored registry fields and replaces only the two receipts. It leaves
  // table 2 unmarked in conversion.tables.
  const Converted receipts = convert_text(text, ImportMode::receipts, before);
  auto registry = rows_of(receipts.rows, 9);
  ASSERT_EQ(registry.size(), 1u);
  expect_fields(registry[0],
                {{"NOMECONTR", "NOME ANTIGO"}, {"RECIBOATU", file.receipt},
                 {"RECIBOANT", file.receipt_before}},
                "2015");
  EXPECT_FALSE(receipts.conversion.tables[2]);

  const std::string old_text = file_text(2014, {});
  const DecFile old_file = testing::read(old_text);
  // For a 2014 file, receipts mode keeps a stored RECIBOANT and fills in the file's receipt only
  // when the stored one is empty.
  auto kept = rows_of(convert_text(old_text, ImportMode::receipts, before).rows, 9);
  EXPECT_EQ(kept[0].text("RECIBOANT"), "111111111111");
  before[9] = {row_bytes(9, {{"NOMECONTR", "NOME ANTIGO"}})};
  auto filled = rows_of(convert_text(old_text, ImportMode::receipts, before).rows, 9);
  EXPECT_EQ(filled[0].text("RECIBOANT"), old_file.receipt);
}

TEST(DecModes, ADraftHasNoReceiptOfItsOwnAndNoWithheldCompensation) {
  // A draft file has no receipt of its own, so RECIBOATU stays empty. Its I1_39 withheld
  // compensation is imported as 0.
  testing::DecWriter writer({.draft = true});
  writer.add("16", {{"CPF", std::string(kCpf)}, {"receipt_before", std::string("1234567890")}})
      .add("21", {{"I1_3", kCnpj}, {"I1_4", "100"_dec}, {"I1_39", "5"_dec}});
  const Converted out = convert_text(writer.bytes(), ImportMode::draft);
  auto registry = rows_of(out.rows, 9);
  ASSERT_EQ(registry.size(), 1u);
  expect_fields(registry[0], {{"RECIBOATU", ""}, {"RECIBOANT", "1234567890"}}, "registry");
  auto sources = rows_of(out.rows, 2);
  ASSERT_EQ(sources.size(), 1u);
  expect_fields(sources[0], {{"I1_4", "100"_dec}, {"I1_39", "0"_dec}}, "source");
}

TEST(DecConversion, ImportingTwiceEqualsImportingOnce) {
  const std::vector<std::string> records = {
      line("21", {{14, kCnpj}, {28, "EMPRESA"}, {88, cents("1000")}}),
      month(false, 1, "100", "0", "0", "10", "5", "0"),
      month(true, 12, "50", "0", "0", "0", "0", "0"),
      dependant(1, 3, "01012010", "FILHO"),
      payment(10, "D", 1, "80"),
      payment(30, "A", 1, "90"),
      asset(11, "100", "200", "CASA"),
      line("28", {{14, "12"}, {16, "DIVIDA"}, {528, cents("7")}, {541, cents("4")}}),
      line("29", {{14, "11122233396"}, {90, cents("6")}}),
      line("35", {{14, "0"}, {15, "00001"}, {20, "ALIMENTANDA"}}),
      line("58", {{14, "00001"}, {19, "ANA"}}),
      line("59", {{14, "00001"}, {19, "00001"}, {24, "10000"}}),
      line("82", {{19, "T"}, {20, kCnpj}, {94, cents("3")}}),
      line("90", {{14, "10"}, {16, kCnpj}, {90, cents("3")}}),
  };
  const Converted once = convert_records(2015, records);
  // Feeding the first result back in as the stored rows must give identical rows in every table.
  // Tables are indexed from 1 to kDeclarationTables, so slot 0 is not compared.
  const Converted twice = convert_records(2015, records, once.rows);
  for (int n = 1; n <= store::kDeclarationTables; ++n)
    EXPECT_EQ(twice.rows[static_cast<std::size_t>(n)], once.rows[static_cast<std::size_t>(n)])
        << "table " << n;
}

TEST(DecConversion, AValueThatDoesNotFitRefusesNamingRecordFieldAndValue) {
  struct Case {
    std::string record, field;
  };
  // Dependant number 00123 does not fit NRODEPEN, and the area 99999999999 does not fit AREAIMO.
  for (const Case& c :
       {Case{line("25", {{14, "00123"}, {19, "03"}, {21, "MUITOS"}}), "NRODEPEN"},
        Case{line("27", {{14, "11"}, {545, cents("1")}, {820, "99999999999"}}), "AREAIMO"}}) {
    const DecFile file = testing::read(file_text(2015, {line("21", {{14, kCnpj}}), c.record}));
    Operator op;
    auto result = convert(file, ImportMode::whole, {}, op.context());
    ASSERT_TRUE(std::holds_alternative<Refusal>(result)) << c.field;
    const Refusal& refusal = std::get<Refusal>(result);
    EXPECT_EQ(refusal.line, 4) << c.field;
    EXPECT_EQ(refusal.type, c.record.substr(0, 2));
    EXPECT_NE(refusal.reason.find(c.field), std::string::npos) << refusal.reason;
  }
}

}  // namespace
}  // namespace kx::exchange::dec
