// The layouts of the declaration records: 17 to 39, 41 to 49 (40 and 42 are the variable-income
// records), 58, 59 and 80 to 99.
#include <array>

#include "base/cp850.h"
#include "exchange/dec_layout.h"

namespace kx::exchange::dec {
namespace {

// Each helper fills Field in member order (name, from, to, reading, decimals, years); members left
// out keep their defaults, so table stays 0 and the value goes to the record's own table.
constexpr Field text(std::string_view name, int from, int to, Years years = Years::both) {
  return {name, from, to, Reading::text, 0, years};
}
constexpr Field converted(std::string_view name, int from, int to, Years years = Years::both) {
  return {name, from, to, Reading::converted, 0, years};
}
constexpr Field cnpj(std::string_view name, int from, int to) {
  return {name, from, to, Reading::cnpj};
}
// An amount always spans 13 positions: from 14 gives 14..26.
constexpr Field amount(std::string_view name, int from, Years years = Years::both) {
  return {name, from, from + 12, Reading::amount, 0, years};
}
// Read only from 2015 files; in a 2014 file the field is not looked up at all.
constexpr Field amount_2015(std::string_view name, int from) {
  return amount(name, from, Years::y2015);
}
// The digits are divided by 10^decimals: AREAIMO below, with one decimal, reads "00000012345" as
// 1234.5.
constexpr Field number(std::string_view name, int from, int to, int decimals = 0,
                       Years years = Years::both) {
  return {name, from, to, Reading::number, decimals, years};
}
constexpr Field date(std::string_view name, int from, int to, Years years = Years::both) {
  return {name, from, to, Reading::date, 0, years};
}
// A flag holds one position; the value is `then` when that position holds `when`, else `otherwise`
// (which may be empty).
constexpr Field flag(std::string_view name, int at, std::string_view when, std::string_view then,
                     std::string_view otherwise, Years years = Years::both) {
  return {name, at, at, Reading::flag, 0, years, 0, when, then, otherwise};
}
// Returns a copy that sends its value to another table than the record's.
constexpr Field in_table(Field field, int table) {
  field.table = table;
  return field;
}

constexpr auto kYear2015 = Years::y2015;

// Record 17: two amounts, at 14..26 and 79..91; the positions between are not read.
constexpr std::array kResults = {amount("I13_31", 14), amount("I13_33", 79)};

// The payer's CNPJ goes to table 9 while the three amounts go to the record's table 1.
constexpr std::array kMainSource = {
    in_table(cnpj("CGCPAGADOR", 14, 27), 9),
    amount("I13_32", 28),
    amount("I13_31", 41),
    amount("I13_33", 54),
};

// The amounts follow one another every 13 positions (88, 101, 114, 127); DT_LC takes the eight
// positions 140..147 before the last amount at 148. Only I1_3 and I1_2 are read from 2014 files.
constexpr std::array kHolderCompany = {
    cnpj("I1_3", 14, 27),        converted("I1_2", 28, 87),   amount_2015("I1_4", 88),
    amount_2015("I1_6", 101),    amount_2015("I1_7", 114),    amount_2015("I1_5", 127),
    date("DT_LC", 140, 147, kYear2015), amount_2015("I1_39", 148),
};

// All names are lower-case, so nothing is stored directly; the record's table is 0 and the
// conversion reads each word by name. Positions 80..92 and 106..118 are not read.
constexpr std::array kMonthly = {
    text("dependant_flag", 14, 14), text("person_cpf", 15, 25), number("month", 26, 27),
    amount("persons", 28),          amount("abroad", 41),        amount("cash_book", 54),
    amount("alimony", 67),          amount("social_security", 93), amount("tax_paid", 119),
};

// Twelve amounts of the main record at scattered positions; every gap between them stays unread.
constexpr std::array kExempt = {
    amount("I3_02", 27),      amount("I3_04", 53),      amount("I3_11", 79),
    amount("I3_08", 118),     amount("I3_04GCPV", 243), amount("I3_04UNIC", 256),
    amount("I3_04REDU", 269), amount("I3_04EXTR", 321), amount("I3_20", 477),
    amount("I3_21", 490),     amount("I3_22", 503),     amount("I3_23", 516),
};

constexpr std::array kExclusive = {amount("I4_02", 27), amount("I4_03", 40), amount("I4_04", 53)};

// SAIUJUNT reads "S" when position 100 holds "1" and empty text otherwise. Positions 62..80 are
// not read.
constexpr std::array kDependant = {
    number("NRODEPEN", 14, 18),    number("CODIDEPEN", 19, 20), converted("NOMEDEPEN", 21, 61),
    date("DATADEPEN", 81, 88),     text("CPFDEPEN", 89, 99),    flag("SAIUJUNT", 100, "1", "S", ""),
};

// "number" and "link" are read by the conversion only; the rest go to table 6, the two amounts in
// 2015 files only.
constexpr std::array kPayment = {
    number("I6_3", 14, 15),    number("number", 16, 20), text("I6_2", 21, 34),
    converted("I6_1", 35, 84), text("nit", 95, 105),     amount_2015("I6_4", 106),
    amount_2015("I6_5", 119),  text("link", 133, 133),
};

// The address and registration fields exist only in 2015 files. REGISTRO is "S" for "1" and "N"
// otherwise, while UNIDADE is the other way round: "1" gives "N", anything else "S". "value" at
// 545..557 is read in both years.
constexpr std::array kAsset = {
    number("code", 14, 15),
    text("abroad", 16, 16),
    text("country", 17, 19),
    converted("I7_2", 20, 531),
    amount_2015("I7_3", 532),
    amount("value", 545),
    text("ENDEIMO", 558, 597, kYear2015),
    text("NUMIMO", 598, 603, kYear2015),
    text("COMPIMO", 604, 633, kYear2015),
    text("BAIRIMO", 644, 673, kYear2015),
    text("CEPIMO", 684, 691, kYear2015),
    text("UFIMO", 693, 694, kYear2015),
    text("MUNICIMO", 699, 728, kYear2015),
    flag("REGISTRO", 739, "1", "S", "N", kYear2015),
    text("MATRICU", 740, 779, kYear2015),
    text("LIVRORG", 780, 819, kYear2015),
    number("AREAIMO", 820, 830, 1, kYear2015),
    flag("UNIDADE", 831, "1", "N", "S", kYear2015),
    text("CARTORIO", 832, 861, kYear2015),
    number("I7_6", 892, 896),
};

// The two-digit I8_5 comes first, the description spans 512 positions, and "value" is left to the
// conversion.
constexpr std::array kDebt = {
    number("I8_5", 14, 15),
    converted("I8_2", 16, 527),
    amount_2015("I8_3", 528),
    amount("value", 541),
};

// Record 29 goes to table 9, the registry, not to the main record.
constexpr std::array kSpouse = {
    text("CPFCONJU", 14, 24),    amount_2015("I13_1C", 25), amount_2015("I13_4C", 38),
    amount_2015("I13_2C", 51),   amount_2015("I13_3C", 64), amount_2015("I13_5C", 77),
    amount_2015("I9_2", 90),
};

// The attorney's CPF, name and address; positions 65..84 are not read.
constexpr std::array kAttorney = {
    text("CPFINVENT", 14, 24),
    converted("NOMINVENT", 25, 64),
    converted("ENDINVENT", 85, 154),
};

// Position 19 holds the kind; positions 14..18 are not read. I1_2 is read as plain text.
constexpr std::array kIllnessPension = {
    text("kind", 19, 19),       cnpj("I1_3", 20, 33),      text("I1_2", 34, 93),
    amount_2015("I1_18", 94),   text("person_cpf", 107, 117), amount("I1_7", 118),
    amount("I1_5", 131),        amount("I1_39", 144),
};

// I1_8 takes the 11 positions 14..24, ahead of the source's CNPJ and name.
constexpr std::array kDependantCompany = {
    text("I1_8", 14, 24),     cnpj("I1_3", 25, 38),     converted("I1_2", 39, 98),
    amount_2015("I1_4", 99),  amount_2015("I1_6", 112), amount_2015("I1_7", 125),
    amount_2015("I1_5", 138),
};

// Records 33, 36, 37, 82, 83, 84, 88, 89 and 92 to 99.
constexpr std::array kCommonSource = {
    text("kind", 19, 19),  cnpj("I1_3", 20, 33),         converted("I1_2", 34, 93),
    amount("value", 94),   text("person_cpf", 107, 117),
};

// Record 97: the common source layout and two fields more.
constexpr auto kOtherExempt = [] {
  // Built at compile time: the five common fields are copied into an array two longer, then the
  // flag at 118 and I1_35 at 119..168 fill slots 5 and 6.
  std::array<Field, kCommonSource.size() + 2> fields{};
  for (std::size_t i = 0; i < kCommonSource.size(); ++i) fields[i] = kCommonSource[i];
  fields[kCommonSource.size()] = text("flag", 118, 118);
  fields[kCommonSource.size() + 1] = converted("I1_35", 119, 168);
  return fields;
}();

// Records 85, 86 and 87.
constexpr std::array kShortSource = {
    text("kind", 19, 19),
    amount("value", 20),
    text("person_cpf", 33, 43),
};

// The donee's CNPJ and name and one amount at 88..100; positions 78..87 are not read.
constexpr std::array kElectoralDonation = {
    cnpj("I6_2", 14, 27),
    converted("I6_1", 28, 77),
    amount("I6_4", 88),
};

// An alimony recipient fills the same dependant fields as record 25 but one position earlier; its
// kind and number are read by the conversion only.
constexpr std::array kAlimony = {
    text("kind", 14, 14),           number("number", 15, 19), converted("NOMEDEPEN", 20, 59),
    date("DATADEPEN", 80, 87),      text("CPFDEPEN", 88, 98),
};

// DECJUDI is "S" when position 170 holds "J", else "N". The three partner fields are lower-case
// and read by the conversion, not stored.
constexpr std::array kEstate = {
    number("ANOOBITO", 14, 17),
    text("CPFINVENT", 29, 39),
    converted("NOMINVENT", 40, 79),
    converted("ENDINVENT", 100, 169),
    flag("DECJUDI", 170, "J", "S", "N"),
    text("NROPROCES", 171, 195),
    text("VARACIVIL", 196, 199),
    text("COMARCA", 200, 229),
    date("DATAPARTI", 230, 237),
    date("DATADECIS", 238, 245),
    text("CNPJCARTO", 248, 261),
    text("NOMECARTO", 262, 321),
    number("LIVRCARTO", 322, 328),
    number("FOLHCARTO", 329, 335),
    text("MUNICARTO", 336, 375),
    text("UFPROCES", 376, 377),
    date("DATALAVRA", 378, 385),
    flag("MORTE2", 386, "1", "S", "N"),
    text("partner_name", 387, 426),
    text("partner_cpf", 447, 457),
    flag("partner_inventory", 458, "1", "S", "N"),
};

// Dates are ddmmyyyy in eight positions: 165..172 and 173..180.
constexpr std::array kDeparture = {
    text("CPFINVENT", 14, 24),  converted("NOMINVENT", 25, 84), converted("ENDINVENT", 85, 154),
    date("DATASAIDA", 165, 172), date("DATADECIS", 173, 180),
};

// TIPOCR is "S" for "0" and "N" otherwise; I1_21 has four digits and one decimal, so "0125" reads
// 12.5.
constexpr std::array kHolderAccumulated = {
    cnpj("I1_3", 16, 29),  converted("I1_2", 30, 89),   amount("I1_4", 90),
    amount("I1_6", 103),   amount("I1_12", 116),        amount("I1_5", 129),
    text("I1_36", 142, 143), flag("TIPOCR", 150, "0", "S", "N"), number("I1_21", 151, 154, 1),
    amount("I1_20", 155),
};

// Record 45's fields moved by the 11 positions of I1_8: the CNPJ starts at 27 instead of 16,
// TIPOCR sits at 161 instead of 150.
constexpr std::array kDependantAccumulated = {
    text("I1_8", 16, 26),  cnpj("I1_3", 27, 40),       converted("I1_2", 41, 100),
    amount("I1_4", 101),   amount("I1_6", 114),        amount("I1_12", 127),
    amount("I1_5", 140),   text("I1_36", 153, 154),    flag("TIPOCR", 161, "0", "S", "N"),
    number("I1_21", 162, 165, 1), amount("I1_20", 166),
};

// CPFHERDE is read through the CNPJ reading over 14 positions, 79..92.
constexpr std::array kHeir = {
    number("number", 14, 18),
    converted("NOMEDEPEN", 19, 59),
    cnpj("CPFHERDE", 79, 92),
};

// PERCENT has two decimals: "05000" reads 50.00. "heir" is read by the conversion only.
constexpr std::array kShare = {
    number("REFEREN", 14, 18),
    number("heir", 19, 23),
    number("PERCENT", 24, 28, 2),
};

// The name takes 40 positions (28..67) here, where the other holder records use 60.
constexpr std::array kHolderSuspended = {
    cnpj("I1_3", 14, 27),
    converted("I1_2", 28, 67),
    amount("I1_19", 88),
    amount("I1_20", 101),
};

// Record 80's fields, moved by the 11 positions of I1_8.
constexpr std::array kDependantSuspended = {
    text("I1_8", 14, 24),  cnpj("I1_3", 25, 38), converted("I1_2", 39, 78),
    amount("I1_19", 99),   amount("I1_20", 112),
};

// "code" is read by the conversion; the rest go to table 6.
constexpr std::array kDonation = {
    number("code", 14, 15),    cnpj("I6_2", 16, 29), converted("I6_1", 30, 79),
    amount("I6_4", 90),        amount("I6_5", 103),
};

// The fund's kind, state and municipality are read by the conversion; only the amount and the CNPJ
// are stored.
constexpr std::array kFundDonation = {
    text("fund", 14, 14),          text("state", 15, 16), text("municipality", 17, 56),
    amount("I6_4", 57),            cnpj("I6_2", 70, 83),
};

// A read record: `skipped` is false, so its fields are checked and converted.
constexpr RecordLayout record(std::string_view type, std::string_view what, int table,
                              Years years, std::span<const Field> fields) {
  return {type, what, table, years, false, fields};
}
// A known type with no fields and no table: the record is accepted and its content ignored.
constexpr RecordLayout skipped(std::string_view type, std::string_view what) {
  return {type, what, 0, Years::both, true, {}};
}

constexpr auto kBoth = Years::both;

// Table numbers as the state uses them: 1 the main record, 9 the registry; records 17, 19, 22, 23
// and 24 are read only from 2015 files.
const std::array kLayouts = {
    record("17", "resultados", 1, kYear2015, kResults),
    skipped("18", "resumo"),
    record("19", "fonte principal", 1, kYear2015, kMainSource),
    skipped("20", "resumo"),
    record("21", "rendimentos de pessoa jurídica do titular"_cp, 2, kBoth, kHolderCompany),
    record("22", "rendimentos mensais de pessoa física e do exterior"_cp, 0, kYear2015, kMonthly),
    record("23", "rendimentos isentos", 1, kYear2015, kExempt),
    record("24", "rendimentos de tributação exclusiva"_cp, 1, kYear2015, kExclusive),
    record("25", "dependente", 3, kBoth, kDependant),
    record("26", "pagamento", 6, kBoth, kPayment),
    record("27", "bem", 4, kBoth, kAsset),
    record("28", "dívida"_cp, 5, kBoth, kDebt),
    record("29", "cônjuge"_cp, 9, kBoth, kSpouse),
    record("30", "procurador", 1, kBoth, kAttorney),
    record("31", "pensão isenta por moléstia grave"_cp, 2, kBoth, kIllnessPension),
    record("32", "rendimentos de pessoa jurídica do dependente"_cp, 2, kBoth, kDependantCompany),
    record("33", "lucros e dividendos", 2, kBoth, kCommonSource),
    record("34", "doação eleitoral"_cp, 6, kYear2015, kElectoralDonation),
    record("35", "alimentando", 3, kBoth, kAlimony),
    record("36", "rendimento isento", 2, kYear2015, kCommonSource),
    record("37", "rendimento isento", 2, kYear2015, kCommonSource),
    record("38", "espólio"_cp, 1, kBoth, kEstate),
    record("39", "saída definitiva"_cp, 1, kBoth, kDeparture),
    skipped("41", "renda variável"_cp),
    skipped("43", "renda variável"_cp),
    skipped("44", "renda variável"_cp),
    record("45", "rendimentos recebidos acumuladamente do titular", 2, kYear2015,
           kHolderAccumulated),
    skipped("46", "rendimentos recebidos acumuladamente"),
    record("47", "rendimentos recebidos acumuladamente do dependente", 2, kYear2015,
           kDependantAccumulated),
    skipped("49", "renda variável"_cp),
    record("58", "herdeiro", 3, kYear2015, kHeir),
    record("59", "quinhão"_cp, 20, kYear2015, kShare),
    record("80", "rendimentos com exigibilidade suspensa do titular", 2, kYear2015,
           kHolderSuspended),
    record("81", "rendimentos com exigibilidade suspensa do dependente", 2, kYear2015,
           kDependantSuspended),
    record("82", "rendimento isento", 2, kYear2015, kCommonSource),
    record("83", "rendimento isento", 2, kYear2015, kCommonSource),
    record("84", "rendimento isento", 2, kYear2015, kCommonSource),
    record("85", "rendimento isento", 2, kYear2015, kShortSource),
    record("86", "rendimento isento", 2, kYear2015, kShortSource),
    record("87", "rendimento isento", 2, kYear2015, kShortSource),
    record("88", "rendimento isento", 2, kBoth, kCommonSource),
    record("89", "rendimento isento", 2, kBoth, kCommonSource),
    record("90", "doação"_cp, 6, kYear2015, kDonation),
    record("91", "doação a fundo da criança e do adolescente"_cp, 6, kYear2015, kFundDonation),
    record("92", "rendimento de tributação exclusiva"_cp, 2, kYear2015, kCommonSource),
    record("93", "rendimento de tributação exclusiva"_cp, 2, kYear2015, kCommonSource),
    record("94", "rendimento de tributação exclusiva"_cp, 2, kYear2015, kCommonSource),
    record("95", "rendimento de tributação exclusiva"_cp, 2, kYear2015, kCommonSource),
    record("96", "rendimento de tributação exclusiva"_cp, 2, kYear2015, kCommonSource),
    record("97", "rendimento isento", 2, kYear2015, kOtherExempt),
    record("98", "rendimento de tributação exclusiva"_cp, 2, kYear2015, kCommonSource),
    record("99", "rendimento isento", 2, kYear2015, kCommonSource),
};

}  // namespace

// A span over the static table; it stays valid for the whole run.
std::span<const RecordLayout> declaration_layouts() { return kLayouts; }

}  // namespace kx::exchange::dec
