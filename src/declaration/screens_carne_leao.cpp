// Screen 2 (RENDPF): the carnê-leão grid of the titular or of one dependant, twelve months and
// the year by the seven amounts of the person's monthly row (table 12), in the matrix editor.
//
// In fill modes 1 and 3 the grid is computed from the person's income rows: Enter on an amount
// opens the list of the rows of its kind (17, 18 or 24), and the declaration is recomputed when
// the list closes. In modes 2 and 4 the amounts are typed into the person's row, and in mode 4 a
// typed cash book, deduction or paid tax gives the month's income (the inverse computation).
// Every change is in the working copy at once and the whole declaration is recomputed, so the
// due, corrected and totals shown are the computation's.
#include "base/cp850.h"
#include "base/text.h"
#include "declaration/command_environment.h"
#include "declaration/copy_change.h"
#include "declaration/dependant_pick.h"
#include "declaration/month_matrix_keys.h"
#include "declaration/monthly_amounts.h"
#include "declaration/screens.h"
#include "declaration/working_copies.h"
#include "declaration/write_back.h"
#include "tax/carne_leao.h"
#include "ui/keys.h"
#include "ui/matrix_browser.h"
#include "ui/picture.h"
#include "ui/text_helpers.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using Use = ui::MatrixBrowser::KeyUse;

constexpr int kYear = 13;
constexpr std::string_view kCell = "@Ez 9999,999.99";
// The grid between the form's rules of rows 4 and 20.
constexpr ui::Rect kGrid{6, 1, 20, 78};
constexpr int kModeColumn = 65, kSelicRow = 23, kSelicColumn = 58;

// The amounts of the matrix columns 1..7 (column 0 is the month): I2_1mm..I2_7mm.
std::string amount_field(int x, int mm) { return "I2_" + std::to_string(x) + text::strzero(mm, 2); }

bool typed_mode(int mode) { return mode == 2 || mode == 4; }

std::vector<std::string> lines(std::initializer_list<std::string_view> texts) {
  return {texts.begin(), texts.end()};
}

std::string_view mode_title(int mode) {
  static constexpr std::string_view kTitles[] = {"1)INDIVIDUAL  ", "2)SÓ OS TOTAIS"_cp,
                                                 "3)LIVRO CAIXA ", "4)CALC.INVERSO"};
  return kTitles[mode - 1];
}

// The box that explains a fill mode, and its title.
std::vector<std::string> explanation(int mode, const tax::TaxConstants& k) {
  switch (mode) {
    case 1:
      return lines({"Essa é a opção ideal para o preenchimento da    "_cp,
              "declaração. Deve ser usada principalmente quando "_cp,
              "houver mais de uma pessoa física como pagadora.  "_cp});
    case 2: {
      const std::string per_dependant = "usando " + ui::transform(k.NVALDEPEN, "@E 999.99") +
                                        std::string(" por dependente, mais a pensão se houver "_cp);
      return lines({"Esse modo deve ser usado APENAS para um cálculo rápido do Carnê Leão. "_cp,
                    "Na coluna Dep+Pre+Pen deverá ser informado a soma desses valores "_cp,
                    per_dependant, "e o valor do carnê do INSS. Para que o valor da previdência "_cp,
                    "seja transferido para o cálculo final na tela 7 deve ser digitado o "_cp,
                    "total no campo reservado Totais INSS. O valor da pensão tem que ser "_cp,
                    "também informado mês a mês nos pagamentos efetuados."_cp});
    }
    case 3:
      return lines({"Essa é a opção ideal para o preenchimento de declarações de "_cp,
                    "profisionais liberais. Deve ser usada principalmente quando ",
                    "houver a necessidade de fazer um livro caixa completo.   "});
    default:
      return lines({"Essa opção faz a conta ao inverso. Informado o valor do imposto "_cp,
                    "Dependentes/Previd/Pensão e/ou livro caixa é calculado o valor  "_cp,
                    "do rendimento. Uma vêz calculado recomenda-se mudar a opção.    "_cp});
  }
}
std::string_view explanation_title(int mode) { return mode == 2 ? "2)SO OS TOTAIS" : mode_title(mode); }

// What Enter opens on a column of a computed grid: the list and the kind of its rows.
struct ColumnList {
  int list = 0;
  const char* type = "";
  const char* entries = "";
};
ColumnList list_of(int mode, int column) {
  if (column == 4) return {24, "P"};
  if (column == 5) return {24, "I"};
  if (mode == 3) {
    if (column == 1) return {18, "F", "C"};
    if (column == 3) return {18, "L", "D"};
    return {};
  }
  static constexpr const char* kTypes[] = {"", "F", "E", "L"};
  return column >= 1 && column <= 3 ? ColumnList{17, kTypes[column]} : ColumnList{};
}

}  // namespace

