// The sale form of screen 8, one per kind of asset, below the screen's title frame. Rows 14-16
// are left for the figures the screen writes after each computation.
#include "base/cp850.h"
#include "entry/forms_data.h"

namespace kx::entry {
namespace {

// Single-character picture used for every yes/no answer, and also for the two state fields UFIMO
// and EST_SOCIE.
constexpr std::string_view kYesNo = "@!";
// One window shared by all three sale forms.
constexpr ui::Rect kWindow{6, 1, 23, 79};

// Buyers, in every kind: several or one, the single buyer's CPF/CNPJ and name, or the pairs.
#define KX_BUYER_FIELDS(r)                                                                  \
  {plus(r, 25), "MAISDE1", kYesNo, Rule::none, Rule::gain_several},                         \
      {plus(r, 40), "CPFADQ", "@S18", Rule::gain_one_buyer, Rule::gain_buyer},              \
      {plus(r + 1, 14), "NOME_ADQ", "@S53", Rule::gain_one_buyer, Rule::none},              \
      {plus(r + 2, 15), "CPFNOME", "@S62", Rule::gain_many_buyers, Rule::gain_buyers}

// Labels for KX_BUYER_FIELDS; both macros must be given the same r. With r = 2 they fill rows 2, 3
// and 4, which is why the item forms and the shares form both start their next block on row 5.
// "CPF/CNPJ:" begins at column 29 and runs nine characters to column 37, ahead of CPFADQ at 40.
#define KX_BUYER_TEXTS(r)                                                                   \
  text(plus(r, 2), "Mais de um adquirente:"), text(plus(r, 29), "CPF/CNPJ:"),              \
      text(plus(r + 1, 2), "Adquirente:"), text(plus(r + 2, 2), "Adquirentes:")

// Below the instalment and deferral choices: an earlier-year sale's typed total and deferred
// values, then the tax paid.
#define KX_DEFERRAL_TEXTS(r)                                                                \
  text(plus(r, 2), "Total:"), text(plus(r, 25), "Dif. ant.:"), text(plus(r, 52), "Imp. pago:")

// Matches KX_DEFERRAL_TEXTS(r) label by label: each field starts two columns after its label ends.
// For example, "Total:" covers columns 2 to 7 and VAL_ANTE starts at 9. The two earlier-sale
// values depend on gain_earlier, and the tax paid depends on gain_cash.
#define KX_DEFERRAL_FIELDS(r)                                                               \
  {plus(r, 9), "VAL_ANTE", kAmount, Rule::gain_earlier, Rule::none},                        \
      {plus(r, 36), "VAL_DIFE", kAmount, Rule::gain_earlier, Rule::none},                   \
      {plus(r, 63), "IMPPAGO", kAmount, Rule::gain_cash, Rule::none}

// Real estate and other goods alike: the asset's item, the operation, the buyers, the dates and
// the values down to the brokerage's label.
#define KX_ITEM_TEXTS                                                                       \
  text(plus(1, 2), "Item:"), text(plus(1, 14), "Operação:"_cp), KX_BUYER_TEXTS(2),          \
      text(plus(5, 2), "Descrição:"_cp), text(plus(6, 2), "Aquisição:"_cp),                 \
      text(plus(6, 25), "Alienação:"_cp), text(plus(6, 48), "% tributável:"_cp),            \
      text(plus(7, 2), "Valor alienação:"_cp), text(plus(7, 39), "Custo:"),                 \
      text(plus(8, 2), "Corretagem:")

// Expands to rows 1 to 8 of both the property and goods forms and embeds KX_BUYER_FIELDS(2).
// VAL_CORR on row 8 is left out because each form gives the brokerage field its own rules.
// KX_ITEM_TEXTS places the labels these columns follow, so a column moved here has to move there
// too.
#define KX_ITEM_FIELDS                                                                      \
  {plus(1, 8), "NRO_ITEM", "@Z 999", Rule::none, Rule::gain_item},                          \
      {plus(1, 24), "NATUOPER", "@S30", Rule::gain_operation, Rule::none},                  \
      KX_BUYER_FIELDS(2), {plus(5, 13), "ESPC_BEM", "@S64"},                                \
      {plus(6, 13), "DATA_ADQ", "@D", Rule::none, Rule::gain_acquired},                     \
      {plus(6, 36), "DATA_ALI", "@D", Rule::none, Rule::gain_sold},                         \
      {plus(6, 62), "PER_TRI", "@Z 999.999999", Rule::gain_earlier, Rule::none},            \
      {plus(7, 19), "VAL_ALI", kAmount, Rule::none, Rule::gain_value},                      \
      {plus(7, 46), "CUS_ATUAL", kAmount, Rule::gain_cost_enabled, Rule::none}

// Property adds the reinvestment, instalment, address and sale-term rows 8 to 12. Its deferral
// block therefore lands on row 13, with no rule drawn.
constexpr Drawing kPropertyBackground[] = {
    frame(0, 17),
    KX_ITEM_TEXTS,
    text(plus(8, 39), "Aplicação em outro imóvel:"_cp),
    text(plus(9, 2), "Valor aplicado:"),
    text(plus(9, 39), "Aquisição parcelada:"_cp),
    text(plus(10, 2), "Endereço:"_cp),
    text(plus(10, 53), "Nº:"_cp),
    text(plus(10, 64), "CEP:"),
    text(plus(11, 2), "Compl.:"),
    text(plus(11, 32), "Bairro:"),
    text(plus(11, 61), "UF:"),
    text(plus(12, 2), "Município:"_cp),
    text(plus(12, 45), "Venda a prazo:"),
    text(plus(12, 63), "Diferido:"),
    KX_DEFERRAL_TEXTS(13),
};

// Only here does VAL_CORR carry gain_brokerage; the goods and shares forms leave it at the
// defaults. PARCOMPRA sits on row 9 but comes after the address fields of rows 10 to 12 in the
// array.
constexpr FormField kPropertyFields[] = {
    KX_ITEM_FIELDS,
    {plus(8, 19), "VAL_CORR", kAmount, Rule::none, Rule::gain_brokerage},
    {plus(8, 66), "USA_ART31", kYesNo, Rule::gain_reinvest_enabled, Rule::gain_reinvest},
    {plus(9, 19), "VAL_PARTE", "@Ez 999,999,999.99", Rule::gain_reinvested_enabled,
     Rule::gain_reinvested},
    {plus(10, 12), "RUAIMO", "@S11"},
    {plus(10, 24), "ENDEIMO", "@S28"},
    {plus(10, 57), "NUMIMO", "@S6"},
    {plus(10, 68), "CEPIMO", "@R 99999-999"},
    {plus(11, 10), "COMPIMO", "@S21"},
    {plus(11, 40), "BAIRIMO", "@S20"},
    {plus(11, 65), "UFIMO", kYesNo, Rule::none, Rule::gain_state},
    {plus(12, 13), "MUNICIMO", "@S30"},
    {plus(9, 60), "PARCOMPRA", kYesNo, Rule::none, Rule::gain_parts},
    {plus(12, 60), "VEN_PRAZO", kYesNo, Rule::none, Rule::gain_yes_no},
    {plus(12, 73), "FOIDIFE", kYesNo, Rule::none, Rule::gain_yes_no},
    KX_DEFERRAL_FIELDS(13),
};

// Goods uses only the "subject to registration" flag on row 8 and the sale-term pair on row 11.
// This puts its deferral block on row 12, just above rule 13.
constexpr Drawing kGoodsBackground[] = {
    frame(0, 17),
    rule(13),
    KX_ITEM_TEXTS,
    text(plus(8, 39), "Sujeito a registro:"),
    text(plus(11, 2), "Venda a prazo:"),
    text(plus(11, 21), "Diferido:"),
    KX_DEFERRAL_TEXTS(12),
};

constexpr FormField kGoodsFields[] = {
    KX_ITEM_FIELDS,
    {plus(8, 19), "VAL_CORR", kAmount},
    {plus(8, 59), "SUJREG", kYesNo, Rule::none, Rule::gain_yes_no},
    {plus(11, 17), "VEN_PRAZO", kYesNo, Rule::none, Rule::gain_yes_no},
    {plus(11, 31), "FOIDIFE", kYesNo, Rule::none, Rule::gain_yes_no},
    KX_DEFERRAL_FIELDS(12),
};

// Shares has no item, operation, acquisition date or cost. It places the sale date on row 5 and
// the company's CNPJ, name, state and city on rows 7 and 8. Its total and deferred pair are
// written out on row 11 because the tax paid moves to row 12, beside the Lei 11.033 value.
constexpr Drawing kSharesBackground[] = {
    frame(0, 17),
    rule(13),
    text(plus(1, 2), "Tipo de participação:"_cp),
    KX_BUYER_TEXTS(2),
    text(plus(5, 2), "Alienação:"_cp),
    text(plus(5, 25), "% tributável:"_cp),
    text(plus(6, 2), "Descrição:"_cp),
    text(plus(7, 2), "CNPJ:"),
    text(plus(7, 28), "Sociedade:"),
    text(plus(8, 2), "UF:"),
    text(plus(8, 10), "Cidade:"),
    text(plus(9, 2), "Valor alienação:"_cp),
    text(plus(9, 39), "Corretagem:"),
    text(plus(10, 2), "Venda a prazo:"),
    text(plus(10, 21), "Diferido:"),
    text(plus(11, 2), "Total:"),
    text(plus(11, 25), "Dif. ant.:"),
    text(plus(12, 2), "Lei 11.033:"),
    text(plus(12, 39), "Imposto pago:"),
};

// Field columns follow the labels above. "Tipo de participação:" is 21 characters starting at
// column 2, so it ends at 22 and TIPOPART starts at 24.
constexpr FormField kSharesFields[] = {
    {plus(1, 24), "TIPOPART", "@Z 9", Rule::none, Rule::gain_kind},
    KX_BUYER_FIELDS(2),
    {plus(5, 13), "DATA_ALI", "@D", Rule::none, Rule::gain_sold},
    {plus(5, 39), "PER_TRI", "@Z 999.999999", Rule::gain_earlier, Rule::none},
    {plus(6, 13), "ESPC_BEM", "@S64"},
    {plus(7, 8), "CGC_SOCIE", "@R 99.999.999/9999-99", Rule::none, Rule::gain_cnpj},
    {plus(7, 39), "NOME_SOCIE", "@S32"},
    {plus(8, 6), "EST_SOCIE", kYesNo, Rule::none, Rule::gain_state},
    {plus(8, 18), "CID_SOCIE", "@S30"},
    {plus(9, 19), "VAL_ALI", kAmount, Rule::none, Rule::gain_value},
    {plus(9, 51), "VAL_CORR", kAmount},
    {plus(10, 17), "VEN_PRAZO", kYesNo, Rule::none, Rule::gain_yes_no},
    {plus(10, 31), "FOIDIFE", kYesNo, Rule::none, Rule::gain_yes_no},
    {plus(11, 9), "VAL_ANTE", kAmount, Rule::gain_earlier, Rule::none},
    {plus(11, 36), "VAL_DIFE", kAmount, Rule::gain_earlier, Rule::none},
    {plus(12, 14), "VAL_PARTE", "@Ez 999,999,999.99", Rule::gain_reinvested_enabled,
     Rule::gain_reinvested},
    {plus(12, 53), "IMPPAGO", kAmount, Rule::gain_cash, Rule::none},
};

#undef KX_BUYER_FIELDS
#undef KX_BUYER_TEXTS
#undef KX_DEFERRAL_TEXTS
#undef KX_DEFERRAL_FIELDS
#undef KX_ITEM_TEXTS
#undef KX_ITEM_FIELDS

// Index 0 is property, 1 is goods and 2 is shares. All three carry the same id, screen and window,
// so the index chosen in gain_sale_form is what tells them apart.
constexpr Form kSaleForms[] = {
    {FormId::capital_gain, 8, kWindow, ThirdColour::enche, kPropertyBackground, {}, kPropertyFields},
    {FormId::capital_gain, 8, kWindow, ThirdColour::enche, kGoodsBackground, {}, kGoodsFields},
    {FormId::capital_gain, 8, kWindow, ThirdColour::enche, kSharesBackground, {}, kSharesFields},
};

}  // namespace

// Kind 2 maps to index 1 (goods) and kind 3 to index 2 (shares). Every other value, 1 as well as
// 0, negatives or anything above 3, falls back to index 0 (property), so the index never leaves
// the three-entry array.
const Form& gain_sale_form(int kind) {
  return kSaleForms[kind == 2 || kind == 3 ? kind - 1 : 0];
}

}  // namespace kx::entry
