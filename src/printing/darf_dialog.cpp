/*
 * Runs the DARF printing dialog. Each menu item stores a MenuChoice, and a loop opens the menu,
 * reads the choice and runs it. Multas, Darf Qualquer and Altera data Darf are offered only when
 * the audience is not several. FAZ_O_DARF builds a DarfRequest with the kept payment date, asks
 * for the carnê-leão person when needed, then hands it to printing::FAZ_O_DARF and to the caller's
 * confirmed callback. The loop ends when no item is chosen, Sair is picked or the callback refuses
 * a request.
 */
#include "printing/darf_dialog.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "darf/dates.h"
#include "darf/kinds.h"
#include "ui/identifiers.h"

namespace kx::printing {
namespace {

constexpr int kTop = 1, kLeft = 0, kBottom = 23, kRight = 79;

// The kinds with a single and a range choice.
struct KindMenu {
  std::string_view title, single, range;
  darf::Kind kind;
};

constexpr std::string_view kOneMonth = "Só um Mês  "_cp, kMonths = "Vários Meses "_cp;
constexpr std::array<KindMenu, 4> kKindMenus{{
    {"0211 - Imposto de renda", "Só uma Quota  "_cp, "Várias Quotas "_cp, darf::Kind::quota},
    {"0190 - Carnê Leão"_cp, kOneMonth, kMonths, darf::Kind::carne_leao},
    {"4600 - Ganho de Capital", kOneMonth, kMonths, darf::Kind::capital_gain},
    {"6015 - Renda Variavel  ", kOneMonth, kMonths, darf::Kind::variable_income},
}};

// The choices of one taxpayer only; "Altera data Darf" has no kind.
struct SingleItem {
  std::string_view title;
  std::optional<darf::Kind> kind;
};
constexpr std::array<SingleItem, 3> kOneTaxpayerItems{{
    {"5320 - Multas", darf::Kind::late_filing},
    {"Darf Qualquer", darf::Kind::free},
    {"Altera data Darf", std::nullopt},
}};

// What a menu item runs.
struct MenuChoice {
  std::optional<darf::Kind> kind;  // none: "Altera data Darf"
  bool range = false;
  bool leave = false;  // "Sair"
};

// The carnê-leão's person: blank for the holder, a dependant's CPF; nullopt back to the menu.
// With monthly rows of the holder and of dependants the operator is asked; with rows of one of
// them only, that one is taken. The computation always gives the holder a row: it counts only
// when it holds an amount.
std::optional<std::string> carne_leao_person(entry::Session& s, const darf::Sources& sources) {
  // Any row with a dependant CPF sets dependant. Only a holder row that holds a non-zero amount
  // sets holder.
  bool holder = false, dependant = false;
  const auto has_amount = [](const tax::MonthlyRow& r) {
    for (const auto& column : r.I2)
      for (const Decimal& v : column)
        if (!v.is_zero()) return true;
    return false;
  };
  for (const tax::MonthlyRow& r : sources.result.monthly) {
    if (!text::is_blank(r.CPFDEPEN))
      dependant = true;
    else if (has_amount(r))
      holder = true;
  }
  // With no dependant rows the holder is taken without asking, even when the holder's rows hold no
  // amount.
  if (!dependant) return std::string();
  const std::vector<std::string> question = {"Responda com Sim para Darf do Titular",
                                             std::string(" Não se Darf do Dependente."_cp)};
  // With rows of both, "S" picks the holder. Otherwise, and when only dependants have rows, the
  // CPF is asked.
  if (holder && std::get<std::string>(s.messages.AVISOSN(question, 2)) == "S")
    return std::string();
  const auto known = [&](const std::string& cpf) {
    for (const tax::Dependant& d : sources.dependants)
      if (text::trim(d.CPFDEPEN) == cpf) return true;
    return false;
  };
  // Eleven blanks, one for each CPF digit. The valid callback beeps and refuses a CPF that is not
  // among the dependants.
  ui::Value typed = std::string(11, ' ');
  ui::MensArgs args;
  args.var = &typed;
  args.picture = "@r 999.999.999-99";
  args.col = 'C';
  args.valid = [&](const ui::Value& v) {
    if (known(ui::TIRA_PONTO(std::get<std::string>(v)))) return true;
    s.messages.BEEP_ERRO();
    return false;
  };
  s.messages.MENS(4, "CPF do Dependente", args);
  const std::string cpf = ui::TIRA_PONTO(std::get<std::string>(typed));
  // The typed CPF is checked again after MENS; one that is not among the dependants returns to the
  // menu.
  if (!known(cpf)) return std::nullopt;
  for (const tax::MonthlyRow& r : sources.result.monthly)
    if (text::trim(r.CPFDEPEN) == cpf) return cpf;
  s.messages.tell({std::string(darf::no_dependant_income())});
  return std::nullopt;
}

class Dialog {
 public:
  Dialog(entry::Session& s, const darf::Sources& sources, DarfAudience audience,
         const std::function<bool(const DarfRequest&)>& confirmed)
      : s_(s), sources_(sources), audience_(audience), confirmed_(confirmed),
        window_(s.frame.LDLGSHOW(kTop, kLeft, kBottom, kRight, "Impressão de Darfes"_cp)) {
    build_menu();
  }
  ~Dialog() { window_.close(); }
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  Esper run() {
    while (!esper_) {
      // Cleared before each menu, so a menu left without choosing ends the dialog as abandoned.
      chosen_.reset();
      s_.frame.open_menu(0);
      if (!chosen_ || chosen_->leave) esper_ = Esper::abandoned;
      else FAZ_O_DARF(*chosen_);
    }
    return *esper_;
  }

