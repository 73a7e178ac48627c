// Screen 5 (assets and debts; the spouse, estate and departure forms) and screens 22 and 23.
#include "base/cp850.h"
#include "base/text.h"
#include "declaration/screens.h"
#include "ui/colour.h"
#include "ui/identifiers.h"
#include "ui/keys.h"
#include "ui/picture.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using entry::FormId;
using entry::plus;

// The picture used for the totals lines of assets and debts.
constexpr std::string_view kAmount = "@Ez 999,999,999.99";

// The spouse's amounts. They are zeroed when the declaration becomes a final estate, and when
// spouse values are not typed by hand.
const char* const kSpouseValues[] = {"I13_1C", "I13_2C", "I13_3C", "I13_4C", "I13_5C"};

// A rule that changed values of both single rows (registry and summary) puts them in their
// working copies, not only the row of the field left.
void store_rows(OpenDeclaration& d) {
  // The registry is stored first, then the summary. A rule calls this only after setting values of
  // both rows.
  d.store_registry();
  d.store_summary();
}

// The list rows of a screen: inside the frame from row `first` to row `last` of its window.
ui::Rect rows(const entry::Form& f, int first, int last) {
  // The rows are relative to the window's top and the columns stay inside its frame. For example,
  // a window with top 3, left 0 and right 79 and rows 1..9 gives screen rows 4..12 and columns
  // 1..78.
  return {f.window.top + first, f.window.left + 1, f.window.top + last, f.window.right - 1};
}

}  // namespace

// The totals lines of assets and debts (screen 5: rows 11 and 20; screen 23: row 22, of the list
// shown): the "2013 Original" total in the attention colour when a declaration that does not
// rectify declares other values for 31/12/2013. Screen 22 has no totals line.
void DeclarationScreens::asset_totals() {
  // The totals lines are drawn only while a form is on the screen and the declaration is not a
  // rectifying one.
  if (!reading_ || text("RETIFICA") == "S") return;
  const entry::Form& f = reading_->form();
  struct Line {
    const char* original;
    const char* earlier;
    int row;
  };
  std::vector<Line> lines;
  switch (f.id) {
    case FormId::assets_debts:
      lines = {{"NTOTBANT1", "I13_39", 11}, {"NTOTDANT1", "I13_41", 20}};
      break;
    case FormId::only_assets: lines = {{"NTOTBANT1", "I13_39", 22}}; break;
    case FormId::only_debts: lines = {{"NTOTDANT1", "I13_41", 22}}; break;
    default: return;
  }
  const unsigned char attention = ui::standard_colour(s_.colours.CORATEN);
  for (const Line& l : lines) {
    // Each line pairs the original total with the earlier declared value. Equal values draw
    // nothing, so the normal display stays as it is.
    if (number(l.original) == number(l.earlier)) continue;
    // A zero original total is written in the short picture at column 31. Any other total is
    // written in the full amount picture at column 20. Both use the attention colour.
    if (number(l.original) == 0)
      s_.screen.write(f.window.top + l.row, 31, ui::transform(Decimal(0), "@ 9.99"), attention);
    else
      s_.screen.write(f.window.top + l.row, 20, ui::transform(number(l.original), kAmount),
                      attention);
  }
}

int DeclarationScreens::assets_debts() {
  auto f = form(FormId::assets_debts);
  Showing showing(*this, f, [this](const tax::Result&) { asset_totals(); });
  f.draw();
  calc();
  // The debts list is painted once, only shown, so both lists are visible before the assets list
  // is edited.
  list(6, rows(f.form(), 13, 18), true);
  for (;;) {
    int k = list(5, rows(f.form(), 1, 9));
    // Editing a list changes the totals, so the declaration is recomputed after each list. That
    // recompute also redraws the totals lines through the decorate hook.
    calc();
    if (editor_.leaving() || editor_.screen_asked() || k != key::kTab)
      return ending(k) ? ending(k) : key::kEsc;
    k = list(6, rows(f.form(), 13, 18));
    calc();
    if (editor_.leaving() || editor_.screen_asked() || k != key::kShiftTab)
      return ending(k) ? ending(k) : key::kEsc;
    // Shift-Tab from the debts list goes back to assets, with the key legend restored first.
    legend(2);
  }
}

