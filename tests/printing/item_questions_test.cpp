// The questions of a print run by item, answered with keys: what each answer leaves for the run,
// and which answers end it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include "../declaration/taxpayer_fixture.h"
#include "printing/item_questions.h"

namespace kx::printing {
namespace {

// Each Case holds the item, model and page choices, the individual (nullopt where no question
// depends on one), the keys, whether the questions let the run go on, a check on the answers left,
// and a text that must appear.
class ItemQuestions : public declaration::testing::TaxpayerScreenTest {
 protected:
  struct Case {
    const char* name;
    int QUEIMP, QUEMOD, QUEPAG;
    std::optional<Individual> who;
    const char* script;
    bool goes_on;
    std::function<void(const RunAnswers&)> check;
    // An empty told checks no screen text.
    const char* told = "";
  };

  void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      screens.clear();
      // Each case starts from fresh answers, so nothing carries over except what the questions
      // keep in the globals.
      RunAnswers a;
      a.choices.QUEIMP = c.QUEIMP;
      a.choices.QUEMOD = c.QUEMOD;
      a.choices.QUEPAG = c.QUEPAG;
      f.h.type(c.script);
      // false means the answers ended the run, as with Esc or a refusal.
      EXPECT_EQ(ask_item_questions(f.session, a, c.who), c.goes_on) << c.name;
      // The script must be used up exactly, which proves how many questions were asked.
      EXPECT_TRUE(f.h.terminal.script_done()) << c.name << "\n" << f.h.dump();
      if (c.check) c.check(a);
      if (*c.told) EXPECT_TRUE(seen(c.told)) << c.name;
    }
  }
};

TEST_F(ItemQuestions, DeclarationPages) {
  const Individual any;
  run_cases({
      {"payments of a code range", 1, 1, 7, any, "N0512", true,
       [](const RunAnswers& a) {
         EXPECT_FALSE(a.choices.pages.CSOPAG);
         EXPECT_EQ(a.choices.pages.NDESINI, 5);
         EXPECT_EQ(a.choices.pages.NDESFIM, 12);
       },
       "Imprime os pagamentos do código"},
      {"every payment", 2, 1, 7, any, "S", true,
       [](const RunAnswers& a) { EXPECT_TRUE(a.choices.pages.CSOPAG); }},
      // 5 is no asset code: refused and asked again.
      {"assets from code 1 to 11", 1, 1, 8, any, "N050111", true,
       [](const RunAnswers& a) {
         EXPECT_FALSE(a.choices.pages.CSOPAG);
         EXPECT_EQ(a.choices.pages.NDESINI, 1);
         EXPECT_EQ(a.choices.pages.NDESFIM, 11);
       }},
      {"page 17, expenses only", 1, 1, 6, any, "<Right><Enter>", true,
       [](const RunAnswers& a) { EXPECT_EQ(a.choices.pages.page17, 2); }},
      {"the whole declaration asks nothing", 1, 1, 1, any, "", true, {}},
  });
}

TEST_F(ItemQuestions, TheCodeRangeIsKeptFromOneRunToTheNext) {
  const Individual any;
  // Builds a check that the answers hold the range from first to last.
  const auto range = [](int first, int last) {
    return [=](const RunAnswers& a) {
      EXPECT_EQ(a.choices.pages.NDESINI, first);
      EXPECT_EQ(a.choices.pages.NDESFIM, last);
    };
  };
  run_cases({
      {"the first run offers 1 to 99", 1, 1, 7, any, "N<Enter><Enter>", true, range(1, 99)},
      {"a range answered", 1, 1, 7, any, "N0512", true, range(5, 12)},
      {"the next run offers it again", 2, 1, 7, any, "N<Enter><Enter>", true, range(5, 12)},
  });
  // The last range answered is kept in the globals, and that is what the third run offers.
  EXPECT_EQ(f.globals.NDESINI, 5);
  EXPECT_EQ(f.globals.NDESFIM, 12);
}

