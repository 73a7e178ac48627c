// The conversion of the declaration records, from lines typed by hand at the positions of the
// record layouts: one record of each type and year field by field, then the rules that join
// records (monthly rows, the age rule, payment links, assets in place, heirs) and the modes.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/cp850.h"
#include "dec_lines.h"
#include "dec_writer.h"
#include "store/layout.h"
#include "ui/identifiers.h"

namespace kx::exchange::dec {
namespace {

using testing::cents;
using testing::convert_records;
using testing::convert_text;
using testing::Converted;
using testing::Expect;
using testing::file_text;
using testing::kCpf;
using testing::line;
using testing::Operator;
using testing::rows_of;
using testing::ymd;

// ---------------------------------------------------------------------------------------------
// One record of each type and year.

struct RecordCase {
  // Unique case name, also used by the generator below as the test's name suffix, so it may hold
  // only letters, digits and underscores.
  std::string name;
  // Year the record is read as; paired cases such as payment_26_2015 and payment_26_2014 show that
  // the same positions can fill a field in one year and leave it zero in the other.
  int year;
  // One fixed-position line built by line() from a record type and pairs of start position and
  // text.
  std::string record;
  // Number of the table whose last row is checked; several types fill more than one table (record
  // 19 writes results into table 1 and the payer's CNPJ into table 9), so each such case names
  // one.
  int table;
  // Field and value pairs to compare; fields left out of the list are not checked at all.
  std::vector<Expect> expected;
};

// Stateless fixture; each instance receives one RecordCase as its parameter.
class DecRecord : public ::testing::TestWithParam<RecordCase> {};

// Converts the lone record under its year, then compares only the listed fields of the last row of
// the named table.
TEST_P(DecRecord, CarriesEveryFieldFromItsPositions) {
  const RecordCase& c = GetParam();
  Converted out = convert_records(c.year, {c.record});
  auto rows = rows_of(out.rows, c.table);
  // Stops the case before rows.back(), which would be undefined on an empty vector.
  ASSERT_FALSE(rows.empty());
  // The record's row is the last of its table (tables 1 and 9 hold one row).
  testing::expect_fields(rows.back(), c.expected, c.name);
}

// Raw 14 digits as typed into a record; most stored CNPJ fields come back in the formatted form
// below, while CNPJCARTO of record 38 is expected to keep these raw digits.
const std::string kCnpj = "12345678000195";
const std::string kCnpjFormatted = "12.345.678/0001-95";

// Typed positions are start offsets within the record. Cases of 2014 expect zero or empty where
// the 2015 case of the same type expects the typed value, as exempt_23_of_2014_ignored shows: 1 at
// position 27 still gives I3_02 zero. Some cases pin a derived value rather than a copy, such as
// the flag of record 97 choosing between I1_9 and I1_34, or record 91 building its name from fund
// letter, state and city.
std::vector<RecordCase> record_cases() {
  return {
      {"results_17", 2015,
       line("17", {{14, cents("123.45")}, {79, cents("67.89")}}),
       1,
       {{"I13_31", "123.45"_dec}, {"I13_33", "67.89"_dec}}},
      {"main_source_19", 2015,
       line("19", {{14, kCnpj}, {28, cents("1")}, {41, cents("2")}, {54, cents("3")}}),
       1,
       {{"I13_32", "1"_dec}, {"I13_31", "2"_dec}, {"I13_33", "3"_dec}}},
      {"main_source_19_registry", 2015,
       line("19", {{14, kCnpj}}),
       9,
       {{"CGCPAGADOR", kCnpjFormatted}}},
      {"company_21_2015", 2015,
       line("21", {{14, kCnpj}, {28, "EMPRESA LTDA"}, {88, cents("1000")}, {101, cents("200")},
                   {114, cents("30")}, {127, cents("4")}, {140, "15032014"}, {148, cents("5")}}),
       2,
       {{"I1_1", "J"}, {"I1_3", kCnpjFormatted}, {"I1_2", "EMPRESA LTDA"},
        {"I1_4", "1000"_dec}, {"I1_6", "200"_dec}, {"I1_7", "30"_dec}, {"I1_5", "4"_dec},
        {"DT_LC", ymd(2014, 3, 15)}, {"I1_39", "5"_dec}}},
      {"company_21_2014", 2014,
       line("21", {{14, kCnpj}, {28, "EMPRESA LTDA"}, {88, cents("1000")}, {101, cents("200")},
                   {140, "15032013"}, {148, cents("5")}}),
       2,
       {{"I1_1", "J"}, {"I1_3", kCnpjFormatted}, {"I1_2", "EMPRESA LTDA"},
        {"I1_4", "0.01"_dec}, {"I1_6", "0"_dec}, {"DT_LC", Date()}, {"I1_39", "0"_dec}}},
      {"exempt_23", 2015,
       line("23", {{27, cents("1")}, {53, cents("2")}, {79, cents("3")}, {118, cents("4")},
                   {243, cents("5")}, {256, cents("6")}, {269, cents("7")}, {321, cents("8")},
                   {477, cents("9")}, {490, cents("10")}, {503, cents("11")}, {516, cents("12")}}),
       1,
       {{"I3_02", "1"_dec}, {"I3_04", "2"_dec}, {"I3_11", "3"_dec}, {"I3_08", "4"_dec},
        {"I3_04GCPV", "5"_dec}, {"I3_04UNIC", "6"_dec}, {"I3_04REDU", "7"_dec},
        {"I3_04EXTR", "8"_dec}, {"I3_20", "9"_dec}, {"I3_21", "10"_dec}, {"I3_22", "11"_dec},
        {"I3_23", "12"_dec}}},
      {"exclusive_24", 2015,
       line("24", {{27, cents("1.5")}, {40, cents("2.5")}, {53, cents("3.5")}}),
       1,
       {{"I4_02", "1.5"_dec}, {"I4_03", "2.5"_dec}, {"I4_04", "3.5"_dec}}},
      {"exempt_23_of_2014_ignored", 2014,
       line("23", {{27, cents("1")}}),
       1,
       {{"I3_02", "0"_dec}}},
      {"dependant_25", 2015,
       line("25", {{14, "00001"}, {19, "03"}, {21, "JOAO DA SILVA"}, {81, "02052010"},
                   {89, "98765432100"}, {100, "1"}}),
       3,
       {{"NRODEPEN", "1"_dec}, {"CODIDEPEN", "3"_dec}, {"NOMEDEPEN", "JOAO DA SILVA"},
        {"DATADEPEN", ymd(2010, 5, 2)}, {"CPFDEPEN", "98765432100"}, {"SAIUJUNT", "S"}}},
      {"payment_26_2015", 2015,
       line("26", {{14, "10"}, {16, "00000"}, {21, kCnpj}, {35, "CLINICA"}, {106, cents("800")},
                   {119, cents("100")}}),
       6,
       {{"I6_3", "10"_dec}, {"I6_6", "0"_dec}, {"I6_2", kCnpjFormatted}, {"I6_1", "CLINICA"},
        {"I6_4", "800"_dec}, {"I6_5", "100"_dec}, {"I6_7", ""}}},
      {"payment_26_2014", 2014,
       line("26", {{14, "10"}, {21, kCnpj}, {35, "CLINICA"}, {106, cents("800")}}),
       6,
       {{"I6_3", "10"_dec}, {"I6_1", "CLINICA"}, {"I6_4", "0"_dec}}},
      {"asset_27_2015", 2015,
       line("27", {{14, "11"}, {16, "0"}, {17, "000"}, {20, "APARTAMENTO"}, {532, cents("100000")},
                   {545, cents("120000")}, {558, "RUA A"}, {598, "10"}, {604, "APTO 1"},
                   {644, "CENTRO"}, {684, "01001000"}, {693, "SP"}, {699, "SAO PAULO"},
                   {739, "1"}, {740, "MAT 1"}, {780, "LIVRO 2"}, {820, "00000012345"},
                   {831, "1"}, {832, "CARTORIO 1"}, {892, "00007"}}),
       4,
       {{"I7_0", "1"_dec}, {"I7_1", "1"_dec}, {"I7_5", "11"_dec}, {"I7_2", "APARTAMENTO"},
        {"I7_3", "100000"_dec}, {"I7_4", "120000"_dec}, {"I7_9", "100000"_dec}, {"I7_8", ""},
        {"I7_7", ""}, {"ENDEIMO", "RUA A"}, {"NUMIMO", "10"}, {"COMPIMO", "APTO 1"},
        {"BAIRIMO", "CENTRO"}, {"CEPIMO", "01001000"}, {"UFIMO", "SP"},
        {"MUNICIMO", "SAO PAULO"}, {"REGISTRO", "S"}, {"MATRICU", "MAT 1"},
        {"LIVRORG", "LIVRO 2"}, {"AREAIMO", "1234.5"_dec}, {"UNIDADE", "N"},
        {"CARTORIO", "CARTORIO 1"}, {"I7_6", "7"_dec}}},
      {"asset_27_2014_abroad", 2014,
       line("27", {{14, "11"}, {16, "1"}, {17, "249"}, {20, "CASA"}, {532, cents("5")},
                   {545, cents("300")}, {558, "RUA A"}, {739, "1"}, {831, "1"}}),
       4,
       {{"I7_5", "11"_dec}, {"I7_3", "300"_dec}, {"I7_4", "300"_dec}, {"I7_9", "300"_dec},
        {"I7_8", "249"}, {"I7_7", "S"}, {"ENDEIMO", ""}, {"REGISTRO", ""}, {"UNIDADE", ""}}},
      {"debt_28_2015", 2015,
       line("28", {{14, "12"}, {16, "EMPRESTIMO"}, {528, cents("700")}, {541, cents("400")}}),
       5,
       {{"I8_0", "1"_dec}, {"I8_1", "1"_dec}, {"I8_5", "12"_dec}, {"I8_2", "EMPRESTIMO"},
        {"I8_3", "700"_dec}, {"I8_4", "400"_dec}, {"I8_6", "700"_dec}}},
      {"debt_28_2014", 2014,
       line("28", {{14, "12"}, {16, "EMPRESTIMO"}, {528, cents("700")}, {541, cents("500")}}),
       5,
       {{"I8_3", "500"_dec}, {"I8_4", "500"_dec}, {"I8_6", "500"_dec}}},
      {"spouse_29_2015", 2015,
       line("29", {{14, "11122233396"}, {25, cents("1")}, {38, cents("2")}, {51, cents("3")},
                   {64, cents("4")}, {77, cents("5")}, {90, cents("6")}}),
       9,
       {{"CPFCONJU", "11122233396"}, {"I13_1C", "1"_dec}, {"I13_4C", "2"_dec},
        {"I13_2C", "3"_dec}, {"I13_3C", "4"_dec}, {"I13_5C", "5"_dec}, {"I9_2", "6"_dec},
        {"I9_3", "6"_dec}, {"I9_4", "N"}, {"I9_5", "S"}}},
      {"spouse_29_2014", 2014,
       line("29", {{14, "11122233396"}, {25, cents("1")}, {90, cents("6")}}),
       9,
       {{"CPFCONJU", "11122233396"}, {"I13_1C", "0"_dec}, {"I9_2", "0"_dec}, {"I9_5", "N"}}},
      {"attorney_30", 2015,
       line("30", {{14, "11122233396"}, {25, "PROCURADOR"}, {85, "RUA B 20"}}),
       1,
       {{"CPFINVENT", "11122233396"}, {"NOMINVENT", "PROCURADOR"}, {"ENDINVENT", "RUA B 20"},
        {"DECFINAL", "N"}, {"DECSAIDA", "N"}}},
      {"illness_pension_31", 2015,
       line("31", {{19, "D"}, {20, kCnpj}, {34, "INSS"}, {94, cents("1")}, {107, "98765432100"},
                   {118, cents("2")}, {131, cents("3")}, {144, cents("4")}}),
       2,
       {{"I1_1", "D"}, {"I1_3", kCnpjFormatted}, {"I1_2", "INSS"}, {"I1_18", "1"_dec},
        {"I1_8", "98765432100"}, {"I1_7", "2"_dec}, {"I1_5", "3"_dec}, {"I1_39", "4"_dec}}},
      {"illness_pension_31_of_the_holder", 2015,
       line("31", {{19, "T"}, {20, kCnpj}, {107, std::string(kCpf)}, {118, cents("2")}}),
       2,
       {{"I1_1", "J"}, {"I1_8", ""}, {"I1_7", "2"_dec}}},
      {"dependant_company_32", 2015,
       line("32", {{14, "98765432100"}, {25, kCnpj}, {39, "FIRMA"}, {99, cents("1")},
                   {112, cents("2")}, {125, cents("3")}, {138, cents("4")}}),
       2,
       {{"I1_1", "D"}, {"I1_8", "98765432100"}, {"I1_3", kCnpjFormatted}, {"I1_2", "FIRMA"},
        {"I1_4", "1"_dec}, {"I1_6", "2"_dec}, {"I1_7", "3"_dec}, {"I1_5", "4"_dec}}},
      {"dividends_33", 2015,
       line("33", {{19, "D"}, {20, kCnpj}, {34, "BANCO"}, {94, cents("50")}, {107, "98765432100"}}),
       2,
       {{"I1_1", "D"}, {"I1_3", kCnpjFormatted}, {"I1_2", "BANCO"}, {"I1_15", "50"_dec},
        {"I1_8", "98765432100"}}},
      {"dividends_33_2014", 2014,
       line("33", {{19, "T"}, {20, kCnpj}, {34, "BANCO"}, {94, cents("50")}}),
       2,
       {{"I1_1", "J"}, {"I1_2", "BANCO"}, {"I1_15", "0"_dec}, {"I1_8", ""}}},
      {"electoral_donation_34", 2015,
       line("34", {{14, kCnpj}, {28, "PARTIDO"}, {88, cents("99")}}),
       6,
       {{"I6_3", "98"_dec}, {"I6_2", kCnpjFormatted}, {"I6_1", "PARTIDO"}, {"I6_4", "99"_dec},
        {"I6_6", "0"_dec}}},
      {"alimony_35", 2015,
       line("35", {{14, "0"}, {15, "00002"}, {20, "ANA"}, {80, "01012005"}, {88, "55566677788"}}),
       3,
       {{"CODIDEPEN", "99"_dec}, {"NRODEPEN", "2"_dec}, {"NOMEDEPEN", "ANA"},
        {"DATADEPEN", ymd(2005, 1, 1)}, {"CPFDEPEN", "55566677788"}}},
      {"exempt_36", 2015,
       line("36", {{19, "T"}, {20, kCnpj}, {34, "FONTE"}, {94, cents("7")}}),
       2,
       {{"I1_1", "J"}, {"I1_13", "7"_dec}}},
      {"exempt_37", 2015,
       line("37", {{19, "T"}, {20, kCnpj}, {34, "FONTE"}, {94, cents("8")}}),
       2,
       {{"I1_1", "J"}, {"I1_14", "8"_dec}}},
      {"estate_38", 2015,
       line("38", {{14, "2014"}, {29, "11122233396"}, {40, "INVENTARIANTE"}, {100, "RUA C"},
                   {170, "J"}, {171, "PROC 1"}, {196, "VARA"}, {200, "COMARCA X"},
                   {230, "01022014"}, {238, "03042014"}, {248, kCnpj}, {262, "CARTORIO Y"},
                   {322, "0000012"}, {329, "0000034"}, {336, "CAMPINAS"}, {376, "SP"},
                   {378, "05062014"}, {386, "1"}, {387, "COMPANHEIRA"}, {447, "44455566677"},
                   {458, "1"}}),
       1,
       {{"ANOOBITO", "2014"_dec}, {"CPFINVENT", "11122233396"}, {"NOMINVENT", "INVENTARIANTE"},
        {"ENDINVENT", "RUA C"}, {"DECJUDI", "S"}, {"NROPROCES", "PROC 1"}, {"VARACIVIL", "VARA"},
        {"COMARCA", "COMARCA X"}, {"DATAPARTI", ymd(2014, 2, 1)}, {"DATADECIS", ymd(2014, 4, 3)},
        {"CNPJCARTO", kCnpj}, {"NOMECARTO", "CARTORIO Y"}, {"LIVRCARTO", "12"_dec},
        {"FOLHCARTO", "34"_dec}, {"MUNICARTO", "CAMPINAS"}, {"UFPROCES", "SP"},
        {"DATALAVRA", ymd(2014, 6, 5)}, {"MORTE2", "S"}, {"NOMCOMPA", "COMPANHEIRA"},
        {"CPFCOMPA", "44455566677"}, {"INVCONJ", "S"}, {"DECFINAL", "S"}, {"DECSAIDA", "N"}}},
      {"estate_38_one_death", 2015,
       line("38", {{170, "E"}, {386, "0"}, {387, "COMPANHEIRA"}, {458, "1"}}),
       1,
       {{"DECJUDI", "N"}, {"MORTE2", "N"}, {"NOMCOMPA", ""}, {"INVCONJ", ""}}},
      {"departure_39", 2015,
       line("39", {{14, "11122233396"}, {25, "PROCURADOR"}, {85, "RUA D"}, {165, "10102014"},
                   {173, "11112014"}}),
       1,
       {{"CPFINVENT", "11122233396"}, {"NOMINVENT", "PROCURADOR"}, {"ENDINVENT", "RUA D"},
        {"DATASAIDA", ymd(2014, 10, 10)}, {"DATADECIS", ymd(2014, 11, 11)}, {"DECFINAL", "N"},
        {"DECSAIDA", "S"}}},
      {"accumulated_45", 2015,
       line("45", {{16, kCnpj}, {30, "TRIBUNAL"}, {90, cents("1")}, {103, cents("2")},
                   {116, cents("3")}, {129, cents("4")}, {142, "AB"}, {150, "0"}, {151, "0125"},
                   {155, cents("5")}}),
       2,
       {{"I1_1", "A"}, {"I1_11", "S"}, {"I1_3", kCnpjFormatted}, {"I1_2", "TRIBUNAL"},
        {"I1_4", "1"_dec}, {"I1_6", "2"_dec}, {"I1_12", "3"_dec}, {"I1_5", "4"_dec},
        {"I1_36", "AB"}, {"TIPOCR", "S"}, {"I1_21", "12.5"_dec}, {"I1_20", "5"_dec}}},
      {"accumulated_47", 2015,
       line("47", {{16, "98765432100"}, {27, kCnpj}, {41, "TRIBUNAL"}, {101, cents("1")},
                   {114, cents("2")}, {127, cents("3")}, {140, cents("4")}, {153, "CD"},
                   {161, "1"}, {162, "0030"}, {166, cents("5")}}),
       2,
       {{"I1_1", "A"}, {"I1_11", "N"}, {"I1_8", "98765432100"}, {"I1_3", kCnpjFormatted},
        {"I1_2", "TRIBUNAL"}, {"I1_4", "1"_dec}, {"I1_6", "2"_dec}, {"I1_12", "3"_dec},
        {"I1_5", "4"_dec}, {"I1_36", "CD"}, {"TIPOCR", "N"}, {"I1_21", "3"_dec},
        {"I1_20", "5"_dec}}},
      {"suspended_80", 2015,
       line("80", {{14, kCnpj}, {28, "EMPRESA"}, {88, cents("1")}, {101, cents("2")}}),
       2,
       {{"I1_1", "J"}, {"I1_3", kCnpjFormatted}, {"I1_2", "EMPRESA"}, {"I1_19", "1"_dec},
        {"I1_20", "2"_dec}}},
      {"suspended_81", 2015,
       line("81", {{14, "98765432100"}, {25, kCnpj}, {39, "EMPRESA"}, {99, cents("1")},
                   {112, cents("2")}}),
       2,
       {{"I1_1", "D"}, {"I1_8", "98765432100"}, {"I1_3", kCnpjFormatted}, {"I1_2", "EMPRESA"},
        {"I1_19", "1"_dec}, {"I1_20", "2"_dec}}},
      {"other_exempt_97_flag_1", 2015,
       line("97", {{19, "T"}, {20, kCnpj}, {34, "FONTE"}, {94, cents("9")}, {118, "1"},
                   {119, "BOLSA DE ESTUDO"}}),
       2,
       {{"I1_9", "9"_dec}, {"I1_34", "0"_dec}, {"I1_35", "BOLSA DE ESTUDO"}}},
      {"other_exempt_97", 2015,
       line("97", {{19, "T"}, {20, kCnpj}, {34, "FONTE"}, {94, cents("9")}, {118, "2"},
                   {119, "OUTROS"}}),
       2,
       {{"I1_9", "0"_dec}, {"I1_34", "9"_dec}, {"I1_35", "OUTROS"}}},
      {"short_85_dependant", 2015,
       line("85", {{19, "D"}, {20, cents("12")}, {33, "98765432100"}}),
       2,
       {{"I1_1", "D"}, {"I1_2", "Dissolucao sociedade conjugal"}, {"I1_26", "12"_dec},
        {"I1_8", "98765432100"}}},
      {"donation_90", 2015,
       line("90", {{14, "99"}, {16, kCnpj}, {30, "ENTIDADE"}, {90, cents("3")}, {103, cents("1")}}),
       6,
       {{"I6_3", "49"_dec}, {"I6_6", "0"_dec}, {"I6_2", kCnpjFormatted}, {"I6_1", "ENTIDADE"},
        {"I6_4", "3"_dec}, {"I6_5", "1"_dec}}},
      {"fund_91_municipal", 2015,
       line("91", {{14, "M"}, {15, "MG"}, {17, "BELO HORIZONTE"}, {57, cents("4")}, {70, kCnpj}}),
       6,
       {{"I6_3", "39"_dec}, {"I6_6", "0"_dec}, {"I6_1", "BELO HORIZONTE - MG"},
        {"I6_4", "4"_dec}, {"I6_2", kCnpjFormatted}}},
      {"fund_91_state", 2015,
       line("91", {{14, "E"}, {15, "RJ"}, {57, cents("4")}}),
       6,
       {{"I6_1", "Estadual - RJ"}}},
      {"fund_91_national", 2015,
       line("91", {{14, "N"}, {57, cents("4")}}),
       6,
       {{"I6_1", "Nacional"}}},
      {"exempt_88_2014", 2014,
       line("88", {{19, "T"}, {20, kCnpj}, {34, "POUPANCA"}, {94, cents("6")}}),
       2,
       {{"I1_1", "J"}, {"I1_3", kCnpjFormatted}, {"I1_2", "POUPANCA"}, {"I1_17", "0"_dec}}},
  };
}

// Names each instance after RecordCase::name so a failure shows which record type and year broke.
INSTANTIATE_TEST_SUITE_P(HandTyped, DecRecord, ::testing::ValuesIn(record_cases()),
                         [](const auto& info) { return info.param.name; });

// Round trip through the writer: each stored field of each record, written with a value of its
// own, arrives in its table as written (texts cut to the table's field, CNPJs formatted).
TEST(DecRecord, EveryStoredFieldArrivesInItsTable) {
  // Values for fields that are not stored but steer the conversion, found by field name; a
  // non-stored field missing from this list is left out of the written record.
  const std::vector<std::pair<std::string, testing::Value>> words = {
      {"kind", std::string("T")}, {"code", Decimal(11)},     {"value", "5.25"_dec},
      {"month", Decimal(1)},      {"heir", Decimal(1)},      {"fund", std::string("E")},
      {"flag", std::string("1")}, {"person_cpf", std::string(kCpf)}};
  // Both years, since the fields a layout reads depend on the year.
  for (int year : {2014, 2015}) {
    for (const RecordLayout& layout : declaration_layouts()) {
      // Skipped layouts and those not read in this year get no check.
      if (layout.skipped || !read_in(layout.years, year)) continue;
      testing::Values values;
      std::vector<Expect> expected;
      // Counts amount fields so each gets a distinct value: the first gets 1.25, the second 2.25,
      // so a value that lands in another amount field is caught.
      int amount = 0;
      for (const Field& f : layout.fields) {
        // A layout can list the same name more than once; only the entry find_field picks for this
        // year is written, so each name gets one value.
        if (find_field(layout, f.name, year) != &f) continue;
        // Non-stored fields take a value from words when one matches and never add an expectation.
        if (!f.stored()) {
          auto word = std::find_if(words.begin(), words.end(),
                                   [&](const auto& w) { return w.first == f.name; });
          if (word != words.end()) values.emplace_back(f.name, word->second);
          continue;
        }
        // A field's own nonzero table overrides the layout's table.
        const int table = f.table ? f.table : layout.table;
        // The store field supplies the width that texts are cut to; the lookup is dereferenced
        // without a check, so every stored field must exist in its table's layout.
        const dbf::Field& target = *store::declaration_layout(table).find(f.name);
        switch (f.reading) {
          case Reading::amount:
          case Reading::signed_amount:
            // Pre-increment, so the first amount is 1 + 0.25 = 1.25 rather than 0.25.
            values.emplace_back(f.name, Decimal(++amount) + "0.25"_dec);
            expected.push_back({std::string(f.name), Decimal(amount) + "0.25"_dec});
            break;
          case Reading::number: {
            // Relation 3 is outside the age rule.
            const Decimal n = f.name == "CODIDEPEN" ? Decimal(3)
                              : f.decimals          ? "2.5"_dec
                                                    : Decimal(2);
            values.emplace_back(f.name, n);
            expected.push_back({std::string(f.name), n});
            break;
          }
          case Reading::date:
            // The same fixed date for every date field, expected back unchanged.
            values.emplace_back(f.name, ymd(2014, 3, 2));
            expected.push_back({std::string(f.name), ymd(2014, 3, 2)});
            break;
          case Reading::flag:
            // A flag is written as its own then text and expected back unchanged in its table.
            values.emplace_back(f.name, std::string(f.then));
            expected.push_back({std::string(f.name), std::string(f.then)});
            break;
          case Reading::cnpj:
            // Raw digits in, formatted CNPJ out.
            values.emplace_back(f.name, kCnpj);
            expected.push_back({std::string(f.name), kCnpjFormatted});
            break;
          // Texts use the field's own name, cut to the shorter of the record width and the store
          // width; for a field named NOMEDEPEN with widths 60 and 5 the text is NOMED, so it
          // arrives intact.
          default: {
            const std::string text = std::string(f.name).substr(
                0, static_cast<std::size_t>(std::min(f.width(), target.width)));
            values.emplace_back(f.name, text);
            expected.push_back({std::string(f.name), text});
          }
        }
      }
      // Layouts with no stored field in this year have nothing to compare.
      if (expected.empty()) continue;
      // Builds a whole file for the year with a fixed receipt, putting a record 16 with the
      // holder's CPF and name ahead of the layout's record.
      testing::DecWriter writer({.year = year, .receipt = "1234567890"});
      writer.add("16", {{"CPF", std::string(kCpf)}, {"NOMECONTR", std::string("FULANO")}})
          .add(layout.type, values);
      // Converts the writer's bytes as a file, so positions come from the writer rather than from
      // line().
      const Converted out = convert_text(writer.bytes());
      // Failure label naming record type and year.
      const std::string where = std::string(layout.type) + " of " + std::to_string(year);
      for (const Expect& e : expected) {
        // Looks the field up again to learn which table it lands in.
        const Field& f = *find_field(layout, e.field, year);
        auto rows = rows_of(out.rows, f.table ? f.table : layout.table);
        ASSERT_FALSE(rows.empty()) << where;
        // The record's row is the last in its table, because record 16 writes before it.
        testing::expect_fields(rows.back(), {e}, where);
      }
    }
  }
}

// The value of each source record of 82 to 99 goes to its own field; a 2014 file makes rows
// only for 88 and 89, without value, and reads nothing after 91.
TEST(DecNewRecords, EachTypeToItsFieldAndYear) {
  // Record type and the table 2 field expected to receive its value.
  struct Case {
    std::string type, field;
  };
  // Twelve source types; 86 and 87 are added separately because their layout has no source fields.
  const std::vector<Case> cases = {
      {"82", "I1_23"}, {"83", "I1_24"}, {"84", "I1_25"}, {"88", "I1_17"}, {"89", "I1_16"},
      {"92", "I1_29"}, {"93", "I1_30"}, {"94", "I1_31"}, {"95", "I1_32"}, {"96", "I1_33"},
      {"98", "I1_37"}, {"99", "I1_38"}};
  std::vector<std::string> records;
  // Index i gets amount i + 1 and the name FONTE plus its type, so its row can be found by name;
  // 92, at index 5, carries 6.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    records.push_back(line(cases[i].type, {{19, "T"}, {20, kCnpj}, {34, "FONTE " + cases[i].type},
                                          {94, cents(std::to_string(i + 1))}}));
  }
  // 86 and 87 carry a kind and an amount at 20 but no name; the converter supplies the names
  // checked further down.
  records.push_back(line("86", {{19, "T"}, {20, cents("100")}}));
  records.push_back(line("87", {{19, "T"}, {20, cents("200")}}));
  // Sorted as text before converting; the 2014 checks read the 88 row at index 0 and the 89 row at
  // index 1.
  std::sort(records.begin(), records.end());

  // Table 2 holds the source rows.
  auto sources = rows_of(convert_records(2015, records).rows, 2);
  // One row per case plus the rows of 86 and 87, fourteen in all.
  ASSERT_EQ(sources.size(), cases.size() + 2);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Rows are found by name, so nothing here depends on their order.
    auto row = std::find_if(sources.begin(), sources.end(), [&](const ImportRow& r) {
      return r.text("I1_2") == "FONTE " + cases[i].type;
    });
    ASSERT_NE(row, sources.end()) << cases[i].type;
    // Value i + 1 must sit in the case's own field, e.g. 1 in I1_23 for record 82.
    EXPECT_EQ(row->number(cases[i].field), Decimal(static_cast<int64_t>(i + 1))) << cases[i].type;
    // Kind T arrives as J, as in the single-record cases.
    EXPECT_EQ(row->text("I1_1"), "J");
  }
  // Finds a source row by the name the converter gives it.
  auto named = [&](std::string_view name) {
    return std::find_if(sources.begin(), sources.end(),
                        [&](const ImportRow& r) { return r.text("I1_2") == name; });
  };
  // Record 86 gets its name from the converter and puts its value in I1_27.
  EXPECT_EQ(named("Ganho na Bolsa menos 20 mil no mes")->number("I1_27"), "100"_dec);
  EXPECT_EQ(named("Ganho em Ouro menos 20 mil no mes")->number("I1_28"), "200"_dec);

  // Adds a donation record, which makes a table 6 row in 2015, to show 2014 reads nothing after
  // 91.
  records.push_back(line("90", {{14, "10"}, {16, kCnpj}, {90, cents("3")}}));
  std::sort(records.begin(), records.end());
  // The same lines converted as a 2014 file.
  const Converted y2014 = convert_records(2014, records);
  auto old_sources = rows_of(y2014.rows, 2);
  // Of all the types only 88 and 89 make rows in 2014.
  ASSERT_EQ(old_sources.size(), 2u);
  EXPECT_EQ(old_sources[0].text("I1_2"), "FONTE 88");
  EXPECT_EQ(old_sources[1].text("I1_2"), "FONTE 89");
  // Both fields stay zero even though their records carried values.
  for (const ImportRow& r : old_sources) {
    EXPECT_EQ(r.number("I1_17"), Decimal(0));
    EXPECT_EQ(r.number("I1_16"), Decimal(0));
  }
  // Record 90 is not read in 2014, so table 6 stays empty.
  EXPECT_TRUE(rows_of(y2014.rows, 6).empty());
}

}  // namespace
}  // namespace kx::exchange::dec
