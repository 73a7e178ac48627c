// Screens 1 (income from legal entities), 3 (exempt and exclusively taxed income) and 4
// (dependants, alimony recipients, payments, direct donations, heirs).
#include <algorithm>
#include <array>
#include <set>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/lookup_lists.h"
#include "declaration/lookup_run.h"
#include "declaration/screens.h"
#include "declaration/working_copies.h"
#include "store/access.h"
#include "tax/donation.h"
#include "ui/keys.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using entry::FormId;

// Runs the screens for income from legal entities, exempt and exclusively taxed income, capital
// gains, dependants and heirs, payments and direct donations. Each screen opens its form under a
// Showing guard, recomputes the declaration with calc around the edit, and returns ending(k), or
// Esc when that is zero. The income screen stays in a loop while Tab and Shift-Tab move among
// options 11-14. The dependants screen compares the dependants' CPFs before and after the list,
// which drives the pruning of monthly rows and the dependant count. The donation screen appends a
// payment row for the chosen fund, and income_rule checks the amount and finds a state or city
// fund's CNPJ in table 75.
constexpr int kDependantsTable = 3;
constexpr int kFundsTable = 75;
// Put into CNPJDOA when fund 1 is chosen on the donation screen.
constexpr std::string_view kNationalFund = "19.091.798/0001-52";

// The rows of a form's frame that a list fills: inside the frame, from its second row to the row
// above `last`.
ui::Rect inside(const entry::Form& f, int last) {
  // Rect is {top, left, bottom, right}; a window with top 5, left 2 and right 79 and last 14 gives
  // {6, 3, 19, 78}.
  return {f.window.top + 1, f.window.left + 1, f.window.top + last, f.window.right - 1};
}

// The income list of each option of screen 1, and the kind and person of its rows.
struct IncomeOption {
  // option is the screen-1 sub option matched against sub; list is the list number passed to
  // list(); the two strings are copied into the editor state fields of the same names.
  int option, list;
  const char* I1_1;
  const char* I1_11;
};
constexpr IncomeOption kIncomeOptions[] = {
    {11, 1, "J", "S"}, {12, 20, "A", "S"}, {13, 2, "D", "N"}, {14, 20, "A", "N"}};

// The CPFs of the dependants (relation codes below 97) in the dependants' copy.
std::set<std::string> dependant_cpfs(dbf::Table& people) {
  std::set<std::string> out;
  people.scan([&](uint32_t, const dbf::RecordView& r) {
    const std::string cpf(text::trim(r.text(*r.schema().find("CPFDEPEN"))));
    // Rows with an empty CPF or a relation code of 97 or more are left out; the set keeps each CPF
    // once, so the count used for QTD_DEP is of distinct CPFs.
    if (!cpf.empty() && r.number(*r.schema().find("CODIDEPEN")) < 97) out.insert(cpf);
    return true;
  });
  return out;
}

}  // namespace

bool is_state_code(std::string_view uf) {  // declared in screens.h
  // All 27 codes; the comparison is exact, so lower-case input is not accepted.
  static constexpr std::array<std::string_view, 27> kStates = {
      "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
      "PB", "PR", "PE", "PI", "RN", "RS", "RJ", "RO", "RR", "SC", "SP", "SE", "TO"};
  return std::find(kStates.begin(), kStates.end(), uf) != kStates.end();
}

int DeclarationScreens::income(int sub) {
  EditorState& st = editor_.state();
  auto f = form(FormId::income);
  Showing showing(*this, f);
  for (;;) {
    // A sub that matches no entry is drawn with the first option (list 1), while OPCIR_1 still
    // receives sub itself.
    const IncomeOption* option = &kIncomeOptions[0];
    for (const IncomeOption& o : kIncomeOptions)
      if (o.option == sub) option = &o;
    st.OPCIR_1 = sub;
    st.I1_1 = option->I1_1;
    st.I1_11 = option->I1_11;
    f.draw();
    f.show();
    const int k = list(option->list, inside(f.form(), 14));
    // Tab and Shift-Tab move among the options 11-14 (13 and 14 only with dependants).
    const int step = k == key::kTab ? 1 : k == key::kShiftTab ? -1 : 0;
    int next = sub + step;
    // With QTD_DEP zero, Tab from 12 jumps to 15 and Shift-Tab from 14 or 13 lands on 12. A next
    // value outside 11-14 (15 here, or 10 from Shift-Tab on 11) leaves the screen.
    if (step && next >= 13 && st.QTD_DEP == 0) next = step > 0 ? 15 : 12;
    if (step && next >= 11 && next <= 14 && !editor_.leaving() && !editor_.screen_asked()) {
      sub = next;
      continue;
    }
    // Reached by every key other than a Tab or Shift-Tab that moves to another option, and by any
    // key once the editor is leaving or another screen is asked.
    calc();
    return ending(k) ? ending(k) : key::kEsc;
  }
}

