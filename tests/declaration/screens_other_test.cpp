// Screens 8, 9 and 12-17 over a real declaration: the frames by kind, the rural result and herd
// forms read and stored, the stored totals shown.
#include "screens_fixture.h"

namespace kx::declaration::testing {
namespace {

namespace key = ui::key;

class ScreenRural : public ScreensTest {
 protected:
  void SetUp() override {
    taxpayer(kTaxpayer, {{"TEMRURAL", "S"}, {"ATV_BRASIL", "S"}});
    open();
  }
};

TEST_F(ScreenRural, TheHerdRefusesANegativeStockAndShowsTheFinalStocks) {
  watch();
  // Bovines: 10 at the start, 2 born, 15 consumed is refused; 5 consumed leaves 7.
  run(15, 104, "10<Enter><Enter>2<Enter>15<Enter><Enter>5<Enter><Esc>");
  EXPECT_TRUE(saw("Atenção! Estoque Final negativo"));
  EXPECT_EQ(number("I7_4B"), Decimal(5));
  EXPECT_EQ(number("I7_T1"), Decimal(7));
  EXPECT_EQ(row(10, 30, 48),
            "     10       0       2       5       0        7");
  EXPECT_EQ(copy_field(15, "I7_1B"), "10");  // stored in the rural result's copy
}

TEST_F(ScreenRural, TheTwentyPercentOptionWarnsAndRefusesOtherAnswers) {
  watch();
  // The losses of earlier years are entered only in the complete model: the option first.
  run(14, 103, "X<Enter>S<Enter><Esc>");
  EXPECT_TRUE(saw("Informe com 'S'(Sim) ou 'N'(Não) se optará pelos 20% da receita bruta."))
      << seen_;
  EXPECT_TRUE(saw("A opção pelo limite dos 20% da receita bruta implica"));
  EXPECT_EQ(text("OPT_20"), "S");
}

TEST_F(ScreenRural, TheDebtTotalsAndTheActivityAbroad) {
  add(18, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"I9R_1", "FINANCIAMENTO"},
           {"I9R_2", "1000"}, {"I9R_3", "600"}});
  editing.discard();
  fx.workspace.close_all();
  open();
  run(17, 106, "<Esc>");
  EXPECT_EQ(row(21, 48, 29), "      1.000,00         600,00");
  values().set("ATV_BRASIL", std::string("N"));
  run(12, 101, "<Esc>");
  EXPECT_NE(row(1).find("Atividade Rural exercida no Exterior"), std::string::npos);
  EXPECT_NE(row(19).find("TOTAIS Resultado 1 U$"), std::string::npos);
}

TEST_F(ScreensTest, TheCapitalGainFrameFollowsTheKindAndThePerson) {
  taxpayer(kTaxpayer, {{"EXTERIOR", "N"}});
  add(3, {{"CPF", kTaxpayer}, {"NOMEDEPEN", "FILHO"}, {"CODIDEPEN", "21"},
          {"CPFDEPEN", "52998224725"}});
  open();
  struct Case {
    int option, kind;
    const char* title;
  } cases[] = {
      {81, 1, "│ Cálculo do Ganho de Capital de Bem Imóvel "},
      {85, 2, "│ Cálculo do Ganho de Capital de Bem Móvel de dependente"},
      {83, 3, "│ Cálculo do Ganho de Capital de Participação Societária "},
  };
  for (const Case& c : cases) {
    editor.state().TIPO_BEM = c.kind;
    std::string title;
    fx.h.terminal.on_key = [&](const ui::Event&) { title = row(3, 1); };
    run(8, c.option, "<Esc>");
    EXPECT_EQ(title.substr(0, std::string(c.title).size()), c.title) << c.option;
  }
}

}  // namespace
}  // namespace kx::declaration::testing