int DeclarationScreens::assets_alone(int screen, int sub) {
  // The debts half is chosen by the editor's state or by option 53 or 55. For example, run(23, 55)
  // edits list 23 in the only_debts form, rows 1..20.
  const bool debts = editor_.state().debt_half || sub == 53 || sub == 55;
  const FormId id = screen == 22 ? (debts ? FormId::zoom_debts : FormId::zoom_assets)
                                 : (debts ? FormId::only_debts : FormId::only_assets);
  auto f = form(id);
  Showing showing(*this, f, [this](const tax::Result&) { asset_totals(); });
  f.draw();
  calc();
  // Screen 22 zooms on list 8 (assets) or list 9 (debts) over rows 1..22. Screen 23 uses lists 22
  // and 23 over rows 1..20.
  const int list_number = screen == 22 ? (debts ? 9 : 8) : (debts ? 23 : 22);
  const int k = list(list_number, rows(f.form(), 1, screen == 22 ? 22 : 20));
  calc();
  return ending(k) ? ending(k) : key::kEsc;
}

int DeclarationScreens::spouse() {
  auto f = form(FormId::spouse);
  Showing showing(*this, f);
  f.draw();
  f.show();
  // The form is read again until ending gives a key that ends the screen.
  for (;;)
    if (const int end = ending(f.read())) return end;
}

bool DeclarationScreens::date_missing(std::string_view message) {
  refuse({std::string(message)});
  // Dropping the screen requested meanwhile keeps the user on this form. Returning true lets the
  // caller write `if (... && date_missing(...)) continue`.
  editor_.forget_screen();
  return true;
}

int DeclarationScreens::estate() {
  for (;;) {
    // These flags are recorded as they were when the form was drawn. The decfinal and decjudi
    // rules compare the typed answers with them to decide whether the layout must change.
    built_DECFINAL_ = text("DECFINAL");
    built_DECJUDI_ = text("DECJUDI");
    const bool final = built_DECFINAL_ == "S";
    // A final estate declaration has no spouse data: the fetch and typed flags become "N" and the
    // spouse amounts become zero. Both rows are stored before the form is drawn.
    if (final) {
      set("I9_4", std::string("N"));
      set("I9_5", std::string("N"));
      for (const char* name : kSpouseValues) set(name, Decimal());
      store_rows(d());
    }
    auto f = form(final ? FormId::estate_final : FormId::estate);
    Showing showing(*this, f);
    f.draw();
    f.show();
    // The derived field is painted as the opposite of DECJUDI: "N" when DECJUDI is "S", and "S"
    // otherwise, including blank.
    if (final)
      s_.screen.write(f.row(plus(9, 33)), f.col(plus(9, 33)), built_DECJUDI_ == "S" ? "N" : "S",
                      f.colour(3));
    // This is cleared before each read. A rule that changes the layout sets it and ends the read,
    // and the loop then draws the other form.
    rebuilt_ = false;
    const int end = ending(f.read());
    if (rebuilt_ || !end) continue;
    // A declaration that is not final, or an editor that is leaving, ends the screen with no date
    // check.
    if (editor_.leaving() || text("DECFINAL") != "S") return end;
    // A judicial final estate needs the partition date and a notarial one needs the deed date.
    // Without the required date the form is read again.
    if (text("DECJUDI") == "S" && v().date("DATAPARTI").empty() &&
        date_missing("Informe a data da partilha. Sem ela o cálculo estará errado"_cp))
      continue;
    if (text("DECJUDI") == "N" && v().date("DATALAVRA").empty() &&
        date_missing("Informe a data da lavratura. Sem ela o cálculo estará errado"_cp))
      continue;
    return end;
  }
}

int DeclarationScreens::departure() {
  for (;;) {
    auto f = form(FormId::departure);
    Showing showing(*this, f);
    f.draw();
    f.show();
    const int end = ending(f.read());
    if (!end) continue;
    if (editor_.leaving()) return end;
    // A declared departure needs its departure date. Without it the form is read again instead of
    // ending the screen.
    if (text("DECSAIDA") == "S" && v().date("DATASAIDA").empty() &&
        date_missing("Informe a data de saída. Sem ela o cálculo estará errado"_cp))
      continue;
    return end;
  }
}

