// The layouts of the variable-income (40, 42), rural (50..56) and capital-gain (60..69) records.
#include <array>

#include "base/cp850.h"
#include "exchange/dec_layout.h"

namespace kx::exchange::dec {
namespace {

// The same helpers as the declaration layouts, written with designated initializers; a member left
// out keeps its default, so `table` stays 0 and the value goes to the record's table.
constexpr Field text(std::string_view name, int from, int to, Years years = Years::both) {
  return {.name = name, .from = from, .to = to, .reading = Reading::text, .years = years};
}
constexpr Field converted(std::string_view name, int from, int to) {
  return {.name = name, .from = from, .to = to, .reading = Reading::converted};
}
// `to` 0 means the usual 13 positions; record 52 passes 0 explicitly to reach the `years`
// argument.
constexpr Field amount(std::string_view name, int from, int to = 0, Years years = Years::both) {
  return {.name = name, .from = from, .to = to ? to : from + 12, .reading = Reading::amount,
          .years = years};
}
// Thirteen positions whose first may hold the sign.
constexpr Field signed_amount(std::string_view name, int from) {
  return {.name = name, .from = from, .to = from + 12, .reading = Reading::signed_amount};
}
constexpr Field number(std::string_view name, int from, int to, int decimals = 0) {
  return {.name = name, .from = from, .to = to, .reading = Reading::number, .decimals = decimals};
}
// A date always takes eight positions (ddmmyyyy): from 168 gives 168..175.
constexpr Field date(std::string_view name, int from) {
  return {.name = name, .from = from, .to = from + 7, .reading = Reading::date};
}
constexpr Field flag(std::string_view name, int at, std::string_view when, std::string_view then,
                     std::string_view otherwise, Years years = Years::both) {
  return {.name = name, .from = at, .to = at, .reading = Reading::flag, .years = years,
          .when = when, .then = then, .otherwise = otherwise};
}
// Position 14 of the rural records: "0" Brazil, anything else abroad.
constexpr Field place() { return flag("ATV_BRASIL", 14, "0", "S", "N"); }

// Record 40: the monthly statement of common operations and day trade. Lines 1..13 of both are
// the markets' results (signed); common lines 14 and 15 and day-trade line 14 are taxes.
constexpr std::string_view kCommonLines[] = {
    "common_1", "common_2",  "common_3",  "common_4",  "common_5",  "common_6",  "common_7",
    "common_8", "common_9",  "common_10", "common_11", "common_12", "common_13", "common_14",
    "common_15"};
constexpr std::string_view kDayTradeLines[] = {
    "day_trade_1",  "day_trade_2",  "day_trade_3",  "day_trade_4",  "day_trade_5",
    "day_trade_6",  "day_trade_7",  "day_trade_8",  "day_trade_9",  "day_trade_10",
    "day_trade_11", "day_trade_12", "day_trade_13", "day_trade_14"};

constexpr auto kRecord40 = [] {
  std::array<Field, 1 + 15 + 14 + 6> f{};
  std::size_t n = 0;
  f[n++] = number("month", 14, 15);
  for (int i = 0; i < 13; ++i) {
    f[n++] = signed_amount(kCommonLines[i], 16 + i * 13);
    f[n++] = signed_amount(kDayTradeLines[i], 185 + i * 13);
  }
  f[n++] = amount(kDayTradeLines[13], 354);
  f[n++] = amount(kCommonLines[13], 367);
  f[n++] = amount(kCommonLines[14], 380);
  f[n++] = amount("loss_common", 393);
  f[n++] = amount("loss_day_trade", 406);
  f[n++] = amount("day_trade_withheld", 419);
  f[n++] = amount("withheld", 594);
  // "S" at position 620 gives "S", anything else "N".
  f[n++] = flag("dependant", 620, "S", "S", "N");
  f[n++] = text("dependant_cpf", 621, 631);
  return f;
}();

// One month of one fund: a signed result, then amounts at 29 and 84 with 42..83 unread.
constexpr Field kRecord42[] = {
    number("month", 14, 15),
    signed_amount("result", 16),
    amount("loss", 29),
    amount("tax_paid", 84),
    flag("dependant", 97, "S", "S", "N"),
    text("dependant_cpf", 98, 108),
};

// The property goes to table 16; I2R_02 has one decimal, I2R_04 two.
constexpr Field kRecord50[] = {
    place(),
    text("I2R_03", 15, 22),
    converted("I2R_01", 23, 82),
    converted("I2R_06", 83, 137),
    number("I2R_02", 138, 147, 1),
    number("I2R_04", 148, 152, 2),
    number("I2R_05", 153, 153),
    number("I2R_07", 154, 155),
};

// A month's pair of amounts, read by the conversion; the existing comments name the month's
// columns they end up in.
constexpr Field kRecord51[] = {
    number("month", 15, 16),
    amount("expenses", 17),  // I3_mmOD
    amount("receipts", 30),  // I3_mmOR
};

// The same names sit at other positions per year: I4R_04 at 54 in 2015 and 106 in 2014, I5_10 at
// 132 in 2015 and 119 in 2014, where 2015 reads I5_09. find_field returns the one entry read in
// the file's year.
constexpr Field kRecord52[] = {
    place(),
    amount("I4R_04", 54, 0, Years::y2015),
    amount("I4R_04", 106, 0, Years::y2014),
    amount("I5_09", 119, 0, Years::y2015),
    amount("I5_10", 132, 0, Years::y2015),
    amount("I5_10", 119, 0, Years::y2014),
    flag("option", 171, "1", "S", "N", Years::y2015),
};

// Herd counts of ten digits with two decimals: "0000012350" reads 123.50.
constexpr Field kRecord53[] = {
    place(),
    number("species", 15, 15),
    number("opening", 16, 25, 2),
    number("acquired", 26, 35, 2),
    number("born", 36, 45, 2),
    number("consumed", 46, 55, 2),
    number("sold", 56, 65, 2),
};

// I8R_2 is stored from 2015 files only.
constexpr Field kRecord54[] = {
    place(),
    text("I8R_3", 15, 17),
    number("CODIGO", 18, 19),
    converted("I8R_1", 20, 531),
    amount("I8R_2", 532, 0, Years::y2015),
};

// The two balances are read by the conversion; the description goes to table 18.
constexpr Field kRecord55[] = {
    place(),
    converted("I9R_1", 15, 526),
    amount("balance_before", 527),
    amount("balance", 540),
};

// No place flag here: the country code takes 14..16, and two signed results follow the two
// amounts.
constexpr Field kRecord56[] = {
    text("CODPAIS", 14, 16),
    amount("RECEXT", 17),
    amount("DESEXT", 30),
    signed_amount("result", 43),
    signed_amount("RESUS", 56),
};

// The seller's CPF starts at position 3. PARCOMPRA and PEQ_VALOR are "S" when their position holds
// "N", else "N". FR1, FR2 and PERART31 have six decimals: "000500000" reads 0.5.
constexpr Field kRecord60[] = {
    text("CPFALIEN", 3, 13),
    converted("ESPC_BEM", 16, 180),
    date("DATA_ADQ", 168),
    number("operation", 176, 177),
    text("RUAIMO", 221, 250),
    text("ENDEIMO", 236, 265),
    text("NUMIMO", 276, 281),
    text("COMPIMO", 282, 296),
    text("BAIRIMO", 303, 317),
    text("CEPIMO", 323, 330),
    text("MUNICIMO", 335, 351),
    text("UFIMO", 375, 376),
    amount("REDUCAO", 416),
    flag("PARCOMPRA", 438, "N", "S", "N"),
    flag("PEQ_VALOR", 440, "N", "S", "N"),
    number("FR1", 445, 453, 6),
    amount("FATOR1", 454),
    number("FR2", 480, 488, 6),
    amount("FATOR2", 489),
    amount("VAL_PARTE", 515),
    number("PERART31", 528, 536, 6),
    amount("GAN_TRIV", 550),
    amount("VAL_IMPOSV", 563),
    number("item", 578, 579),
};

// A movable asset: SUJREG and VEN_PRAZO are one position each, the item two.
constexpr Field kRecord61[] = {
    text("CPFALIEN", 3, 13),
    converted("ESPC_BEM", 16, 180),
    date("DATA_ADQ", 168),
    text("NATUOPER", 178, 197),
    text("SUJREG", 221, 221),
    number("item", 224, 225),
    text("VEN_PRAZO", 288, 288),
};

constexpr Field kRecord62[] = {
    text("CPFALIEN", 3, 13),
    text("ESPC_BEM", 16, 88),
    text("CGC_SOCIE", 76, 89),
    text("CID_SOCIE", 94, 113),
    text("EST_SOCIE", 114, 115),
    text("participation", 117, 117),  // TIPOPART: A 1, Q 2, F 3
    number("item", 120, 121),
};

// The lower-case amounts and the last instalment's day and month are read by the conversion; the
// rest are stored in table 7.
constexpr Field kRecord63[] = {
    number("kind", 15, 15),
    date("DATA_ALI", 76),
    text("VEN_PRAZO", 84, 84),
    amount("sale_value", 85),
    amount("CUS_ATUAL", 98),
    amount("share_value", 150),  // VAL_PARTE of a shareholding
    amount("IMPPAGO", 176),
    amount("VAL_NAOTRI", 189),
    text("PEQ_VALOR", 233, 233),
    amount("received_before", 234),
    flag("last_instalment", 247, "S", "S", "N"),
    number("last_day", 248, 249),
    number("last_month", 250, 251),
    amount("imp_dife", 256),  // IMP_DIFE of a sale of an earlier year
    amount("VAL_CORR", 313),
    number("item", 341, 342),
};

// Records 64 and 66: a sale's receipts of one month (REC_MESmm, VAL_TRImm, IMP_DEVmm, IMP_LEImm,
// IMP_PAGmm).
constexpr Field kRecord64[] = {
    number("kind", 3, 3),
    number("month", 17, 18),
    amount("receipts", 19),
    number("PER_TRI", 32, 36, 2),
    amount("taxed", 37),
    amount("tax_due", 50),
    amount("tax_law", 63),
    amount("tax_paid", 89),
    number("item", 341, 342),
};

// Record 66 holds the kind at 14 and PER_TRI as nine digits with six decimals, so each amount sits
// four positions later than in record 64, and the item at 108..109.
constexpr Field kRecord66[] = {
    number("kind", 14, 14),
    number("month", 17, 18),
    amount("receipts", 19),
    number("PER_TRI", 32, 40, 6),
    amount("taxed", 41),
    amount("tax_due", 54),
    amount("tax_law", 67),
    amount("tax_paid", 93),
    number("item", 108, 109),
};

// CM_PONDER has 17 digits and six decimals; the quantity is read whole.
constexpr Field kRecord65[] = {
    number("TIPO_ACAO", 16, 16),
    number("quantity", 77, 87),
    number("CM_PONDER", 88, 104, 6),
    amount("cost", 105),
    number("item", 120, 121),
};

// The year is kept as text; PER_RED1 and PER_RED2 have eight decimals, PER_CUST and PER_RED six.
constexpr Field kRecord68[] = {
    text("year", 16, 19),
    number("month", 20, 21),
    amount("VALOR_CUST", 22),
    number("PER_CUST", 35, 43, 6),
    amount("CUST_UNI", 44),
    number("PER_RED1", 57, 65, 8),
    number("PER_RED2", 66, 74, 8),
    amount("RESUL_2", 75),
    number("PER_RED", 88, 96, 6),
    amount("RESUL_3", 97),
    amount("VALOR_REDU", 110),
    number("sale", 125, 126),
};

// buyer_cpf is written out directly: 11 positions through the CNPJ reading.
constexpr Field kRecord69[] = {
    number("kind", 16, 16),
    {.name = "buyer_cpf", .from = 17, .to = 27, .reading = Reading::cnpj},
    text("buyer_name", 31, 90),
    number("item", 93, 94),
};

// Variable income and most capital-gain records go to table 7, records 65 and 68 to table 8, rural
// ones to 15..18. Record 51 is read only from 2015 files, and record 67 is known but skipped.
constexpr RecordLayout kLayouts[] = {
    {"40", "Renda variável"_cp, 7, Years::both, false, kRecord40},
    {"42", "Fundos de investimento imobiliário"_cp, 7, Years::both, false, kRecord42},
    {"50", "Imóvel rural"_cp, 16, Years::both, false, kRecord50},
    {"51", "Receitas e despesas rurais"_cp, 15, Years::y2015, false, kRecord51},
    {"52", "Resultado rural"_cp, 15, Years::both, false, kRecord52},
    {"53", "Rebanho"_cp, 15, Years::both, false, kRecord53},
    {"54", "Bem da atividade rural"_cp, 17, Years::both, false, kRecord54},
    {"55", "Dívida da atividade rural"_cp, 18, Years::both, false, kRecord55},
    {"56", "Resultado rural no exterior"_cp, 16, Years::both, false, kRecord56},
    {"60", "Ganho de capital: imóvel"_cp, 7, Years::both, false, kRecord60},
    {"61", "Ganho de capital: bem móvel"_cp, 7, Years::both, false, kRecord61},
    {"62", "Ganho de capital: participação societária"_cp, 7, Years::both, false, kRecord62},
    {"63", "Ganho de capital: alienação"_cp, 7, Years::both, false, kRecord63},
    {"64", "Ganho de capital: recebimentos do mês"_cp, 7, Years::both, false, kRecord64},
    {"65", "Ganho de capital: movimento de participação"_cp, 8, Years::both, false, kRecord65},
    {"66", "Ganho de capital: recebimentos do mês"_cp, 7, Years::both, false, kRecord66},
    {"67", "Ganho de capital"_cp, 0, Years::both, true, {}},
    {"68", "Ganho de capital: parcela de aquisição"_cp, 8, Years::both, false, kRecord68},
    {"69", "Ganho de capital: adquirente"_cp, 7, Years::both, false, kRecord69},
};

}  // namespace

// A span over the static table, valid for the whole run.
std::span<const RecordLayout> variable_rural_gain_layouts() { return kLayouts; }

}  // namespace kx::exchange::dec
