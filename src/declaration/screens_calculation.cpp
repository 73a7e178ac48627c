// Screen 7: the tax computation in the simplified or the complete model, the switch between
// them, the quotas and the simulators.
#include <utility>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/screens.h"
#include "tax/annual.h"
#include "tax/rural.h"
#include "tax/simulator.h"
#include "ui/colour.h"
#include "ui/keys.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using entry::FormId;
using tax::NoticeKind;

// The boxes a computation on this screen shows: the period taxed without its date, and the tax
// paid abroad cut to its limit.
constexpr NoticeKind kBoxes[] = {NoticeKind::EstateDateMissing, NoticeKind::DepartureDateMissing,
                                 NoticeKind::PeriodOutOfRange, NoticeKind::AbroadLimited};

// Why the model cannot be switched, if it cannot.
std::vector<std::string> switch_refusal(const std::string& DECFINAL, const std::string& DECSAIDA) {
  tax::Summary s;
  s.DECFINAL = DECFINAL;
  s.DECSAIDA = DECSAIDA;
  return tax::model_switch_refusal(s);
}

const tax::Notice* notice(const tax::Result& r, NoticeKind kind) {
  for (const tax::Notice& n : r.notices)
    if (n.kind == kind) return &n;
  return nullptr;
}

}  // namespace

int DeclarationScreens::calculation() {
  for (const char* name : {"NSDEDUCAO", "NSIMPOSTO", "NSRECEITA"}) set(name, Decimal());
  // Ctrl-S switches the model (the screen's legend says so). It is refused at once where the
  // declaration must be complete; otherwise it ends the read and the model switches once the
  // field being edited has its value.
  bool switch_asked = false;
  ui::KeyScope keys(s_.frame.keys());
  keys.set(key::ctrl('S'), [this, &switch_asked] {
    if (const auto refusal = switch_refusal(text("DECFINAL"), text("DECSAIDA")); !refusal.empty()) {
      refuse(refusal);
      return;
    }
    switch_asked = true;
    s_.frame.kill_read([&switch_asked] { switch_asked = false; });
  });
  for (;;) {
    set("CCALCINV", std::string("N"));
    set("NUSACOMP", std::string("N"));
    if ((text("DECFINAL") == "S" || text("DECSAIDA") == "S") && text("USAPADRAO") != "N") {
      set("USAPADRAO", std::string("N"));
      d().store_registry();
    }
    const bool simplified = text("USAPADRAO") != "N";
    rebuilt_ = false;
    auto f = form(simplified ? FormId::simplified : FormId::complete);
    Showing showing(*this, f, [this](const tax::Result& r) { calculation_notices(r); });
    f.draw();
    legend(7);
    calc();
    if (simplified && (number("I4R_04") > 0 || number("I5_08") > 0)) {
      refuse({std::string("ATENÇÃO! Com prejuízo a compensar na Atividade Rural "_cp),
              std::string("NÃO É vantajoso utilizar o desconto padrão."_cp)});
      s_.screen.write(24, 28, std::string("ATENÇÃO! É mais vantajoso usar o formulário completo"_cp),
                      ui::standard_colour(s_.colours.CORATEN));
    }
    const int k = f.read();
    if (std::exchange(switch_asked, false)) MUDA();
    if (rebuilt_) continue;  // the model switched: the other model's form
    if (const int end = ending(k)) return end;
  }
}

// What a computation shows on the form besides its values: its boxes, the advice of the better
// model and the cash problem, at their places, cleared when they no longer hold. Nothing once the
// model has switched: the form is about to be replaced.
void DeclarationScreens::calculation_notices(const tax::Result& r) {
  if (!reading_ || rebuilt_) return;
  for (NoticeKind kind : kBoxes)
    if (const tax::Notice* n = notice(r, kind)) refuse(n->lines);
  const entry::FormScreen& f = *reading_;
  const unsigned char attention = ui::standard_colour(s_.colours.CORATEN);
  const unsigned char plain = ui::standard_colour(s_.colours.COR_2_CLI);
  // Lines written from column `col` of the window at rows `row`...; blanks of their width when
  // the notice does not hold.
  auto box = [&](bool holds, const std::vector<std::string>& lines, int row, int col) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      s_.screen.write(f.row({row + static_cast<int>(i), col, true}), f.col({0, col, true}),
                      holds ? lines[i] : std::string(lines[i].size(), ' '),
                      holds ? attention : plain);
  };
  const bool cash = notice(r, NoticeKind::CashProblem);
  if (f.form().id == FormId::simplified) {
    const tax::Notice* advice = notice(r, NoticeKind::AdviceComplete);
    box(advice, advice ? advice->lines : std::vector<std::string>(4, std::string(13, ' ')), 13, 65);
    box(cash, {std::string("  ATENÇAO!!  "_cp), " PROBLEMAS   ", "  NO CAIXA   "}, 9, 65);
    return;
  }
  box(cash, {std::string("ATENÇÃO!! PROBLEMA DE CAIXA"_cp)}, 22, 20);
  // The advice is written over the window's bottom line, whose frame comes back when it goes.
  const int bottom = f.form().window.bottom;
  if (const tax::Notice* advice = notice(r, NoticeKind::AdviceSimplified)) {
    s_.screen.write(bottom, text("TEMRURAL") == "S" ? 20 : 28, advice->lines.front(), attention);
  } else {
    const auto rows = entry::paint(f.form(), [this](entry::Cond c) { return holds(c); });
    s_.screen.write(bottom, f.form().window.left, rows.back(), f.colour(2));
  }
}