 private:
  void build_menu();
  void item(ui::LMenu& bar, std::string_view title, MenuChoice choice) {
    bar.menuItem(std::string(title),
                 [this, choice](ui::LMenuItem&, ui::LDialog&) { chosen_ = choice; });
  }
  void FAZ_O_DARF(const MenuChoice& choice);

  entry::Session& s_;
  const darf::Sources& sources_;
  DarfAudience audience_;
  // Held by reference: the callback and the sources must outlive the dialog, which DARF ensures by
  // keeping the dialog local.
  const std::function<bool(const DarfRequest&)>& confirmed_;
  ui::LDialog& window_;
  std::optional<MenuChoice> chosen_;
  std::optional<Esper> esper_;
  Date DF_PGTO_;  // the payment date, kept from one choice to the next
};

void Dialog::build_menu() {
  ui::LMenu& bar = window_.menu();
  bar.colours = ui::menu_colours(s_.colours.CORMENU);
  bar.subMenu(" &Darf ");
  for (const KindMenu& k : kKindMenus) {
    bar.subMenu(std::string(k.title));
    item(bar, k.single, {k.kind, false});
    item(bar, k.range, {k.kind, true});
    bar.endMenu();
  }
  if (!audience_.several())
    for (const SingleItem& i : kOneTaxpayerItems) item(bar, i.title, {i.kind, false});
  item(bar, "Sair", {std::nullopt, false, true});
  bar.endMenu();
  bar.create();
}

void Dialog::FAZ_O_DARF(const MenuChoice& choice) {
  if (!choice.kind) {
    altera_data_darf(s_);
    return;
  }
  DarfRequest start;
  start.choice.kind = *choice.kind;
  // The date defaults from today on first use, and after each request it takes the date that
  // request ended with.
  if (DF_PGTO_.empty()) DF_PGTO_ = darf::default_payment_date(s_.clock.today());
  start.choice.DF_PGTO = DF_PGTO_;
  start.DAT_VENC = s_.globals.DAT_VENC;
  // Only for a single taxpayer is the person asked; for several, the dependant stays as start
  // leaves it.
  if (start.choice.kind == darf::Kind::carne_leao && !audience_.several()) {
    const std::optional<std::string> person = carne_leao_person(s_, sources_);
    if (!person) return;
    start.choice.dependant = *person;
  }
  const std::optional<DarfRequest> request =
      printing::FAZ_O_DARF(s_, sources_, std::move(start), choice.range, audience_);
  if (!request) return;
  DF_PGTO_ = request->choice.DF_PGTO;
  // A refused request ends the loop with goes_on; an accepted one returns to the menu.
  if (!confirmed_(*request)) esper_ = Esper::goes_on;
}

}  // namespace

Esper DARF(entry::Session& s, const darf::Sources& sources, DarfAudience audience,
           const std::function<bool(const DarfRequest&)>& confirmed) {
  Dialog dialog(s, sources, audience, confirmed);
  return dialog.run();
}

}  // namespace kx::printing