bool DeclarationScreens::assets_rule(Rule r, Phase, const Field& f) {
  // The trimmed answer typed into the field being ruled; it is "" for a field that does not hold
  // text. The phase is ignored: each rule behaves the same in every phase.
  const std::string answer = typed(f);
  // A rule that changes the estate form's layout draws it again.
  auto rebuild = [this] {
    rebuilt_ = true;
    // Killing the read makes estate's loop see rebuilt_ and draw the form again for the new flags.
    s_.frame.kill_read();
  };
  switch (r) {
    // Spouse.
    case Rule::spouse_cpf:
      // The CPF is optional. A blank CPF turns off the fetch, reloads the spouse information and
      // recomputes.
      if (!cpf_rule("CPFCONJU", false)) return false;
      if (text("CPFCONJU").empty()) {
        set("I9_4", std::string("N"));
        d().INFO_CONJU();
        calc();
      }
      return true;
    case Rule::has_spouse_cpf:
      return !text("CPFCONJU").empty();
    case Rule::spouse_fetch:
      // Any answer other than S or N is refused. After a valid answer the spouse information is
      // reloaded. If values were fetched or typed, the filed flag I9_6 is forced to "S".
      if (answer != "S" && answer != "N")
        return refuse(
            {std::string("Digite (S)im ou N)ão caso deseje transportar automáticamente os"_cp),
             std::string("valores da declaração do conjuge. Lembre-se que só deve ser "_cp),
             std::string("respondido com S(sim) na declaração do conjuge contiver bens em comum."_cp)});
      d().INFO_CONJU();
      if (text("I9_4") == "S" || text("I9_5") == "S") set("I9_6", std::string("S"));
      calc();
      return true;
    case Rule::spouse_manual_allowed:
      return !text("CPFCONJU").empty() && text("I9_4") != "S";
    case Rule::spouse_manual:
      // "S" warns that spouse values belong only to the declaration holding the couple's common
      // assets, and sets CONJPAD. "N" zeroes the spouse amounts together with I9_2, I9_3 and
      // I13_43, then recomputes.
      if (answer == "S") {
        s_.messages.AVISOSN(
            {std::string("Atenção! Somente deve-se lançar valores aqui se essa    "_cp),
             std::string("declaração for a que contiver os bens em comuns do casal."_cp),
             std::string("Isso feito errado é motivo para glosar uma declaração!   "_cp)},
            0);
        set("CONJPAD", std::string("S"));
        return true;
      }
      // Any other answer, blank included, is refused by yes_no, since blank is not allowed here.
      if (answer != "N") return yes_no(f, false);
      for (const char* name : kSpouseValues) set(name, Decimal());
      for (const char* name : {"I9_2", "I9_3", "I13_43"}) set(name, Decimal());
      calc();
      return true;
    case Rule::spouse_filed_allowed:
      return text("I9_4") == "N" && !text("CPFCONJU").empty() && text("I9_5") == "N";
    case Rule::spouse_filed:
      return yes_no_words("I9_6", "");
    case Rule::spouse_typed:
      return text("I9_5") == "S";
    case Rule::spouse_value:
      calc();
      return true;
    // Estate.
    case Rule::executor_cpf:
      return cpf_rule("CPFINVENT", true);
    case Rule::has_executor:
      return !text("CPFINVENT").empty();
    case Rule::decfinal:
      if (!yes_no_words("DECFINAL", "se é uma declaração final."_cp)) return false;
      // A blank DECJUDI defaults to "S". For example, a form drawn with DECFINAL "N" and then
      // answered "S" is rebuilt, and estate's loop draws estate_final.
      if (text("DECJUDI").empty()) set("DECJUDI", std::string("S"));
      if (answer != built_DECFINAL_) rebuild();
      return true;
    case Rule::death_of_both:
      if (answer == "S") return true;
      // "N" clears the joint inventory and the companion's CPF and name. Any other answer is
      // checked against MORTE2 by yes_no_words.
      if (answer != "N") return yes_no_words("MORTE2", "");
      set("INVCONJ", std::string());
      set("CPFCOMPA", std::string());
      set("NOMCOMPA", std::string());
      return true;
    case Rule::both_died:
      return text("MORTE2") == "S";
    case Rule::joint_inventory:
      return text("INVCONJ") == "S" && text("MORTE2") == "S";
    case Rule::companion_cpf:
      return cpf_rule("CPFCOMPA", true);
    case Rule::decjudi_enabled:
      // Enabling this field has a side effect: when DECFINAL is "N", DECJUDI is cleared. The field
      // is enabled only for a DECFINAL that is set and not "N".
      if (text("DECFINAL") == "N") set("DECJUDI", std::string());
      return !text("DECFINAL").empty() && text("DECFINAL") != "N";
    case Rule::decjudi:
      if (!yes_no_words("DECJUDI", "se foi judicial.")) return false;
      // The derived field is repainted at once with the opposite of the answer, as estate does
      // when it draws the form.
      if (reading_)
        s_.screen.write(reading_->row(plus(9, 33)), reading_->col(plus(9, 33)),
                        answer == "S" ? "N" : "S", reading_->colour(3));
      // A changed judicial flag clears the occupation, e-mail, title and departure data, forces
      // the complete model and caps the quotas at one. Both rows are then stored and the form is
      // rebuilt.
      if (answer != built_DECJUDI_) {
        set("OCUPACAO", std::string());
        set("USAPADRAO", std::string("N"));
        set("EMAIL", std::string());
        set("TITULO", std::string());
        set("DATASAIDA", Date());
        set("DECSAIDA", std::string("N"));
        if (number("QTD_QUOTA") > 1) set("QTD_QUOTA", Decimal(1));
        store_rows(d());
        rebuild();
      }
      return true;
    case Rule::final_estate:
      return text("DECFINAL") == "S";
    case Rule::state_or_abroad:
      // "EX" or one of the Brazilian state codes is accepted; nothing else passes.
      return answer == "EX" || is_state_code(answer);
    case Rule::notary_cnpj: {
      const ui::IdCheck c = ui::VAL_CGC(v().text("CNPJCARTO"), true);
      if (!c.message.empty()) s_.messages.AVISOSN(c.message, 0);
      return c.ok;
    }
    case Rule::decision_date: {
      const Date decision = v().date("DATADECIS");
      // An empty decision date is accepted. Otherwise it must not be earlier than the partition
      // date.
      if (!decision.empty() && decision < v().date("DATAPARTI"))
        return refuse({std::string("A data da decisão em julgado deve"_cp),
                       std::string("ser superior a data da partilha."_cp)});
      return true;
    }
    // Departure.
    case Rule::decsaida:
      // A departure declaration cannot be a final estate one. It uses the complete model and a
      // single quota, and both rows are stored. "N" clears the departure and partition dates.
      if (answer == "S") {
        set("DECFINAL", std::string("N"));
        set("USAPADRAO", std::string("N"));
        set("QTD_QUOTA", Decimal(1));
        store_rows(d());
        return true;
      }
      if (answer == "N") {
        set("DATASAIDA", Date());
        set("DATAPARTI", Date());
        return true;
      }
      return yes_no_words("DECSAIDA", "se é uma declaração saída."_cp);
    case Rule::departure_declared:
      return text("DECSAIDA") == "S";
    case Rule::representative_cpf:
      return cpf_rule("CPFINVENT", false);
    case Rule::departure_date:
    case Rule::residence_date: {
      const Date date = v().date(f.name);
      // An empty date is accepted. A date in any year other than 2014 is refused. The residence
      // date must not be after a departure date that is set; for example, a residence date of
      // 10/05/2014 against a departure of 01/03/2014 is refused.
      if (date.empty()) return true;
      if (date.year() != 2014)
        return refuse({std::string("O programa destina-se apenas a saída Definitiva ocorrida em 2014"_cp)});
      if (r == Rule::residence_date && !v().date("DATASAIDA").empty() && date > v().date("DATASAIDA"))
        return refuse({std::string("A data de residente deve ser anterior a de saída"_cp)});
      return true;
    }
    default:
      // Rules that reach this handler but are not listed above are accepted.
      return true;
  }
}

}  // namespace kx::declaration
