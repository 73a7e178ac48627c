// Screen 7: the tax computation in the simplified or the complete model, the switch between
// them, the quotas and the simulators.
#include "base/cp850.h"
#include "base/text.h"
#include "declaration/screens.h"
#include "tax/annual.h"
#include "tax/simulator.h"
#include "ui/colour.h"
#include "ui/keys.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using entry::FormId;
using tax::NoticeKind;

// The notices of the period taxed, shown in a box whenever the screen computes.
constexpr NoticeKind kPeriodNotices[] = {NoticeKind::EstateDateMissing,
                                         NoticeKind::DepartureDateMissing,
                                         NoticeKind::PeriodOutOfRange};

const tax::Notice* notice(const tax::Result& r, NoticeKind kind) {
  for (const tax::Notice& n : r.notices)
    if (n.kind == kind) return &n;
  return nullptr;
}

}  // namespace

int DeclarationScreens::calculation() {
  for (const char* name : {"NSDEDUCAO", "NSIMPOSTO", "NSRECEITA"}) set(name, Decimal());
  for (;;) {
    set("CCALCINV", std::string("N"));
    set("NUSACOMP", std::string("N"));
    if (text("DECFINAL") == "S" || text("DECSAIDA") == "S") set("USAPADRAO", std::string("N"));
    const bool simplified = text("USAPADRAO") != "N";
    auto f = form(simplified ? FormId::simplified : FormId::complete);
    Showing showing(*this, f, [this](const tax::Result& r) { calculation_notices(r); });
    f.draw();
    const OpenDeclaration::Computation& c = calc();
    for (NoticeKind kind : kPeriodNotices)
      if (const tax::Notice* n = notice(c.result, kind)) refuse(n->lines);
    if (simplified && (number("I4R_04") > 0 || number("I5_08") > 0)) {
      refuse({std::string("ATENÇÃO! Com prejuízo a compensar na Atividade Rural "_cp),
              std::string("NÃO É vantajoso utilizar o desconto padrão."_cp)});
      s_.screen.write(24, 28, std::string("ATENÇÃO! É mais vantajoso usar o formulário completo"_cp),
                      ui::standard_colour(s_.colours.CORATEN));
    }
    legend(7);
    rebuilt_ = false;
    const int k = f.read();
    if (rebuilt_) continue;  // the model switched: the other model's form
    if (const int end = ending(k)) return end;
  }
}

// The advice and the cash problem of the computation, at their places on the form shown.
void DeclarationScreens::calculation_notices(const tax::Result& r) {
  if (!reading_) return;
  const entry::FormScreen& f = *reading_;
  const unsigned char attention = ui::standard_colour(s_.colours.CORATEN);
  const unsigned char plain = ui::standard_colour(s_.colours.COR_2_CLI);
  auto box = [&](const tax::Notice* n, std::vector<std::string> blank, int row, int col) {
    const std::vector<std::string>& lines = n ? n->lines : blank;
    for (std::size_t i = 0; i < lines.size(); ++i)
      s_.screen.write(f.row({row + static_cast<int>(i), col, true}), f.col({0, col, true}),
                      lines[i], n ? attention : plain);
  };
  const tax::Notice* cash = notice(r, NoticeKind::CashProblem);
  if (f.form().id == FormId::simplified) {
    box(notice(r, NoticeKind::AdviceComplete), std::vector<std::string>(4, std::string(13, ' ')), 13, 65);
    const std::vector<std::string> caixa = {std::string("  ATENÇAO!!  "_cp), " PROBLEMAS   ", "  NO CAIXA   "};
    for (std::size_t i = 0; i < caixa.size(); ++i)
      s_.screen.write(f.row({9 + static_cast<int>(i), 65, true}), f.col({0, 65, true}),
                      cash ? caixa[i] : std::string(13, ' '), cash ? attention : plain);
  } else {
    if (const tax::Notice* advice = notice(r, NoticeKind::AdviceSimplified))
      s_.screen.write(24, text("TEMRURAL") == "S" ? 20 : 28, advice->lines.front(), attention);
    box(cash, {std::string(26, ' ')}, 22, 20);
  }
}

// MUDA: the other model, unless the declaration must be a complete one.
bool DeclarationScreens::MUDA() {
  const auto refusal = tax::model_switch_refusal(d().recompute().input.summary);
  if (!refusal.empty()) return refuse(refusal);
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

bool DeclarationScreens::calculation_rule(Rule r, Phase, const Field& f) {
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
      const tax::Declaration& in = d().recompute().input;
      const auto loss = tax::rural_loss_question(in.rural);
      if (!loss.empty() && std::get<std::string>(s_.messages.AVISOSN(loss, 2)) != "S") {
        set("USAPADRAO", std::string("N"));
        return false;
      }
      if (number("I4R_04") > 0) {
        const std::vector<std::string> carried = {
            std::string("Esse contribuinte esta compensando prejuízo na Atividade Rural"_cp),
            std::string("e deve optar pela declaração completa se desejar compensa-lá. "_cp),
            std::string("Ao mudar para simplificada o programa ira zerar o prejuízo anterior"_cp),
            std::string(" Muda mesmo assim para o simples?"_cp)};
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
    case Rule::quotas: {
      const tax::Result& res = calc().result;
      if (const tax::Notice* n = notice(res, NoticeKind::QuotaEstate)) refuse(n->lines);
      if (number("QTD_QUOTA") == 1) set("DEBITAUT", std::string());
      return true;
    }
    case Rule::abroad_tax: {
      const tax::Result& res = calc().result;
      if (res.I13_49 + res.I13_50 <= 0) {
        set("I13_32", Decimal());
        return false;
      }
      if (const tax::Notice* n = notice(res, NoticeKind::AbroadLimited)) refuse(n->lines);
      return true;
    }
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
