// The declaration's item lists (EDITA): tables, rows, windows and columns.
#include "entry/lists.h"

#include <algorithm>
#include <array>

#include "base/cp850.h"

namespace kx::entry {
namespace {

using R = CellRule;
using C = ListCond;

// These pictures are shared by many columns; kValue serves the earlier and later values of assets
// and debts built by values().
constexpr std::string_view kAmount = "@Ez 99,999,999.99";
constexpr std::string_view kPaid = "@Ez 9999,999.99";
constexpr std::string_view kValue = "@ez   999,999,999.99";
constexpr std::string_view kCpf = "@R 999.999.999-99";

// Columns joined from parts shared by several lists.
template <std::size_t... N>
constexpr auto join(const std::array<ListColumn, N>&... parts) {
  // The result holds every column of every part, so its size is the sum of the parts' sizes, fixed
  // at compile time.
  std::array<ListColumn, (N + ...)> out{};
  // i is the running offset. The comma fold copies the parts in argument order and advances i
  // after each one, so a 1-column part followed by the 31 kIncomeAmounts columns fills out[0] and
  // then out[1..31].
  std::size_t i = 0;
  ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(i)), i += N),
   ...);
  return out;
}

// The columns after the source's name, shared by lists 1 and 2.
constexpr auto kIncomeAmounts = std::to_array<ListColumn>({
    {"Rendimentos", "I1_4", kAmount},
    {"Previdência"_cp, "I1_6", kAmount},
    {"Imposto Fonte", "I1_5", kAmount},
    {"13ro salário=>"_cp, "I1_7", kAmount},
    {"IR 13ro Sal.", "I1_39", kAmount},
    {"CNPJ/CPF Fonte", "I1_3", "@S18", 0, R::source_id},
    {"I01-Bolsa Estudo", "I1_29", kAmount},
    {"I03-Indenizações"_cp, "I1_30", kAmount},
    {"I05-Lucro Distr.", "I1_15", kAmount},
    {"I06-Apos.> 65", "I1_17", kAmount, 0, R::retiree},
    {"I07-Apos. Moléstia"_cp, "I1_18", kAmount, 0, R::illness},
    {"I08-Poupanca", "I1_37", kAmount},
    {"E04-Aplicacao", "I1_38", kAmount},
    {"I09-Sócio ME/EPP"_cp, "I1_16", kAmount},
    {"I10-Doação/Heran"_cp, "I1_23", kAmount},
    {"I12-IR Compensado", "I1_31", kAmount},
    {"I13-75% Exter ", "I1_13", kAmount},
    {"I14-Bonificação"_cp, "I1_14", kAmount},
    {"I15-Bolsa Médico"_cp, "I1_24", kAmount},
    {"I16-FIFA", "I1_25", kAmount, 0, R::fifa},
    {"I17-Divorcio", "I1_26", kAmount},
    {"I18-Ação <20mil"_cp, "I1_27", kAmount},
    {"I19-Ouro <20mil", "I1_28", kAmount},
    {"Descrição do outros"_cp, "I1_35", "@S18", 18},
    {"I24-Outros Isento", "I1_9", kAmount},
    {"E10-Outros Tributado", "I1_34", kAmount},
    {"E08-Juros Capital", "I1_32", kAmount},
    {"E09-Part. Lucros", "I1_33", kAmount},
    {"Exig. Suspensa", "I1_19", kAmount},
    {"Depo.Judicial", "I1_20", kAmount},
    {"Comun. Saida", "DT_LC", "@D", 0, R::none, C::departure},
});

// List 1 has the payer's name followed by the 31 shared columns, 32 in all; list 2 adds the
// dependant's CPF in front, 33 in all.
constexpr auto kCompanyTitular =
    join(std::to_array<ListColumn>({{"Fonte pagadora", "I1_2", "@S40", 34}}), kIncomeAmounts);
constexpr auto kCompanyDependants =
    join(std::to_array<ListColumn>({{"CPF Dependente", "I1_8", kCpf, 0, R::dependant_cpf},
                                    {"Fonte pagadora", "I1_2", "@S40", 21}}),
         kIncomeAmounts);