// MUDA: the other model, unless the declaration must be a complete one.
bool DeclarationScreens::MUDA() {
  if (const auto refusal = switch_refusal(text("DECFINAL"), text("DECSAIDA")); !refusal.empty())
    return refuse(refusal);
  set("USAPADRAO", std::string(text("USAPADRAO") == "N" ? "S" : "N"));
  d().store_registry();
  rebuilt_ = true;
  s_.frame.kill_read();
  return true;
}

// FAZINVER: the simulator dialog of the complete model.
bool DeclarationScreens::simulator() {
  ui::LDialog& dialog = s_.frame.LDLGSHOW(3, 2, 11, 60, "Simulador");
  {
    auto f = form(FormId::simulator, 5);
    Showing showing(*this, f);
    f.draw();
    f.show();
    while (f.read() != key::kEsc && !editor_.leaving() && !s_.frame.read_killed()) {
    }
    f.close();
  }
  dialog.close();
  return true;
}

bool DeclarationScreens::calculation_rule(Rule r, Phase p, const Field& f) {
  const std::string answer = typed(f);
  const bool estate_or_departure = text("DECFINAL") == "S" || text("DECSAIDA") == "S";
  const tax::TaxConstants k;
  switch (r) {
    case Rule::vira_comp:
      if (answer == "S") {
        set("NUSACOMP", std::string("N"));
        return MUDA();
      }
      return yes_no(f, false);
    case Rule::conf_padr: {
      if (!yes_no(f, false)) return false;
      if (answer == "N") return true;
      const auto loss = tax::rural_loss_question(
          {number("I4R_03"), number("I4R_04"), number("I4R_07")});
      if (!loss.empty() && std::get<std::string>(s_.messages.AVISOSN(loss, 2)) != "S") {
        set("USAPADRAO", std::string("N"));
        return false;
      }
      if (const auto carried = tax::carried_loss_question(number("I4R_04")); !carried.empty()) {
        if (std::get<std::string>(s_.messages.AVISOSN(carried, 2)) != "S") {
          set("USAPADRAO", std::string("N"));
          return false;
        }
        set("I4R_04", Decimal());
        d().store_rural();
      }
      d().store_registry();
      rebuilt_ = true;
      s_.frame.kill_read();
      return true;
    }
    case Rule::model_choice_enabled:
      return !estate_or_departure;
    case Rule::quotas_enabled:
      return number("I13_36") > 0 && !estate_or_departure;
    case Rule::quotas:
      calc();
      if (number("QTD_QUOTA") == 1) set("DEBITAUT", std::string());
      return true;
    case Rule::abroad_tax:
      // Only with income from abroad; the computation applies the limit to the amount typed.
      if (number("I13_49") + number("I13_50") <= 0) {
        set("I13_32", Decimal());
        return false;
      }
      if (p == Phase::valid) calc();
      return true;
    case Rule::fazinver:
      if (answer == "N") return true;
      if (answer == "S") return simulator();
      return refuse({std::string("Digite S (sim) ou N (não) se deseja simular   "_cp),
                     std::string("o imposto devido colocando novo abatimento ou "_cp),
                     std::string("fazer um cálculo inverso informando o imposto"_cp)});
    case Rule::simul1:
      set("NSIMPOSTO", tax::simulate_deduction(calc().result, number("NSDEDUCAO"), k));
      return true;
    case Rule::simul2:
    case Rule::simul3: {
      const tax::Result& res = calc().result;
      const tax::IncomeSearch found = r == Rule::simul2
                                          ? tax::income_for_simplified(res, number("NSIMPOSTO"), k)
                                          : tax::income_for_complete(res, number("NSIMPOSTO"), k);
      if (!found.NSRECEITA) return refuse(found.refusal);
      set("NSRECEITA", *found.NSRECEITA);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace kx::declaration
