// Screens 1 (income from legal entities), 3 (exempt and exclusively taxed income, with the
// breakdown of exempt line 04) and 4 (dependants, alimony recipients, payments, direct donations,
// heirs).
#include "base/cp850.h"
#include "entry/forms_data.h"

namespace kx::entry {
namespace {

// The income columns use one picture and the tax columns another, with one fewer leading digit.
// Both differ from kAmount.
constexpr std::string_view kIncomeSum = "@Ez 9999,999.99", kTaxSum = "@EZ 999,999.99";

// The three Cond titles start at column 0 with their own corner and line characters, so each spans
// the whole top border rather than sitting inside it like the plain title at (0, 3). line(43, 15,
// 22) divides the income half from the tax half below rule 15.
constexpr Drawing kIncomeBackground[] = {
    frame(0, 22),
    text(at(0, 3), "RENDIMENTOS TRIBUTÁVEIS E ISENTOS RECEBIDOS DE PESSOA JURÍDICA"_cp),
    text(at(0, 0), "┌──(RRA) RENDIMENTOS TRIBUTÁVEIS DE PESSOA JURÍDICA RECEBIDOS ACUMULADAMENTE ─┐"_cp,
         Cond::option_12),
    text(at(0, 0), "┌───TODOS OS RENDIMENTOS RECEBIDOS E IMPOSTOS PAGOS PELOS DEPENDENTES─────────┐"_cp,
         Cond::option_13),
    text(at(0, 0), "┌──(RRA) REND.TRIBUTÁVEIS DE P.JURÍDICA RECEBIDO ACUMULADAMENTE P/DEPENDENTES─┐"_cp,
         Cond::option_14),
    rule(15),
    line(43, 15, 22),
    text(at(15, 2), "RENDIMENTOS"),
    text(at(15, 22), "Titular"),
    text(at(15, 32), "Dependente"),
    text(at(15, 45), "IMPOSTOS"),
    text(at(15, 56), " Titular"),
    text(at(15, 68), "Dependente"),
    text(at(16, 1), "Pessoa Jurídica "_cp),
    text(at(17, 1), "13ro Salário    "_cp),
    text(at(18, 1), "P.Físi/Exterior "_cp),
    text(at(19, 1), "Recebido Acumul."),
    text(at(20, 1), "Isentos         "),
    text(at(21, 1), "Tributado Fonte "),
    text(at(16, 45), "Rec. Fonte"),
    text(at(17, 45), "Prev./INSS"),
    text(at(18, 45), "Carnê Leão"_cp),
    text(at(19, 45), "Retido RRA"),
    text(at(20, 45), "Devido RRA"),
    text(at(21, 45), "Exterior  "),
};

constexpr ShownValue kIncomeShown[] = {
    {at(16, 19), "I13_01", kIncomeSum},
    {at(16, 32), "I13_02", kIncomeSum},
    {at(17, 19), "I4_01", kIncomeSum},
    {at(17, 32), "I4_06", kIncomeSum},
    {at(18, 19), "I13_03+I13_49", kIncomeSum},
    {at(18, 32), "I13_04+I13_50", kIncomeSum},
    {at(19, 19), "I13_05", kIncomeSum},
    {at(19, 32), "I13_06", kIncomeSum},
    {at(20, 19), "I3_TIT", kIncomeSum},
    {at(20, 32), "I3_DEP", kIncomeSum},
    {at(21, 19), "I4_TIT", kIncomeSum},
    {at(21, 32), "I4_DEP", kIncomeSum},
    {at(16, 56), "I13_27", kTaxSum},
    {at(16, 68), "I13_28", kTaxSum},
    {at(17, 56), "NPREVTIT+CARNEINSS+I13_10A", kTaxSum},
    {at(17, 68), "NPREVDEP+CARNEDEPEN+I13_10B", kTaxSum},
    {at(18, 56), "I13_29", kTaxSum},
    {at(18, 68), "I13_30", kTaxSum},
    {at(19, 56), "I13_34A", kTaxSum},
    {at(19, 68), "I13_34B", kTaxSum},
    {at(20, 56), "I13_25A", kTaxSum},
    {at(20, 68), "I13_25B", kTaxSum},
    {at(21, 56), "I13_32", kTaxSum},
};

// No frame here. Vertical lines at columns 0, 64 and 79 split the screen into a label column and a
// value column. Every value starts at column 65, just right of the divider at 64.
constexpr Drawing kExemptBackground[] = {
    line(0, 0, 23),
    line(64, 0, 23),
    line(79, 0, 23),
    text(at(0, 1), "01.Bolsa de Estudo que não representa vantagem ou serviço     *"_cp),
    text(at(1, 1), "02.Capital ou prêmio de seguro pago por morte ou invalidez     "_cp),
    text(at(2, 1), "03.Indenizações p/rescisão ou acidentes de trabalho,PDV, FGTS *"_cp),
    text(at(3, 1), "04.Lucro venda bens peq.valor, único imóvel, redução ganho     "_cp),
    text(at(4, 1), "05.Lucros e dividendos recebidos pelo titular e dependentes   *"),
    text(at(5, 1), "06.Parcela isenta da reserva remunerada/aposent.Maior 65 anos *"),
    text(at(6, 1), "07.Pensão,aposentadoria ou reforma  moléstia grave/invalidez  *"_cp),
    text(at(7, 1), "08.Rendimentos de caderneta de poupança e letras hipotecárias *"_cp),
    text(at(8, 1), "09.Rendimentos de Sócio ou Titular de ME/EPP exceto ProLabor  *"_cp),
    text(at(9, 1), "10.Transferência patrimonial  - doações e heranças            *"_cp),
    text(at(10, 1), "11.Parcela isenta correspondente à atividade rural             "_cp),
    text(at(11, 1), "12.IR de anos anteriores compensado judicialmente nesse ano   *"),
    text(at(12, 1), "13.75% rend. recebido por servidor no exterior convertido R$  *"),
    text(at(13, 1), "14.Incorporação de reservas ao capital/Bonificação em ações   *"_cp),
    text(at(14, 1), "15.Bolsa de estudo recebida como doação por Medico residente  *"_cp),
    text(at(15, 1), "16.Benefícios indiretos voluntario FIFA na org. copa 2014     *"_cp),
    text(at(16, 1), "17.Transferência patrimonial- meações,dissolução soc.conjugal *"_cp),
    text(at(17, 1), "18.Ganhos liquido em mercado a vista na bolsa até 20mil ao mes*"_cp),
    text(at(18, 1), "19.Ganhos liquido em ouro, ativo financeiro até 20mil ao mes  *"_cp),
    text(at(19, 1), "20.Recuperação de prejuízos em Renda Variável                  "_cp),
    text(at(20, 1), "21.Rendimentos bruto até 90% transp. carga,trator,terraplan.   "_cp),
    text(at(21, 1), "22.Rendimentos bruto até 40% transporte de passageiros         "_cp),
    text(at(22, 1), "23.Restituição do imposto de renda de anos anteriores          "_cp),
    text(at(23, 1), "24.Outros                                                     *"),
    text(at(24, 1), "(itens com * lancar na tela F1)"),
    text(at(24, 56), "Total... "),
};

constexpr ShownValue kExemptShown[] = {
    {at(0, 65), "I3_01", kAmount},  {at(2, 65), "I3_03", kAmount},  {at(4, 65), "I3_05", kAmount},
    {at(5, 65), "I3_06", kAmount},  {at(6, 65), "I3_07", kAmount},  {at(7, 65), "I3_08", kAmount},
    {at(8, 65), "I3_09", kAmount},  {at(9, 65), "I3_10", kAmount},  {at(10, 65), "I3_11", kAmount},
    {at(11, 65), "I3_12", kAmount}, {at(12, 65), "I3_13", kAmount}, {at(13, 65), "I3_14", kAmount},
    {at(14, 65), "I3_15", kAmount}, {at(15, 65), "I3_16", kAmount}, {at(16, 65), "I3_17", kAmount},
    {at(17, 65), "I3_18", kAmount}, {at(18, 65), "I3_19", kAmount}, {at(19, 65), "I3_20", kAmount},
    {at(23, 65), "I3_24", kAmount}, {at(24, 65), "I13_44", kAmount},
};

constexpr FormField kExemptFields[] = {
    {at(1, 65), "I3_02", kAmount, Rule::none, Rule::recalc},
    {at(3, 65), "I3_04", kAmount, Rule::none, Rule::line04},
    {at(20, 65), "I3_21", kAmount, Rule::none, Rule::recalc},
    {at(21, 65), "I3_22", kAmount, Rule::none, Rule::recalc},
    {at(22, 65), "I3_23", kAmount, Rule::none, Rule::recalc},
};

// Every line of this form is shown and none is typed. line(64, 0, 12) separates the labels from
// the values at column 65, and the total I13_45 sits on row 11.
constexpr Drawing kExclusiveBackground[] = {
    frame(0, 12),
    line(64, 0, 12),
    text(at(0, 2), "RENDIMENTOS SUJEITOS A TRIBUTAÇÃO EXCLUSIVA NA FONTE - Titular"_cp),
    text(at(1, 1), "01.Décimo terceiro salário                                   * "_cp),
    text(at(2, 1), "02.Ganhos de capital na alienação de bens e ou direitos        "_cp),
    text(at(3, 1), "03.Ganhos líquidos em renda variável(bolsa,mercadorias,futuros)"_cp),
    text(at(4, 1), "04.Rendimentos de aplicações financeiras                     * "_cp),
    text(at(5, 1), "05.Rendimentos recebidos acumuladamente pelo titular         * "),
    text(at(6, 1), "06.Décimo terceiro salário recebido pelos dependentes        * "_cp),
    text(at(7, 1), "07.Rendimentos recebidos acumuladamente pelos dependentes    * "),
    text(at(8, 1), "08.Juros Sobre Capital Próprio                               * "_cp),
    text(at(9, 1), "09.Participação nos Lucros e Resultados                      * "_cp),
    text(at(10, 1), "10.Outros                                                    * "),
    text(at(11, 1), "(itens com * lancar na tela 1)"),
    text(at(11, 55), "Total... "),
};

constexpr ShownValue kExclusiveShown[] = {
    {at(1, 65), "I4_01", kAmount}, {at(2, 65), "I4_02", kAmount}, {at(3, 65), "I4_03", kAmount},
    {at(4, 65), "I4_04", kAmount}, {at(5, 65), "I4_05", kAmount}, {at(6, 65), "I4_06", kAmount},
    {at(7, 65), "I4_07", kAmount}, {at(8, 65), "I4_08", kAmount}, {at(9, 65), "I4_09", kAmount},
    {at(10, 65), "I4_10", kAmount}, {at(11, 65), "I13_45", kAmount},
};

// Two columns: typed amounts under "Informado" start at column 37, and computed ones under
// "Calculado" at column 52.
constexpr Drawing kLine04Background[] = {
    frame(0, 7),
    text(plus(0, 40), "Informado"),
    text(plus(0, 55), "Calculado"),
    text(plus(1, 1), "Bens de pequeno valor"),
    text(plus(2, 1), "Único imóvel nos últimos 5 anos"_cp),
    text(plus(3, 1), "Outros bens imóveis(Valor redução)"_cp),
    text(plus(4, 1), "Moeda extrangeira em espécie"_cp),
    text(plus(5, 1), "                       Totais..... "),
};

// Row 4, foreign currency, has no computed value. Row 5 shows both totals: I3_04D under the typed
// column and I3_04C under the computed one.
constexpr ShownValue kLine04Shown[] = {
    {plus(1, 52), "I3_04GCPVC", kAmount},
    {plus(2, 52), "I3_04UNICC", kAmount},
    {plus(3, 52), "I3_04REDUC", kAmount},
    {plus(5, 37), "I3_04D", kAmount},
    {plus(5, 52), "I3_04C", kAmount},
};

// All four parts share Rule::line04_part. Each name matches its computed counterpart without the
// final C; for example, I3_04GCPV pairs with I3_04GCPVC.
constexpr FormField kLine04Fields[] = {
    {plus(1, 37), "I3_04GCPV", kAmount, Rule::none, Rule::line04_part},
    {plus(2, 37), "I3_04UNIC", kAmount, Rule::none, Rule::line04_part},
    {plus(3, 37), "I3_04REDU", kAmount, Rule::none, Rule::line04_part},
    {plus(4, 37), "I3_04EXTR", kAmount, Rule::none, Rule::line04_part},
};

// Both titles are 27 characters long at the same spot. So when the alimony title replaces the
// dependant title under Cond::option_42, no tail of the other is left behind.
constexpr Drawing kDependantsBackground[] = {
    frame(0, 15),
    text(at(0, 1), "   RELAÇÃO DOS DEPENDENTES "_cp),
    text(at(0, 1), "   RELAÇÃO DOS ALIMENTANDOS"_cp, Cond::option_42),
};

constexpr Drawing kPaymentsBackground[] = {
    frame(0, 20),
    text(at(0, 1), "   RELAÇÃO DOS PAGAMENTOS E DOAÇÕES EFETUADAS "_cp),
    text(at(21, 1), "Total de devolução de médicos/hospital (Lançar em outros isentos)"_cp),
};

// Uses the same picture string as kIncomeSum, written out in full.
constexpr ShownValue kPaymentsShown[] = {{plus(21, 67), "I13_14D", "@Ez 9999,999.99"}};

// Heirs form: a frame and title only, with no shown or typed values.
constexpr Drawing kHeirsBackground[] = {
    frame(0, 17),
    text(plus(0, 1), "    RELAÇÃO DOS HERDEIROS "_cp),
};

constexpr Drawing kDonationBackground[] = {
    frame(0, 4),
    text(at(0, 3), "DADOS DA DOAÇÃO - ESTATUTO DA CRIANÇA E ADOLESCENTE"_cp),
    text(at(1, 1), "  UF        Valor Disponivel para doação"_cp),
    text(at(2, 1), "  Cidade"),
    text(at(3, 1), "  Valor                   CNPJ"),
};

// VALLIMDOA is the amount available for donation on row 1. CNPJDOA is shown, not typed, on row 3
// next to the typed value.
constexpr ShownValue kDonationShown[] = {
    {plus(1, 44), "VALLIMDOA", kAmount},
    {plus(3, 34), "CNPJDOA", ""},
};

// UFDOA appears twice at (1, 7), once for each kind of fund, each with its own rule. The city
// field exists only for municipal funds.
constexpr FormField kDonationFields[] = {
    {plus(1, 7), "UFDOA", "@!", Rule::none, Rule::fund_state_uf, Cond::fund_state},
    {plus(1, 7), "UFDOA", "@!", Rule::none, Rule::fund_city_uf, Cond::fund_municipal},
    {plus(2, 11), "CIDDOA", "@!", Rule::none, Rule::none, Cond::fund_municipal},
    {plus(3, 11), "VALDOA", kAmount, Rule::none, Rule::donation_amount},
};

// Screen 3 holds three forms and screen 4 holds four. The income and exclusive forms have no
// fields and only display sums.
constexpr Form kForms[] = {
    {FormId::income, 1, {1, 0, 25, 78}, ThirdColour::enche, kIncomeBackground, kIncomeShown, {}},
    {FormId::exempt, 3, {0, 0, 25, 79}, ThirdColour::enche, kExemptBackground, kExemptShown,
     kExemptFields},
    {FormId::exclusive, 3, {3, 0, 16, 79}, ThirdColour::enche, kExclusiveBackground,
     kExclusiveShown, {}},
    {FormId::line04, 3, {5, 13, 12, 79}, ThirdColour::enche, kLine04Background, kLine04Shown,
     kLine04Fields},
    {FormId::dependants, 4, {4, 0, 19, 79}, ThirdColour::enche, kDependantsBackground, {}, {}},
    {FormId::payments, 4, {2, 0, 23, 79}, ThirdColour::enche, kPaymentsBackground, kPaymentsShown,
     {}},
    {FormId::donation, 4, {4, 0, 11, 61}, ThirdColour::enche, kDonationBackground, kDonationShown,
     kDonationFields},
    {FormId::heirs, 4, {4, 9, 21, 70}, ThirdColour::enche, kHeirsBackground, {}, {}},
};

}  // namespace

// Returns a view of the static table, valid for the whole run of the program.
std::span<const Form> income_forms() { return kForms; }

}  // namespace kx::entry