// List 20 keeps its own set of columns. Here I1_20 is the tax due and I1_5 the withheld tax, while
// in kIncomeAmounts I1_20 is the court deposit, so the same field means different things in
// different lists.
constexpr ListColumn kAccumulated[] = {
    {"CPF Dependente", "I1_8", kCpf, 0, R::dependant_cpf, C::dependant},
    {"Fonte pagadora", "I1_2", "@S40", 32},
    {"Rendimentos", "I1_4", kAmount, 0, R::rra_income},
    {"Previdência"_cp, "I1_6", kAmount, 0, R::rra_income},
    {"Imposto Fonte =>", "I1_5", kAmount},
    {"CNPJ/CPF Fonte", "I1_3", "@S18", 0, R::source_id},
    {"Pensao Jud.", "I1_12", kAmount, 0, R::rra_income},
    {"CPF Aliment.", "I1_22", kCpf, 0, R::rra_alimony_cpf},
    {"Mes ", "I1_36", "99", 0, R::rra_month},
    {"AA/EF", "TIPOCR", "@!", 0, R::rra_kind},
    {"Qtd. meses", "I1_21", "@z999.9", 0, R::rra_months},
    {"IR Devido", "I1_20", kAmount, 0, R::rra_tax},
};

// Dependants and alimony recipients read the same fields, NRODEPEN to SAIUJUNT. They differ only
// in headings, the code rule, the name picture and the recipients' birth date, which has no rule.
constexpr ListColumn kDependants[] = {
    {"N.", "NRODEPEN", "@ez 99"},
    {"Nome Completo do Dependente", "NOMEDEPEN", "@S43"},
    {"Cód"_cp, "CODIDEPEN", "@EZ 99", 0, R::dependency_code},
    {"Nascim.", "DATADEPEN", "@d", 0, R::birth_date},
    {"CPF", "CPFDEPEN", kCpf, 0, R::person_cpf},
    {"Sai", "SAIUJUNT", "@!", 0, R::none, C::departure},
};
constexpr ListColumn kRecipients[] = {
    {"Nro", "NRODEPEN", "@ez 99"},
    {"Nome Completo do Alimentando", "NOMEDEPEN", "@S41"},
    {"Cód"_cp, "CODIDEPEN", "@EZ 99", 0, R::recipient_code},
    {"Nascim.", "DATADEPEN", "@d"},
    {"CPF", "CPFDEPEN", kCpf, 0, R::person_cpf},
    {"Sai", "SAIUJUNT", "@!", 0, R::none, C::departure},
};
// Heirs keep their CPF or CNPJ in CPFHERDE, not in the CPFDEPEN used by the other two person
// lists.
constexpr ListColumn kHeirs[] = {
    {"Nome Completo do Herdeiro", "NOMEDEPEN", "@S41"},
    {"CPF/CNPJ", "CPFHERDE", "@s18", 0, R::heir_id},
};

// In list 4, every column after the name has its own cell rule.
constexpr ListColumn kPayments[] = {
    {"Nome do beneficiário"_cp, "I6_1", "@S50", 26},
    {"Cod", "I6_3", "@ 99", 0, R::payment_code},
    {"Nro", "I6_6", "@99", 0, R::payment_person},
    {" CPF/CNPJ/NIT", "I6_2", "@S18", 0, R::payee_id},
    {"Total Pago", "I6_4", kPaid, 0, R::payment_total},
    {"N.Dedutível"_cp, "I6_5", kPaid, 0, R::non_deductible},
    {"CPF Empregado", "I6_7", kCpf, 0, R::employee_cpf},
};

