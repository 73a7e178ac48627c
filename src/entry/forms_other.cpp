// Screens 8 (capital gains), 9 (variable income) and 12-17 (rural activity).
#include "base/cp850.h"
#include "entry/forms_data.h"

namespace kx::entry {
namespace {

// Picture for whole head counts; the herd screen uses it for the 25 typed grid cells and for the
// five final-stock totals.
constexpr std::string_view kHeads = "@Ez 999,999";

// Each heading is drawn under its own Cond. Each " de dependente" suffix starts one column past
// the end of its heading: " Cálculo do Ganho de Capital de Bem Imóvel" is 42 characters from
// column 1, so its suffix starts at 43; the movable heading ends at 41 and the shares heading at
// 55. The non-resident line starts at column 0 with its own │ borders and so covers the whole row.
constexpr Drawing kCapitalGainBackground[] = {
    frame(0, 3),
    text(plus(1, 1), " Cálculo do Ganho de Capital de Bem Imóvel"_cp, Cond::gain_property),
    text(plus(1, 1), " Cálculo do Ganho de Capital de Bem Móvel"_cp, Cond::gain_movable),
    text(plus(1, 1), " Cálculo do Ganho de Capital de Participação Societária"_cp, Cond::gain_shares),
    text(plus(1, 43), " de dependente", Cond::gain_property_dependant),
    text(plus(1, 42), " de dependente", Cond::gain_movable_dependant),
    text(plus(1, 56), " de dependente", Cond::gain_shares_dependant),
    text(plus(1, 0),
         "│ Cálculo do Ganho de Capital de Bem Imóvel para não residente no país        │"_cp,
         Cond::gain_property_abroad),
};

// Everything after the frame depends on whether the activity is in Brazil or abroad. Only the
// abroad variant gets the rule at row 17 and the two totals rows.
constexpr Drawing kRuralIdentificationBackground[] = {
    frame(0, 20),
    text(at(0, 1), "    Atividade Rural exercida no Brasil", Cond::rural_brazil),
    text(at(0, 1), "    Atividade Rural exercida no Exterior", Cond::rural_abroad),
    text(at(1, 1), "(1) IDENTIFICAÇÃO DA ATIVIDADE E DO IMÓVEL EXPLORADO"_cp, Cond::rural_brazil),
    text(at(1, 1),
         "(1) IDENTIFICAÇÃO DA ATIVIDADE, DO IMÓVEL E LANÇAMENTO DAS RECEITAS E DEPESAS  "_cp,
         Cond::rural_abroad),
    {Stroke::rule, {17, 0, true}, {}, 17, Cond::rural_abroad},
    text(at(18, 0),
         "│TOTAIS Resultado 1 U$                20% da Receita Bruta US$                │"_cp,
         Cond::rural_abroad),
    text(at(19, 0),
         "│                                     20% da Receita Bruta  R$                │"_cp,
         Cond::rural_abroad),
};

// The three totals sit just after their labels on rows 18 and 19, under the same rural_abroad
// condition as those labels.
constexpr ShownValue kRuralIdentificationShown[] = {
    {at(18, 23), "NTOTUS", kAmount, Cond::rural_abroad},
    {at(18, 63), "NTOT20US", kAmount, Cond::rural_abroad},
    {at(19, 63), "NTOT20RS", kAmount, Cond::rural_abroad},
};

// Month names fill rows 3 to 14 under the Receitas and Despesas headings at columns 16 and 31, and
// TOTAIS sits at row 17 below the rule at row 15. The tag at column 28 shows which entry mode is
// on (only_totals or cash_book); the MRODAPER(2) legend names the other one.
constexpr Drawing kRuralCashBackground[] = {
    frame(0, 18),
    rule(15),
    text(plus(0, 3), "(3) RECEITAS E DESPESAS"),
    text(plus(0, 28), "Só Totais "_cp, Cond::only_totals),
    text(plus(0, 28), " L. Caixa ", Cond::cash_book),
    text(plus(1, 1), "       Valores em REAIS      "),
    text(plus(2, 1), "Mês"_cp),
    text(plus(2, 16), "Receitas"),
    text(plus(2, 31), "Despesas"),
    text(plus(3, 1), "Janeiro"),
    text(plus(4, 1), "Fevereiro"),
    text(plus(5, 1), "Março"_cp),
    text(plus(6, 1), "Abril"),
    text(plus(7, 1), "Maio"),
    text(plus(8, 1), "Junho"),
    text(plus(9, 1), "Julho"),
    text(plus(10, 1), "Agosto"),
    text(plus(11, 1), "Setembro"),
    text(plus(12, 1), "Outubro"),
    text(plus(13, 1), "Novembro"),
    text(plus(14, 1), "Dezembro"),
    text(plus(17, 1), " TOTAIS"),
};

// The two totals land on the TOTAIS row just right of the Receitas and Despesas columns. Screen 14
// shows the same I4R_01 and I4R_02 as gross receipts and costs.
constexpr ShownValue kRuralCashShown[] = {
    {at(17, 32), "I4R_01", kAmount},
    {at(17, 47), "I4R_02", kAmount},
};

// Labels only: every figure on this screen is placed at column 63 by kRuralResultShown or
// kRuralResultFields, and row 14 stays blank.
constexpr Drawing kRuralResultBackground[] = {
    frame(0, 18),
    text(plus(0, 3), "ATIVIDADE RURAL"),
    text(plus(1, 1), "INFORMACAO DO EXERCICIO ANTERIOR"),
    text(plus(2, 1), "Prejuízo a compensar de exercícios anteriores"_cp),
    text(plus(3, 1), "APURAÇÃO DO RESULTADO TRIBUTÁVEL"_cp),
    text(plus(4, 1), "Receita bruta total"),
    text(plus(5, 1), "Despesas de custeio e investimentos"),
    text(plus(6, 1), "Resultado I (receitas - despesas)"),
    text(plus(7, 1), "Limite de 20% da receita bruta"),
    text(plus(8, 1), "Prejuízo compensado"_cp),
    text(plus(9, 1), "Resultado tributável"_cp),
    text(plus(10, 1), "    Opção pelo limite de 20% sobre a Receita Bruta          "_cp),
    text(plus(11, 1), "INFORMAÇÕES PARA O EXERCÍCIO SEGUINTE"_cp),
    text(plus(12, 1), "Prejuízo a compensar"_cp),
    text(plus(13, 1), "APURAÇÃO DO RESULTADO NAO TRIBUTÁVEL"_cp),
    text(plus(15, 1), "Receita de produtos entregues em 2014 de adiantamento"),
    text(plus(16, 1), "Adiantamentos recebidos em 2014 por produtos a entregar"),
    text(plus(17, 1), "Resultado não tributável"_cp),
};

// Read-only results, one per label row: 4 receipts, 5 costs, 6 Resultado I, 7 the 20% limit, 8
// loss offset, 9 taxable result, 12 loss carried forward, 17 non-taxable result. The field
// suffixes do not follow row order: I4R_06 is on row 7 and I4R_05 on row 8.
constexpr ShownValue kRuralResultShown[] = {
    {at(4, 63), "I4R_01", kAmount},  {at(5, 63), "I4R_02", kAmount},
    {at(6, 63), "I4R_03", kAmount},  {at(7, 63), "I4R_06", kAmount},
    {at(8, 63), "I4R_05", kAmount},  {at(9, 63), "I4R_07", kAmount},
    {at(12, 63), "I5_08", kAmount},  {at(17, 63), "I6_10", kAmount},
};

// These are the only typed values of screen 14. OPT_20 and OPT_20E share position (10, 63) and
// picture, so only their Cond decides which field is entered. I4R_04 is the one field here whose
// first rule is not Rule::none.
constexpr FormField kRuralResultFields[] = {
    {at(2, 63), "I4R_04", kAmount, Rule::rural_complete, Rule::rural_result},
    {at(10, 63), "OPT_20", "@!", Rule::none, Rule::opt20, Cond::rural_brazil},
    {at(10, 63), "OPT_20E", "@!", Rule::none, Rule::opt20, Cond::rural_abroad},
    {at(15, 63), "I5_09", kAmount, Rule::none, Rule::rural_result},
    {at(16, 63), "I5_10", kAmount, Rule::none, Rule::rural_result},
};

// Column headings at 30, 38, 46, 54, 62 and 71 line up with the grid fields and the final-stock
// totals. The animal rows are 5, 7, 9, 11 and 13, with a blank row between each pair.
constexpr Drawing kRuralHerdBackground[] = {
    frame(0, 15),
    rule(3),
    text(plus(0, 3), "MOVIMENTAÇÃO DO REBANHO"_cp),
    text(at(1, 30), "ESTOQUE"),
    text(at(2, 30), "INICIAL"),
    text(at(1, 38), "COMPRAS"),
    text(at(1, 46), "NASCIDO"),
    text(at(1, 54), "CONSUMO"),
    text(at(1, 62), "VENDAS "),
    text(at(1, 71), "ESTOQUE"),
    text(at(2, 71), " FINAL "),
    text(at(5, 2), " Bovinos e Bufalinos        "),
    text(at(7, 2), " Suínos"_cp),
    text(at(9, 2), " Caprinos e Ovinos          "),
    text(at(11, 2), " Asininos, Equinos e Muares "),
    text(at(13, 2), " Outros"),
};

constexpr ShownValue kRuralHerdShown[] = {
    {at(5, 71), "I7_T1", kHeads},  {at(7, 71), "I7_T2", kHeads},  {at(9, 71), "I7_T3", kHeads},
    {at(11, 71), "I7_T4", kHeads}, {at(13, 71), "I7_T5", kHeads},
};

// This is a 5 × 5 grid. The digit after I7_ gives the column, from 1 (initial stock, column 30) to
// 5 (sales, column 62). The trailing letters give the row: B, S, C, A, then V1 for Outros. I7_V1
// at column 9, just after the " Outros" label, names the other animals and has no rules.
constexpr FormField kRuralHerdFields[] = {
    {at(5, 30), "I7_1B", kHeads, Rule::none, Rule::herd},
    {at(5, 38), "I7_2B", kHeads, Rule::none, Rule::herd},
    {at(5, 46), "I7_3B", kHeads, Rule::none, Rule::herd},
    {at(5, 54), "I7_4B", kHeads, Rule::none, Rule::herd},
    {at(5, 62), "I7_5B", kHeads, Rule::none, Rule::herd},
    {at(7, 30), "I7_1S", kHeads, Rule::none, Rule::herd},
    {at(7, 38), "I7_2S", kHeads, Rule::none, Rule::herd},
    {at(7, 46), "I7_3S", kHeads, Rule::none, Rule::herd},
    {at(7, 54), "I7_4S", kHeads, Rule::none, Rule::herd},
    {at(7, 62), "I7_5S", kHeads, Rule::none, Rule::herd},
    {at(9, 30), "I7_1C", kHeads, Rule::none, Rule::herd},
    {at(9, 38), "I7_2C", kHeads, Rule::none, Rule::herd},
    {at(9, 46), "I7_3C", kHeads, Rule::none, Rule::herd},
    {at(9, 54), "I7_4C", kHeads, Rule::none, Rule::herd},
    {at(9, 62), "I7_5C", kHeads, Rule::none, Rule::herd},
    {at(11, 30), "I7_1A", kHeads, Rule::none, Rule::herd},
    {at(11, 38), "I7_2A", kHeads, Rule::none, Rule::herd},
    {at(11, 46), "I7_3A", kHeads, Rule::none, Rule::herd},
    {at(11, 54), "I7_4A", kHeads, Rule::none, Rule::herd},
    {at(11, 62), "I7_5A", kHeads, Rule::none, Rule::herd},
    {at(13, 9), "I7_V1", "@S20"},
    {at(13, 30), "I7_1V1", kHeads, Rule::none, Rule::herd},
    {at(13, 38), "I7_2V1", kHeads, Rule::none, Rule::herd},
    {at(13, 46), "I7_3V1", kHeads, Rule::none, Rule::herd},
    {at(13, 54), "I7_4V1", kHeads, Rule::none, Rule::herd},
    {at(13, 62), "I7_5V1", kHeads, Rule::none, Rule::herd},
};

constexpr Drawing kRuralAssetsBackground[] = {
    frame(0, 23),
    text(plus(0, 3), "(8) BENS DA ATIVIDADE RURAL NO BRASIL", Cond::rural_brazil),
    text(plus(0, 3), "(8) BENS DA ATIVIDADE RURAL NO EXTERIOR", Cond::rural_abroad),
};

constexpr Drawing kRuralDebtsBackground[] = {
    frame(0, 21),
    rule(19),
    text(at(0, 1), " (9) DÍVIDAS VINCULADAS A ATIVIDADE RURAL"_cp),
    text(at(20, 1), "Totais"),
};

// The totals go on the Totais row 20, below the rule at row 19, at columns 48 and 63.
constexpr ShownValue kRuralDebtsShown[] = {
    {plus(20, 48), "NTOTANT", kAmount},
    {plus(20, 63), "NTOTBASE", kAmount},
};

// Each entry pairs a form with its screen number (8, 9 and 12 to 17), its window, its colour, and
// its background, shown values and typed fields. An empty {} leaves that part out, so screen 9 has
// nothing but its window, and only screens 14 and 15 have typed fields.
constexpr Form kForms[] = {
    {FormId::capital_gain, 8, {2, 1, 5, 79}, ThirdColour::enche, kCapitalGainBackground, {}, {}},
    {FormId::variable_income, 9, {1, 1, 24, 79}, ThirdColour::enche, {}, {}, {}},
    {FormId::rural_identification, 12, {1, 0, 24, 78}, ThirdColour::enche,
     kRuralIdentificationBackground, kRuralIdentificationShown, {}},
    {FormId::rural_cash, 13, {2, 20, 26, 61}, ThirdColour::enche, kRuralCashBackground,
     kRuralCashShown, {}},
    {FormId::rural_result, 14, {4, 1, 22, 77}, ThirdColour::enche, kRuralResultBackground,
     kRuralResultShown, kRuralResultFields},
    {FormId::rural_herd, 15, {5, 1, 20, 78}, ThirdColour::enche, kRuralHerdBackground,
     kRuralHerdShown, kRuralHerdFields},
    {FormId::rural_assets, 16, {1, 1, 24, 79}, ThirdColour::enche, kRuralAssetsBackground, {}, {}},
    {FormId::rural_debts, 17, {1, 0, 23, 78}, ThirdColour::enche, kRuralDebtsBackground,
     kRuralDebtsShown, {}},
};

}  // namespace

// The span views static storage, so callers may keep it for as long as the program runs.
std::span<const Form> other_forms() { return kForms; }

}  // namespace kx::entry