class DeclarationScreens::CarneLeao {
 public:
  // `person`: the dependant chosen; none for the titular.
  CarneLeao(DeclarationScreens& s, entry::FormScreen& form, const std::optional<Dependant>& person)
      : s_(s),
        form_(form),
        person_(person ? person->cpf : ""),
        name_(person ? person->name : ""),
        matrix_(s.s_.frame, kGrid, columns(), blank_cells()),
        keys_([&s] { return s.editor_.leaving() || s.editor_.screen_asked(); }) {
    matrix_.set_frozen(1);
    matrix_.editable = [this](int row, int column) {
      return typed_mode(s_.fill_mode()) && row < 12 && column >= 1 && column <= 5;
    };
    matrix_.accepted = [this](int row, int column) { typed(row + 1, column); };
    matrix_.on_key = [this](int k) { return take(k); };
    matrix_.go_to(0, 1);
  }

  int run() {
    person_row();  // created at the first opening
    s_.calc();
    redraw();
    for (;;) {
      int k = keys_.ended(matrix_.run());
      const bool going_on = !s_.editor_.leaving() && !s_.editor_.screen_asked();
      // In the typed modes Tab goes on to the official pension's total below the grid.
      if (k == key::kTab && typed_mode(s_.fill_mode()) && going_on) {
        k = form_.read();
        if (k == key::kEnter) continue;
      }
      s_.calc();
      load();
      return s_.ending(k) ? s_.ending(k) : key::kEsc;
    }
  }

 private:
  bool titular() const { return person_.empty(); }

  std::vector<ui::MatrixColumn> columns() const {
    const int width = static_cast<int>(ui::transform(Decimal(), kCell).size());
    std::vector<ui::MatrixColumn> out{{std::string("Mês "_cp), 6, ""}};
    for (std::string_view heading :
         {"Pes.Física"_cp, std::string_view("Exterior"), std::string_view("Livro Caixa"),
          titular() ? std::string_view("Dep+Pre+Pen") : "Previdência"_cp, "Leão Pago"_cp,
          std::string_view("L. Devido"), std::string_view("Corrigido")})
      out.push_back({std::string(heading), width, std::string(kCell)});
    return out;
  }
  static ui::MatrixBrowser::Cells blank_cells() {
    ui::MatrixBrowser::Cells out;
    for (int mm = 1; mm <= kYear; ++mm) {
      std::vector<ui::Value> row{mm == kYear ? std::string("Totais")
                                             : text::strzero(mm, 2) + "-" +
                                                   ui::TRAZ_MES(mm).substr(0, 3)};
      row.resize(8, Decimal::raw(0, 2));
      out.push_back(std::move(row));
    }
    return out;
  }

  dbf::Table& grid() { return s_.d().copy(kMonthlyTable); }
  // The person's monthly row in the grid's copy (the titular's has a blank CPFDEPEN), appended
  // when there is none.
  uint32_t person_row() {
    dbf::Table& t = grid();
    const std::string& cpf = s_.d().cpf();
    uint32_t found = 0;
    t.scan([&](uint32_t recno, const dbf::RecordView& row) {
      if (!belongs(kMonthlyTable, row, cpf, "") ||
          text::trim(row.text(*row.schema().find("CPFDEPEN"))) != person_)
        return true;
      found = recno;
      return false;
    });
    if (found) return found;
    found = t.append_blank();
    t.set_text("CPF", cpf);
    t.set_text("CPFDEPEN", person_);
    t.commit();
    checkpoint(t);
    return found;
  }

  // The person's row into the matrix (and into REC_MENSAL, the grid shown last).
  void load() {
    dbf::Table& t = grid();
    t.go_to(person_row());
    MonthlyDisplay& shown = s_.d().REC_MENSAL();
    for (int mm = 1; mm <= kYear; ++mm) {
      shown[mm - 1][0] = std::get<std::string>(matrix_.cell(mm - 1, 0));
      for (int x = 1; x <= 7; ++x) {
        const Decimal amount = t.get_number(amount_field(x, mm));
        matrix_.cell(mm - 1, x) = amount;
        shown[mm - 1][x] = ui::transform(amount, kCell);
      }
    }
    matrix_.refresh();
  }

  // The form with the person, the fill mode, the last SELIC month and the grid.
  void redraw() {
    form_.draw();
    form_.show();
    const unsigned char attr = form_.colour(3);
    ui::Screen& screen = s_.s_.screen;
    if (!titular()) {
      screen.write(2, 16, ui::transform(person_, "@R 999.999.999-99"), attr);
      screen.write(2, 31, name_, attr);
    }
    screen.write(4, kModeColumn, mode_title(s_.fill_mode()), attr);
    const tax::Context c = tax_context({s_.s_.clock, detail::folder_path(s_.s_.globals.ARQDEF)});
    if (!c.selic.empty())
      screen.write(kSelicRow, kSelicColumn,
                   "Ultima Selic " + text::strzero(c.selic.back().month, 2) + "/" +
                       std::to_string(c.selic.back().year),
                   form_.colour(1));
    s_.legend(12);
    load();
  }
  // A typed amount of month m into the person's row; in mode 4 a cash book, deduction or paid
  // tax also gives the month's income.
  void typed(int m, int column) {
    tax::MonthlyRow row;
    for (int x = 1; x <= 7; ++x) row.at(x, m) = std::get<Decimal>(matrix_.cell(m - 1, x));
    std::vector<int> changed{column};
    if (s_.fill_mode() == 4 && column >= 3 && column <= 5) {
      tax::inverse_grid_month(row, m, tax::TaxConstants{});
      changed.insert(changed.end(), {tax::kFromPersons, tax::kPaid});
    }
    dbf::Table& t = grid();
    t.go_to(person_row());
    for (int x : changed) t.set_number(amount_field(x, m), row.at(x, m));
    t.commit();
    checkpoint(t);
    s_.calc();
    load();
  }

