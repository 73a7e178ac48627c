/*
 * Describes each lookup list as constant data and finds the list opened for an edited field. Each
 * list's field names, columns, write-backs and shown fields sit in namespace-scope constexpr
 * arrays, and every ListDef refers to them by span, so those spans stay valid for the whole run.
 * lists() builds the vector of ListDefs once, on first use, in a fixed order. find_list walks that
 * order and returns the first list naming the field, comparing names after CP850 upper-casing.
 * all_lists exposes the same vector, so pointers from find_list and spans from all_lists point
 * into one unchanging object.
 */
#include "declaration/lookup_lists.h"

#include <vector>

#include "base/cp850.h"

namespace kx::declaration {
namespace {

using F = std::string_view;
using D = Dest;

// Picture shared by the three money columns of both capital-gain lists, which sum them through
// their "=" footers.
constexpr const char* kMoney = "@Ez 99,999,999.99";

// Taxpayer lists (the registry).
constexpr F kRegistryFields[] = {"M->CPF",      "M->NOMECONTR", "M->CPF1",    "M->CPF2",
                                 "M->CPFEMAIL", "M->CPFSAC",    "M->DIRCONJU"};

// One field opens the payer list, so the empty `on` of its write-back covers only M->CGCPAGADOR.
constexpr F kPayerFields[] = {"M->CGCPAGADOR"};
constexpr ListColumn kPayerColumns[] = {
    {" Firma pagadora ", "I1_2", "@S28"},
    {"CGC/CPF", "I1_3", "@s18"},
    {"Valor", "I1_4", "@Ez 999,999,999.99"},
};
// Enter copies the chosen row's I1_3 (its CGC/CPF) into the declaration value CGCPAGADOR.
constexpr WriteBack kPayerWrites[] = {{{}, D::value, "CGCPAGADOR", "I1_3"}};

constexpr F kOccupationFields[] = {"M->CDPRO", "M->OCUPACAO"};
constexpr ListColumn kOccupationColumns[] = {
    {"Cód", "CDPRO", "@S3"},
    {" Nome da Ocupacao ", "OCUPACAO", "@S69"},
};
// Both the code and the name of the chosen occupation go back as declaration values, whichever of
// the two fields opened the list.
constexpr WriteBack kOccupationWrites[] = {{{}, D::value, "OCUPACAO", "OCUPACAO"},
                                           {{}, D::value, "CDPRO", "CDPRO"}};
// After a choice, CDPRO is drawn at row 17, column 5 and OCUPACAO at row 17, column 9. With width
// 0 and on_form false they are not padded and are not offset by the form's origin.
constexpr ShownField kOccupationShown[] = {{"CDPRO", 17, 5}, {"OCUPACAO", 17, 9}};

constexpr F kNatureFields[] = {"M->CODAT", "M->DESCRAT"};
constexpr ListColumn kNatureColumns[] = {
    {"Cód", "CODAT", "@S3"},
    {" Nome da Ocupacao ", "DESCRAT", "@S58"},
};
// Same pattern as the occupation list: both fields get both values, and kNatureShown redraws them
// on row 16.
constexpr WriteBack kNatureWrites[] = {{{}, D::value, "CODAT", "CODAT"},
                                       {{}, D::value, "DESCRAT", "DESCRAT"}};
constexpr ShownField kNatureShown[] = {{"CODAT", 16, 6}, {"DESCRAT", 16, 9}};

constexpr F kDependantFields[] = {"M->CPFDEPEN", "I1_8", "M->CPFALIEN"};
constexpr ListColumn kDependantColumns[] = {
    {"Nome Dependente ", "NOMEDEPEN", "@S28"},
    {"CPF", "CPFDEPEN", "@R 999.999.999-99"},
};
// The first write-back applies to every field of the list and the second only to I1_8. So editing
// I1_8 both sets the edited field and stores CPFDEPEN in the I1_8 field of the working-copy row.
constexpr WriteBack kDependantWrites[] = {{{}, D::field, {}, "CPFDEPEN"},
                                          {"I1_8", D::row, "I1_8", "CPFDEPEN"}};

constexpr F kIncomeBankFields[] = {"I1_2", "I1_3"};
constexpr ListColumn kIncomeBankColumns[] = {
    {"Nro.", "NUMBAN", "@S3"},
    {" Nome do Banco ", "NOMEBAN", "@S48"},
    {"CNPJ", "CNPJBAN", "@S18"},
};
// Both fields fill both row fields, so choosing a bank from I1_2 also sets its CNPJ in I1_3.
constexpr WriteBack kIncomeBankWrites[] = {{{}, D::row, "I1_3", "CNPJBAN"},
                                           {{}, D::row, "I1_2", "NOMEBAN"}};

constexpr F kBankFields[] = {"M->BANCO"};
constexpr ListColumn kBankColumns[] = {
    {"Nro.", "NUMBAN", "@S3"},
    {" Nome do Banco ", "NOMEBAN", "@S48"},
};
// Reads the same table 55 as the income-bank list, but stores only the bank number, as the value
// BANCO.
constexpr WriteBack kBankWrites[] = {{{}, D::value, "BANCO", "NUMBAN"}};

constexpr F kRelationFields[] = {"CODIDEPEN"};
constexpr ListColumn kRelationColumns[] = {
    {"Cod.", "CODDEP", "@Z 99"},
    {"Relação de dependência", "DESCRICAO", "@S60"},
};
// Dest::cod takes no name: CODDEP of the chosen row goes to COD.
constexpr WriteBack kRelationWrites[] = {{{}, D::cod, {}, "CODDEP"}};

constexpr F kAssetCodeFields[] = {"nDesIni", "I7_5", "nDesFim"};
constexpr ListColumn kAssetCodeColumns[] = {
    {"Cod.", "CODBEM", "@Z 99"},
    {"Bens e Direitos", "DESCBENS", "@S45"},
};
// I7_5 stores the code only in its working-copy row. The two range fields, nDesIni and nDesFim,
// get it as the edited field's value.
constexpr WriteBack kAssetCodeWrites[] = {{"I7_5", D::row, "I7_5", "CODBEM"},
                                          {"nDesIni", D::field, {}, "CODBEM"},
                                          {"nDesFim", D::field, {}, "CODBEM"}};

constexpr F kDebtCodeFields[] = {"I8_5"};
constexpr ListColumn kDebtCodeColumns[] = {
    {"Cod.", "CODDIV", "@Z 99"},
    {"Dividas e Onus", "DESCDIV", "@S45"},
};
constexpr WriteBack kDebtCodeWrites[] = {{{}, D::row, "I8_5", "CODDIV"}};

constexpr F kPaymentCodeFields[] = {"I6_3", "CODIGO"};
constexpr ListColumn kPaymentCodeColumns[] = {
    {"Cod.", "CODDES", "@Z 99"},
    {"Doação ou Pagamento", "DESCDOA", "@S65"},
};
// The seventh initializer, skipped_in_option_30, is true here, so while main-menu command 30 runs,
// choosing from CODIGO leaves its row untouched.
constexpr WriteBack kPaymentCodeWrites[] = {
    {"I6_3", D::row, "I6_3", "CODDES"},
    {"CODIGO", D::row, "CODIGO", "CODDES", When::always, false, true}};

constexpr F kFolderFields[] = {"M->ORIGEM", "M->DESTINO"};
constexpr ListColumn kFolderColumns[] = {{"Nome dos diretórios", "DIRETOR", "@S40"}};
// From either folder field, the chosen folder becomes the edited field's value and the declaration
// value DIRCONJU.
constexpr WriteBack kFolderWrites[] = {{{}, D::field, {}, "DIRETOR"},
                                       {{}, D::value, "DIRCONJU", "DIRETOR"}};

constexpr F kGainFields[] = {"M->TIPO_BEM"};
// No write-backs: gain_items sends Enter to the item editor instead. Footers other than "=" are
// literal texts on the totals line, and the description heading becomes "Nome da Sociedade" when
// TIPO_BEM is 3.
constexpr ListColumn kGainColumns[] = {
    {"Nr", "BEM_NRO", "@Z 99", {}, When::always, "  "},
    {"Item", "NRO_ITEM", "@Z 999", {}, When::always, "..."},
    {"Descrição do Bem", "ESPC_BEM", "@s26", "Nome da Sociedade", When::gain_kind_3,
     "Totais........"},
    {"Tributado", "VAL_TRIBU", kMoney, {}, When::always, "="},
    {"Nao Tribu.", "VAL_NAOTRI", kMoney, {}, When::always, "="},
    {"Imposto", "VAL_IMPOSV", kMoney, {}, When::always, "="},
};

constexpr F kGainSumFields[] = {"M->I3_04"};
// The summary drops the item-number column and narrows the description by one character; its
// columns are otherwise those of kGainColumns.
constexpr ListColumn kGainSumColumns[] = {
    {"Nr", "BEM_NRO", "@Z 99", {}, When::always, "  "},
    {"Descrição do Bem", "ESPC_BEM", "@s25", "Nome da Sociedade", When::gain_kind_3, "..."},
    {"Tributado", "VAL_TRIBU", kMoney, {}, When::always, "="},
    {"Nao Tribu.", "VAL_NAOTRI", kMoney, {}, When::always, "="},
    {"Imposto", "VAL_IMPOSV", kMoney, {}, When::always, "="},
};

constexpr F kCountryFields[] = {"CODPAIS", "I7_8", "I8R_3"};
constexpr ListColumn kCountryColumns[] = {
    {"Cod.", "CODPAIS", "@s3"},
    {"Nome do País", "NOMPAIS", "@S40"},
};
// I7_8 fills its row field. CODPAIS and I8R_3 take the code as the edited field's value.
constexpr WriteBack kCountryWrites[] = {{"I7_8", D::row, "I7_8", "CODPAIS"},
                                        {"CODPAIS", D::field, {}, "CODPAIS"},
                                        {"I8R_3", D::field, {}, "CODPAIS"}};

constexpr F kEmbassyFields[] = {"M->CODEMB"};
constexpr ListColumn kEmbassyColumns[] = {
    {"Cod.", "CD_EX", "@s3"},
    {"Cidade", "NM_CIDADE", "@S20"},
    {"Nome do País", "NM_PAIS", "@s22"},
    {"Representaçao", "NM_REP", "@S30"},
};
constexpr WriteBack kEmbassyWrites[] = {{{}, D::field, {}, "CD_EX"}};

constexpr F kStatusFields[] = {"M->ESTATUS", "M->OPC_TRAN"};
constexpr ListColumn kStatusColumns[] = {
    {"Cod.", "COD", "@s2"},
    {"Estatus", "DESCRICAO", "@S13"},
};
constexpr WriteBack kStatusWrites[] = {{{}, D::field, {}, "COD"}};

constexpr F kStreetFields[] = {"M->TIPOEND", "M->RUAIMO"};
// Typing searches the list only while M->TIPOEND is edited; from M->RUAIMO the list still opens
// but typed characters do not seek.
constexpr F kStreetSearch[] = {"M->TIPOEND"};
constexpr ListColumn kStreetColumns[] = {{"Tipo Endereço", "NOMELOGRA", "@S11"}};
constexpr WriteBack kStreetWrites[] = {{{}, D::field, {}, "NOMELOGRA"}};

constexpr F kTownFields[] = {"MUNICIMO", "M->MUNICIMO", "M->MUNICIPIO", "M->CID_SOCIE"};
// Only two of the four town fields search by typing. For these the search uses the in-memory key
// set by search_key below.
constexpr F kTownSearch[] = {"MUNICIMO", "M->MUNICIPIO"};
constexpr ListColumn kTownColumns[] = {
    {"Nome dos municípios", "NOMEMUNI", "@S30", "Nome dos Estados", When::state_field}};
// Rows are filtered by `on` and `when`. From M->MUNICIPIO, a state row such as "SP - SAO PAULO"
// stores only "SP" in UF (state_code), while a town row stores its name and number. MUNICIMO fills
// two row fields, and the last two fields just take the name.
constexpr WriteBack kTownWrites[] = {
    {"M->MUNICIPIO", D::value, "UF", "NOMEMUNI", When::state_row, true},
    {"M->MUNICIPIO", D::value, "MUNICIPIO", "NOMEMUNI", When::not_state_row},
    {"M->MUNICIPIO", D::value, "CODMUNI", "NROMUNI", When::not_state_row},
    {"MUNICIMO", D::row, "MUNICIMO", "NOMEMUNI"},
    {"MUNICIMO", D::row, "CODMIMO", "NROMUNI"},
    {"M->MUNICIMO", D::field, {}, "NOMEMUNI"},
    {"M->CID_SOCIE", D::field, {}, "NOMEMUNI"},
};

constexpr F kFundFields[] = {"M->CIDDOA"};
constexpr ListColumn kFundColumns[] = {{"Nome dos municípios", "CIDADE", "@S30"}};
// Both the fund's city and its CNPJ become declaration values, and kFundShown pads them to 47 and
// 18 characters on the form.
constexpr WriteBack kFundWrites[] = {{{}, D::value, "CIDDOA", "CIDADE"},
                                     {{}, D::value, "CNPJDOA", "CNPJ"}};
// The donation form: the city on its third row, the fund's CNPJ on its fourth.
constexpr ShownField kFundShown[] = {{"CIDDOA", 2, 11, 47, true}, {"CNPJDOA", 3, 34, 18, true}};

constexpr F kAccountFields[] = {"M->CDCONTA", "CDCONTA"};
constexpr ListColumn kAccountColumns[] = {
    {"Código", "CDCONTA", "@s6"},
    {"Descriçao", "NMDESCRICA", "@s60"},
};
// Both account fields, with or without the "M->" prefix, take CDCONTA as their value.
constexpr WriteBack kAccountWrites[] = {{{}, D::field, {}, "CDCONTA"}};

constexpr F kRuralAssetFields[] = {"CODIGOA"};
constexpr ListColumn kRuralAssetColumns[] = {
    {"Cod.", "CODBEM", "@Z 99"},
    {"  Tipo  ", "DESCBENS", "@S45"},
};
// Opened from CODIGOA, but the code is stored in the row field named CODIGO.
constexpr WriteBack kRuralAssetWrites[] = {{{}, D::row, "CODIGO", "CODBEM"}};

// Aggregate-initializes the first seven ListDef members in declaration order. shown, filter,
// search and the flags keep their defaults (none, empty, choose true) unless the caller sets them
// on the returned element.
ListDef make(std::span<const F> fields, ListSource source, int table, int order, ui::Rect window,
             std::span<const ListColumn> columns, std::span<const WriteBack> writes) {
  ListDef d{fields, source, table, order, window, columns, writes};
  return d;
}

// Both helpers keep the default window's top-left corner (8, 6). right also keeps its bottom, so
// right(57) gives {8, 6, 21, 57} and bottom_right(18, 70) gives {8, 6, 18, 70}.
ui::Rect win(int top, int left, int bottom, int right) { return {top, left, bottom, right}; }
ui::Rect bottom_right(int bottom, int right) {
  return {kDefaultWindow.top, kDefaultWindow.left, bottom, right};
}
ui::Rect right(int r) { return bottom_right(kDefaultWindow.bottom, r); }

// The lambda runs once, under the thread-safe initialization of function-local statics. The push
// order is the order in which find_list searches.
const std::vector<ListDef>& lists() {
  static const std::vector<ListDef> all = [] {
    using S = ListSource;
    std::vector<ListDef> v;
    // The registry list has no columns or write-backs: its source hands the work to the caller's
    // taxpayer-list hook.
    v.push_back(make(kRegistryFields, S::registry, 9, 2, kDefaultWindow, {}, {}));
    // Each reference from emplace_back is used before the next push_back, because a later push can
    // reallocate the vector and leave the reference dangling.
    auto& payer = v.emplace_back(
        make(kPayerFields, S::copy, 2, 0, bottom_right(18, 70), kPayerColumns, kPayerWrites));
    payer.filter = RowFilter::payer_firms;
    auto& occ = v.emplace_back(make(kOccupationFields, S::table, 58, 1, win(8, 1, 18, 76),
                                    kOccupationColumns, kOccupationWrites));
    occ.shown = kOccupationShown;
    auto& nat = v.emplace_back(
        make(kNatureFields, S::table, 59, 1, win(8, 1, 18, 66), kNatureColumns, kNatureWrites));
    nat.shown = kNatureShown;
    v.push_back(make(kDependantFields, S::copy, 3, 0, bottom_right(18, 50), kDependantColumns,
                     kDependantWrites));
    v.push_back(make(kIncomeBankFields, S::table, 55, 2, bottom_right(18, 78), kIncomeBankColumns,
                     kIncomeBankWrites));
    v.push_back(
        make(kBankFields, S::table, 55, 2, bottom_right(18, 64), kBankColumns, kBankWrites));
    v.push_back(make(kRelationFields, S::table, 47, 1, bottom_right(22, 72), kRelationColumns,
                     kRelationWrites));
    v.push_back(
        make(kAssetCodeFields, S::table, 46, 1, right(57), kAssetCodeColumns, kAssetCodeWrites));
    v.push_back(
        make(kDebtCodeFields, S::table, 48, 1, right(57), kDebtCodeColumns, kDebtCodeWrites));
    v.push_back(make(kPaymentCodeFields, S::table, 49, 1, right(77), kPaymentCodeColumns,
                     kPaymentCodeWrites));
    v.push_back(
        make(kFolderFields, S::folder_list, 50, 1, right(47), kFolderColumns, kFolderWrites));
    auto& gain =
        v.emplace_back(make(kGainFields, S::copy, 7, 0, win(6, 2, 19, 78), kGainColumns, {}));
    gain.filter = RowFilter::gain_kind;
    gain.gain_items = true;
    auto& sum =
        v.emplace_back(make(kGainSumFields, S::copy, 7, 0, win(5, 1, 15, 76), kGainSumColumns, {}));
    sum.filter = RowFilter::gain_kinds_1_3;
    sum.needs_gain_sum = true;
    // choose false makes Enter only close the summary, and needs_gain_sum keeps it from opening
    // when the gain sum is zero.
    sum.choose = false;
    v.push_back(make(kCountryFields, S::table, 60, 1, right(57), kCountryColumns, kCountryWrites));
    v.push_back(make(kEmbassyFields, S::table, 61, 1, right(57), kEmbassyColumns, kEmbassyWrites));
    v.push_back(make(kStatusFields, S::table, 66, 1, right(25), kStatusColumns, kStatusWrites));
    auto& street = v.emplace_back(
        make(kStreetFields, S::table, 65, 1, win(8, 16, 21, 29), kStreetColumns, kStreetWrites));
    street.search_fields = kStreetSearch;
    auto& town =
        v.emplace_back(make(kTownFields, S::table, 64, 0, right(37), kTownColumns, kTownWrites));
    town.search_fields = kTownSearch;
    // Typed characters are matched against this upper-cased expression, kept in memory, because
    // order 0 gives the table no index to seek on.
    town.search_key = "UPPER(NOMEMUNI)";
    auto& fund = v.emplace_back(
        make(kFundFields, S::table, 75, 0, kDefaultWindow, kFundColumns, kFundWrites));
    fund.shown = kFundShown;
    v.push_back(
        make(kAccountFields, S::table, 62, 1, win(6, 8, 19, 76), kAccountColumns, kAccountWrites));
    v.push_back(make(kRuralAssetFields, S::table, 69, 1, win(5, 20, 19, 71), kRuralAssetColumns,
                     kRuralAssetWrites));
    return v;
  }();
  return all;
}

// Only case is folded: "m->cdpro" matches "M->CDPRO", but "CDPRO" does not, because the "M->"
// prefix is not stripped.
bool same_field(std::string_view a, std::string_view b) {
  return cp850::upper(a) == cp850::upper(b);
}

}  // namespace

// Linear scan in push order; returns the first list naming the field, or nullptr after checking
// every list.
const ListDef* find_list(std::string_view field) {
  for (const ListDef& d : lists()) {
    for (F f : d.fields) {
      if (same_field(f, field)) return &d;
    }
  }
  return nullptr;
}

// A view of the static vector, valid for the rest of the run.
std::span<const ListDef> all_lists() { return lists(); }

}  // namespace kx::declaration
