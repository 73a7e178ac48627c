// The declaration's screens as data: for every screen and variant its window, its background
// (frames and labels, some of them only where the declaration is of a kind), the values it shows
// and the fields it reads in tab order, each with its mask and its enabling and validation rules.
//
// Positions are rows from the window's top row and screen columns, or columns from the window's
// left column where `from_left` is set. Frames span the window's width. Box characters are drawn
// in the window's second colour, everything else in its first.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/grid.h"

namespace kx::entry {

// The third colour of a screen's window: COR_TEL3, COR_TEL2 or COR_ENCHE.
enum class ThirdColour : std::uint8_t { tel3, tel2, enche };

// What a text, a value or a field of a form depends on; evaluated when the form is drawn or its
// fields are built.
enum class Cond : std::uint8_t {
  always,
  quotas,            // tax payable in quotas: QTD_QUOTA above 0
  no_quotas,
  final_estate,      // DECFINAL "S"
  not_final_estate,
  judicial,          // DECJUDI "S"
  notarial,          // DECJUDI "N"
  brazil,            // the taxpayer's address is in Brazil (EBRASIL "S")
  abroad,
  simplified,        // USAPADRAO "S"
  option_12,         // the option (OPCIR_1) of the screen
  option_21,
  option_22,
  option_13,
  option_14,
  option_42,
  fund_state,        // the children's fund chosen on the donation form
  fund_municipal,
  deferred_gain_counted,  // SOMAG not "N": the deferred capital gain is a receipt
  deferred_gain_apart,
  gain_property,     // TIPO_BEM 1, 2, 3 (screen 8), the titular's or a dependant's
  gain_movable,
  gain_shares,
  gain_property_dependant,
  gain_movable_dependant,
  gain_shares_dependant,
  gain_property_abroad,  // TIPO_BEM 1 with EXTERIOR "S"
  rural_brazil,      // ATV_BRASIL "S"
  rural_abroad,
  only_totals,       // SO_TOTAL: the rural months are typed
  cash_book,
  // The carnê-leão grid of screen 2: the titular's (option 21) filled from the income rows (fill
  // modes 1 and 3), or typed (modes 2 and 4), and a dependant's typed.
  grid_computed_titular,
  grid_typed_titular,
  grid_typed_dependant,
};

// The rules of the fields: an enabling rule runs before a field is entered (false skips it), a
// validation rule when it is left (false keeps the cursor in it). The screens give them their
// meaning.
enum class Rule : std::uint16_t {
  none,
  // Shared.
  recalc,          // the tax is recomputed and the screen shows the new values
  yes_no_blank,    // blank, "S" or "N"
  yes_no_either,   // "S" or "N"
  // Exempt income.
  line04,          // opens the breakdown of line 04
  line04_part,     // a part of line 04: its totals
  // Direct donation.
  fund_state_uf,
  fund_city_uf,
  donation_amount,
  // Spouse.
  spouse_cpf,
  spouse_fetch,
  spouse_manual,
  spouse_filed,
  spouse_value,
  has_spouse_cpf,
  spouse_manual_allowed,
  spouse_filed_allowed,
  spouse_typed,
  // Estate.
  executor_cpf,
  has_executor,
  decfinal,
  death_of_both,
  both_died,
  joint_inventory,
  companion_cpf,
  decjudi,
  decjudi_enabled,
  final_estate,
  state_or_abroad,
  notary_cnpj,
  decision_date,
  // Departure.
  decsaida,
  departure_declared,
  representative_cpf,
  departure_date,
  residence_date,
  // Identification.
  temrural,
  has_rural,
  atv_brasil,
  birth,
  not_final_estate,
  retifica,
  rectifying,
  receipt,
  receipt_previous,
  debitaut_enabled,
  bank,
  address_flag,
  address_abroad,
  address_brazil,
  proxy_cpf,
  street_type,
  town,
  country,
  embassy,
  nature,
  nature_empty,
  nature_description,
  occupation,
  occupation_enabled,
  occupation_description,
  occupation_description_enabled,
  // Tax calculation.
  vira_comp,
  conf_padr,
  model_choice_enabled,
  quotas,
  quotas_enabled,
  abroad_tax,
  fazinver,
  simul1,
  simul2,
  simul3,
  // Balance: every field's enabling rule writes its explanation; SOMAG only with a deferred gain.
  balance,
  explain,
  deferred_gain,
  ccconfere,
  // Status and notes.
  status,
  // Rural activity: the result chain and the herd (their computations come with the rural
  // activity; until then the values are kept as typed).
  rural_result,
  rural_complete,
  opt20,
  herd,
  // The sale form of screen 8: its fields are the sale's, not declaration values.
  gain_item,
  gain_operation,
  gain_several,
  gain_one_buyer,
  gain_buyer,
  gain_many_buyers,
  gain_buyers,
  gain_acquired,
  gain_sold,
  gain_earlier,
  gain_value,
  gain_cost_enabled,
  gain_brokerage,
  gain_reinvest_enabled,
  gain_reinvest,
  gain_reinvested_enabled,
  gain_reinvested,
  gain_parts,
  gain_kind,
  gain_cnpj,
  gain_state,
  gain_cash,
  gain_yes_no,
};

// A place on a form: row from the window's top; column on the screen, or from the window's left
// column.
struct Place {
  int row = 0;
  int col = 0;
  bool from_left = false;
};
constexpr Place at(int row, int col) { return {row, col, false}; }
constexpr Place plus(int row, int col) { return {row, col, true}; }

// One stroke of a form's background: a frame over the window's width from row `at.row` to row
// `to`, a horizontal rule joining it at row `at.row`, a vertical line at column `at.col` (from the
// window's left) from the frame's top to row `to`, or a text (CP850).
enum class Stroke : std::uint8_t { frame, rule, line, text };
struct Drawing {
  Stroke stroke;
  Place at;
  std::string_view text;
  int to = 0;
  Cond when = Cond::always;
};
constexpr Drawing frame(int top, int bottom) { return {Stroke::frame, {top, 0, true}, {}, bottom}; }
constexpr Drawing rule(int row) { return {Stroke::rule, {row, 0, true}, {}, row}; }
constexpr Drawing line(int col, int top, int bottom) {
  return {Stroke::line, {top, col, true}, {}, bottom};
}
constexpr Drawing text(Place at, std::string_view text, Cond when = Cond::always) {
  return {Stroke::text, at, text, 0, when};
}

// A value written with a mask: a value of the open declaration, or a sum of them ("I13_03+I13_49",
// "I13_45-I4_03+I13_34").
struct ShownValue {
  Place at;
  std::string_view value;
  std::string_view mask;
  Cond when = Cond::always;
};

struct FormField {
  Place at;
  std::string_view name;
  std::string_view mask;
  Rule enable = Rule::none;
  Rule valid = Rule::none;
  Cond when = Cond::always;  // the field belongs to the form only where this holds
};

enum class FormId : std::uint8_t {
  income,           // screen 1, options 11-14
  carne_leao,       // screen 2, options 21, 22
  exempt,           // screen 3, option 31
  exclusive,        // option 32
  line04,           // the breakdown window of exempt line 04
  dependants,       // screen 4, options 41, 42
  payments,         // option 43
  donation,         // option 44
  heirs,            // option 45
  assets_debts,     // screen 5, option 51
  spouse,           // option 56
  estate,           // option 57, not a final declaration
  estate_final,     // option 57, final declaration of the estate
  departure,        // option 58
  identification,   // screen 6
  simplified,       // screen 7, simplified model
  complete,         // screen 7, complete model
  simulator,        // the complete model's simulator dialog
  capital_gain,     // screen 8
  variable_income,  // screen 9
  balance,          // screen 10
  status_notes,     // screen 11
  rural_identification,  // screens 12..17
  rural_cash,
  rural_result,
  rural_herd,
  rural_assets,
  rural_debts,
  zoom_assets,      // screen 22
  zoom_debts,
  only_assets,      // screen 23
  only_debts,
};

struct Form {
  FormId id;
  int screen;  // the screen number (origin registers ALJ/ACJ)
  ui::Rect window;
  ThirdColour third;
  std::span<const Drawing> background;  // empty: the screen has no window of its own
  std::span<const ShownValue> shown;
  std::span<const FormField> fields;
};

const Form& form(FormId id);
std::span<const Form> all_forms();
// The sale form of screen 8 for TIPO_BEM `kind` (1 real estate, 2 other goods, 3 share
// participation). Not in the catalogue: its values are the fields of a sale.
const Form& gain_sale_form(int kind);

// The background of `form` as rows of CP850 text from the window's top row and left column (as
// wide as the window, or as the screen allows), drawn where `holds` says a condition holds.
std::vector<std::string> paint(const Form& form, const std::function<bool(Cond)>& holds);

// The screen position of a place of `form`.
inline int screen_row(const Form& f, Place p) { return f.window.top + p.row; }
inline int screen_col(const Form& f, Place p) { return p.from_left ? f.window.left + p.col : p.col; }

}  // namespace kx::entry
