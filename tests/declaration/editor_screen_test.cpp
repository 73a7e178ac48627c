/*
 * Drives DeclarationEditor through DECLARA with scripted keys on the screen harness and a
 * FakeServices store. Each test checks which entry screens open, how many saves, discards, loads
 * and hand-overs happen, and what is drawn. The fixture replaces the screen runner with a lambda.
 * That lambda records each (screen, sub) pair and returns the next ending key from a queue, first
 * moving the virtual clock by that entry's minutes so timed saves can fire. Menu and prompt keys
 * are queued with fx.h.type before edit or DECLARA runs, and globals such as OPCAO_1, TEMP_SAL and
 * OPTTRAN pick the command and settings. Tests that loop over cases build a fresh FakeServices and
 * editor per case so counts don't carry over.
 */
#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "../support/session_fixture.h"
#include "declaration/editor.h"
#include "editor_fake.h"
#include "ui/colour.h"
#include "ui/keys.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using testing::FakeServices;

// An editor over a session on the screen harness; the entry screens are a script of ending
// keys, each optionally letting time pass first.
class EditorScreen : public ::testing::Test {
 protected:
  EditorScreen() : fx(false) {
    fx.h.frame.QZBASELSETUP();
    editor.set_screen_runner([this](int screen, int sub) {
      shown.emplace_back(screen, sub);
      // An empty queue fails the test, but the runner still returns Esc so the editor can unwind
      // instead of looping on an unanswered screen.
      if (ends.empty()) ADD_FAILURE() << "no ending key left for screen " << screen;
      auto [minutes, k] = ends.empty() ? std::pair{0, int{key::kEsc}} : ends.front();
      if (!ends.empty()) ends.pop_front();
      // The minutes are widened to 64 bits before scaling; 16 minutes advance the clock by 960000
      // ms before the key is returned, so the editor sees that time as spent on the screen.
      fx.h.clock.advance_ms(int64_t{minutes} * 60000);
      return k;
    });
  }
  void edit(Origin origin = Origin::existing) {
    fx.globals.OPCAO_1 = 11;
    // Queues the answer to the CPF prompt that DECLARA asks first; the case with commands 12, 13
    // and 61 expects the queue to be empty afterwards.
    data.prompts.push_back({"12345678909", origin, false});
    editor.DECLARA();
  }

  kx::testing::SessionFixture fx;
  FakeServices data;
  // Declared after fx and data because members are initialised in declaration order and this
  // initialiser uses both.
  DeclarationEditor editor{fx.session, data};
  std::deque<std::pair<int, int>> ends;  // minutes spent, ending key
  std::vector<std::pair<int, int>> shown;
};

TEST_F(EditorScreen, NewTaxpayerStartsOnIdentificationAndTabGoesToScreenOne) {
  // Tab ends screen 6/61 and goes on to screen 1, Tab again goes on to screen 2, and Esc ends that
  // one.
  ends = {{0, key::kTab}, {0, key::kTab}, {0, key::kEsc}};
  // The "&Iden." menu is open: Enter chooses Identificação; back in the bar Alt-T saves.
  fx.h.type("<Enter><Alt-T>");
  edit(Origin::new_taxpayer);
  EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{6, 61}, {1, 11}, {2, 21}}));
  EXPECT_EQ(data.saves, std::vector<int>{1});
  EXPECT_EQ(data.discards, 0);
}

TEST_F(EditorScreen, TheWindowIsTitledWithTheMaskedCpfAndName) {
  ends = {{0, key::kEsc}};
  fx.h.type("<Enter>");
  // Replaces the fixture runner so the drawn window can be inspected while a screen is open;
  // SAI_DA_DEC(111) called from inside ends the editing with the single save expected below.
  editor.set_screen_runner([this](int, int) {
    EXPECT_NE(fx.h.row_text(0).find("CPF:123.456.789-09 - ANA SILVA"), std::string::npos)
        << fx.h.dump();
    EXPECT_NE(fx.h.row_text(1).find("1=PJ 2=PF 3=Ise 4=Pgto 5=Bem 6=Iden 7=Cal 8=GCap 9=RVar "
                                    "10=Balan 11=notas 12=MVN"),
              std::string::npos);
    editor.SAI_DA_DEC(111);
    return 0;
  });
  edit();
  EXPECT_EQ(data.saves, std::vector<int>{1});
}