// The earlier and later values of assets and debts, headed by the kind of declaration.
constexpr std::array<ListColumn, 6> values(std::string_view earlier, std::string_view later,
                                           CellRule rule, bool debts) {
  // Three pairs over the same two fields: one earlier and one later column for each of
  // final_estate, departure_only and other_kind, differing only in headings. With debts true, the
  // later final_estate heading becomes " Data Partilha" instead of " Val. Transf. ".
  return {{{" Data Partilha", earlier, kValue, 0, rule, C::final_estate},
           {"Em 31/12/2013", earlier, kValue, 0, rule, C::departure_only},
           {"Em 31/12/2013", earlier, kValue, 0, rule, C::other_kind},
           {debts ? " Data Partilha" : " Val. Transf. ", later, kValue, 0, rule, C::final_estate},
           {"Dt.Não Resid."_cp, later, kValue, 0, rule, C::departure_only},
           {"Em 31/12/2014", later, kValue, 0, rule, C::other_kind}}};
}
constexpr auto kAssetValues = values("I7_3", "I7_4", R::asset_value, false);
constexpr auto kDebtValues = values("I8_3", "I8_4", R::debt_value, true);
// These columns follow the code. The abroad flag and the country carry rules; the line number and
// the earlier-year original value do not.
constexpr auto kAssetRest = std::to_array<ListColumn>({
    {"Ext.", "I7_7", "@!", 0, R::abroad},
    {"País"_cp, "I7_8", "@s3", 0, R::country},
    {"Linha", "I7_0", "@Z 9999"},
    {"2013 Original", "I7_9", "@Ez 999,999,999.99"},
});
constexpr auto kDebtRest = std::to_array<ListColumn>({
    {"Linha", "I8_0", "@Z 9999"},
    {"2013 original", "I8_6", "@Ez 999,999,999.99"},
});

// kAssets (lists 5 and 22) and kAssetsZoomed (list 8) hold the same 13 fields. The zoomed order
// puts the description first with 0 where the normal one has 39, and moves Item and Cod ahead of
// the values.
constexpr auto kAssets = join(
    std::to_array<ListColumn>(
        {{"Item", "I7_1", "@Ez 999"},
         {"Discriminação, data aquisição ou venda "_cp, "I7_2", "@S73", 39, R::description}}),
    kAssetValues, std::to_array<ListColumn>({{"Cod", "I7_5", "@EZ 99", 0, R::asset_code}}),
    kAssetRest);
constexpr auto kAssetsZoomed = join(
    std::to_array<ListColumn>(
        {{"Discriminação, data da aquis. e venda "_cp, "I7_2", "@S73", 0, R::description},
         {"Item", "I7_1", "@Ez 999"},
         {"Cod", "I7_5", "@EZ 99", 0, R::asset_code}}),
    kAssetValues, kAssetRest);
// Debts mirror the asset pair with 11 columns: kDebts for lists 6 and 23, kDebtsZoomed for list 9.
constexpr auto kDebts = join(
    std::to_array<ListColumn>(
        {{"Item", "I8_1", "@Ez 999"},
         {" Discriminação                         "_cp, "I8_2", "@S73", 39, R::description}}),
    kDebtValues, std::to_array<ListColumn>({{"Cod.", "I8_5", "@Z 99", 0, R::debt_code}}),
    kDebtRest);
constexpr auto kDebtsZoomed =
    join(std::to_array<ListColumn>({{"Discriminação"_cp, "I8_2", "@S73", 0, R::description},
                                    {"Item", "I8_1", "@Ez 999"},
                                    {"Cod.", "I8_5", "@Z 99", 0, R::debt_code}}),
         kDebtValues, kDebtRest);

constexpr ListColumn kNotes[] = {{"           Notas e observações"_cp, "OBSERV", "@s60"}};
constexpr ListColumn kLossRows[] = {{"Origem do Prejuizo", "DESCRICAO", "@S30"},
                                  {"Prejuizo", "PREJUIZO", "@Ez 99,999,999.99"}};
constexpr ListColumn kExpenses[] = {{"Descricao bem", "DESCRITEM", "@s25"},
                                    {"Tipo", "DESCDESP", "@S25"},
                                    {"V.Mensal ", "VALODESP", "@EZ 999,999.99"}};
