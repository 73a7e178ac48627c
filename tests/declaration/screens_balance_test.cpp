// Screen 10 (the balance of receipts and expenses, with its detail windows) over a real
// declaration.
#include <map>
#include <optional>

#include "screens_fixture.h"
#include "store/access.h"
#include "tax/balance_detail.h"
#include "ui/colour.h"
#include "ui/picture.h"

namespace kx::declaration::testing {
namespace {

class Screen10 : public ScreensTest {
 protected:
  Screen10() {
    fx.h.terminal.on_key = [this](const ui::Event&) {
      seen.push_back(fx.h.terminal.dump());
      cursor.push_back({fx.h.cursor_row(), fx.h.cursor_col()});
      message.push_back(row(24));
    };
  }

  // Every receipt and expense of the balance with an amount of its own, so that a value at the
  // wrong place shows. Simplified model, only the standard discount counted as expenses.
  // The rural activity lost 280.00 and borrowed 1,300.00.
  void everything(const std::string& cpf = kTaxpayer, Fields registry = {}, Fields summary = {}) {
    registry.insert(registry.end(), {{"I9_5", "S"}, {"CPFCONJU", kSpouse}, {"CONJPAD", "S"},
                                     {"I13_1C", "20000"}, {"I13_4C", "2500"},
                                     {"TEMRURAL", "S"}, {"ATV_BRASIL", "S"}});
    summary.insert(summary.end(),
                   {{"I3_02", "3000"},
                    {"ENTRADGP", "1400"}, {"ISENTNAO", "150"},
                    {"OUTREC", "1600"},  {"VALFUTUR", "1700"}, {"I13_46", "210"},
                    {"I13_48", "230"},   {"IMPOANTER", "240"},
                    {"DESPNAO", "260"},  {"PREJVEN1", "270"},  {"CUSTOANT", "300"},
                    {"CUSTOANO", "310"}, {"OUTRDES", "320"}});
    taxpayer(cpf, registry, summary);
    // Variable income: common operations -180 in January, 1100 in February (base 920), 220
    // paid; day trade -70 in March. Exclusive line 03: 920 - 220 = 700; gains 1100, losses 250.
    for (const Fields& rv : std::vector<Fields>{
             {{"DAY_TRADE", "1"}, {"RVAR_NRO", "1"}, {"REC_MES01", "-180"}, {"REC_MES02", "1100"}},
             {{"DAY_TRADE", "1"}, {"RVAR_NRO", "28"}, {"REC_MES01", "220"}},
             {{"DAY_TRADE", "2"}, {"RVAR_NRO", "1"}, {"REC_MES03", "-70"}}}) {
      Fields row = {{"CPF", cpf}, {"TIPO_BEM", "4"}};
      row.insert(row.end(), rv.begin(), rv.end());
      add(7, row);
    }
    add(2, {{"CPF", cpf}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "100000"}, {"I1_5", "10000"},
            {"I1_7", "8000"}});
    add(4, {{"CPF", cpf}, {"I7_0", "10"}, {"I7_3", "100000"}, {"I7_4", "80000"}});
    add(5, {{"CPF", cpf}, {"I8_0", "10"}, {"I8_3", "50000"}, {"I8_4", "70000"}});
    // The capital-gain amounts come from the sales: goods sold for 3,100.00 in instalments,
    // 1,400.00 received in 2014 with 210.00 of tax paid, 1,700.00 to receive.
    add(7, {{"CPF", cpf}, {"CPFALIEN", cpf}, {"BEM_NRO", "1"}, {"TIPO_BEM", "2"},
            {"DATA_ADQ", "01/02/2010"}, {"DATA_ALI", "10/05/2014"}, {"VAL_ALI", "3100"},
            {"CUS_ATUAL", "2790"}, {"VEN_PRAZO", "S"}, {"REC_MES05", "1400"},
            {"IMP_PAG05", "210"}});
    add(15, {{"CPF", cpf}, {"ATV_BRASIL", "S"}, {"SO_TOTAL", "T"}, {"I3_05OD", "280"}});
    add(18, {{"CPF", cpf}, {"ATV_BRASIL", "S"}, {"I9R_2", "200"}, {"I9R_3", "1500"}});
  }

  // A taxpayer whose balance is `saldo` on receipts of 10,000.00 (simplified: 2,000.00 of
  // discount, the rest personal expenses).
  void balance_of(const std::string& cpf, const std::string& saldo, const std::string& alert) {
    taxpayer(cpf, {}, {{"INDALERTA", alert},
                       {"OUTRDES", ("8000"_dec - *Decimal::parse(saldo)).str(2)}});
    add(2, {{"CPF", cpf}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "10000"}});
  }

