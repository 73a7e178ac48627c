// The declaration's item lists as data: for every list its table, the rows it shows, its window,
// legend and frozen columns, the keys that act on it, and its columns in order (heading, field,
// mask, the width a column is cut to, the rule of the cell and where the column belongs). The
// item-list editor (declaration/list_editor.h) shows and edits them; the declaration's lists give
// the rules their meaning.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ui/grid.h"

namespace kx::entry {

// Which rows of its table a list shows (the list editor gives the values compared).
enum class ListFilter : std::uint8_t {
  all,
  income,         // I1_1 = the list's type (lists 1, 2)
  income_person,  // I1_1 = the type and I1_11 = the titular flag; for a dependant also I1_8
  cash_entries,   // income_person and TIPOCR = receipt or expense (list 18)
  dependants,     // CODIDEPEN below 98
  recipients,     // CODIDEPEN 98 or 99
  heirs,          // CODIDEPEN above 99
  asset_shares,   // REFEREN = the asset's sequence number (list 21)
  rural_entries,  // TIPOCR = receipt or expense (list 38)
  sale_costs,     // BEM_NRO = the sale's number (lists 10, 19)
};

// Where a column belongs; evaluated when the list opens.
enum class ListCond : std::uint8_t {
  always,
  departure,        // DECSAIDA "S"
  dependant,        // the list's rows are a dependant's (I1_11 "N")
  titular,
  rural_brazil,     // ATV_BRASIL "S"
  rural_abroad,
  receipt,          // TIPOCR "C"
  expense,          // TIPOCR "D" (list 32: the detail of an expense)
  final_estate,     // headings of the earlier and later values by kind of declaration
  departure_only,   // departure and not final estate
  other_kind,       // neither
  type_F, type_E, type_L, type_P, type_I,  // the income type of a screen-2 list
  real_estate_sale,  // the sale of the cost parts is of real estate
};

// The rules of the columns: an enabling rule runs before a cell is edited (false refuses it), a
// validation rule after (false keeps the typed value from being stored; it may change the value
// first). The declaration's lists give them their meaning.
enum class CellRule : std::uint8_t {
  none,            // stored, the declaration recomputed
  locked,          // not editable
  // Income (1, 2, 20) and its row window.
  source_id,       // CNPJ/CPF of the paying source
  retiree,         // I1_17: the retiree limit
  illness,         // I1_18: the serious-illness check
  fifa,            // I1_25: its limit
  dependant_cpf,   // a registered dependant's CPF
  rra_income,      // recomputes the RRA tax
  rra_alimony_cpf, // a registered person's CPF
  rra_month,       // 1..12
  rra_kind,        // VERAA
  rra_months,
  rra_tax,         // "O imposto calculado não pode ser modificado!"
  // Persons (3).
  dependency_code,
  recipient_code,
  birth_date,
  person_cpf,
  heir_id,
  // Payments (4).
  payment_code,
  payment_person,
  payee_id,
  payment_total,
  non_deductible,
  employee_cpf,
  // Assets and debts (5, 6, 8, 9, 22, 23).
  description,     // the whole description in a window beside the cell while it is edited
  asset_value,
  debt_value,
  asset_code,
  debt_code,
  abroad,          // "Ext."
  country,         // "País"
  heir_share,      // list 21
  // Screen 2 (17, 18, 24).
  monthly_total,   // Enter opens the monthly window of the row
  cash_id,         // CPF or CNPJ of a dated entry
  // Remembered entries (30, 31, 46).
  remembered_id,
  remembered_payment_code,
  // Rural (34-38).
  rural_code,
  rural_share,
  rural_condition,
  rural_country,
  rural_currency,
  rural_asset_code,
  rural_status,
  rural_debt_value,
  rural_computed,  // "Os valores aqui são calculados. Não pode editar."
  // Capital gains (10, 19).
  gain_part_date,  // a cost part's date against the sale's dates
  gain_operation,  // TIPO_OPER 1..3
  gain_quantity,   // a sale movement sells no more than the balance
  gain_computed,   // as rural_computed
};

struct ListColumn {
  std::string_view heading;  // CP850
  std::string_view field;
  std::string_view mask;
  int cut = 0;  // characters of the field shown (0: as the mask shows it)
  CellRule rule = CellRule::none;
  ListCond when = ListCond::always;
};

// The keys that act on some lists only.
enum ListKey : std::uint32_t {
  kInsertAfter = 1u << 0,    // Ins: a new row numbered after the current one
  kInsertBefore = 1u << 1,   // Ins: a blank row before the current one
  kAddLines = 1u << 2,       // Alt-L
  kRenumber = 1u << 3,       // Alt-R
  kOrder = 1u << 4,          // Alt-O
  kRememberSource = 1u << 5, // Ctrl-Enter into table 74
  kRememberPayee = 1u << 6,  // into table 53
  kRememberDescription = 1u << 7,  // into table 52
  kTakeBack = 1u << 8,       // Ctrl-Enter takes the picked entry back (30, 31, 46)
  kPickSource = 1u << 9,     // Alt-F1
  kPickPayee = 1u << 10,     // Alt-F4
  kPickDescription = 1u << 11,  // Alt-F5
  kLosses = 1u << 12,        // Alt-F6
  kBanks = 1u << 13,         // Alt-B
  kLines = 1u << 14,         // Alt-Up, Alt-Down, Alt-J: descriptions as lines of text
  kRowWindow = 1u << 15,     // Alt-+
  kSubtotal = 1u << 16,      // Alt-2, Alt-3
  kMonthly = 1u << 17,       // Alt-U on the amounts
  kNoDelete = 1u << 18,
  kScreenKeys = 1u << 19,    // F1-F11 (and the rural keys) change screen
};

struct ListWindow {
  ui::Rect rect;
  int frame = 0;  // 0 the screen's background, 1 or 2 a framed window, 6 a window of its own
};

struct ListDef {
  int number;
  int variant;          // list 3: the option (41, 42, 45); others 0
  int table;            // declaration table 1..20 (its working copy), or a system table
  ListFilter rows;
  ListWindow window;
  int legend;           // MRODAPE(k); above 100 MRODAPER(k - 100); 0 none
  int frozen;
  int first_column;     // where the cursor starts (0-based, among the columns that belong)
  std::uint32_t keys;   // ListKey
  std::string_view footing;  // the totals line's text ("Total.....")
  std::span<const ListColumn> columns;
  std::string_view order_fields = {};  // Alt-O: the fields a list may be ordered by, "A,B,C"
};

// List n (variant: the option of list 3); nullptr for a list that is not a declaration list.
const ListDef* list(int number, int variant = 0);
std::span<const ListDef> all_lists();

}  // namespace kx::entry