// In list 17, five headings sit over the same name field I1_2, each under one row type, so the
// heading tells what the row is. The total column has the monthly_total rule.
constexpr ListColumn kSources[] = {
    {"Nome da fonte pagadora", "I1_2", "@s40", 0, R::none, C::type_F},
    {"Nome fonte exterior", "I1_2", "@s40", 0, R::none, C::type_E},
    {"Descrição da despesa"_cp, "I1_2", "@s40", 0, R::none, C::type_L},
    {"Nome da Previdência"_cp, "I1_2", "@s40", 0, R::none, C::type_P},
    {"Nome do Recebedor", "I1_2", "@s40", 0, R::none, C::type_I},
    {"Total R$ ", "I1_4", kPaid, 0, R::monthly_total},
};
// Receipts and expenses share I1_2 and I1_3. The Cond picks the heading and the id picture: CPF
// only for receipts, CPF or CNPJ for expenses.
constexpr ListColumn kCashEntries[] = {
    {"Data", "DT_LC", "@D"},
    {"Descrição das receitas"_cp, "I1_2", "@S44", 0, R::none, C::receipt},
    {"Descrição das despesas"_cp, "I1_2", "@S44", 0, R::none, C::expense},
    {"Valor em R$==>", "I1_4", kPaid},
    {"CPF", "I1_3", "@S14", 0, R::cash_id, C::receipt},
    {"CPF ou CNPJ", "I1_3", "@S18", 0, R::cash_id, C::expense},
};
constexpr ListColumn kShares[] = {{"Nome Completo", "NOMEDEPEN", "@S41", 0, R::locked},
                                  {"Perct.", "PERCENT", "@Z999.99", 0, R::heir_share}};
// List 24 has one total over I1_4 whose heading follows the row type (P or I), with the same
// monthly_total rule as kSources.
constexpr ListColumn kMonthTotals[] = {
    {"Total INSS", "I1_4", "@Ez 999,999,999.99", 0, R::monthly_total, C::type_P},
    {"Total Leao", "I1_4", "@Ez 999,999,999.99", 0, R::monthly_total, C::type_I},
};
// Lists 30, 31 and 46 hold the remembered payees, descriptions and paying sources; they are the
// only lists with kTakeBack.
constexpr ListColumn kPayees[] = {{"Descrição"_cp, "NOME", "@S50"},
                                  {"CPF/CNPJ", "CGCCPF", "@S18", 0, R::remembered_id},
                                  {"Cod.", "CODIGO", "@Z 99", 0, R::remembered_payment_code}};
constexpr ListColumn kDescriptions[] = {{"Descrição"_cp, "DESCRICAO", "@S55"},
                                        {"Cod.", "CODIGO", "@Z 999"}};
// In list 32, only the expense percentage has a Cond.
constexpr ListColumn kDetailLines[] = {{"Discriminação"_cp, "DESCRICAO", "@S40"},
                                       {"VALOR", "VALORDOC", "@Ez 999,999,999.99"},
                                       {"% DESP", "PERCDESP", "@Ez 999.99", 0, R::none,
                                        C::expense},
                                       {"% REC.", "PERCRECE", "@Ez 999.99"}};
constexpr ListColumn kPayingSources[] = {{"Nome da fonte pagadora", "NOME", "@S50"},
                                         {"CPF/CNPJ", "CGCCPF", "@S18", 0, R::remembered_id}};

