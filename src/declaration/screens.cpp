/*
 * Runs the declaration's entry screens and gives every catalogue form the hooks it needs. A screen
 * number and option choose the method that runs the screen. Conditions are answered from the
 * declaration's values and the editor state. Field rules go, by group, to each screen's rule
 * handler. A field that is left is stored into the working copy of each table that holds it and
 * then recomputed. The open declaration is fetched through the `open` callback on each access.
 * calc is the single recompute path: it refreshes the form registered as reading_ and runs that
 * screen's decorate hook. Lists go to the item-list editor when one is set; otherwise they are
 * only shown.
 */
#include "declaration/screens.h"

#include <stdexcept>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/list_view.h"
#include "declaration/monthly_amounts.h"
#include "declaration/working_copies.h"
#include "entry/legends.h"
#include "store/layout.h"
#include "ui/identifiers.h"
#include "ui/keys.h"

namespace kx::declaration {

namespace key = ui::key;
using entry::Cond;
using entry::FormId;

// Only references and the callback are kept. The declaration itself is asked for on every use, so
// a screen never holds one that was closed in the meantime.
DeclarationScreens::DeclarationScreens(entry::Session& s, DeclarationEditor& editor,
                                       std::function<OpenDeclaration*()> open)
    : s_(s), editor_(editor), open_(std::move(open)) {}

OpenDeclaration& DeclarationScreens::d() {
  // A null pointer or a closed declaration is a logic error. Every helper that reads or writes
  // values passes through here, so each of them throws in that case.
  OpenDeclaration* open = open_();
  if (!open || !open->is_open()) throw std::logic_error("no declaration open for its screens");
  return *open;
}

std::string DeclarationScreens::text(std::string_view name) {
  return std::string(text::trim(v().text(name)));
}

std::string DeclarationScreens::typed(const Field& f) {
  // This reads the raw variant rather than going through DeclarationValues::text. A field missing
  // from the values, or one holding a non-string value such as a Decimal or Date, gives "".
  const ui::Value* value = v().find(f.name);
  const auto* s = value ? std::get_if<std::string>(value) : nullptr;
  return s ? std::string(text::trim(*s)) : std::string();
}

Decimal DeclarationScreens::number(std::string_view name) { return v().number(name); }

void DeclarationScreens::set(std::string_view name, ui::Value value) {
  v().set(name, std::move(value));
}

int DeclarationScreens::run(int screen, int sub) {
  // The lookup is rebuilt over the current values on every run. ULTTECLA is cleared so a screen
  // never starts with the previous screen's last key.
  lookup_.emplace(s_, v());
  EditorState& st = editor_.state();
  st.ULTTECLA = 0;
  switch (screen) {
    case 1: return income(sub);
    case 2: return carne_leao(sub);
    // For example, run(3, 32) runs exclusive, while run(3, 31) or any other option of screen 3
    // runs exempt. Screens 4 and 5 likewise fall back to people and assets_debts for options they
    // do not name.
    case 3: return sub == 32 ? exclusive() : exempt();
    case 4:
      if (sub == 43) return payments();
      if (sub == 44) return donation();
      return people(sub);
    case 5:
      if (sub == 56) return spouse();
      if (sub == 57) return estate();
      if (sub == 58) return departure();
      return assets_debts();
    case 6: return identification();
    case 7: return calculation();
    case 8: return capital_gain();
    case 9: return variable_income();
    case 10: return balance();
    case 11: return status_notes();
    case 22:
    case 23: return assets_alone(screen, sub);
    default:
      if (screen >= 12 && screen <= 17) return rural(screen);
  }
  // This is reached only by a screen number not handled above, for example 18. The warning is
  // shown and Esc is returned, as if the user had left the screen.
  s_.messages.AVISOSN({std::string(ui::kNotAvailable)}, 0);
  return key::kEsc;
}

bool DeclarationScreens::holds(Cond c) {
  const EditorState& st = editor_.state();
  // The dependant variants of the gain conditions hold only for options 84 to 86. For example,
  // OPCIR_1 85 with TIPO_BEM 2 satisfies gain_movable_dependant.
  const bool dependant_gain = st.OPCIR_1 >= 84 && st.OPCIR_1 <= 86;
  switch (c) {
    case Cond::always: return true;
    case Cond::quotas: return number("QTD_QUOTA") > 0;
    case Cond::no_quotas: return number("QTD_QUOTA") <= 0;
    // Text values are trimmed, so "S " counts as "S". Each pair is complementary: a blank DECFINAL
    // is not final, a blank EBRASIL counts as abroad, and a blank USAPADRAO counts as simplified.
    case Cond::final_estate: return text("DECFINAL") == "S";
    case Cond::not_final_estate: return text("DECFINAL") != "S";
    case Cond::judicial: return text("DECJUDI") == "S";
    case Cond::notarial: return text("DECJUDI") == "N";
    case Cond::brazil: return text("EBRASIL") == "S";
    case Cond::abroad: return text("EBRASIL") != "S";
    case Cond::simplified: return text("USAPADRAO") != "N";
    case Cond::option_12: return st.OPCIR_1 == 12;
    case Cond::option_13: return st.OPCIR_1 == 13;
    case Cond::option_14: return st.OPCIR_1 == 14;
    case Cond::option_21: return st.OPCIR_1 == 21;
    case Cond::option_22: return st.OPCIR_1 == 22;
    case Cond::option_42: return st.OPCIR_1 == 42;
    case Cond::fund_state: return fund_ == 2;
    case Cond::fund_municipal: return fund_ == 3;
    case Cond::deferred_gain_counted: return text("SOMAG") != "N";
    case Cond::deferred_gain_apart: return text("SOMAG") == "N";
    case Cond::gain_property: return st.TIPO_BEM == 1;
    case Cond::gain_movable: return st.TIPO_BEM == 2;
    case Cond::gain_shares: return st.TIPO_BEM == 3;
    case Cond::gain_property_dependant: return st.TIPO_BEM == 1 && dependant_gain;
    case Cond::gain_movable_dependant: return st.TIPO_BEM == 2 && dependant_gain;
    case Cond::gain_shares_dependant: return st.TIPO_BEM == 3 && dependant_gain;
    case Cond::gain_property_abroad: return st.TIPO_BEM == 1 && text("EXTERIOR") == "S";
    case Cond::rural_brazil: return text("ATV_BRASIL") != "N";
    case Cond::rural_abroad: return text("ATV_BRASIL") == "N";
    case Cond::only_totals: return v().logical("SO_TOTAL");
    case Cond::cash_book: return !v().logical("SO_TOTAL");
    case Cond::grid_computed_titular:
      // The option selects titular (21) or dependant (22). fill_mode selects computed grids (1, 3)
      // or typed grids (2, 4).
      return st.OPCIR_1 == 21 && (fill_mode() == 1 || fill_mode() == 3);
    case Cond::grid_typed_titular:
      return st.OPCIR_1 == 21 && (fill_mode() == 2 || fill_mode() == 4);
    case Cond::grid_typed_dependant:
      return st.OPCIR_1 == 22 && (fill_mode() == 2 || fill_mode() == 4);
  }
  // This is reached only for a Cond value outside the enumerators handled above; such a value
  // never holds.
  return false;
}

entry::FormScreen DeclarationScreens::form(FormId id, int window) {
  entry::FormHooks hooks;
  // Every hook captures `this`, so the returned FormScreen must not be used after these screens
  // are destroyed.
  hooks.value = [this](std::string_view name) { return v().find(name); };
  hooks.holds = [this](Cond c) { return holds(c); };
  hooks.rule = [this](Rule r, Phase p, const Field& f) { return rule(r, p, f); };
  hooks.left = [this](const Field& f, bool changed) { field_left(f, changed); };
  hooks.monthly = [this](const Field& f, Decimal typed) {
    return monthly_field(s_, v(), f.name, typed);
  };
  return entry::FormScreen(s_, entry::form(id), std::move(hooks), window);
}

bool DeclarationScreens::rule(Rule r, Phase p, const Field& f) {
  // Each group of rules is handed to the handler of its screen. none accepts, and recalc
  // recomputes and then accepts.
  switch (r) {
    case Rule::none:
      return true;
    case Rule::recalc:
      calc();
      return true;
    case Rule::yes_no_blank:
      return yes_no(f, true);
    case Rule::yes_no_either:
      return yes_no(f, false);
    case Rule::line04:
    case Rule::line04_part:
    case Rule::fund_state_uf:
    case Rule::fund_city_uf:
    case Rule::donation_amount:
      return income_rule(r, p, f);
    case Rule::spouse_cpf:
    case Rule::spouse_fetch:
    case Rule::spouse_manual:
    case Rule::spouse_filed:
    case Rule::spouse_value:
    case Rule::has_spouse_cpf:
    case Rule::spouse_manual_allowed:
    case Rule::spouse_filed_allowed:
    case Rule::spouse_typed:
    case Rule::executor_cpf:
    case Rule::has_executor:
    case Rule::decfinal:
    case Rule::death_of_both:
    case Rule::both_died:
    case Rule::joint_inventory:
    case Rule::companion_cpf:
    case Rule::decjudi:
    case Rule::decjudi_enabled:
    case Rule::final_estate:
    case Rule::state_or_abroad:
    case Rule::notary_cnpj:
    case Rule::decision_date:
    case Rule::decsaida:
    case Rule::departure_declared:
    case Rule::representative_cpf:
    case Rule::departure_date:
    case Rule::residence_date:
      return assets_rule(r, p, f);
    case Rule::temrural:
    case Rule::has_rural:
    case Rule::atv_brasil:
    case Rule::birth:
    case Rule::not_final_estate:
    case Rule::retifica:
    case Rule::rectifying:
    case Rule::receipt:
    case Rule::receipt_previous:
    case Rule::debitaut_enabled:
    case Rule::bank:
    case Rule::address_flag:
    case Rule::address_abroad:
    case Rule::address_brazil:
    case Rule::proxy_cpf:
    case Rule::street_type:
    case Rule::town:
    case Rule::country:
    case Rule::embassy:
    case Rule::nature:
    case Rule::nature_empty:
    case Rule::nature_description:
    case Rule::occupation:
    case Rule::occupation_enabled:
    case Rule::occupation_description:
    case Rule::occupation_description_enabled:
    case Rule::status:
      return identification_rule(r, p, f);
    case Rule::vira_comp:
    case Rule::conf_padr:
    case Rule::model_choice_enabled:
    case Rule::quotas:
    case Rule::quotas_enabled:
    case Rule::abroad_tax:
    case Rule::fazinver:
    case Rule::simul1:
    case Rule::simul2:
    case Rule::simul3:
      return calculation_rule(r, p, f);
    case Rule::balance:
    case Rule::explain:
    case Rule::deferred_gain:
    case Rule::ccconfere:
      return balance_rule(r, p, f);
    case Rule::rural_result:
    case Rule::rural_complete:
    case Rule::opt20:
    case Rule::herd:
      return rural_rule(r, p, f);
    case Rule::gain_item:
    case Rule::gain_operation:
    case Rule::gain_several:
    case Rule::gain_one_buyer:
    case Rule::gain_buyer:
    case Rule::gain_many_buyers:
    case Rule::gain_buyers:
    case Rule::gain_acquired:
    case Rule::gain_sold:
    case Rule::gain_earlier:
    case Rule::gain_value:
    case Rule::gain_cost_enabled:
    case Rule::gain_brokerage:
    case Rule::gain_reinvest_enabled:
    case Rule::gain_reinvest:
    case Rule::gain_reinvested_enabled:
    case Rule::gain_reinvested:
    case Rule::gain_parts:
    case Rule::gain_kind:
    case Rule::gain_cnpj:
    case Rule::gain_state:
    case Rule::gain_cash:
    case Rule::gain_yes_no:
      return gain_rule(r, p, f);
  }
  // A Rule value outside the enumerators listed is accepted.
  return true;
}

void DeclarationScreens::field_left(const Field& f, bool changed) {
  // Into every table that holds it (QTD_QUOTA is in the registry and the summary): a restore
  // reads both.
  const bool registry = store::declaration_layout(kRegistryTable).find(f.name);
  const bool summary = store::declaration_layout(kSummaryTable).find(f.name);
  const bool rural = store::declaration_layout(kRuralResultTable).find(f.name);
  if (registry) d().store_registry();
  if (summary) d().store_summary();
  if (rural) d().store_rural();
  // A field found in no table layout is neither stored nor recomputed, even when it was changed.
  if (!registry && !summary && !rural) return;  // an editing value: no table holds it
  // An unchanged value is stored but not recomputed; the shown results already match it.
  if (changed) calc();
}

const OpenDeclaration::Computation& DeclarationScreens::calc() {
  // The order matters: recompute first, then repaint the form on the screen with the new values,
  // then let the screen draw what it derives from the result.
  const OpenDeclaration::Computation& c = d().recompute();
  if (reading_) reading_->show();
  if (decorate_) decorate_(c.result);
  // Quotas cut to one in a final estate declaration: said on the screen where it happens.
  for (const tax::Notice& n : c.result.notices)
    if (n.kind == tax::NoticeKind::QuotaEstate) refuse(n.lines);
  return c;
}

int DeclarationScreens::ending(int k) const {
  // While the editor is leaving, any key ends the screen, and 0 is turned into Esc so a leaving
  // screen never reads again.
  if (editor_.leaving()) return k ? k : key::kEsc;
  if (k == key::kEsc || k == key::kReadKilled || k == key::kPgUp || k == key::kPgDn ||
      entry::screen_keys().count(k))
    return k;
  // Any other key, such as Enter after the last field, gives 0: the caller reads the form again.
  return 0;
}

bool DeclarationScreens::refuse(const std::vector<std::string>& lines) {
  s_.messages.AVISOSN(lines, 0);
  // It always returns false, so a rule can write `return refuse(...)` to show its message and
  // reject the value.
  return false;
}

void DeclarationScreens::legend(int k) {
  entry::LegendState st;
  st.complete = text("USAPADRAO") == "N";
  st.CAL_AUTO = static_cast<int>(number("CAL_AUTO").to_int());
  st.SO_REC = v().logical("SO_REC");
  st.SO_TOTAL = v().logical("SO_TOTAL");
  // For example, k = 102 shows MRODAPER(2) and k = 2 shows MRODAPE(2). Both are built from the
  // model, CAL_AUTO and the SO_REC and SO_TOTAL flags.
  s_.messages.MENS(0, k > 100 ? entry::MRODAPER(k - 100, st) : entry::MRODAPE(k, st));
}

int DeclarationScreens::list(int n, ui::Rect rows, bool only_show) {
  if (list_editor_) return list_editor_(n, {rows, only_show, {}});
  // Without an item-list editor the list is only displayed from the open declaration's rows.
  return show_list(s_, d(), editor_.state(), n, rows, only_show);
}

int DeclarationScreens::list(int n, const ListScope& scope) {
  // Without an editor, screen 2's lists cannot open, so Esc is returned. The rows area is left
  // unset (edges of -1), because these lists open in their own window and take their rows from the
  // scope.
  if (!list_editor_) return key::kEsc;
  return list_editor_(n, {ui::Rect{0, 0, -1, -1}, false, scope});
}

bool DeclarationScreens::yes_no(const Field& f, bool blank_allowed) {
  const std::string a = typed(f);
  // Only "S" or "N" are accepted, plus a blank answer when blank_allowed is set. Anything else is
  // refused with a message.
  if (a == "S" || a == "N" || (blank_allowed && a.empty())) return true;
  return refuse({std::string(blank_allowed ? "Digite S de sim ou N de não"_cp
                                           : "Digite S de sim ou N de Não"_cp)});
}

bool DeclarationScreens::yes_no_words(std::string_view name, std::string_view words) {
  // This reads the value by name rather than from the field, so a rule may check a field other
  // than the one being read. A blank answer is always refused, and `words` is appended to the
  // prompt.
  const std::string a = text(name);
  if (a == "S" || a == "N") return true;
  return refuse({std::string("Informe com 'S'(Sim) ou 'N'(Não) "_cp) + std::string(words)});
}

bool DeclarationScreens::cpf_rule(std::string_view name, bool required) {
  const ui::IdCheck c = ui::VAL_CPF(v().text(name), required);
  // VAL_CPF's message is shown whenever it is non-empty, even when the check passes. The caller
  // gets only the verdict.
  if (!c.message.empty()) s_.messages.AVISOSN(c.message, 0);
  return c.ok;
}

LookupRequest DeclarationScreens::request(const Field& f) {
  LookupRequest r;
  r.field = "M->" + std::string(f.name);
  // This dereferences find without a check, so the field must have a value in the declaration. The
  // field name takes the "M->" prefix.
  r.value = *v().find(f.name);
  if (reading_) {
    // Position is filled only while a form is on the screen (its window's top-left). Otherwise the
    // request keeps its defaults.
    r.form_row = reading_->form().window.top;
    r.form_col = reading_->form().window.left;
  }
  return r;
}

}  // namespace kx::declaration