int DeclarationScreens::exempt() {
  s_.messages.MENS(0, "TAB Proxima pagina ");
  // The recompute comes before the form is drawn, so the form opens on computed values.
  calc();
  auto f = form(FormId::exempt);
  Showing showing(*this, f);
  f.draw();
  f.show();
  for (;;) {
    // A key that ending maps to zero keeps the form reading.
    const int end = ending(f.read());
    if (!end) continue;
    // Esc, or a request to leave or to change screens, returns without recomputing.
    if (end != key::kEsc && !editor_.leaving() && !editor_.screen_asked()) calc();
    return end;
  }
}

bool DeclarationScreens::line04() {
  ui::LDialog& dialog = s_.frame.LDLGSHOW(5, 12, 12, 79, "Ganhos de capital");
  {
    // The inner braces end the form and its Showing guard before the dialog is closed.
    auto f = form(FormId::line04, 4);
    Showing showing(*this, f);
    f.draw();
    f.show();
    f.read();
    f.close();
  }
  dialog.close();
  calc();
  // Always true, so the rule that opened this dialog accepts the field.
  return true;
}

int DeclarationScreens::exclusive() {
  calc();
  auto f = form(FormId::exclusive);
  Showing showing(*this, f);
  f.draw();
  f.show();
  const int k = f.read();
  // Unlike the exempt screen, a pending screen request does not stop this recompute.
  if (k != key::kEsc && !editor_.leaving()) calc();
  return ending(k) ? ending(k) : key::kEsc;
}

int DeclarationScreens::people(int sub) {
  legend(4);
  // Sub 45 uses the heirs form, with the list reaching row 16; any other sub uses the dependants
  // form, with the list reaching row 14.
  auto f = form(sub == 45 ? FormId::heirs : FormId::dependants);
  Showing showing(*this, f);
  f.draw();
  f.show();
  dbf::Table& people = d().copy(kDependantsTable);
  // Taken before the list runs, so the CPFs removed during editing can be found afterwards.
  const std::set<std::string> before = dependant_cpfs(people);
  calc();
  const int k = list(3, inside(f.form(), sub == 45 ? 16 : 14));
  // Only sub 41 prunes monthly rows and updates QTD_DEP, which decides whether income options 13
  // and 14 can be reached.
  if (sub == 41) {
    // The monthly rows of the persons who left the list go with them; a changed CPF is carried
    // into the person's rows by the list, so rows of persons still listed are kept.
    const std::set<std::string> after = dependant_cpfs(people);
    dbf::Table& grid = d().copy(kMonthlyTable);
    // Record numbers are gathered during the scan and deleted afterwards, so the grid is not
    // changed while it is being scanned.
    std::vector<uint32_t> gone;
    grid.scan([&](uint32_t recno, const dbf::RecordView& r) {
      const std::string cpf(text::trim(r.text(*r.schema().find("CPFDEPEN"))));
      // With before {A, B} and after {B, C}, only A's rows go; rows with an empty CPF or a CPF
      // never listed stay.
      if (!cpf.empty() && before.count(cpf) && !after.count(cpf)) gone.push_back(recno);
      return true;
    });
    for (uint32_t recno : gone) {
      grid.go_to(recno);
      grid.delete_record();
      grid.commit();
    }
    editor_.state().QTD_DEP = static_cast<int>(after.size());
  }
  calc();
  return ending(k) ? ending(k) : key::kEsc;
}

int DeclarationScreens::payments() {
  legend(6);
  auto f = form(FormId::payments);
  Showing showing(*this, f);
  f.draw();
  calc();
  f.show();
  const int k = list(4, inside(f.form(), 20));
  calc();
  return ending(k) ? ending(k) : key::kEsc;
}