// In list 34, Cond switches between the Brazil columns (registry number, ITR) and the abroad
// columns (country, currency amounts, results). The three US$ and R$ results carry rural_computed.
constexpr ListColumn kProperties[] = {
    {"Cod", "I2R_07", "@z 99", 0, R::rural_code},
    {"% Part", "I2R_04", "@Z 999.99", 0, R::rural_share},
    {"Cond", "I2R_05", "@z 9", 0, R::rural_condition},
    {"Nome do Imóvel"_cp, "I2R_01", "@S60", 18},
    {"Local do Imóvel"_cp, "I2R_06", "@S55", 18},
    {"Area (ha)", "I2R_02", "@ez 999,999.9"},
    {"Nro.R.Fed", "I2R_03", "@r 9999999.9", 0, R::none, C::rural_brazil},
    {"Valor ITR", "VALITR", "@Ez 999,999,999.99", 0, R::none, C::rural_brazil},
    {"País"_cp, "CODPAIS", "@s3", 0, R::rural_country, C::rural_abroad},
    {"Rec.moeda País"_cp, "RECEXT", "@Ez 999,999,999.99", 0, R::rural_currency, C::rural_abroad},
    {"Des.moeda País"_cp, "DESEXT", "@Ez 999,999,999.99", 0, R::rural_currency, C::rural_abroad},
    {"Valor US$", "VALUSE", "@EZ 99,999.99", 0, R::rural_currency, C::rural_abroad},
    {"Resultado US$", "RESUS", "@Ez 999,999,999.99", 0, R::rural_computed, C::rural_abroad},
    {"Opc.20% em US$", "OPC20US", "@Ez 999,999,999.99", 0, R::rural_computed, C::rural_abroad},
    {"Opc.20% em R$ ", "OPC20RS", "@Ez 999,999,999.99", 0, R::rural_computed, C::rural_abroad},
};
// List 35 is ordered by CODIGO,ITEM,I8R_0; status is a Brazil column and country an abroad column.
constexpr ListColumn kRuralAssets[] = {
    {"It.", "ITEM", "@Ez 999"},
    {"Discriminação, Data de Aquisição e Venda   "_cp, "I8R_1", "@S73", 53, R::description},
    {"Cd", "CODIGO", "@Z 999", 0, R::rural_asset_code},
    {"Valor R$  ", "I8R_2", "@Ez 999,999,999.99"},
    {"St", "I8R_4", "@Z 9", 0, R::rural_status, C::rural_brazil},
    {"Pais", "I8R_3", "@s3", 0, R::rural_country, C::rural_abroad},
    {"Linha", "I8R_0", "@Z 9999"},
};
// In list 36, both year values share the rural_debt_value rule.
constexpr ListColumn kRuralDebts[] = {
    {"It.", "ITEM", "@Ez 999"},
    {"DISCRIMINACAO              ", "I9R_1", "@S73", 42, R::description},
    {"Em 31/12/2013", "I9R_2", "@Ez 999,999,999.99", 0, R::rural_debt_value},
    {"Em 31/12/2014", "I9R_3", "@Ez 999,999,999.99", 0, R::rural_debt_value},
    {"Lin", "I9R_0", "@Z 9999"},
};
// List 38 has one description field, DESCR, shown under a receipt or an expense heading; the ITR
// mark is an expense column.
constexpr ListColumn kRuralCash[] = {
    {"Data", "DT_LC", "@D"},
    {"Descrição das receitas"_cp, "DESCR", "@S44", 0, R::none, C::receipt},
    {"Descrição das despesas"_cp, "DESCR", "@S44", 0, R::none, C::expense},
    {"Valor ", "VALOR", "@Ez 99,999,999,999.99"},
    {"Nro.Imov", "NROIMO", "@Z 99"},
    {"ITR", "TEMITR", "@!", 0, R::none, C::expense},
};

// A sale's cost parts (real estate: with their reductions) and a participation's movements.
constexpr ListColumn kCostParts[] = {
    {"Data", "DATA_CUST", "@D", 0, R::gain_part_date},
    {"Valor do custo", "VALOR_CUST", "@Ez 999,999,999.99"},
    {"%Red", "PER_RED", "@Z 999", 0, R::gain_computed, C::real_estate_sale},
    {"% do custo", "PER_CUST", "@Z 999.999999", 0, R::gain_computed},
    {"Fração FR1"_cp, "PER_RED1", "@Z 9.99999999", 0, R::gain_computed, C::real_estate_sale},
    {"Fração FR2"_cp, "PER_RED2", "@Z 9.99999999", 0, R::gain_computed, C::real_estate_sale},
    {"Redução Lei 7713"_cp, "VALOR_REDU", "@Ez 999,999,999.99", 0, R::gain_computed,
     C::real_estate_sale},
    {"Ganho da parte", "CUST_UNI", "@Ez 999,999,999.99", 0, R::gain_computed,
     C::real_estate_sale},
    {"Redução FR1"_cp, "RESUL_2", "@Ez 999,999,999.99", 0, R::gain_computed, C::real_estate_sale},
    {"Redução FR2"_cp, "RESUL_3", "@Ez 999,999,999.99", 0, R::gain_computed, C::real_estate_sale},
};
// List 19 reads the same sale_costs rows as list 10; the balance and the weighted average cost are
// computed columns.
constexpr ListColumn kMovements[] = {
    {"Data", "DATA_CUST", "@D"},
    {"Op", "TIPO_OPER", "@Z 9", 0, R::gain_operation},
    {"Quantidade", "MOV_ACAO", "@Z 999,999,999", 0, R::gain_quantity},
    {"Valor", "VALOR_CUST", "@Ez 999,999,999.99"},
    {"Saldo", "SALDO_ACAO", "@Z 999,999,999", 0, R::gain_computed},
    {"Custo médio"_cp, "CM_PONDER", "@Z 99,999,999.999999", 0, R::gain_computed},
    {"Lote", "LOTE", "@S17"},
};