TEST_F(EditorScreen, FullScreenModeMakesTheMainMenuInertWhileEditing) {
  fx.globals.OPCIRPF = "N";
  bool inert = false;
  fx.h.type("<Enter>");
  editor.set_screen_runner([&](int, int) {
    // Sampled while a screen runs; the flag must be set during editing and cleared once DECLARA
    // returns.
    inert = fx.globals.LESTOUNADECL;
    editor.SAI_DA_DEC(111);
    return 0;
  });
  edit();
  EXPECT_TRUE(inert);
  EXPECT_FALSE(fx.globals.LESTOUNADECL);
}

TEST_F(EditorScreen, AltWSavesOnlyWhenIntermediateSavesAreOn) {
  // Each save appends 0 or 1 to saves; as these cases expect, Alt-W adds a 0 only for TEMP_SAL 0
  // and 15, and the final Alt-T always adds a 1.
  const std::pair<int, std::vector<int>> cases[] = {
      {0, {0, 1}}, {15, {0, 1}}, {98, {1}}, {99, {1}}};
  for (const auto& [every, saves] : cases) {
    FakeServices d;
    DeclarationEditor e{fx.session, d};
    fx.globals.TEMP_SAL = every;
    fx.globals.OPCAO_1 = 11;
    d.prompts.push_back({"12345678909", Origin::existing, false});
    fx.h.type("<Esc><Alt-W><Alt-T>");
    e.DECLARA();
    EXPECT_EQ(d.saves, saves) << "TEMP_SAL " << every;
  }
}

TEST_F(EditorScreen, ScreensSaveAutomaticallyAfterTempSalMinutes) {
  const struct {
    int every, minutes;
    std::vector<int> saves;
  } cases[] = {{15, 16, {0, 1}}, {15, 14, {1}}, {0, 16, {1}}, {99, 200, {1}}};
  for (const auto& c : cases) {
    // data is shared across the cases here, so its saves are cleared each time; shown is not
    // checked.
    data.saves.clear();
    fx.globals.TEMP_SAL = c.every;
    ends = {{c.minutes, key::kEsc}};
    fx.h.type("<Esc><F1><Alt-T>");
    edit();
    EXPECT_EQ(data.saves, c.saves) << c.every << " / " << c.minutes;
  }
}

TEST_F(EditorScreen, AProtectedStatusSavesNothingAndLeavingDiscards) {
  data.v.set("ESTATUS", Decimal(0));
  fx.globals.STATRAVA = 0;
  // With ESTATUS 0 and STATRAVA 0, Alt-W and Alt-T each show a box that Enter dismisses, nothing
  // is saved, and leaving counts one discard.
  fx.h.type("<Esc><Alt-W><Enter><Alt-T><Enter>");
  edit();
  EXPECT_TRUE(data.saves.empty());
  EXPECT_EQ(data.discards, 1);
}

TEST_F(EditorScreen, TerminaADeclaracaoHasThreeAnswers) {
  const struct {
    const char* script;
    std::vector<int> saves;
    int discards;
  } cases[] = {
      {"<Esc><Alt-J>F<Enter>", {1}, 0},
      {"<Esc><Alt-J>F<Right><Right><Enter>", {}, 1},
      {"<Esc><Alt-J>F<Right><Enter><Alt-T>", {1}, 0},  // Não: back in the declaration
  };
  for (const auto& c : cases) {
    FakeServices d;
    DeclarationEditor e{fx.session, d};
    fx.globals.OPCAO_1 = 11;
    d.prompts.push_back({"12345678909", Origin::existing, false});
    fx.h.type(c.script);
    e.DECLARA();
    EXPECT_EQ(d.saves, c.saves) << c.script;
    EXPECT_EQ(d.discards, c.discards) << c.script;
  }
}

TEST_F(EditorScreen, AFailedSaveKeepsTheOperatorInTheDeclaration) {
  // Consumed one per save: the first Alt-T fails and the second succeeds, and both attempts are
  // recorded.
  data.save_results = {false, true};
  ends = {{0, key::kEsc}};
  // Alt-T: the save fails, the message is shown; F2 shows a screen, so the declaration is
  // still open; Alt-T again saves.
  fx.h.type("<Esc><Alt-T><Enter><F2><Alt-T>");
  edit();
  EXPECT_EQ(data.saves, (std::vector<int>{1, 1}));
  // The failed save does not reload the declaration, so only the opening load is counted.
  EXPECT_EQ(data.loads.size(), 1u);
  EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{2, 21}}));
}

