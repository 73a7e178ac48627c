// Screen 5 (assets and debts, and the spouse, estate and departure forms) and screens 22 and 23
// (the asset and debt lists alone).
#include "base/cp850.h"
#include "entry/forms_data.h"

namespace kx::entry {
namespace {

constexpr std::string_view kCpfMask = "@r 999.999.999-99";

// Main screen-5 layout in two blocks. The assets block closes at rule 10 with its totals on row
// 11, and the debts block closes at rule 19 with its totals on row 20. The letters A to D label
// the two right-hand total columns of each block.
constexpr Drawing kAssetsDebtsBackground[] = {
    frame(0, 21),
    text(at(0, 3), "DECLARAÇÃO DE BENS"_cp),
    rule(10),
    text(at(11, 1), "Declarado em 2013"),
    text(at(11, 35), " Totais  "),
    text(at(11, 46), "A"),
    text(at(11, 63), "B"),
    rule(12),
    text(at(12, 3), "DÍVIDAS E ONUS REAIS"_cp),
    rule(19),
    text(at(20, 1), "Declarado em 2013"),
    text(at(20, 35), " Totais  "),
    text(at(20, 46), "C"),
    text(at(20, 63), "D"),
};

// Each total sits on its block's totals row. Column 20 is the figure declared for 2013, and
// columns 48 and 65 start just right of the letters at 46 and 63. The same six names reappear on
// row 22 of the screen-23 forms.
constexpr ShownValue kAssetsDebtsShown[] = {
    {at(11, 20), "NTOTBANT1", kAmount}, {at(11, 48), "I13_39", kAmount},
    {at(11, 65), "I13_40", kAmount},    {at(20, 20), "NTOTDANT1", kAmount},
    {at(20, 48), "I13_41", kAmount},    {at(20, 65), "I13_42", kAmount},
};

// The screen-22 forms carry only a border and a title, with no shown values and no fields.
constexpr Drawing kZoomAssetsBackground[] = {
    frame(0, 23),
    text(at(0, 3), " (8)DECLARAÇÃO DE BENS "_cp),
};

constexpr Drawing kZoomDebtsBackground[] = {
    frame(0, 23),
    text(at(0, 2), "(9)DÍVIDAS E ÔNUS REAIS "_cp),
};

// Screen-23 copy of the assets block. The frame reaches row 23, so the totals move down to row 22
// below rule 21 but keep the columns used on screen 5.
constexpr Drawing kOnlyAssetsBackground[] = {
    frame(0, 23),
    text(at(0, 3), " (8)DECLARAÇÃO DE BENS "_cp),
    rule(21),
    text(at(22, 1), "Declarado em 2013"),
    text(at(22, 35), " Totais  "),
    text(at(22, 46), "A"),
    text(at(22, 63), "B"),
};

constexpr ShownValue kOnlyAssetsShown[] = {
    {at(22, 20), "NTOTBANT1", kAmount},
    {at(22, 48), "I13_39", kAmount},
    {at(22, 65), "I13_40", kAmount},
};

// Debts counterpart of the form above, with the C and D totals in place of A and B.
constexpr Drawing kOnlyDebtsBackground[] = {
    frame(0, 23),
    text(at(0, 2), "(9)DÍVIDAS E ÔNUS REAIS "_cp),
    rule(21),
    text(at(22, 1), "Declarado em 2013"),
    text(at(22, 35), " Totais  "),
    text(at(22, 46), "C"),
    text(at(22, 63), "D"),
};

// Same three debt totals as on screen 5 (NTOTDANT1, I13_41, I13_42), moved to row 22.
constexpr ShownValue kOnlyDebtsShown[] = {
    {at(22, 20), "NTOTDANT1", kAmount},
    {at(22, 48), "I13_41", kAmount},
    {at(22, 65), "I13_42", kAmount},
};

// Spouse popup, placed entirely with plus() offsets. Row 10 below rule 9 holds the result, which
// is shown and not typed.
constexpr Drawing kSpouseBackground[] = {
    frame(0, 11),
    text(plus(0, 3), "   INFORMAÇÕES DO CONJUGE   "_cp),
    text(plus(1, 1), "CPF                Busca    Manual"),
    text(plus(2, 1), "O conjuge entregou declaração 2015"_cp),
    rule(3),
    text(plus(4, 1), "+Base de cálculo"_cp),
    text(plus(5, 1), "-Total de imposto pago "),
    text(plus(6, 1), "Rend.Isent e N.Trib."),
    text(plus(7, 1), "Rend.Trib Exclusiva"),
    text(plus(8, 1), "Rend.PJ (Exig.Suspensa)"),
    rule(9),
    text(plus(10, 1), " Resultado"),
};

// The result lines up at column 25 with the five typed amounts above it.
constexpr ShownValue kSpouseShown[] = {{plus(10, 25), "I9_2", kAmount}};

// The CPF's first rule is Rule::none, while the fetch, manual and filed flags each have a rule
// pair of their own. The five amounts on rows 4 to 8 all share the spouse_typed / spouse_value
// pair, so changing that pair changes all five at once.
constexpr FormField kSpouseFields[] = {
    {plus(1, 5), "CPFCONJU", kCpfMask, Rule::none, Rule::spouse_cpf},
    {plus(1, 26), "I9_4", "@!", Rule::has_spouse_cpf, Rule::spouse_fetch},
    {plus(1, 36), "I9_5", "@!", Rule::spouse_manual_allowed, Rule::spouse_manual},
    {plus(2, 36), "I9_6", "@!", Rule::spouse_filed_allowed, Rule::spouse_filed},
    {plus(4, 25), "I13_1C", kAmount, Rule::spouse_typed, Rule::spouse_value},
    {plus(5, 25), "I13_4C", kAmount, Rule::spouse_typed, Rule::spouse_value},
    {plus(6, 25), "I13_2C", kAmount, Rule::spouse_typed, Rule::spouse_value},
    {plus(7, 25), "I13_3C", kAmount, Rule::spouse_typed, Rule::spouse_value},
    {plus(8, 25), "I13_5C", kAmount, Rule::spouse_typed, Rule::spouse_value},
};

// The estate's executor and spouse, then the closing block of a final declaration: the form of
// a declaration that is not final is the first part.
constexpr Drawing kEstateBackground[] = {
    frame(0, 10),
    text(plus(0, 4), "  Declaração de Espólio "_cp),
    text(plus(1, 1), " Indentificação do inventariante"_cp),
    text(plus(2, 1), " CPF"),
    text(plus(3, 1), " Nome"),
    text(plus(4, 1), " Endereço"_cp),
    text(plus(5, 1), " Declaração de encerramento ?"_cp),
    text(plus(6, 1), " Informação do conjugue ou companheiro falecido."_cp),
    text(plus(7, 1), " Morte de ambos?     Inventario em conjunto?"),
    text(plus(8, 1), " CPF                Nome"),
    text(plus(9, 1), " Judicial     Escritura pública"_cp),
    frame(11, 17),
    text(plus(11, 4), " Informações sobre o Encerramento do Espólio "_cp),
    text(plus(12, 1), "Ano do óbito"_cp),
    text(plus(13, 1), "Nro. do processo judicial", Cond::judicial),
    text(plus(14, 1), "Vara Cível      Comarca                           UF"_cp, Cond::judicial),
    text(plus(15, 1), "Data da decisão judicial da partilha"_cp, Cond::judicial),
    text(plus(16, 1), "Data do trânsito em julgado da decisão"_cp, Cond::judicial),
    text(plus(13, 1), "Nome Cartório"_cp, Cond::notarial),
    text(plus(14, 1), "Município                                         UF"_cp, Cond::notarial),
    text(plus(15, 1), "Livro         Folhas          CNPJ", Cond::notarial),
    text(plus(16, 1), "Data da Lavratura", Cond::notarial),
};
// Number of leading drawings that form the non-final estate form. frame(0, 10) plus the ten texts
// on rows 0 to 9 make 11, stopping just before frame(11, 17). Any drawing added or removed above
// that frame must change this count too.
constexpr std::size_t kEstateFirstPart = 11;

// The judicial and notarial blocks reuse rows 13 to 16 and differ only in their Cond. UFPROCES
// appears once in each block at the same spot (14, 54), so the UF field keeps its place whichever
// block applies.
constexpr FormField kEstateFields[] = {
    {plus(2, 6), "CPFINVENT", kCpfMask, Rule::none, Rule::executor_cpf},
    {plus(3, 11), "NOMINVENT", "", Rule::has_executor},
    {plus(4, 11), "ENDINVENT", "@S46", Rule::has_executor},
    {plus(5, 31), "DECFINAL", "@!", Rule::has_executor, Rule::decfinal},
    {plus(7, 18), "MORTE2", "@!", Rule::final_estate, Rule::death_of_both},
    {plus(7, 46), "INVCONJ", "@!", Rule::both_died, Rule::yes_no_either},
    {plus(8, 6), "CPFCOMPA", kCpfMask, Rule::joint_inventory, Rule::companion_cpf},
    {plus(8, 26), "NOMCOMPA", "@S31", Rule::joint_inventory},
    {plus(9, 11), "DECJUDI", "@!", Rule::decjudi_enabled, Rule::decjudi},
    {plus(12, 14), "ANOOBITO", "@z 9999", Rule::final_estate},
    {plus(13, 27), "NROPROCES", "", Rule::final_estate, Rule::none, Cond::judicial},
    {plus(14, 12), "VARACIVIL", "", Rule::final_estate, Rule::none, Cond::judicial},
    {plus(14, 25), "COMARCA", "", Rule::final_estate, Rule::none, Cond::judicial},
    {plus(14, 54), "UFPROCES", "@!", Rule::final_estate, Rule::state_or_abroad, Cond::judicial},
    {plus(15, 40), "DATAPARTI", "@D", Rule::final_estate, Rule::none, Cond::judicial},
    {plus(16, 40), "DATADECIS", "@D", Rule::final_estate, Rule::decision_date, Cond::judicial},
    {plus(13, 14), "NOMECARTO", "@S40", Rule::final_estate, Rule::none, Cond::notarial},
    {plus(14, 11), "MUNICARTO", "", Rule::final_estate, Rule::none, Cond::notarial},
    {plus(14, 54), "UFPROCES", "@!", Rule::final_estate, Rule::state_or_abroad, Cond::notarial},
    {plus(15, 6), "LIVRCARTO", "@ 9999999", Rule::final_estate, Rule::none, Cond::notarial},
    {plus(15, 21), "FOLHCARTO", "@ 9999999", Rule::final_estate, Rule::none, Cond::notarial},
    {plus(15, 36), "CNPJCARTO", "@r 99.999.999/9999-99", Rule::final_estate, Rule::notary_cnpj,
     Cond::notarial},
    {plus(16, 18), "DATALAVRA", "@D", Rule::final_estate, Rule::none, Cond::notarial},
};
// The first nine fields, CPFINVENT through DECJUDI on rows 2 to 9, make up the non-final form. The
// tenth, ANOOBITO on row 12, opens the closing block. Like kEstateFirstPart, this count must
// follow any reordering of kEstateFields.
constexpr std::size_t kEstateFirstFields = 9;

// Departure form: a yes/no on row 1, then the representative's identification on rows 3 to 5 and
// two dates on rows 6 and 7.
constexpr Drawing kDepartureBackground[] = {
    frame(0, 8),
    text(plus(0, 4), "  Declaração de Saída   "_cp),
    text(plus(1, 1), " Declaração de Saída definitiva do país?"_cp),
    text(plus(2, 1), " Indentificação do Procurador  (se houver)"_cp),
    text(plus(3, 1), " CPF"),
    text(plus(4, 1), " Nome"),
    text(plus(5, 1), " Endereco"),
    text(plus(6, 1), " Data da caracterização de não residente"_cp),
    text(plus(7, 1), " Data da caracterização de residente"_cp),
};

// The representative's CPF, name and address use the same names as the estate executor's fields.
// The residence date uses DATADECIS, like the estate decision date. Both forms therefore address
// those entries by the same names. Every field after DECSAIDA takes departure_declared as its
// first rule.
constexpr FormField kDepartureFields[] = {
    {plus(1, 42), "DECSAIDA", "@!", Rule::none, Rule::decsaida},
    {plus(3, 6), "CPFINVENT", kCpfMask, Rule::departure_declared, Rule::representative_cpf},
    {plus(4, 11), "NOMINVENT", "", Rule::departure_declared},
    {plus(5, 11), "ENDINVENT", "@S46", Rule::departure_declared},
    {plus(6, 43), "DATASAIDA", "@D", Rule::departure_declared, Rule::departure_date},
    {plus(7, 43), "DATADECIS", "@D", Rule::departure_declared, Rule::residence_date},
};

// Screen 5 has five forms, and screens 22 and 23 have two each. estate and estate_final share one
// drawing array and one field array. The first takes the leading slices sized by kEstateFirstPart
// and kEstateFirstFields, in a window ending on row 15. The second takes the whole arrays, in a
// window ending on row 22 to make room for the closing block. Only the screen-22 forms use
// ThirdColour::tel3.
constexpr Form kForms[] = {
    {FormId::assets_debts, 5, {1, 0, 24, 79}, ThirdColour::enche, kAssetsDebtsBackground,
     kAssetsDebtsShown, {}},
    {FormId::spouse, 5, {3, 19, 15, 58}, ThirdColour::enche, kSpouseBackground, kSpouseShown,
     kSpouseFields},
    {FormId::estate, 5, {3, 10, 15, 67}, ThirdColour::enche,
     std::span(kEstateBackground).first(kEstateFirstPart), {},
     std::span(kEstateFields).first(kEstateFirstFields)},
    {FormId::estate_final, 5, {3, 10, 22, 67}, ThirdColour::enche, kEstateBackground, {},
     kEstateFields},
    {FormId::departure, 5, {3, 10, 13, 67}, ThirdColour::enche, kDepartureBackground, {},
     kDepartureFields},
    {FormId::zoom_assets, 22, {1, 0, 24, 79}, ThirdColour::tel3, kZoomAssetsBackground, {}, {}},
    {FormId::zoom_debts, 22, {1, 0, 24, 79}, ThirdColour::tel3, kZoomDebtsBackground, {}, {}},
    {FormId::only_assets, 23, {1, 0, 24, 79}, ThirdColour::enche, kOnlyAssetsBackground,
     kOnlyAssetsShown, {}},
    {FormId::only_debts, 23, {1, 0, 24, 79}, ThirdColour::enche, kOnlyDebtsBackground,
     kOnlyDebtsShown, {}},
};

}  // namespace

// Returns a view of the static table, so the span stays valid for the whole run of the program.
std::span<const Form> assets_forms() { return kForms; }

}  // namespace kx::entry
