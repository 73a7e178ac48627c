// Screen 10: the balance of receipts and expenses, with the nine detail windows.
#include <map>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/screens.h"
#include "entry/table_rows.h"
#include "store/access.h"
#include "tax/balance_detail.h"
#include "ui/browser.h"
#include "ui/colour.h"
#include "ui/keys.h"
#include "ui/picture.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using entry::FormId;

// The work table the detail windows fill. It is emptied and rewritten each time a window opens, so
// it only ever holds the rows of the current window.
constexpr int kDetailTable = 68;
// The picture used for the balance, the two monthly averages and the VALOR column of the detail
// windows.
constexpr std::string_view kAmount = "@Ez 999,999,999.99";

// What each balance field is for, written on the message line when it is entered.
const std::map<std::string_view, std::string_view>& explanations() {
  // Built once, on the first call. Keys are field names, which balance_rule looks up as each field
  // is entered.
  static const std::map<std::string_view, std::string_view> texts = {
      {"DESPNAO", "Tecle Ctrl Enter para editar as despesas para a manutenção dos bens."_cp},
      {"IMPOANTER", "Impostos pagos p/ Receita em 2014 como IRPF, G.Capital atrasado, etc"_cp},
      {"SOMAG", "Informe com S (sim) ou N (não) deseja a soma desse valor como receita."_cp},
      {"OUTREC", "Informe receitas não previstas ou valor p/compensar despesas."_cp},
      {"OUTRDES", "Informe valor de gastos usuais para sua manutenção."_cp},
      {"INDALERTA", "Informe o percentual para o alerta."_cp},
      {"VALOREC", "Informe o valor a ser cobrado por essa declaração."_cp},
      {"PREJVEN1", "Informe os prejuízos na vendas bens de pequeno valor que não tenha feito "
                   "Ganho de Capital."_cp},
      {"CCONFERE", "Digite S para conferir, N para Não ou A para conferência automática."_cp},
      {"SO_SIMPLES",
       "Se S o BALANÇO usa como despesa só desconto padrão. Se N usa todas lançadas"_cp},
  };
  return texts;
}

}  // namespace

int DeclarationScreens::balance() {
  ui::KeyScope keys(s_.frame.keys());
  // Each binding captures its own n, so Alt-Fn opens detail window n while the form is reading.
  for (int n = 1; n <= 9; ++n) keys.set(key::alt_f(n), [this, n] { detail(n); });
  std::set<int> ends = entry::screen_keys();
  // Alt-F1 and Alt-F2 no longer end the read, so they reach the detail bindings above. Ctrl-Enter
  // is added so the loop can open the maintenance expenses.
  ends.erase(key::alt_f(1));
  ends.erase(key::alt_f(2));
  ends.insert(key::kCtrlEnter);

  auto f = form(FormId::balance);
  Showing showing(*this, f, [this](const tax::Result&) { MOS_BALAN(); });
  f.draw();
  const long seconds = d().elapsed_seconds();
  const long size = d().data_size();
  // Whole minutes by integer division: 119 seconds count as 1 minute.
  const Decimal minutes(seconds / 60);
  set("TEMPO", minutes);
  set("TAM_USO", Decimal(size));
  const store::Globals& g = s_.globals;
  set("HONORARIO",
      Decimal::max(Decimal(size) / 1000 * g.VAL_BYTE + minutes * g.VAL_SEG, g.VAL_MIN).round(2));
  // Computed before the first read so the form opens with current totals and balance line.
  calc();
  if (text("CCONFERE") == "A") s_.messages.AVISOSN({std::string(ui::kNotAvailable)}, 0);
  for (;;) {
    const int k = f.read(ends);
    if (k == key::kCtrlEnter) {  // the maintenance expenses, in a window of their own
      list(15, ui::Rect{0, 0, -1, -1});
      // The expenses may have changed in the list, so the balance is recomputed before reading
      // again.
      calc();
      continue;
    }
    // Tab and Shift-Tab record the current screen as the previous one before ending decides where
    // to go.
    if (k == key::kTab || k == key::kShiftTab) editor_.state().TELANT = editor_.state().TELA;
    if (editor_.leaving()) editor_.state().TELA = 0;
    // A nonzero ending leaves the screen with that value; zero keeps reading.
    if (const int end = ending(k)) return end;
  }
}