TEST_F(EditorScreen, AltHStopsAndRestartsTheEditingClock) {
  fx.h.type("<Esc><Alt-H><Alt-H><Alt-T>");
  edit();
  // Each Alt-H toggles the editing clock: the first stops it (true), the second restarts it
  // (false).
  EXPECT_EQ(data.clock_stops, (std::vector<bool>{true, false}));
}

TEST_F(EditorScreen, OtherCommandsAreNotAvailableYet) {
  for (int command : {12, 13, 61}) {
    FakeServices d;
    DeclarationEditor e{fx.session, d};
    fx.globals.OPCAO_1 = command;
    d.prompts.push_back({"12345678909", Origin::existing, false});
    fx.h.type("<Enter>");
    e.DECLARA();
    // For every one of these commands the CPF prompt is still answered and remembered in ULT_CPF,
    // with no save.
    EXPECT_EQ(fx.globals.ULT_CPF, "12345678909");
    EXPECT_EQ(d.prompts.size(), 0u);
    EXPECT_TRUE(d.saves.empty());
  }
}

TEST_F(EditorScreen, EstateAndDepartureItemsFollowTheDeclarationsOwnValues) {
  const struct {
    const char* estate;     // DECFINAL of the declaration
    const char* departure;  // DECSAIDA
    const char* item;       // keys that choose the item
    std::vector<std::pair<int, int>> shown;
    const char* refusal;    // part of the message, "" when the item is allowed
  } cases[] = {
      {"S", "N", "<Alt-P>H", {{4, 45}}, ""},
      {"N", "N", "<Alt-P>H", {}, "Herdeiros só em declaração final de espólio"},
      {"S", "N", "<Alt-B>I", {}, "ter mais os rendimentos do conjugue"},
      {"N", "N", "<Alt-B>I", {{5, 56}}, ""},
      {"N", "S", "<Alt-B>E", {}, "Declaração de saída definitiva do país"},
      {"S", "N", "<Alt-B>E", {{5, 57}}, ""},
      {"S", "N", "<Alt-B>S", {}, "ser uma de Saída definitiva"},
      {"N", "S", "<Alt-B>S", {{5, 58}}, ""},
  };
  std::string seen;
  // Every key snapshots all rows, so a message that is gone by the end is still found in seen.
  fx.h.terminal.on_key = [&](const ui::Event&) {
    for (int row = 0; row < ui::kRows; ++row) seen += fx.h.row_text(row) + "\n";
  };
  for (const auto& c : cases) {
    bool refused = *c.refusal != '\0';
    data.v.set("DECFINAL", std::string(c.estate));
    data.v.set("DECSAIDA", std::string(c.departure));
    // The spouse values start non-empty so that dropping them can be seen below.
    data.v.set("I9_4", std::string("S"));
    data.v.set("I9_5", std::string("S"));
    data.v.set("I13_1C", Decimal(100));
    data.v.set("I13_5C", Decimal(500));
    seen.clear();
    shown.clear();
    ends = {{0, key::kEsc}};
    // A refused item opens no screen, so no ending key is queued; a runner call would then fail
    // the test.
    if (refused) ends.clear();
    // The extra Enter dismisses the refusal message before Alt-T saves.
    fx.h.type(std::string("<Esc>") + c.item + (refused ? "<Enter>" : "") + "<Alt-T>");
    edit();
    EXPECT_EQ(shown, c.shown) << c.item << " " << c.estate << c.departure;
    if (refused) {
      EXPECT_NE(seen.find(c.refusal), std::string::npos) << c.item;
    } else {
      EXPECT_EQ(seen.find("Essa declaração está marcada"), std::string::npos) << c.item;
      EXPECT_EQ(seen.find("Herdeiros só"), std::string::npos) << c.item;
    }
    // Only 56 on a final declaration of an estate drops the spouse's values.
    bool dropped = refused && std::string(c.item) == "<Alt-B>I";
    EXPECT_EQ(data.v.text("I9_4"), dropped ? "N" : "S") << c.item;
    EXPECT_EQ(data.v.text("I9_5"), dropped ? "N" : "S") << c.item;
    EXPECT_EQ(data.v.number("I13_1C"), Decimal(dropped ? 0 : 100)) << c.item;
    EXPECT_EQ(data.v.number("I13_5C"), Decimal(dropped ? 0 : 500)) << c.item;
  }
}

