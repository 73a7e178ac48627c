#include "ui/menu.h"

#include <gtest/gtest.h>

#include "base/cp850.h"
#include "ui/frame.h"
#include "ui/harness.h"
#include "ui/keys.h"

namespace kx::ui {
namespace {

std::string cp(const char* utf8) { return cp850::from_utf8(utf8); }

TEST(MenuHotKeys, ASharedLetterMovesToTheNextItemAndAUniqueOneChooses) {
  const struct {
    const char* keys;
    int chosen;
  } cases[] = {
      {"<Alt-O>L", 1002},               // unique: chosen at once
      {"<Alt-O>S<Down><Enter>", 1005},  // Senha (a submenu) is only highlighted...
      {"<Alt-O>SS<Enter>", 1006},       // ...the second S reaches cadastro SELIC
      {"<Alt-O>SSS<Right><Enter>", 1004},  // a third S goes round to Senha again
      {"<Alt-O>pp<Enter>", 1008},       // lower case too: Mudar CPF, then copia Parte
      {"<Alt-O>V<Down><Down>V<Enter>", 1009},  // from elsewhere: the next V below
      {"<Alt-O>R", 1010},               // the other R item is disabled: R is unique
  };
  for (const auto& c : cases) {
    ScreenHarness h;
    h.frame.QZBASELSETUP();
    std::vector<int> chosen;
    LDialog& main = h.frame.LWINDOWMAIN();
    auto record = [&](LMenuItem& item, LDialog&) {
      chosen.push_back(item.nSequence);
      main.end();
    };
    LMenu& m = main.menu();
    m.subMenu(cp("&Opções"));                        // 1001
    m.menuItem("&Local de trabalho", record);        // 1002
    m.subMenu("&Senha");                             // 1003
    m.menuItem("Coloca a senha na entrada", record);  // 1004
    m.endMenu();
    m.menuItem("&Valores a Cobrar", record);         // 1005
    m.menuItem("cadastro &SELIC", record);           // 1006
    m.menuItem("Mudar C&PF", record);                // 1007
    m.menuItem(cp("copia &Parte declaração"), record);  // 1008
    m.menuItem(cp("&Ver Atualização"), record);      // 1009
    m.menuItem("&Reindexar Dados", record);          // 1010
    m.menuItem("&Recupera", record, false);          // 1011
    m.endMenu();
    m.create();
    h.type(c.keys);
    h.frame.LACTIVATE(false);
    EXPECT_EQ(chosen, std::vector<int>{c.chosen}) << c.keys;
  }
}

TEST(MenuStatusLine, TheHighlightedItemsTextIsShownAndTheBarsOwnComesBack) {
  ScreenHarness h;
  h.frame.QZBASELSETUP();
  LDialog& main = h.frame.LWINDOWMAIN();
  // The first part is an action: it must come back as an action, not as its last text.
  std::string ready = "Pronto";
  LStatusBar& bar = main.sbDraw({});
  bar.partAdd([&] { return ready; }, 40);
  bar.partAdd("F1=Ajuda");
  main.setTimer(1);
  LMenu& m = main.menu();
  m.subMenu("&Declaracao");
  m.menuItem("&Abre", [](LMenuItem&, LDialog&) {}).cMessage = cp("Abre a declaração");
  m.menuItem("&Nada", [](LMenuItem&, LDialog&) {});  // no status text
  m.menuItem("&Fim", [](LMenuItem&, LDialog&) {}).cMessage = "Termina";
  m.endMenu();
  m.create();
  std::vector<std::string> status;
  h.terminal.on_key = [&](const Event&) { status.push_back(h.text(kStatusRow, 0, 40)); };
  h.type("<Alt-D><Down><Down><Esc><Esc>");
  h.frame.LACTIVATE(true);
  ready = "Outro";
  h.frame.tick();
  for (auto& s : status) s.erase(s.find_last_not_of(' ') + 1);
  EXPECT_EQ(status, (std::vector<std::string>{"Pronto", "Abre a declaração", "Pronto", "Termina",
                                              "Pronto"}));
  EXPECT_EQ(h.text(kStatusRow, 0, 5), "Outro");
  EXPECT_EQ(h.text(kStatusRow, 41, 8), "F1=Ajuda");
}

TEST(MenuColours, SixPairsInTheirRolesAndEmptyPairsKeepTheDefaults) {
  MenuColours c = menu_colours("GR+/B,W/R+,W+/B,BG/B,N/W,R/B");
  EXPECT_EQ(c.item, 0x1E);
  EXPECT_EQ(c.selected, 0x4F);
  EXPECT_EQ(c.hot, 0x1F);
  EXPECT_EQ(c.selected_hot, 0x13);
  EXPECT_EQ(c.disabled, 0x70);
  EXPECT_EQ(c.border, 0x14);
  MenuColours partial = menu_colours("GR+/B,,W+/B");
  EXPECT_EQ(partial.item, 0x1E);
  EXPECT_EQ(partial.selected, LMenu::kSelectedAttr);
  EXPECT_EQ(partial.hot, 0x1F);
  EXPECT_EQ(partial.disabled, LMenu::kDisabledAttr);
}

}  // namespace
}  // namespace kx::ui