  Use take(int k) {
    if (k == key::alt('A')) {
      switch_mode();
    } else if (k == key::alt('N')) {
      switch_paid();
    } else if (k == key::alt('U')) {
      monthly();
    } else if (typed_mode(s_.fill_mode())) {
      return keys_.take(k, nullptr);
    } else {
      return keys_.take(k, [this] { return open_list(matrix_.column()); });
    }
    return Use::taken;
  }

  // Alt-A: the next fill mode.
  void switch_mode() {
    const int mode = s_.fill_mode() % 4 + 1;
    s_.set("CAL_AUTO", Decimal(mode));
    s_.d().store_summary();
    s_.calc();
    redraw();
    s_.s_.messages.AVISOSN(explanation(mode, tax::TaxConstants{}), 0, {},
                           explanation_title(mode));
  }

  // Alt-N: line 29 or 30 takes the carnê-leão paid, or each month's larger of paid and due.
  void switch_paid() {
    const bool paid = !s_.v().logical("SO_REC");
    s_.set("SO_REC", paid);
    s_.d().store_summary();
    matrix_.set_heading(5, paid ? "LEAO PAGO *" : "Leao pago  ");
    matrix_.set_heading(6, paid ? "L. devido  " : "L. DEVIDO *");
    s_.calc();
    load();
    s_.legend(12);
    if (paid)
      s_.s_.messages.AVISOSN(
          lines({"  ATENÇÂO! O valor total do Carnê Leão a ser transportado "_cp,
                 "para a tela 7 será  apenas o VALOR INFORMADO COMO PAGO.    "_cp,
                 "Um valor para menor será detectado pela Receita que poderá "_cp,
                 "emitir a cobrança posterior da diferença com juros e correções.  "_cp}),
          0);
    else
      s_.s_.messages.AVISOSN(
          lines({" ATENÇÃO! O valor total do Carnê Leão a ser transportado   "_cp,
                 "para a tela 7 será  a SOMA DOS MAIORES VALORES encontrados  "_cp,
                 "entre o valor informado como pago e o valor devido.        ",
                 "Uma diferença para menor deve ser emitido DARF desse valor"_cp}),
          0);
  }

  // Alt-U on a typed cell: the monthly window, started empty; its total is the cell's amount.
  void monthly() {
    const int row = matrix_.row(), column = matrix_.column();
    if (!matrix_.editable(row, column)) return;
    MonthlyWindow w;
    w.calling = std::get<Decimal>(matrix_.cell(row, column));
    w.limit_month = estate_limit_month(s_.v());
    const auto result = monthly_window(s_.s_, w, matrix_.buffer);
    if (!result) return;
    matrix_.cell(row, column) = result->amount;
    typed(row + 1, column);
  }

  // Enter on a computed grid: the rows of the column's kind in their list; the declaration is
  // recomputed when it closes. Returns the list's last key; nothing when no list opens.
  std::optional<int> open_list(int column) {
    const int mode = s_.fill_mode();
    if (mode == 3 && column == 2) {
      s_.refuse({"Rendimentos do exterior deve ser preenchido", "no modo individual. Mude com ALT A."});
      return std::nullopt;
    }
    const ColumnList l = list_of(mode, column);
    if (!l.list) return std::nullopt;
    ListScope scope;
    scope.type = l.type;
    scope.titular = titular() ? "S" : "N";
    scope.person = person_;
    scope.entries = l.entries;
    const int k = s_.list(l.list, scope);
    s_.calc();
    form_.show();
    s_.legend(12);
    load();
    return k;
  }

  DeclarationScreens& s_;
  entry::FormScreen& form_;
  std::string person_;  // the dependant's CPF; blank for the titular
  std::string name_;
  ui::MatrixBrowser matrix_;
  MonthMatrixKeys keys_;
};

int DeclarationScreens::fill_mode() {
  return tax::fill_mode(static_cast<int>(number("CAL_AUTO").to_int()));
}

int DeclarationScreens::carne_leao(int sub) {
  if (number("CAL_AUTO") != Decimal(fill_mode())) {
    set("CAL_AUTO", Decimal(fill_mode()));
    d().store_summary();
  }
  auto f = form(entry::FormId::carne_leao);
  Showing showing(*this, f);
  f.draw();
  f.show();
  std::optional<Dependant> person;
  if (sub == 22) {
    person = choose_dependant(s_, d());
    // A dependant without a CPF has no grid of his own: the blank CPF is the titular's.
    if (!person || person->cpf.empty()) return key::kEsc;
  }
  return CarneLeao(*this, f, person).run();
}

}  // namespace kx::declaration