TEST_F(EditorScreen, MenuItemsShowTheirStatusTextInTheMenuColours) {
  std::vector<std::string> status;
  unsigned char item = 0, hot = 0, selected = 0;
  fx.h.terminal.on_key = [&](const ui::Event& e) {
    std::string s = fx.h.row_text(ui::kStatusRow);
    // Trailing spaces are cut; on an all-blank row find_last_not_of gives npos, npos + 1 wraps to
    // 0, and erase leaves "", which is the third expected status.
    status.push_back(s.erase(s.find_last_not_of(' ') + 1));
    if (e.code != key::kDown) return;
    // The colours are read only on the Down key event; columns 9, 11 and 2 are the item, its hot
    // letter and the open item.
    item = fx.h.attr(ui::kMenuRow, 9);      // "p.Fis"
    hot = fx.h.attr(ui::kMenuRow, 11);      // its "F"
    selected = fx.h.attr(ui::kMenuRow, 2);  // "p.Jur", open
  };
  // The first menu is open on "rendimento do Titular"; Down; Esc; Alt-T.
  fx.h.type("<Down><Esc><Alt-T>");
  edit();
  EXPECT_EQ(status,
            (std::vector<std::string>{
                "Rendimentos tributados ou isentos do titular recebidos de Pessoa Jurídica",
                "(RRA) Rendimentos Tributáveis recebidos acumuladamente pelo titular", ""}));
  EXPECT_EQ(item, ui::standard_colour(fx.h.colours.COR_1_CLI));
  EXPECT_EQ(hot, ui::standard_colour(fx.h.colours.COR_ENCH_C));
  EXPECT_EQ(selected, ui::standard_colour(fx.h.colours.COR_ESC_CL));
}

TEST_F(EditorScreen, AnErrorWhileEditingIsShownAndTheDeclarationStaysOpen) {
  const struct {
    const char* failing;  // the service call that throws once
    const char* keys;     // ... that key reaches it; the box; F2 shows a screen; Alt-T saves
  } cases[] = {
      {"save 0", "<Esc><Alt-W><Enter><F2><Alt-T>"},
      {"store_summary", "<Esc><F1><Enter><F2><Alt-T>"},
      // The failed final save adds its own message that nothing was saved.
      {"save 1", "<Esc><Alt-T><Enter><Enter><F2><Alt-T>"},
  };
  std::string seen;
  fx.h.terminal.on_key = [&](const ui::Event&) {
    for (int row = 0; row < ui::kRows; ++row) seen += fx.h.row_text(row) + "\n";
  };
  for (const auto& c : cases) {
    // The named fake call throws once; "save 0" is the intermediate save and "save 1" the final
    // one, matching the 0 and 1 entries in saves.
    data.failing = {c.failing};
    data.saves.clear();
    data.loads.clear();
    shown.clear();
    seen.clear();
    ends = {{0, key::kEsc}};
    fx.h.type(c.keys);
    edit();
    EXPECT_NE(seen.find("Erro inesperado na declaração:"), std::string::npos) << c.failing;
    EXPECT_NE(seen.find("I13_08: 1e12"), std::string::npos) << c.failing;
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{2, 21}})) << c.failing;
    // Only the final successful save is recorded: a save that throws leaves no entry, unlike one
    // that returns false.
    EXPECT_EQ(data.saves, std::vector<int>{1}) << c.failing;
    EXPECT_EQ(data.loads.size(), 1u) << c.failing;
  }
}

TEST_F(EditorScreen, TheCalculationScreenWritesTheSingleRowsIntoTheirCopies) {
  // Becomes TAM_USO in the declaration's values, as checked at the end.
  data.size = 4321;
  // F6 shows 6; F7 shows 7, Tab goes on to 10.
  ends = {{0, key::kEsc}, {0, key::kTab}, {0, key::kEsc}};
  std::vector<std::vector<std::string>> stored;  // what was written by the time each screen ran
  editor.set_screen_runner([&](int screen, int sub) {
    shown.emplace_back(screen, sub);
    // Copies what has been stored so far, so the expectation shows that nothing is written before
    // screen 6 and the summary and registry rows are written before screen 7.
    stored.push_back(data.stored);
    auto k = ends.front().second;
    ends.pop_front();
    return k;
  });
  fx.h.type("<Esc><F6><F7><Alt-T>");
  edit();
  EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{6, 61}, {7, 71}, {10, 72}}));
  using V = std::vector<std::string>;
  EXPECT_EQ(stored, (std::vector<V>{{}, {"summary", "registry"}, {"summary", "registry"}}));
  EXPECT_EQ(data.v.number("TAM_USO"), Decimal(4321));
}