TEST_F(ItemQuestions, RuralMonthsOffsetStatusAndUser) {
  // Only the first member of Individual is set, which the cases below use as "has rural activity".
  const Individual rural{true}, urban{false};
  const auto months = [](int first, int last, bool advance, bool carry) {
    return [=](const RunAnswers& a) {
      EXPECT_EQ(a.months.MES_INIC, first);
      EXPECT_EQ(a.months.MES_FINAL, last);
      EXPECT_EQ(a.months.AVANCA_PAG, advance);
      EXPECT_EQ(a.months.CALC_SALD, carry);
    };
  };
  run_cases({
      {"rural pages of one without rural activity", 3, 1, 1, urban, "<Enter>", false, {},
       "Contribuinte sem atividade rural"},
      {"rural pages of one with it", 3, 1, 1, rural, "", true, {}},
      {"rural cash book without rural activity", 4, 1, 1, urban, "<Enter>", false, {},
       "Sem atividade rural para o Livro caixa"},
      {"cash book, a range of months", 10, 1, 1, std::nullopt, "<Right><Right><Enter>0306SN",
       true, months(3, 6, true, false)},
      {"cash book, one month", 10, 1, 1, std::nullopt, "<Right><Enter>04S", true,
       months(4, 4, true, true)},
      // A range is asked about pages even when it holds one month.
      {"cash book, a range of one month", 10, 1, 1, std::nullopt,
       "<Right><Right><Enter>0303NN", true, months(3, 3, false, false)},
      {"rural cash book, all months and the summary", 4, 1, 1, rural, "<Enter>NS", true,
       [&](const RunAnswers& a) {
         months(1, 12, false, false)(a);
         EXPECT_TRUE(a.months.IMPR_RESU);
       }},
      {"cash book given up", 10, 1, 1, std::nullopt, "<Esc>", false, {}},
      {"slips on pre-printed paper", 5, 3, 1, std::nullopt, "07", true,
       [](const RunAnswers& a) { EXPECT_EQ(a.NDESLOC, 7); },
       "Informe deslocamento vertical:"},
      {"slips on plain paper ask nothing", 5, 1, 1, std::nullopt, "", true, {}},
      {"notes of every status", 9, 1, 1, std::nullopt, "<Enter>", true,
       [](const RunAnswers& a) { EXPECT_FALSE(a.status_range); }},
      // A last status below the first is refused and asked again.
      {"notes of a status range", 9, 1, 1, std::nullopt, "<Right><Enter>050207", true,
       [](const RunAnswers& a) {
         EXPECT_TRUE(a.status_range);
         EXPECT_EQ(a.STAT_INIC, 5);
         EXPECT_EQ(a.STAT_FINAL, 7);
       }},
      {"notes given up", 9, 1, 1, std::nullopt, "<Esc>", false, {}},
      {"one user's report", 15, 1, 1, std::nullopt, "Njoao<Enter>", true,
       [](const RunAnswers& a) { EXPECT_EQ(a.user, "JOAO"); }},
  });
}

TEST_F(ItemQuestions, TheLetterMustExistAndStayInTheProgramFolder) {
  // The letter is written into the program folder before the cases, so "aviso" can find it.
  std::ofstream(f.globals.ARQDEF + "AVISO.TXT") << "Prezado cliente";
  run_cases({
      {"a letter of the folder", 8, 1, 1, std::nullopt, "aviso<Enter>", true,
       [](const RunAnswers& a) { EXPECT_EQ(a.letter, "AVISO.TXT"); },
       "Tecle F1 para ver as cartas disponíveis"},
      {"a missing letter", 8, 1, 1, std::nullopt, "convite<Enter><Enter>", false, {},
       "Carta não encontrada!"},
      {"a name leaving the folder", 8, 1, 1, std::nullopt, "../aviso<Enter><Enter>", false, {},
       "Nome inválido"},
      {"no name", 8, 1, 1, std::nullopt, "<Enter>", false, {}},
  });
}

}  // namespace
}  // namespace kx::printing