int DeclarationScreens::donation() {
  const OpenDeclaration::Computation& c = calc();
  // The limit comes from the computed payments and I13_21 under default tax constants. At zero or
  // below, the screen is refused before any form is drawn.
  const Decimal limit = tax::direct_donation_limit(c.input.payments, c.result.I13_21, tax::TaxConstants{});
  if (limit <= 0) {
    refuse({std::string("Não ha valor disponível para a doação direta na declaração"_cp)});
    return key::kEsc;
  }
  auto f = form(FormId::donation);
  Showing showing(*this, f);
  f.draw();
  set("VALLIMDOA", limit);
  set("UFDOA", std::string());
  set("VALDOA", Decimal());
  set("CIDDOA", std::string());
  set("CNPJDOA", std::string());
  f.show();
  for (;;) {
    // The leading "0" makes an empty answer parse as 0 rather than throw. Any value other than 1
    // or 2 takes the municipal branch at save time.
    fund_ = std::stoi("0" + std::get<std::string>(s_.messages.AVISOSN(
                                {"1 - Fundo Nacional ", "2 - Fundo Estadual ", "3 - Fundo Municipal"},
                                5)));
    set("CIDDOA", std::string());
    // For the national fund, UF is cleared and the fixed CNPJ is filled. For the other funds,
    // CNPJDOA keeps whatever it last held.
    if (fund_ == 1) {
      set("UFDOA", std::string());
      set("CNPJDOA", std::string(kNationalFund));
    }
    f.show();
    const int k = f.read();
    // Tab, Shift-Tab or any ending key closes the form without saving.
    if (k == key::kTab || k == key::kShiftTab || ending(k)) {
      f.close();
      return ending(k) ? ending(k) : key::kEsc;
    }
    // A zero amount leaves without saving but still returns Enter.
    if (number("VALDOA") == 0) break;
    // Any answer other than "S" returns to the fund choice.
    if (std::get<std::string>(s_.messages.AVISOSN({std::string("Confirma a doação"_cp)}, 2)) != "S") continue;
    dbf::Table& payments = d().copy(kPaymentsTable);
    payments.append_blank();
    payments.set_text("CPF", d().cpf());
    payments.set_number("I6_3", Decimal(39));
    payments.set_number("I6_4", number("VALDOA"));
    const std::string uf = text("UFDOA");
    // With UF "SP", I6_1 reads "Nacional", "Estadual - SP" or "<city> - SP".
    if (fund_ == 1) payments.set_text("I6_1", "Nacional");
    else if (fund_ == 2) payments.set_text("I6_1", "Estadual - " + uf);
    else payments.set_text("I6_1", text("CIDDOA") + " - " + uf);
    payments.set_text("I6_2", text("CNPJDOA"));
    payments.commit();
    // The row is committed and flushed before calc recomputes the declaration.
    payments.flush();
    calc();
    break;
  }
  f.close();
  return key::kEnter;
}

bool DeclarationScreens::income_rule(Rule r, Phase, const Field& f) {
  // Only the two fund UF rules go on to the table search below; any rule not listed is accepted.
  switch (r) {
    case Rule::line04:
      return line04();
    case Rule::line04_part:
      calc();
      return true;
    case Rule::donation_amount: {
      const Decimal amount = number("VALDOA");
      // The amount must lie between 0 and VALLIMDOA, both included.
      if (amount < 0 || amount > number("VALLIMDOA"))
        return refuse({std::string("Valor acima do limite da doação! Confira."_cp)});
      return true;
    }
    case Rule::fund_state_uf:
    case Rule::fund_city_uf:
      break;
    default:
      return true;
  }
  const std::string uf = text("UFDOA");
  if (!is_state_code(uf)) return refuse({"Informe a Sigla do Estado"});
  store::Access a = s_.access();
  // If table 75 cannot be opened, the field is rejected without a refusal message of its own.
  if (!store::ABERTURA(a, kFundsTable)) return false;
  dbf::Table& funds = s_.workspace.table(kFundsTable);
  auto field = [](const dbf::RecordView& row, std::string_view name) {
    return std::string(text::rtrim(row.text(*row.schema().find(name))));
  };
  if (r == Rule::fund_state_uf) {
    std::string cnpj;
    funds.scan([&](uint32_t, const dbf::RecordView& row) {
      // A state fund is the first row of that UF whose CIDADE begins with " Estado"; returning
      // false stops the scan at that row.
      if (cp850::upper(field(row, "UF")) != uf || field(row, "CIDADE").rfind(" Estado", 0) != 0)
        return true;
      cnpj = field(row, "CNPJ");
      return false;
    });
    if (cnpj.empty())
      return refuse({"O estado " + uf + std::string(" não tem Doação Estadual"_cp)});
    set("CNPJDOA", cnpj);
    return true;
  }
  // A municipal fund: the city typed, nearest match, else the list of the state's cities.
  const std::string city = cp850::upper(text("CIDDOA"));
  bool found = false;
  // An empty city skips the scan and goes straight to the list.
  if (!city.empty())
    funds.scan([&](uint32_t, const dbf::RecordView& row) {
      // The match is by prefix in table order: typed "SAO" takes the first city of the state whose
      // name begins with "SAO", and CIDDOA receives the full name.
      if (cp850::upper(field(row, "UF")) != uf ||
          cp850::upper(field(row, "CIDADE")).rfind(city, 0) != 0)
        return true;
      set("CIDDOA", field(row, "CIDADE"));
      set("CNPJDOA", field(row, "CNPJ"));
      // Sets found and returns false, ending the scan at the first match.
      return !(found = true);
    });
  if (!found) {
    // With no match, the city list opens on CIDDOA, filtered to rows of the same UF.
    LookupRequest req = request(f);
    req.field = "M->CIDDOA";
    req.value = *v().find("CIDDOA");
    run_list(*lookup_, *find_list("M->CIDDOA"), req, [&](const dbf::RecordView& row) {
      return cp850::upper(field(row, "UF")) == uf;
    });
  }
  return true;
}

}  // namespace kx::declaration