TEST_F(EditorScreen, TheIndexLineShowsTheScreenShownInItsThirdColour) {
  std::vector<std::string> current;
  bool others = true;
  editor.set_screen_runner([&](int, int) {
    std::string entry;
    for (int col = 0; col < ui::kCols; ++col) {
      // Collects the characters drawn in COR_TEL3 on row 1, which is the index entry of the screen
      // being shown.
      if (fx.h.attr(1, col) == fx.h.colours.COR_TEL3) entry += fx.h.text(1, col, 1);
    }
    current.push_back(entry);
    // "1=PJ": the number in COR_TEL1, the rest in COR_TEL2.
    others = others && fx.h.attr(1, 0) == fx.h.colours.COR_TEL1 &&
             fx.h.attr(1, 1) == fx.h.colours.COR_TEL2 && fx.h.attr(1, 3) == fx.h.colours.COR_TEL2;
    return int{key::kEsc};
  });
  // F7; the asset zoom (screen 22); the notes through their item, which refreshes the notes.
  fx.h.type("<Esc><F7><Alt-B>Z<Alt-I>N<Alt-T>");
  edit();
  EXPECT_EQ(current, (std::vector<std::string>{"7=Cal", "5=Bem", "11=notas"}));
  EXPECT_TRUE(others);
  EXPECT_EQ(data.notes_refreshed, 1);
}

// A final save hands the declaration over when OPTTRAN asks for it; a failed save never does.
TEST_F(EditorScreen, AFinalSaveHandsOverAsTheSettingsSay) {
  struct Case {
    int OPTTRAN, SOESTE, ESTATUS;
    bool saved, handed_over;
  };
  // Traced: OPTTRAN 0 never hands over; 1 hands over with ESTATUS 2; 2 hands over with ESTATUS 9
  // but not with 2; a failed save never hands over.
  const Case cases[] = {{0, 9, 9, true, false}, {1, 9, 2, true, true},  {2, 9, 9, true, true},
                        {2, 9, 2, true, false}, {1, 9, 2, false, false}};
  for (const Case& c : cases) {
    FakeServices d;
    DeclarationEditor e(fx.session, d);
    e.set_screen_runner([](int, int) { return int{key::kEsc}; });
    std::vector<std::string> handed;
    e.set_hand_over([&](const std::string& cpf) { handed.push_back(cpf); });
    fx.globals.OPTTRAN = c.OPTTRAN;
    fx.globals.SOESTE = c.SOESTE;
    fx.globals.OPCFIM = 1;
    d.v.set("ESTATUS", Decimal(c.ESTATUS));
    d.save_results = {c.saved};
    fx.globals.OPCAO_1 = 11;
    d.prompts.push_back({"12345678909", Origin::existing, false});
    // A failed save is told, then Alt-I leaves without saving.
    fx.h.type(c.saved ? "<Enter><Alt-T>" : "<Enter><Alt-T><Enter><Alt-I>");
    e.DECLARA();
    EXPECT_EQ(handed, c.handed_over ? std::vector<std::string>{"12345678909"}
                                    : std::vector<std::string>{})
        << c.OPTTRAN << " " << c.ESTATUS << " " << c.saved;
  }
}

TEST_F(EditorScreen, Command61LoadsThenHandsOver) {
  std::vector<std::string> handed;
  editor.set_hand_over([&](const std::string& cpf) { handed.push_back(cpf); });
  fx.globals.OPCAO_1 = 61;
  data.prompts.push_back({"12345678909", Origin::existing, false});
  // No keys are typed: command 61 loads and hands over without waiting on the editing menus.
  editor.DECLARA();
  EXPECT_EQ(data.loads, std::vector<std::string>{"12345678909"});
  EXPECT_EQ(handed, std::vector<std::string>{"12345678909"});
}

TEST_F(EditorScreen, EscAtTheCpfPromptEnds) {
  fx.globals.OPCAO_1 = 11;
  // No CPF answer is queued, and the test treats this as Esc at the prompt: nothing loads and the
  // in-declaration flag stays off.
  editor.DECLARA();
  EXPECT_TRUE(data.loads.empty());
  EXPECT_FALSE(fx.globals.LESTOUNADECL);
}

}  // namespace
}  // namespace kx::declaration