// kItems is the full set of item-list flags used by the asset lists. kDebtItems is the same set
// without kLosses, so lists 6, 9 and 23 never get kLosses.
constexpr std::uint32_t kScreen = kScreenKeys;
constexpr std::uint32_t kItems = kScreen | kInsertAfter | kAddLines | kRenumber | kLosses |
                                 kPickDescription | kRememberDescription | kMonthly;
constexpr std::uint32_t kDebtItems = kItems & ~kLosses;

// list() searches these entries in this order and the first match wins, so lists 10 and 19 can sit
// at the end. Lists 5, 6, 18, 35 and 38 are exactly the ones with kOrder and the only ones with a
// trailing order string. List 13 alone has a text (its Total line) where the others leave {}.
constexpr ListDef kLists[] = {
    {1, 0, 2, ListFilter::income, {{1, 0, 16, 78}, 0}, 2, 0, 0,
     kScreen | kInsertBefore | kPickSource | kRememberSource | kBanks | kRowWindow | kMonthly, {},
     kCompanyTitular},
    {2, 0, 2, ListFilter::income, {{1, 0, 16, 78}, 0}, 2, 0, 0,
     kScreen | kInsertBefore | kPickSource | kRememberSource | kRowWindow | kMonthly, {},
     kCompanyDependants},
    {3, 41, 3, ListFilter::dependants, {{5, 0, 20, 79}, 1}, 6, 1, 1, kScreen, {}, kDependants},
    {3, 42, 3, ListFilter::recipients, {{5, 0, 20, 79}, 1}, 6, 1, 1, kScreen, {}, kRecipients},
    {3, 45, 3, ListFilter::heirs, {{5, 9, 20, 70}, 1}, 6, 0, 0, kScreen, {}, kHeirs},
    {4, 0, 6, ListFilter::all, {{3, 0, 23, 79}, 1}, 1, 0, 0,
     kScreen | kPickPayee | kRememberPayee | kMonthly, {}, kPayments},
    {5, 0, 4, ListFilter::all, {{1, 0, 12, 79}, 0}, 3, 0, 0, kItems | kLines | kOrder, {}, kAssets,
     "I7_1,I7_5,I7_0"},
    {6, 0, 5, ListFilter::all, {{13, 0, 21, 79}, 0}, 5, 0, 0, kDebtItems | kOrder, {}, kDebts,
     "I8_1,I8_5,I8_0"},
    {8, 0, 4, ListFilter::all, {{1, 0, 24, 79}, 0}, 9, 0, 0, kItems, {}, kAssetsZoomed},
    {9, 0, 5, ListFilter::all, {{1, 0, 24, 79}, 0}, 9, 0, 0, kDebtItems, {}, kDebtsZoomed},
    {11, 0, 11, ListFilter::all, {{7, 9, 22, 70}, 0}, 0, 0, 0,
     kScreen | kInsertBefore | kAddLines | kLines, {}, kNotes},
    {13, 0, 14, ListFilter::all, {{1, 3, 10, 48}, 6}, 0, 0, 0, 0, "Total.....", kLossRows},
    {15, 0, 10, ListFilter::all, {{3, 1, 22, 78}, 0}, 0, 0, 0, kScreen | kMonthly, {}, kExpenses},
    {17, 0, 2, ListFilter::income_person, {{8, 2, 21, 55}, 1}, 0, 0, 1, kScreen | kMonthly, {},
     kSources},
    {18, 0, 2, ListFilter::cash_entries, {{5, 5, 18, 76}, 1}, 0, 0, 0, kScreen | kOrder, {},
     kCashEntries, "DT_LC,I1_2,I1_4"},
    {20, 0, 2, ListFilter::income_person, {{1, 0, 16, 78}, 0}, 2, 0, 0,
     kScreen | kRowWindow | kMonthly, {}, kAccumulated},
    {21, 0, 20, ListFilter::asset_shares, {{5, 9, 20, 60}, 6}, 0, 0, 1, 0, {}, kShares},
    {22, 0, 4, ListFilter::all, {{1, 0, 21, 79}, 0}, 3, 0, 0, kItems | kLines, {}, kAssets},
    {23, 0, 5, ListFilter::all, {{1, 0, 21, 79}, 0}, 5, 0, 0, kDebtItems | kLines, {}, kDebts},
    {24, 0, 2, ListFilter::income_person, {{8, 40, 14, 55}, 1}, 0, 0, 0, kScreen | kMonthly, {},
     kMonthTotals},
    {30, 0, 53, ListFilter::all, {{3, 2, 14, 77}, 6}, 19, 0, 0, kTakeBack, {}, kPayees},
    {31, 0, 52, ListFilter::all, {{3, 4, 14, 66}, 6}, 19, 0, 0, kTakeBack, {}, kDescriptions},
    {32, 0, 68, ListFilter::all, {{3, 3, 22, 76}, 6}, 0, 0, 0, 0, {}, kDetailLines},
    {34, 0, 16, ListFilter::all, {{3, 0, 22, 78}, 0}, 101, 0, 0, kScreen, {}, kProperties},
    {35, 0, 17, ListFilter::all, {{2, 1, 21, 79}, 0}, 0, 0, 0,
     kScreen | kInsertAfter | kAddLines | kRenumber | kOrder | kPickDescription |
         kRememberDescription,
     {}, kRuralAssets, "CODIGO,ITEM,I8R_0"},
    {36, 0, 18, ListFilter::all, {{2, 0, 20, 78}, 0}, 106, 0, 0,
     kScreen | kInsertAfter | kAddLines | kRenumber | kPickDescription | kRememberDescription,
     {}, kRuralDebts},
    {38, 0, 19, ListFilter::rural_entries, {{5, 1, 18, 79}, 1}, 114, 0, 0,
     kScreen | kOrder | kSubtotal, {}, kRuralCash, "DT_LC,DESCR,VALOR,NROIMO,TEMITR"},
    {10, 0, 8, ListFilter::sale_costs, {{5, 0, 21, 79}, 1}, 0, 0, 0, 0, {}, kCostParts},
    {19, 0, 8, ListFilter::sale_costs, {{5, 0, 21, 79}, 1}, 0, 0, 0, 0, {}, kMovements},
    {46, 0, 74, ListFilter::all, {{3, 2, 14, 77}, 6}, 2, 0, 0, kTakeBack, {}, kPayingSources},
};

}  // namespace

// An entry whose variant is 0 answers any requested variant, so list(5, 7) gives list 5. Number 3
// has only variants 41, 42 and 45, so any other variant, 0 included, falls back to 3/41. That
// entry exists, so the recursion ends after one step. Unknown numbers give nullptr.
const ListDef* list(int number, int variant) {
  for (const ListDef& l : kLists) {
    if (l.number == number && (l.variant == variant || l.variant == 0)) return &l;
  }
  if (number == 3) return list(3, 41);
  return nullptr;
}

// Returns every list in the same order that list() searches.
std::span<const ListDef> all_lists() { return kLists; }

}  // namespace kx::entry
