/*
 * Builds the text of the message-line legend for a screen code: MRODAPE for codes 1 to 20,
 * MRODAPER for the rural screens. Most codes return a fixed text. A few put the MRODA or MRODA1
 * key prefix in front, or choose words from LegendState so the legend names the mode that a key
 * switches to. Texts with accented letters go through the _cp literal so that they come out in
 * CP850.
 */
#include "entry/legends.h"

#include "base/cp850.h"

namespace kx::entry {

std::string MRODA(std::string_view t) { return "INS=Inclui DEL=Elimina TAB=" + std::string(t); }
std::string MRODA1(std::string_view t) { return "Alt U=valor mensal TAB=" + std::string(t); }

std::string MRODAPE(int k, const LegendState& state) {
  // Both words are 11 characters, because "PAGO" is padded with two spaces, so the legend keeps
  // its length when the mode flips.
  const std::string_view paid = state.SO_REC ? "LEÃO DEVIDO"_cp : "LEÃO PAGO  "_cp;
  switch (k) {
    case 1: return "Alt F4=Tela Aux. Crtl Enter= Envia p/ Tela Aux. Alt U Valores mensais";
    case 2: return "Alt F1=Tela Aux. Alt +=Todos campos ";
    case 3: return "Alt F5=Tela Aux. Ctrl Enter=Envia p/Tela Aux. Alt O=Organiza ";
    case 4: return "[Tab]=Muda para Dependentes";
    case 5: return MRODA("Fim pag Alt Z ou X=Zoom");
    case 6: return "Tab=Pagamentos efetuados";
    case 7:
      // In complete mode the legend offers the switch to simplified plus the monthly fill and exit
      // keys; in simplified mode it offers only the switch back.
      return state.complete ? "Ctrl S=Muda p/simplificado [Ctrl Enter]=Preenche valores mensais "
                              "[ESC] Tela inicial "
                            : "Ctrl S=Muda para completo";
    case 8:
      return std::string("Selecione a impressora com [S] - Verique a sequência no manual de sua "
                         "impressora"_cp);
    case 9: return MRODA("Volta Alt L=n linhas ");
    case 10:
      return "[F1 Ordem Nome][F2 Ordem CPF][F3 Ordem Status][Marque com S nos nomes][Esc termina]"
             "[Alt+ Marca todos][ALT- Desmarca]";
    case 11: return std::string("TAB=Cálculo do Imposto"_cp);
    case 12:
      // For example, CAL_AUTO 2 with SO_REC true gives "Alt U=valor mensal TAB=Prox.página Alt
      // N=Muda o pagamento para LEÃO DEVIDO". Any other CAL_AUTO puts the fixed fill-mode text
      // before the same ending.
      return (state.CAL_AUTO == 2
                  ? MRODA1("Prox.página Alt N=Muda o pagamento para "_cp)
                  : "Alt A=Muda o modo de preenchimento  Enter=Preenche mensal Alt N=Muda o "
                    "pagamento para ") +
             std::string(paid);
    case 13: return std::string("[ESC] Volta p/ Declaração [INS] Inclui um Ganho [DEL] Elimina o Ganho"_cp);
    case 14: return "Alt U=Valor mensal";
    case 15:
      return std::string("Digite só o valor do INSS. Os valores da pensão e dependentes vem da "
                         "tela 4"_cp);
    case 16: return std::string("ENTER no mês calcula o custo | ESC - Sai"_cp);
    case 17: return std::string("Shift TAB - volta para cálculos"_cp);
    case 18:
      return std::string("Anote informações. INS=Inclui ALT L inclui n linhas. Ctrl Enter vai p/ "
                         "erro."_cp);
    case 19: return "Anote dados repetitivos - Crtl Enter - Transfere os dados";
    case 20:
      return std::string("Marque de 1 a 99 a situação dessa declaração - Tab ou ESC - muda"_cp);
    default: return {};
  }
}

std::string MRODAPER(int k, const LegendState& state) {
  switch (k) {
    case 1: return "<Esc> Tela inicial <Tab> Faturamento ";
    case 2:
      // The legend names the mode that Alt A leads to: "Livro Caixa " while SO_TOTAL is set, "Só
      // Totais" otherwise.
      return std::string("<Esc> Tela inicial Alt A muda p/") +
             std::string(state.SO_TOTAL ? "Livro Caixa " : "Só Totais"_cp) +
             std::string("<TAB/SHIFT+TAB>Avança ou Volta Pag "_cp);
    case 3: return "<Esc> Tela inicial <TAB>Rebanho | <SHIFT TAB> Faturamento ";
    case 4: return std::string("<Esc> Tela inicial <TAB/PgDn> Bens | <SHIFT+TAB> Cálculo "_cp);
    case 5: return std::string("<Esc> Tela inicial <TAB>Dívidas |Alt F5=Tela auxiliar"_cp);
    case 6: return "<Esc> Tela inicial <TAB>Local <SHIFT+TAB>Bens Alt F5=Tela Auxiliar";
    case 13: return "Anote dados repetitivos do livro caixa - Ctrl Enter transfere a linha";
    case 14: return "Alt F2=Tela Auxiliar Alt O=Ordena Alt+ mais ordem (ALT 2 inicio ALT 3 fim do SubTotal)";
    default: return {};
  }
}

}  // namespace kx::entry
