// The real terminal back end inside tmux: keys, colours, box characters, the menu bar and the
// notice of a terminal that is too small.
#include <gtest/gtest.h>

#include <string>

#include "tmux.h"

namespace {

using kx::e2e::kaprix_on;
using kx::e2e::Tmux;
using kx::e2e::TmuxTest;

TEST_F(TmuxTest, KeysComeThroughWithTheirNumbers) {
  Tmux t(KX_PROBE, 80, 27);
  ASSERT_TRUE(t.wait_for("PRONTO")) << t.screen();
  const std::pair<const char*, const char*> cases[] = {
      {"F1", "Tecla: F1\n"},         {"F2", "Tecla: F2\n"},         {"F10", "Tecla: F10\n"},
      {"F12", "Tecla: F12\n"},       {"C-c", "Tecla: Ctrl-C\n"},    {"NPage", "Tecla: PgDn\n"},
      {"PPage", "Tecla: PgUp\n"},    {"C-s", "Tecla: Ctrl-S\n"},    {"C-q", "Tecla: Ctrl-Q\n"},
      {"C-j", "Tecla: Ctrl-Enter\n"}, {"BTab", "Tecla: Shift-Tab\n"}, {"M-w", "Tecla: Alt-W\n"},
      {"M-i", "Tecla: Alt-I\n"},     {"Up", "Tecla: Up\n"},         {"Enter", "Tecla: Enter\n"},
      {"-l ç", "Tecla: ç\n"},        {"BSpace", "Tecla: Backspace\n"}, {"C-Left", "Tecla: Ctrl-Left\n"},
  };
  // The name is written on row 10 (tmux drops the blanks after it).
  for (auto [keys, shown] : cases) {
    t.keys(keys);
    EXPECT_TRUE(t.wait_for(shown)) << keys << "\n" << t.screen();
  }
}

TEST_F(TmuxTest, BoxCharactersAccentsAndColours) {
  Tmux t(KX_PROBE, 80, 27);
  ASSERT_TRUE(t.wait_for("PRONTO")) << t.screen();
  std::string text = t.screen();
  EXPECT_NE(text.find("┌────"), std::string::npos) << text;
  EXPECT_NE(text.find("Olá ÇÃ ■ ░▒▓ Não"), std::string::npos) << text;
  EXPECT_NE(text.find(" Declaração"), std::string::npos) << text;
  // The window text is bright yellow on blue ("GR+/B"); the screen fill bright white on blue.
  std::string colours = t.screen(true);
  EXPECT_NE(colours.find("\x1b[97m\x1b[44m"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[93mOlá"), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[30m\x1b[47mPRONTO"), std::string::npos) << colours;  // "N/W"
}

TEST_F(TmuxTest, MenuBarOpensFromTheKeyboard) {
  Tmux t(KX_PROBE, 80, 27);
  ASSERT_TRUE(t.wait_for("PRONTO")) << t.screen();
  t.keys("M-d");
  ASSERT_TRUE(t.wait_for("│ Abre")) << t.screen();
  t.keys("Enter");
  EXPECT_TRUE(t.wait_for("Menu: 1002")) << t.screen();
}

TEST_F(TmuxTest, ASmallTerminalShowsANoticeUntilItGrows) {
  Tmux t(KX_PROBE, 70, 20);
  ASSERT_TRUE(t.wait_for("KAPRIX precisa de um terminal de 27 linhas por 80 colunas.")) << t.screen();
  t.keys("F1");  // not taken while the screen cannot be seen
  t.resize(80, 27);
  ASSERT_TRUE(t.wait_for("PRONTO")) << t.screen();
  EXPECT_EQ(t.screen().find("Tecla: F1"), std::string::npos);
  EXPECT_NE(t.screen().find("┌"), std::string::npos);
}

TEST_F(TmuxTest, ASecondCopyUnderTheSameTerminalEndsWhileTheFirstGoesOn) {
  kx::os::testing::TempFolder tmp;
  kx::e2e::install(tmp);
  Tmux first(kaprix_on(tmp, "first.sh"), 80, 27);
  first.keys("Escape");  // the exit question shows that the first copy reached its main loop
  ASSERT_TRUE(first.wait_for("Confirma saída do programa?", 10000)) << first.screen();
  first.keys("n");

  Tmux second(kaprix_on(tmp, "second.sh"), 80, 27);
  // The folder list stays held by the first copy: after its wait the second tells it.
  ASSERT_TRUE(second.wait_for("DIRET07.DBF não está disponível", 15000)) << second.screen();
  second.keys("Enter");
  ASSERT_TRUE(second.wait_for("O programa KAPRIX no terminal 07 está em uso")) << second.screen();
  second.keys("Enter");

  first.keys("Escape");
  EXPECT_TRUE(first.wait_for("Confirma saída do programa?")) << first.screen();
  first.keys("s");
}

}  // namespace
