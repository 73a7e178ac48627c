// Screen 2: the carnê-leão grid of the titular or of a dependant (the grid itself is a matrix
// of the screen, between the rules of rows 4 and 20).
#include "base/cp850.h"
#include "entry/forms_data.h"

namespace kx::entry {
namespace {

constexpr std::string_view kTotal = "@EZ 999,999.99";

constexpr Drawing kBackground[] = {
    frame(0, 22),
    text(at(0, 3), "(3)Rend. Tribut.Recebido de P.Físicas e apuração do recolhimento mensal"_cp),
    text(at(1, 1), "Rendimento do Titular", Cond::option_21),
    text(at(1, 1), "Dependente CPF", Cond::option_22),
    text(at(2, 1),
         "ALT A Troca (1)Fonte INDIVIDUAL (2)Só TOTAIS (3)Livro Caixa (4)Cálculo Inverso"_cp),
    text(at(3, 1), "Seta -> Veja Imposto Corrigido.             PREENCHIMENTO ATUAL:"),
    rule(4),
    rule(20),
    text(at(21, 1), "Totais: INSS             Pensão             Dependentes"_cp),
};

constexpr ShownValue kShown[] = {
    {at(21, 13), "CARNEINSS", kTotal, Cond::option_21},
    {at(21, 13), "CARNEDEPEN", kTotal, Cond::option_22},
    {at(21, 32), "PENSAOM", kTotal, Cond::grid_computed_titular},
    {at(21, 56), "NTOTDEP", kTotal, Cond::grid_computed_titular},
    {at(21, 68), "DF_PAGTO", "@d"},
};

constexpr FormField kFields[] = {
    {at(21, 13), "CARNEINSS", kTotal, Rule::none, Rule::recalc, Cond::grid_typed_titular},
    {at(21, 13), "CARNEDEPEN", kTotal, Rule::none, Rule::recalc, Cond::grid_typed_dependant},
};

constexpr Form kForms[] = {
    {FormId::carne_leao, 2, {1, 0, 23, 79}, ThirdColour::tel2, kBackground, kShown, kFields},
};

}  // namespace

std::span<const Form> carne_leao_forms() { return kForms; }

}  // namespace kx::entry
