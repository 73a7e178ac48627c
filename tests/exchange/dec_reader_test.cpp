// The reader of the official program's declaration files over lines typed by hand at the
// positions of each field, so that a field misplaced in the layout table shows here.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "base/cp850.h"
#include "dec_writer.h"
#include "exchange/dec_reader.h"

namespace kx::exchange::dec {
namespace {

using Parts = std::initializer_list<std::pair<int, std::string_view>>;

// A line holding each text at its position (from 1), blanks elsewhere.
std::string typed(Parts parts) {
  // Positions count from 1; the line grows with blanks to fit each part, and a later part
  // overwrites an earlier one where they overlap.
  std::string line;
  for (const auto& [at, text] : parts) {
    const auto from = static_cast<std::size_t>(at - 1);
    if (line.size() < from + text.size()) line.resize(from + text.size(), ' ');
    line.replace(from, text.size(), text);
  }
  return line;
}

// Key in 1-12, delivery at 17, the ten-digit receipt at 165 and the earlier receipt at 204; the
// reader gives both receipts back as twelve characters.
const std::string kHeader2015 = typed({{1, "IRPF    2015"}, {17, "2421"}, {165, "1234567890"},
                                       {204, "0000000001"}, {230, "X"}});
// With nothing at 204, this header's earlier receipt reads as twelve blanks.
const std::string kHeader2014 = typed({{1, "SAID    2014"}, {17, "2420"}, {165, "9876543210"}});

// Record 16 with a value in every field at the position the layout gives; PROCBRASIL at 455 and
// the fields marked only_2015 below are read only under the 2015 header.
const std::string kIdentification = typed({
    {1, "16"},          {3, "12345678909"},  {14, "MARIA DA SILVA"}, {74, "RUA"},
    {89, "DAS FLORES"}, {129, "123"},        {135, "APTO 4"},         {156, "CENTRO"},
    {175, "01234567"},  {183, "1"},          {184, "7107"},           {188, "SAO PAULO"},
    {228, "SP"},        {230, "001"},        {233, "105"},            {236, "maria@example.com"},
    {336, "0011"},      {340, "33334444"},   {348, "0021"},           {352, "999998888"},
    {361, "02051970"},  {369, "1234567890123"}, {382, "225"},         {385, "11"},
    {387, "8"},         {388, "S"},          {389, "S"},              {391, "N"},
    {392, "111122223333"}, {404, "001"},     {407, "1234"},           {411, "N"},
    {413, "123456789012345"}, {428, "S"},    {444, "9876543210"},     {454, "E"},
    {455, "12345678901"},
});

// Each line, the last included, is followed by end, so the same lines can be tried with LF and
// with CRLF.
std::string file_of(std::initializer_list<std::string> lines, std::string_view end = "\n") {
  std::string out;
  for (const std::string& l : lines) out += l + std::string(end);
  return out;
}

// A refusal is reported as a failure and an empty DecFile is returned in its place.
DecFile read_ok(const std::string& bytes, bool draft = false) {
  auto result = read_dec(bytes, draft);
  if (const auto* refusal = std::get_if<Refusal>(&result)) {
    ADD_FAILURE() << refusal->text();
    return {};
  }
  return std::get<DecFile>(std::move(result));
}

// Here a successful read is the failure, and an empty Refusal is returned for it.
Refusal refused(const std::string& bytes, bool draft = false) {
  auto result = read_dec(bytes, draft);
  if (!std::holds_alternative<Refusal>(result)) {
    ADD_FAILURE() << "read";
    return {};
  }
  return std::get<Refusal>(result);
}

TEST(DecReader, HeaderOfEachYear) {
  const DecFile f15 = read_ok(file_of({kHeader2015, kIdentification, "T9"}));
  EXPECT_FALSE(f15.draft);
  EXPECT_EQ(f15.year, 2015);
  EXPECT_EQ(f15.key, "IRPF    2015");
  EXPECT_EQ(f15.kind, "IRPF");
  EXPECT_EQ(f15.delivery, "2421");
  EXPECT_EQ(f15.receipt, "123456789091");
  EXPECT_EQ(f15.receipt_before, "000000000191");

  const DecFile f14 = read_ok(file_of({kHeader2014, kIdentification, "T9"}));
  EXPECT_EQ(f14.year, 2014);
  EXPECT_EQ(f14.key, "SAID    2014");
  EXPECT_EQ(f14.kind, "SAID");
  EXPECT_EQ(f14.delivery, "2420");
  EXPECT_EQ(f14.receipt, "987654321009");
  EXPECT_EQ(f14.receipt_before, std::string(12, ' '));  // none given
}

TEST(DecReader, DraftHasOneMoreLineAndCountsAs2015) {
  const std::string header = typed({{1, "RASCUNHO"}, {20, "2014"}});
  const DecFile f = read_ok(file_of({header, "anything at all", kIdentification, "T9"}), true);
  EXPECT_TRUE(f.draft);
  // A draft is read as 2015 although its header says 2014.
  EXPECT_EQ(f.year, 2015);
  // The key is the first twelve bytes of the header line, here RASCUNHO and four blanks.
  EXPECT_EQ(f.key, "RASCUNHO    ");
  EXPECT_EQ(f.kind, "");
  EXPECT_EQ(f.receipt, std::string(12, ' '));
  ASSERT_EQ(f.records.size(), 1u);
  EXPECT_EQ(f.identification().line(), 3);
  // receipt_before comes from record 16 at 444 and is read because the draft counts as 2015.
  EXPECT_EQ(f.identification().text("receipt_before"), "9876543210");
}

TEST(DecReader, IdentificationFieldByField) {
  struct Case {
    const char* name;
    const char* value;
    bool only_2015;
  };
  const Case texts[] = {
      {"CPF", "12345678909", false},  {"NOMECONTR", "MARIA DA SILVA", false},
      {"TIPOEND", "RUA", false},      {"ENDERECO", "DAS FLORES", false},
      {"NUMERO", "123", false},       {"COMPLEM", "APTO 4", false},
      {"BAIRRO", "CENTRO", false},    {"CEP", "01234567", false},
      {"abroad", "S", false},         {"CODMUNI", "7107", false},
      {"MUNICIPIO", "SAO PAULO", false}, {"UF", "SP", false},
      {"CODEMB", "001", false},       {"CODPAIS", "105", false},
      {"EMAIL", "maria@example.com", false}, {"DDDFAX", "0011", false},
      {"NROFAX", "33334444", false},  {"DDDTEL", "0021", false},
      {"TELEFO", "999998888", false}, {"TITULO", "1234567890123", false},
      {"CDPRO", "225", false},        {"CODAT", "11", false},
      {"model_option", "N", false},   {"RETIFICA", "S", true},
      {"NOVOEND", "N", true},         {"NRORECIBO", "111122223333", true},
      {"BANCO", "001", false},        {"AGENCIA", "1234", false},
      {"CONTACO", "123456789012345", false}, {"DEBITAUT", "S", false},
      {"receipt_before", "9876543210", true}, {"kind", "E", true},
      {"PROCBRASIL", "12345678901", true},
  };
  // The same record 16 under both headers: fields of 2015 only are absent in 2014 and asking for
  // them throws, while the rest read the same.
  for (const std::string& header : {kHeader2015, kHeader2014}) {
    const DecFile f = read_ok(file_of({header, kIdentification, "T9"}));
    const Record& r = f.identification();
    SCOPED_TRACE(f.year);
    EXPECT_EQ(r.type(), "16");
    EXPECT_EQ(r.line(), 2);
    for (const Case& c : texts) {
      SCOPED_TRACE(c.name);
      if (c.only_2015 && f.year == 2014) {
        EXPECT_FALSE(r.has(c.name));
        EXPECT_THROW(r.text(c.name), std::logic_error);
      } else {
        EXPECT_EQ(r.text(c.name), c.value);
      }
    }
    // Dates are typed day, month, year: 02051970 is 2 May 1970.
    EXPECT_EQ(r.date("NASCIMENTO"), Date::from_ymd(1970, 5, 2));
    EXPECT_EQ(r.number("QTD_QUOTA"), Decimal(8));
    EXPECT_EQ(r.has("E_INVALIDO"), f.year == 2015);
    if (f.year == 2015) {
      // raw gives the bytes as they stand, so the blank after N is kept.
      EXPECT_EQ(r.raw("E_INVALIDO").substr(0, 2), "N ");
    }
  }
}

TEST(DecReader, FlagsReadTheirOtherValueForAnyOtherByte) {
  std::string id = kIdentification;
  // Index 182 is position 183; the abroad flag reads S for the 1 typed in kIdentification and N
  // for any other byte.
  id[182] = '0';  // 183: address in Brazil
  // model_option reads N for the S typed in kIdentification and S for anything else, here N.
  id[387] = 'N';  // 388: simplified model
  const DecFile f = read_ok(file_of({kHeader2015, id, "T9"}));
  EXPECT_EQ(f.identification().text("abroad"), "N");
  EXPECT_EQ(f.identification().text("model_option"), "S");
}

TEST(DecReader, FieldsPastTheEndOfTheLineReadBlank) {
  // Cutting at 66 ends the line with NOMECONTR (14-66), so every later field lies past the end.
  const DecFile f = read_ok(file_of({kHeader2015, kIdentification.substr(0, 66), "T9"}));
  const Record& r = f.identification();
  EXPECT_EQ(r.text("NOMECONTR"), "MARIA DA SILVA");
  // Past the end, text reads empty, raw gives the field's width in blanks, a date is empty, a
  // number is zero and a flag takes its other value.
  EXPECT_EQ(r.text("EMAIL"), "");
  EXPECT_EQ(r.raw("UF"), "  ");
  EXPECT_TRUE(r.date("NASCIMENTO").empty());
  EXPECT_EQ(r.number("QTD_QUOTA"), Decimal(0));
  EXPECT_EQ(r.text("abroad"), "N");
}

// These are logic_error throws for a wrong call, not a Refusal, which is kept for bad files.
TEST(DecReader, AskingForAFieldOfTheWrongKindIsTheCallersFault) {
  const DecFile f = read_ok(file_of({kHeader2015, kIdentification, "T9"}));
  EXPECT_THROW(f.identification().number("NOMECONTR"), std::logic_error);
  EXPECT_THROW(f.identification().text("NASCIMENTO"), std::logic_error);
  EXPECT_THROW(f.identification().date("QTD_QUOTA"), std::logic_error);
  EXPECT_THROW(f.identification().text("NO_SUCH"), std::logic_error);
}

TEST(DecReader, LineEnds) {
  const std::string lf = file_of({kHeader2015, kIdentification, "T9"});
  const std::string crlf = file_of({kHeader2015, kIdentification, "T9"}, "\r\n");
  const std::string open_end = lf.substr(0, lf.size() - 1);
  // The length 10 keeps the NUL, where a plain C string would stop; whatever follows a NUL is not
  // read.
  const std::string nul_after_end = lf + std::string("\0" "16garbage", 10);
  for (const std::string& bytes : {lf, crlf, open_end, nul_after_end}) {
    const DecFile f = read_ok(bytes);
    ASSERT_EQ(f.records.size(), 1u);
    // The record's bytes hold no CR and no newline in any of the four forms.
    EXPECT_EQ(f.identification().bytes(), kIdentification);
    EXPECT_EQ(f.identification().text("PROCBRASIL"), "12345678901");
  }
}

TEST(DecReader, UnknownTypesAndEmptyLinesAreSkipped) {
  // The 77 line, the empty line and X count as skipped; the line after T9 does not, since reading
  // ends at T9.
  const std::string bytes = file_of({kHeader2015, kIdentification, "77 some later record", "",
                                     "X", "T9", "after the end"});
  const DecFile f = read_ok(bytes);
  EXPECT_EQ(f.records.size(), 1u);
  EXPECT_EQ(f.skipped, 3);
  EXPECT_EQ(f.of("16").size(), 1u);
  EXPECT_TRUE(f.of("77").empty());
}

TEST(DecReader, Refusals) {
  std::string bad_date = kIdentification;
  // Index 360 is NASCIMENTO at 361; 31 February 2014 is no date.
  bad_date.replace(360, 8, "31022014");
  std::string letter = kIdentification;
  // Index 386 is QTD_QUOTA at 387, a one-digit unsigned number.
  letter[386] = 'X';
  std::string sign = kIdentification;
  sign[386] = '-';
  const std::string bad_receipt = typed({{1, "IRPF    2015"}, {165, "12345A7890"}});
  // The reason shared by the cases where record 16 is not where expected; _cp gives it in CP850,
  // the encoding the reasons are compared in.
  const std::string_view second = "Leiaute diferente do esperado.Não é possível converter"_cp;
  struct Expected {
    int line;
    std::string_view type;
    std::string_view reason;
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool draft;
    Expected expected;
  };
  const Case cases[] = {
      {"empty", "", false, {0, "", "arquivo vazio"}},
      {"year 2013", file_of({typed({{1, "IRPF    2013"}}), kIdentification, "T9"}), false,
       {1, "", "exercício \"2013\" não é 2014 nem 2015"_cp}},
      {"draft of 2013",
       file_of({typed({{1, "RASCUNHO"}, {20, "2013"}}), "", kIdentification, "T9"}), true,
       {1, "", "exercício \"2013\" não é 2014 nem 2015"_cp}},
      {"second line not 16", file_of({kHeader2015, "17" + kIdentification.substr(2), "T9"}), false,
       {2, "17", second}},
      {"draft's third line not 16", file_of({typed({{20, "2015"}}), kIdentification, "T9"}), true,
       {3, "T9", second}},
      {"header alone", file_of({kHeader2015}), false, {2, "", second}},
      {"cut file", file_of({kHeader2015, kIdentification}), false,
       {0, "", "arquivo incompleto: falta o registro T9"}},
      {"NUL before the end", file_of({kHeader2015, kIdentification}) + std::string("\0T9\n", 4),
       false, {0, "", "arquivo incompleto: falta o registro T9"}},
      {"bad date", file_of({kHeader2015, bad_date, "T9"}), false,
       {2, "16", "campo NASCIMENTO (361-368) com data inválida: \"31022014\""_cp}},
      {"letter in a number", file_of({kHeader2015, letter, "T9"}), false,
       {2, "16", "campo QTD_QUOTA (387-387) com valor inválido: \"X\""_cp}},
      {"sign in an unsigned number", file_of({kHeader2015, sign, "T9"}), false,
       {2, "16", "campo QTD_QUOTA (387-387) com valor inválido: \"-\""_cp}},
      {"letter in the receipt", file_of({bad_receipt, kIdentification, "T9"}), false,
       {1, "", "campo receipt (165-174) com valor inválido: \"12345A7890\""_cp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Refusal r = refused(c.bytes, c.draft);
    EXPECT_EQ(r.line, c.expected.line);
    EXPECT_EQ(r.type, c.expected.type);
    EXPECT_EQ(r.reason, c.expected.reason);
  }
}

// Records of the other groups, typed at their positions: an income from a company (21, its
// amounts 2015 only), the results (17, a 2015 record) and a rural result abroad (56, signed).
std::string company(std::string_view income) {
  // CNPJ at 14, name at 28 and the amount I1_4 at 88.
  return typed({{1, "21"}, {14, "12345678000195"}, {28, "EMPRESA"}, {88, income}});
}
// The tax I13_31 at 14, a field read only in 2015.
std::string results(std::string_view tax) { return typed({{1, "17"}, {14, tax}}); }
std::string abroad(std::string_view result) {
  // The signed result at 43, after a code at 14 and an amount at 17.
  return typed({{1, "56"}, {14, "249"}, {17, "0000001000000"}, {43, result}});
}

// The same garbage passes in 2014, where these fields are not read, and is refused in 2015: a
// field is checked only in the years it is read.
TEST(DecReader, FieldsAreCheckedOnlyInTheYearsTheyAreRead) {
  const std::string garbage = "12345ABCDE000";
  const DecFile f = read_ok(file_of({kHeader2014, kIdentification, results(garbage),
                                     company(garbage), "T9"}));
  ASSERT_EQ(f.records.size(), 3u);
  EXPECT_EQ(f.of("17").size(), 1u);
  // The record itself is kept in 2014; only its 2015 field is absent.
  EXPECT_FALSE(f.of("21")[0]->has("I1_4"));
  EXPECT_EQ(f.of("21")[0]->text("I1_2"), "EMPRESA");

  const Refusal r = refused(file_of({kHeader2015, kIdentification, results(garbage), "T9"}));
  EXPECT_EQ(r.text(), "linha 3, registro 17: campo I13_31 (14-26) com valor inválido: "
                      "\"12345ABCDE000\""_cp);
}

// Unsigned amounts take thirteen digits or all blanks, and any sign or leading blank refuses the
// file; signed amounts take -, + or blank in the first byte, never two signs or a decimal point.
TEST(DecReader, AmountsAndTheirSigns) {
  struct Case {
    std::string line;
    const char* field;
    std::optional<Decimal> value;  // nullopt: the file is refused
  };
  const Case cases[] = {
      {company("0000000123456"), "I1_4", "1234.56"_dec},
      {company("             "), "I1_4", Decimal(0)},
      {company("-000000123456"), "I1_4", std::nullopt},
      {company("+000000123456"), "I1_4", std::nullopt},
      {company(" 000000123456"), "I1_4", std::nullopt},
      {abroad("-000000200000"), "result", "-2000.00"_dec},
      {abroad("+000000200000"), "result", "2000.00"_dec},
      {abroad(" 000000200000"), "result", "2000.00"_dec},
      {abroad("0000000200000"), "result", "2000.00"_dec},
      {abroad("--00000200000"), "result", std::nullopt},
      {abroad("-0000002000.0"), "result", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string bytes = file_of({kHeader2015, kIdentification, c.line, "T9"});
    if (c.value) {
      EXPECT_EQ(read_ok(bytes).records.at(1).number(c.field), *c.value);
    } else {
      EXPECT_EQ(refused(bytes).line, 3);
    }
  }
}

TEST(DecReader, RefusalText) {
  EXPECT_EQ((Refusal{12, "27", "campo X"}.text()), "linha 12, registro 27: campo X");
  EXPECT_EQ((Refusal{1, "", "ano"}.text()), "linha 1: ano");
  EXPECT_EQ((Refusal{0, "", "arquivo vazio"}.text()), "arquivo vazio");
}

TEST(DecReader, ControlCharactersInARefusedValueAreShownAsQuestionMarks) {
  std::string id = kIdentification;
  // An ESC at 387 is refused like any letter, and the reason shows it as a question mark.
  id[386] = '\x1b';
  EXPECT_EQ(refused(file_of({kHeader2015, id, "T9"})).reason,
            "campo QTD_QUOTA (387-387) com valor inválido: \"?\""_cp);
}

TEST(DecReader, NumbersAndDates) {
  struct Case {
    Reading reading;
    int decimals;
    const char* raw;
    std::optional<Decimal> value;
  };
  // An amount gets two decimals from its cents whatever decimals says; a number takes its last
  // decimals digits as decimals: 00123 with 1 is 12.3 and 001500000 with 6 is 1.5.
  const Case numbers[] = {
      {Reading::amount, 0, "0000000123456", "1234.56"_dec},
      {Reading::amount, 0, "             ", Decimal(0)},
      {Reading::amount, 0, "9999999999999", "99999999999.99"_dec},
      {Reading::amount, 0, " 000000123456", std::nullopt},
      {Reading::amount, 0, "-000000123456", std::nullopt},
      {Reading::amount, 0, "00000001234.6", std::nullopt},
      {Reading::signed_amount, 0, "-000000123456", "-1234.56"_dec},
      {Reading::signed_amount, 0, "+000000123456", "1234.56"_dec},
      {Reading::signed_amount, 0, " 000000123456", "1234.56"_dec},
      {Reading::signed_amount, 0, "0000000123456", "1234.56"_dec},
      {Reading::signed_amount, 0, "-            ", std::nullopt},
      {Reading::signed_amount, 0, "--00000123456", std::nullopt},
      {Reading::signed_amount, 0, "*000000123456", std::nullopt},
      {Reading::number, 1, "00123", "12.3"_dec},
      {Reading::number, 6, "001500000", "1.5"_dec},
      {Reading::number, 0, "07", Decimal(7)},
      {Reading::number, 0, "  ", Decimal(0)},
      {Reading::number, 0, " 7", std::nullopt},
      {Reading::number, 0, "\t\t", std::nullopt},
  };
  for (const Case& c : numbers) {
    SCOPED_TRACE(c.raw);
    // A field is built by hand to span the raw text, so read_number can be tried without a layout.
    Field field{"f", 1, static_cast<int>(std::string_view(c.raw).size()), c.reading, c.decimals};
    EXPECT_EQ(read_number(field, c.raw), c.value);
  }
  // 0000000000005 reads as 0.05, keeping scale 2.
  EXPECT_EQ(read_number({"f", 1, 13, Reading::amount}, "0000000000005")->scale(), 2);

  // Dates are ddmmyyyy; eight blanks or eight zeros give an empty Date, while an impossible day
  // such as 29 February 2015, month 00, a blank inside or slashes give nullopt.
  const std::pair<const char*, std::optional<Date>> dates[] = {
      {"02051970", Date::from_ymd(1970, 5, 2)}, {"29022016", Date::from_ymd(2016, 2, 29)},
      {"        ", Date()},                      {"00000000", Date()},
      {"29022015", std::nullopt},               {"00012015", std::nullopt},
      {"0205197 ", std::nullopt},               {"02/05/70", std::nullopt},
  };
  for (const auto& [raw, value] : dates) {
    SCOPED_TRACE(raw);
    EXPECT_EQ(read_date(raw), value);
  }
}

// read_header gives a header even for files read_dec refuses: a year other than 2014 or 2015 gives
// year 0 and an empty tipo, and a missing record 16 leaves cpf and name empty.
TEST(DecHeader, FirstLinesAsTheScanReadsThem) {
  struct Case {
    const char* what;
    std::string bytes;
    bool draft;
    DecHeader expected;
  };
  const std::string id = kIdentification;
  // name is id.substr(13, 53), NOMECONTR at 14-66; word is Final or Saida for the deliveries of
  // kHeader2015 and kHeader2014, the first five bytes of the key for another delivery, and RASCU
  // for drafts.
  const Case cases[] = {
      {"2015 final", file_of({kHeader2015, id}), false,
       {"IRPF    2015", "IRPF    2015", 2015, "Final", "12345678909", id.substr(13, 53)}},
      {"2014 departure", file_of({kHeader2014, id}), false,
       {"SAID    2014", "SAID    2014", 2014, "Saida", "12345678909", id.substr(13, 53)}},
      {"other delivery", file_of({typed({{1, "IRPF    2015"}, {17, "0000"}}), id}), false,
       {"IRPF    2015", "IRPF    2015", 2015, "IRPF ", "12345678909", id.substr(13, 53)}},
      {"2013", file_of({typed({{1, "IRPF    2013"}}), id}), false,
       {"IRPF    2013", "", 0, "IRPF ", "12345678909", id.substr(13, 53)}},
      {"second line not 16", file_of({kHeader2015, "17"}), false,
       {"IRPF    2015", "IRPF    2015", 2015, "Final", "", ""}},
      {"header alone, cut", kHeader2015.substr(0, 20), false,
       {"IRPF    2015", "IRPF    2015", 2015, "Final", "", ""}},
      {"draft 2015", file_of({typed({{1, "12345678"}, {20, "2015"}}), "", id}), true,
       {"12345678    ", "12345678", 2015, "RASCU", "12345678909", id.substr(13, 53)}},
      {"draft 2014", file_of({typed({{1, "12345678"}, {20, "2014"}}), "", id}), true,
       {"12345678    ", "123456782014", 2014, "RASCU", "12345678909", id.substr(13, 53)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In a draft the key is the first eight bytes and four blanks, and tipo is those eight bytes
    // with the year appended only for 2014.
    const auto h = read_header(c.bytes, c.draft);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->key, c.expected.key);
    EXPECT_EQ(h->tipo, c.expected.tipo);
    EXPECT_EQ(h->year, c.expected.year);
    EXPECT_EQ(h->word, c.expected.word);
    EXPECT_EQ(h->cpf, c.expected.cpf);
    EXPECT_EQ(h->name, c.expected.name);
  }
  // Empty bytes give no header at all.
  EXPECT_FALSE(read_header("", false));
}

TEST(DecWriter, WritesWhatTheReaderReadsBack) {
  using testing::DecWriter;
  // The reader gives the writer's key back as kind and the ten-digit receipt as twelve characters.
  DecWriter w({.year = 2015, .key = "ESPL", .delivery = "2421", .receipt = "1234567890"});
  w.add("16", {{"CPF", "12345678909"},
               {"NOMECONTR", std::string("Zé"_cp)},
               {"abroad", "S"},
               {"model_option", "S"},
               {"NASCIMENTO", *Date::from_ymd(1970, 5, 2)},
               {"QTD_QUOTA", Decimal(3)},
               {"kind", "E"}});
  for (std::string_view end : {"\n", "\r\n"}) {
    const std::string bytes = w.bytes(end);
    const DecFile f = read_ok(bytes);
    EXPECT_EQ(f.kind, "ESPL");
    EXPECT_EQ(f.delivery, "2421");
    EXPECT_EQ(f.receipt, "123456789091");
    const Record& r = f.identification();
    EXPECT_EQ(r.text("NOMECONTR"), std::string("Zé"_cp));
    // The writer stores a flag as its raw byte: abroad S becomes 1 and model_option S becomes N,
    // and reading turns them back into S.
    EXPECT_EQ(r.raw("abroad"), "1");
    EXPECT_EQ(r.text("abroad"), "S");
    EXPECT_EQ(r.raw("model_option"), "N");
    EXPECT_EQ(r.text("model_option"), "S");
    EXPECT_EQ(r.date("NASCIMENTO"), Date::from_ymd(1970, 5, 2));
    EXPECT_EQ(r.number("QTD_QUOTA"), Decimal(3));
    EXPECT_EQ(r.text("kind"), "E");
  }
  // With false the writer gives only two lines, and read_dec refuses the bytes built that way.
  EXPECT_EQ(w.lines(false).size(), 2u);
  EXPECT_TRUE(std::holds_alternative<Refusal>(read_dec(w.bytes("\n", false), false)));
  // add throws invalid_argument for a value wider than its field, a value of the wrong kind, an
  // unknown name and a field not read in the writer's year.
  EXPECT_THROW(w.add("16", {{"QTD_QUOTA", Decimal(10)}}), std::invalid_argument);
  EXPECT_THROW(w.add("16", {{"CPF", "123456789012"}}), std::invalid_argument);
  EXPECT_THROW(w.add("16", {{"NASCIMENTO", Decimal(1)}}), std::invalid_argument);
  EXPECT_THROW(w.add("16", {{"NOSUCH", "x"}}), std::invalid_argument);
  testing::DecWriter old({.year = 2014});
  EXPECT_THROW(old.add("16", {{"RETIFICA", "S"}}), std::invalid_argument);
}

// Every field of every record, written alone by the writer in a year it is read, reads back as
// the value written.
TEST(DecWriter, EveryFieldReadsBackAsWritten) {
  for (const RecordLayout& layout : record_layouts()) {
    // Only two-character record types are written; the headers have longer types and T9 is left
    // out.
    if (layout.type.size() != 2 || layout.type == "T9") continue;
    for (const Field& field : layout.fields) {
      // 2014 when the record or the field is read only in 2014, else 2015, so each field is
      // written in a year it is read.
      const int year = layout.years == Years::y2014 || field.years == Years::y2014 ? 2014 : 2015;
      SCOPED_TRACE(std::string(layout.type) + " " + std::string(field.name));
      std::vector<testing::Value> values;
      // Amounts are tried with zero too, signed amounts with both signs, dates with the empty date
      // and flags with both values.
      switch (field.reading) {
        case Reading::text:
        case Reading::converted:
        // std::string("AB", n) takes the first n bytes, so a field one byte wide gets A.
        case Reading::cnpj: values = {std::string("AB", field.width() > 1 ? 2 : 1)}; break;
        case Reading::amount: values = {"12.34"_dec, Decimal(0)}; break;
        case Reading::signed_amount: values = {"-12.34"_dec, "12.34"_dec}; break;
        case Reading::number: values = {Decimal::raw(7, field.decimals)}; break;
        case Reading::date: values = {*Date::from_ymd(2014, 3, 15), Date()}; break;
        case Reading::flag:
          values = {std::string(field.then), std::string(field.otherwise)};
          break;
      }
      for (const testing::Value& value : values) {
        const std::string line =
            testing::record_line(layout.type, {{std::string(field.name), value}}, year);
        const std::string header = year == 2014 ? kHeader2014 : kHeader2015;
        const bool identification = layout.type == "16";
        // Record 16 must be the second line, so it is written as the identification itself; any
        // other record follows kIdentification and is records[1].
        const DecFile f = read_ok(identification ? file_of({header, line, "T9"})
                                                 : file_of({header, kIdentification, line, "T9"}));
        const Record& r = f.records.at(identification ? 0 : 1);
        if (const auto* text = std::get_if<std::string>(&value)) {
          EXPECT_EQ(r.text(field.name), *text);
        } else if (const auto* date = std::get_if<Date>(&value)) {
          EXPECT_EQ(r.date(field.name), *date);
        } else {
          EXPECT_EQ(r.number(field.name), std::get<Decimal>(value));
        }
      }
    }
  }
}

}  // namespace
}  // namespace kx::exchange::dec