  bool saw(const std::string& text) const {
    for (const std::string& s : seen)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  unsigned char attention() { return ui::standard_colour(fx.h.colours.CORATEN); }

  std::vector<std::string> seen;             // the screen before each key
  std::vector<std::pair<int, int>> cursor;  // the cursor before each key
  std::vector<std::string> message;         // the message line before each key
};

TEST_F(Screen10, EveryValueAtItsPlace) {
  everything();
  open();
  EXPECT_EQ(run(10, 72, "<Esc>"), ui::key::kEsc);
  struct Place {
    int row, col;
    const char* text;
  } places[] = {
      // Receipts.
      {2, 25, "    100.000,00"},   // taxable income
      {3, 25, "      3.000,00"},   // exempt
      {4, 25, "      8.000,00"},   // taxed at source: 8,700.00 less variable income's 700.00
      {5, 25, "      1.100,00"},   // variable income gain
      {6, 25, "     17.500,00"},   // the spouse's result: 20,000.00 - 2,500.00
      {7, 25, "              "},   // the spouse's other income: none, typed by hand
      {8, 25, "     20.000,00"},   // loans: debts grew 20,000.00 while assets fell
      {9, 25, "      1.300,00"},   // rural loans
      {10, 25, "      1.400,00"},  // capital-gain entries
      // The gain less its tax: 140.00 taxable (10 % of 1,400.00) - 210.00 paid = -70.00, taken
      // away from the receipts.
      {11, 25, "         70,00"},  // exempt part of the gains
      {12, 25, "     20.000,00"},  // patrimony reduction: assets fell 20,000.00
      {13, 25, "              "},  // suspended exigibility
      {14, 25, "      1.600,00"},  // other receipts (entered)
      {15, 22, " "},               // SOMAG: blank counts the gain
      {15, 25, "      1.700,00"},  // deferred gain, counted
      // 17,500 + 20,000 + 20,000 + 1,300 + 1,600 + 1,400 + 70 + 100,000 + 3,000 + 8,700 - 700
      // + 1,100 + 1,700
      {16, 25, "    175.670,00"},
      {17, 25, "              "},  // to receive in the future: the gain is counted
      // Expenses.
      {2, 64, "     10.430,00"},   // 10,000.00 withheld + 210 + 220 (no Law 11.033 tax)
      {3, 64, "        240,00"},   // taxes of earlier years (entered)
      {4, 60, "S"},                // SO_SIMPLES
      {4, 64, "     15.880,89"},   // the standard discount, at its cap
      {5, 64, "        250,00"},   // variable income loss
      {6, 64, "        260,00"},   // keeping the assets (entered)
      {7, 64, "        270,00"},   // losses on small sales (entered)
      {8, 64, "        280,00"},   // rural loss
      {9, 64, "              "},   // rural debts paid: none, they grew
      {10, 64, "      2.790,00"},  // cost of the goods sold, bought before 2014
      {11, 64, "              "},  // no cost in 2014, no brokerage
      {12, 64, "              "},  // patrimony increase: none
      {13, 64, "        320,00"},  // personal expenses (entered)
      {14, 64, "     30.720,89"},  // total
      {15, 43, "   Saldo de "},
      {15, 55, " 82.51"},           // 144,949.11 / 175,670.00
      {15, 64, "    144.949,11"},
      {16, 64, "     14.639,17"},  // receipts / 12
      {17, 64, "     12.079,09"},  // balance / 12 = 12,079.0925
      {19, 74, "10"},              // INDALERTA
  };
  for (const Place& p : places)
    EXPECT_EQ(row(p.row, p.col, static_cast<int>(std::string_view(p.text).size())), p.text)
        << p.row << "," << p.col;
}

// A field typed recomputes the balance and every value is drawn again from the result; the
// deferred gain moves between the receipts and the amount to receive by SOMAG.
TEST_F(Screen10, TypedFieldsRedrawTheBalance) {
  everything();
  open();
  // OUTREC 1,600.00 -> 2,600.00, then SOMAG "N".
  EXPECT_EQ(run(10, 72, "2600<Enter>N<Esc>"), ui::key::kEsc);
  EXPECT_EQ(number("OUTREC"), 2600);
  EXPECT_EQ(copy_field(1, "OUTREC"), "2600.00");
  EXPECT_EQ(text("SOMAG"), "N");
  EXPECT_EQ(copy_field(9, "SOMAG"), "N");
  EXPECT_EQ(row(14, 25, 14), "      2.600,00");
  EXPECT_EQ(row(15, 25, 14), std::string(14, ' '));  // no longer counted
  EXPECT_EQ(row(16, 25, 14), "    174.970,00");     // 175,670.00 + 1,000.00 - 1,700.00
  EXPECT_EQ(row(17, 25, 14), "      1.700,00");     // to receive
  EXPECT_EQ(row(15, 64, 14), "    144.249,11");     // 174,970.00 - 30,720.89
  EXPECT_EQ(row(15, 55, 6), " 82.44");
  EXPECT_EQ(row(16, 64, 14), "     14.580,83");
  EXPECT_EQ(row(17, 64, 14), "     12.020,76");  // 144,249.11 / 12 = 12,020.759

  // Back to "S": the gain returns to the receipts.
  EXPECT_EQ(run(10, 72, "<Enter>S<Esc>"), ui::key::kEsc);
  EXPECT_EQ(row(15, 25, 14), "      1.700,00");
  EXPECT_EQ(row(17, 25, 14), std::string(14, ' '));
  EXPECT_EQ(row(16, 25, 14), "    176.670,00");
}

// The balance line: "   Saldo de " in the screen's colour, with the percentage and the amount
// in the attention colour under the alert; "Déficit de  " all in the attention colour.
TEST_F(Screen10, BalanceLineAndItsColoursByTheAlert) {
  const unsigned char normal = static_cast<unsigned char>(fx.h.colours.COR_TEL1),
                      value = static_cast<unsigned char>(fx.h.colours.COR_TEL3);
  struct Case {
    const char* cpf;
    const char* saldo;
    const char* alert;
    const char* keys;
    const char* label;
    const char* percent;
    bool alerted;  // percentage and amount in the attention colour
  } cases[] = {
      {"12345678909", "500", "10", "<Esc>", "   Saldo de ", "  5.00", true},
      {"23456789173", "500", "4", "<Esc>", "   Saldo de ", "  5.00", false},
      {"34567891228", "-500", "10", "<Esc>", "Déficit de  ", " -5.00", true},
      {"45678912364", "0", "10", "<Esc>", "Déficit de  ", "      ", true},
      // The alert typed: OUTREC, IMPOANTER, SO_SIMPLES, DESPNAO, PREJVEN1, OUTRDES, INDALERTA.
      {"56789123482", "500", "10", "<Enter><Enter><Enter><Enter><Enter><Enter>4<Enter><Esc>",
       "   Saldo de ", "  5.00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpf);
    balance_of(c.cpf, c.saldo, c.alert);
    open(c.cpf);
    EXPECT_EQ(run(10, 72, c.keys), ui::key::kEsc);
    EXPECT_EQ(number("SALDO"), *Decimal::parse(c.saldo));
    EXPECT_EQ(row(15, 43, 12), c.label);
    EXPECT_EQ(fx.h.attr(15, 43), *c.label == ' ' ? normal : attention());
    EXPECT_EQ(row(15, 55, 6), c.percent);
    EXPECT_EQ(row(15, 64, 14), ui::transform(*Decimal::parse(c.saldo), "@Ez 999,999,999.99"));
    EXPECT_EQ(fx.h.attr(15, 60), c.alerted ? attention() : value);
    EXPECT_EQ(fx.h.attr(15, 77), c.alerted ? attention() : value);
    editing.discard();
    fx.workspace.close_all();
  }
}

// Each field writes what it is for on the message line when it is entered; SOMAG is entered only
// with a deferred gain.
TEST_F(Screen10, FieldsExplainThemselves) {
  const std::map<std::pair<int, int>, std::string> explanation = {
      {{14, 25}, "Informe receitas não previstas ou valor p/compensar despesas."},
      {{15, 22}, "Informe com S (sim) ou N (não) deseja a soma desse valor como receita."},
      {{3, 64}, "Impostos pagos p/ Receita em 2014 como IRPF, G.Capital atrasado, etc"},
      {{4, 60}, "Se S o BALANÇO usa como despesa só desconto padrão. Se N usa todas lançadas"},
      {{6, 64}, "Tecle Ctrl Enter para editar as despesas para a manutenção dos bens."},
      // Wider than the line: its middle is shown.
      {{7, 64}, "prejuízos na vendas bens de pequeno valor que não tenha feito Ganho de"},
      {{13, 64}, "Informe valor de gastos usuais para sua manutenção."},
      {{19, 74}, "Informe o percentual para o alerta."},
      {{21, 61}, "Informe o valor a ser cobrado por essa declaração."},
      {{22, 31}, "Digite S para conferir, N para Não ou A para conferência automática."},
  };
  everything();
  open();
  // Every field, "N" into the last (CCONFERE), and the form is read again from its first.
  std::string keys;
  for (int n = 0; n < 9; ++n) keys += "<Enter>";
  EXPECT_EQ(run(10, 72, keys + "N<Esc>"), ui::key::kEsc);
  ASSERT_EQ(cursor.size(), 11u);
  for (std::size_t k = 0; k < 10; ++k) {
    const auto it = explanation.find(cursor[k]);
    ASSERT_NE(it, explanation.end()) << cursor[k].first << "," << cursor[k].second;
    EXPECT_NE(message[k].find(it->second), std::string::npos) << message[k];
  }
  EXPECT_EQ(cursor[10], cursor[0]);

  // Without a deferred gain SOMAG is skipped.
  editing.discard();
  fx.workspace.close_all();
  balance_of(kSpouse, "500", "10");
  cursor.clear();
  open(kSpouse);
  EXPECT_EQ(run(10, 72, "<Enter><Esc>"), ui::key::kEsc);
  EXPECT_EQ(cursor, (std::vector<std::pair<int, int>>{{14, 25}, {3, 64}}));
}

// CCONFERE: the check of the declaration comes later ("S" and "A" say so, "A" also when the
// screen opens); "N" does nothing; anything else is refused and the cursor stays.
TEST_F(Screen10, CheckOfTheDeclarationAnswers) {
  const std::string not_yet = "Função ainda não disponível nesta versão.";
  // OUTREC, IMPOANTER, SO_SIMPLES, DESPNAO, PREJVEN1, OUTRDES, INDALERTA, VALOREC.
  const std::string to_check = "<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>";
  struct Case {
    const char* cpf;
    const char* before;  // CCONFERE when the screen opens
    std::string keys;
    std::vector<std::string> box;
    std::pair<int, int> last;  // the cursor at the last key
  } cases[] = {
      {"12345678909", " ", to_check + "S<Enter><Esc>", {not_yet}, {14, 25}},
      {"23456789173", " ", to_check + "A<Enter><Esc>", {not_yet}, {14, 25}},
      {"34567891228", " ", to_check + "N<Esc>", {}, {14, 25}},
      {"45678912364", " ", to_check + "X<Enter><Esc>",
       {"Informe com 'S'(Sim) ou 'N'(Não) ou 'A'(Automático)",
        "para verificar pendências e conferir a declaração.   "},
       {22, 31}},
      {"56789123482", "A", "<Enter><Esc>", {not_yet}, {14, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpf);
    seen.clear();
    cursor.clear();
    balance_of(c.cpf, "500", "10");
    open(c.cpf);
    values().set("CCONFERE", std::string(c.before));
    EXPECT_EQ(run(10, 72, c.keys), ui::key::kEsc);
    for (const std::string& line : c.box) EXPECT_TRUE(saw(line)) << line;
    if (c.box.empty()) {
      EXPECT_FALSE(saw(not_yet));
    }
    EXPECT_EQ(cursor.back(), c.last);
    editing.discard();
    fx.workspace.close_all();
  }
}

// The time spent on the declaration (earlier sessions included), the space its data take and the
// fee they give, at least the minimum fee.
TEST_F(Screen10, TimeSizeAndFee) {
  fx.globals.VAL_BYTE = "2.00"_dec;
  fx.globals.VAL_SEG = "1.50"_dec;
  fx.globals.VAL_MIN = "100.00"_dec;
  balance_of(kTaxpayer, "500", "10");
  taxpayer(kSpouse, {{"TEM_USO", "600"}});  // 10 minutes before
  open(kSpouse);
  fx.h.clock.advance_ms(50 * 60 * 1000);
  EXPECT_EQ(run(10, 72, "<Esc>"), ui::key::kEsc);
  const Decimal size(editing.open()->data_size());
  ASSERT_GT(size, 0);
  EXPECT_EQ(row(20, 13, 5), "   60");
  EXPECT_EQ(row(20, 29, 7), ui::transform(size, "@Ez 999,999"));
  const Decimal fee = (size / 1000 * "2.00"_dec + 60 * "1.50"_dec).round(2);
  ASSERT_GT(fee, 100);
  EXPECT_EQ(row(20, 61, 13), ui::transform(fee, "@Ez 99,999,999.99"));
  editing.discard();
  fx.workspace.close_all();

  // Little time and little data: the minimum.
  open(kTaxpayer);
  EXPECT_EQ(run(10, 72, "<Esc>"), ui::key::kEsc);
  EXPECT_EQ(row(20, 13, 5), "     ");
  EXPECT_EQ(row(20, 61, 13), "       100,00");
}

// Alt-F1 .. Alt-F9: the rows of each item of the balance in the detail table, shown in a list
// (with the share of the expenses from Alt-F7 on); "Nada declarado" when there are none.
TEST_F(Screen10, DetailWindows) {
  everything();
  balance_of(kSpouse, "500", "10");
  for (int window = 1; window <= 9; ++window) {
    SCOPED_TRACE(window);
    open();
    std::optional<std::string> list;  // the screen as the list shows it
    fx.h.terminal.on_key = [&](const ui::Event& e) {
      if (e.code == ui::key::kEsc && !list) list = fx.h.terminal.dump();
    };
    const std::string alt_f = "<Alt-F" + std::to_string(window) + ">";
    EXPECT_EQ(run(10, 72, alt_f + "<Esc><Esc>"), ui::key::kEsc);
    const OpenDeclaration::Computation& c = editing.open()->recompute();
    const std::vector<tax::DetailRow> rows =
        tax::balance_detail(static_cast<tax::DetailWindow>(window), c.input, c.result);
    ASSERT_FALSE(rows.empty());
    std::vector<tax::DetailRow> table;
    dbf::Table& t = fx.workspace.table(68);
    for (t.go_top(); !t.eof(); t.skip())
      table.push_back({t.get_text("DESCRICAO"), t.get_number("VALORDOC"),
                       t.get_number("PERCDESP"), t.get_number("PERCRECE")});
    ASSERT_EQ(table.size(), rows.size());
    for (std::size_t n = 0; n < rows.size(); ++n) {
      EXPECT_EQ(text::rtrim(table[n].DESCRICAO), text::rtrim(rows[n].DESCRICAO));
      EXPECT_EQ(table[n].VALORDOC, rows[n].VALORDOC);
      EXPECT_EQ(table[n].PERCDESP, rows[n].PERCDESP);
      EXPECT_EQ(table[n].PERCRECE, rows[n].PERCRECE);
    }
    ASSERT_TRUE(list);
    EXPECT_NE(list->find("Discriminação"), std::string::npos);
    EXPECT_NE(list->find(cp850::to_utf8(text::rtrim(rows.front().DESCRICAO))), std::string::npos);
    EXPECT_EQ(list->find("% DESP") != std::string::npos, window >= 7);
    editing.discard();
    fx.workspace.close_all();

    // Nothing of it declared (but for the taxable income, the taxes paid and the discount).
    if (window == 1 || window >= 8) continue;
    seen.clear();
    fx.h.terminal.on_key = [&](const ui::Event&) { seen.push_back(fx.h.terminal.dump()); };
    open(kSpouse);
    EXPECT_EQ(run(10, 72, alt_f + "<Enter><Esc>"), ui::key::kEsc);
    EXPECT_TRUE(saw("Nada declarado"));
    editing.discard();
    fx.workspace.close_all();
  }
}

// One window after another in one visit: the table holds the last one's rows only.
TEST_F(Screen10, DetailWindowsOneAfterAnother) {
  everything();
  open();
  EXPECT_EQ(run(10, 72, "<Alt-F2><Esc><Alt-F8><Esc><Esc>"), ui::key::kEsc);
  const OpenDeclaration::Computation& c = editing.open()->recompute();
  const auto rows = tax::balance_detail(tax::DetailWindow::taxes_paid, c.input, c.result);
  dbf::Table& t = fx.workspace.table(68);
  std::vector<std::string> table;
  for (t.go_top(); !t.eof(); t.skip()) table.emplace_back(text::rtrim(t.get_text("DESCRICAO")));
  ASSERT_EQ(table.size(), rows.size());
  for (std::size_t n = 0; n < rows.size(); ++n)
    EXPECT_EQ(table[n], text::rtrim(rows[n].DESCRICAO));
}

// Ctrl-Enter opens the maintenance expenses of the assets (list 15, edited in the item-list
// tests), no longer the message of a part not built.
TEST_F(Screen10, CtrlEnterOpensTheMaintenanceExpenses) {
  balance_of(kTaxpayer, "500", "10");
  open();
  EXPECT_EQ(run(10, 72, "<Ctrl-Enter><Esc><Esc>"), ui::key::kEsc);
  EXPECT_FALSE(saw("Função ainda não disponível nesta versão."));
}

}  // namespace
}  // namespace kx::declaration::testing
