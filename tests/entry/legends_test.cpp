/*
 * Checks footer legend texts after CP850 to UTF-8 conversion: MRODAPE for several legend numbers
 * and MRODAPER for legend 2. Each is checked under the default state and under a state that
 * changes the text, either complete set or CAL_AUTO 2 with SO_REC false and SO_TOTAL true. Legend
 * 21 yields an empty text.
 */
#include "entry/legends.h"

#include <gtest/gtest.h>

#include "base/cp850.h"

namespace kx::entry {
namespace {

TEST(Legends, TextsAndTheirVariableParts) {
  LegendState complete;
  complete.complete = true;
  LegendState totals_typed;
  totals_typed.CAL_AUTO = 2;
  totals_typed.SO_REC = false;
  totals_typed.SO_TOTAL = true;
  const struct {
    int k;
    LegendState state;
    const char* text;
  } cases[] = {
      {5, {}, "INS=Inclui DEL=Elimina TAB=Fim pag Alt Z ou X=Zoom"},
      {7, {}, "Ctrl S=Muda para completo"},
      {7, complete,
       "Ctrl S=Muda p/simplificado [Ctrl Enter]=Preenche valores mensais [ESC] Tela inicial "},
      {12, {}, "Alt A=Muda o modo de preenchimento  Enter=Preenche mensal Alt N=Muda o pagamento "
               "para LEÃO DEVIDO"},
      {12, totals_typed, "Alt U=valor mensal TAB=Prox.página Alt N=Muda o pagamento para LEÃO PAGO  "},
      {13, {}, "[ESC] Volta p/ Declaração [INS] Inclui um Ganho [DEL] Elimina o Ganho"},
      {17, {}, "Shift TAB - volta para cálculos"},
      {21, {}, ""},
  };
  // The legend number goes into the failure message to name the failing case.
  for (const auto& c : cases) EXPECT_EQ(cp850::to_utf8(MRODAPE(c.k, c.state)), c.text) << c.k;
  EXPECT_EQ(cp850::to_utf8(MRODAPER(2, {})),
            "<Esc> Tela inicial Alt A muda p/Só Totais<TAB/SHIFT+TAB>Avança ou Volta Pag ");
  EXPECT_EQ(cp850::to_utf8(MRODAPER(2, totals_typed)),
            "<Esc> Tela inicial Alt A muda p/Livro Caixa <TAB/SHIFT+TAB>Avança ou Volta Pag ");
}

}  // namespace
}  // namespace kx::entry