// What the balance screen shows besides its values: the balance line with its colours, the
// monthly averages; a value whose condition no longer holds is blanked.
void DeclarationScreens::MOS_BALAN() {
  // Drawn only while a form is being read; there is nowhere to draw otherwise.
  if (!reading_) return;
  const entry::FormScreen& f = *reading_;
  const unsigned char attention = ui::standard_colour(s_.colours.CORATEN);
  const Decimal saldo = number("SALDO"), index = number("INDGAS");
  const bool surplus = saldo > 0;
  // Alert on a deficit, or on a surplus whose spending index is below INDALERTA. For example,
  // SALDO 500 with INDGAS 80 and INDALERTA 90 shows the index and balance in the attention colour.
  const bool alert = !surplus || index < number("INDALERTA");
  // A value shown only under a condition (the deferred gain, counted or to receive, by SOMAG)
  // is blanked where the condition no longer holds.
  for (const entry::ShownValue& v : f.form().shown)
    if (v.when != entry::Cond::always && !holds(v.when))
      s_.screen.write(f.row(v.at), f.col(v.at), std::string(f.format(v.value, v.mask).size(), ' '),
                      f.colour(3));
  // The balance line is the form's row 14. The monthly averages of RECEITA and SALDO (each divided
  // by 12) go on the two rows below it.
  const int row = f.row(entry::at(14, 0));
  // Both labels are twelve characters wide, so each one fully overwrites the other when the sign
  // of the balance changes.
  s_.screen.write(row, 43, surplus ? "   Saldo de " : std::string("Déficit de  "_cp),
                  surplus ? f.colour(1) : attention);
  s_.screen.write(row, 55, ui::transform(index, "@Z 999.99"), alert ? attention : f.colour(3));
  s_.screen.write(row, 64, ui::transform(saldo, kAmount), alert ? attention : f.colour(3));
  s_.screen.write(row + 1, 64, ui::transform(number("RECEITA") / 12, kAmount), f.colour(3));
  s_.screen.write(row + 2, 64, ui::transform(saldo / 12, kAmount), f.colour(3));
}

// A detail window (Alt-F1 .. Alt-F9): the rows of one item of the balance in the detail table,
// shown in a list; "Nada declarado" when there are none.
void DeclarationScreens::detail(int window) {
  // Recomputed first, so the detail rows match the values currently on the screen.
  const OpenDeclaration::Computation& c = calc();
  const std::vector<tax::DetailRow> rows =
      tax::balance_detail(static_cast<tax::DetailWindow>(window), c.input, c.result);
  // With no rows the table is left untouched and only the refusal is shown.
  if (rows.empty()) {
    refuse({"Nada declarado"});
    return;
  }
  store::Access a = s_.access();
  if (!store::ABERTURA(a, kDetailTable, true)) return;
  dbf::Table& t = s_.workspace.table(kDetailTable);
  t.zap();
  for (const tax::DetailRow& r : rows) {
    t.append_blank();
    t.set_text("DESCRICAO", r.DESCRICAO);
    t.set_number("VALORDOC", r.VALORDOC);
    t.set_number("PERCDESP", r.PERCDESP);
    t.set_number("PERCRECE", r.PERCRECE);
    t.commit();
  }
  t.go_top();
  // Windows from patrimony onward are expense windows and get the extra % DESP column.
  const bool expenses = window >= static_cast<int>(tax::DetailWindow::patrimony);
  const ui::Rect area{3, 3, 22, 76};
  // The screen under the window is saved here and put back once the browser's block has ended.
  const std::vector<ui::Cell> under = s_.screen.save(area);
  {
    entry::TableRows list(t);
    ui::BrowseColours colours;
    colours.cell = colours.frame = static_cast<unsigned char>(s_.colours.COR_TEL2);
    colours.heading = static_cast<unsigned char>(s_.colours.COR_TEL1);
    colours.selected = static_cast<unsigned char>(s_.colours.COR_ESCOL);
    ui::Browser browser(s_.screen, area, list, colours);
    browser.columns.push_back(list.column("DESCRICAO", std::string("Discriminação"_cp), "@S40"));
    browser.columns.push_back(list.column("VALORDOC", "VALOR", std::string(kAmount)));
    if (expenses) browser.columns.push_back(list.column("PERCDESP", "% DESP", "@Ez 999.99"));
    browser.columns.push_back(list.column("PERCRECE", "% REC.", "@Ez 999.99"));
    browser.run();
  }
  s_.screen.restore(area, under);
}

bool DeclarationScreens::balance_rule(Rule r, Phase, const Field& f) {
  switch (r) {
    case Rule::explain:
    case Rule::deferred_gain: {
      // Without a deferred gain (VALFUTUR zero) the rule yields false and writes nothing.
      // Otherwise it behaves like explain.
      if (r == Rule::deferred_gain && number("VALFUTUR") == 0) return false;
      const auto it = explanations().find(f.name);
      // A field with no explanation writes no message but still passes.
      if (it != explanations().end()) s_.messages.MENS(0, it->second);
      return true;
    }
    case Rule::balance:
      calc();
      return true;
    case Rule::ccconfere: {
      const std::string answer = text("CCONFERE");
      // Only N, S and A are accepted. S and A just show the not-available notice; any other answer
      // is refused with the two-line hint.
      if (answer == "N") return true;
      if (answer == "S" || answer == "A") {
        s_.messages.AVISOSN({std::string(ui::kNotAvailable)}, 0);
        return true;
      }
      return refuse({std::string("Informe com 'S'(Sim) ou 'N'(Não) ou 'A'(Automático)"_cp),
                     std::string("para verificar pendências e conferir a declaração.   "_cp)});
    }
    default:
      return true;
  }
}

}  // namespace kx::declaration
