// Keys read by the program itself, whatever TERM says: `kaprix keys` and the program's own
// screens inside tmux under the TERM values offices use (tmux sends its own sequences, which
// those entries do not describe), pastes, a resize over a message box, the terminal's modes at
// every end, and the frames of a locale that is not UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "tmux.h"

namespace {

using kx::e2e::kaprix_on;
using kx::e2e::run;
using kx::e2e::Tmux;
using kx::e2e::TmuxTest;

constexpr const char* kTerms[] = {"xterm-256color", "screen", "linux", "vt220"};
constexpr int64_t kStart = 15000;  // a start-up may wait on tables for a while on a busy machine

std::string environment(const std::string& term, const std::string& lang = "C.UTF-8") {
  return "export TERM=" + term + " LANG=" + lang;
}

TEST_F(TmuxTest, KeysReachTheTerminalCheckWithTheirNamesUnderEveryTerm) {
  kx::os::testing::TempFolder tmp;
  // Each row differs from the one before, so that every key is seen to arrive.
  const std::pair<const char*, const char*> cases[] = {
      {"Home", "Tecla: Home (1)\nBytes: 1B 5B 31 7E\n"},
      {"End", "Tecla: End (6)\n"},
      {"PPage", "Tecla: PgUp (18)\n"},
      {"F1", "Tecla: F1 (28)\nBytes: 1B 4F 50\n"},
      {"F10", "Tecla: F10 (-9)\n"},
      {"M-i", "Tecla: Alt-I (279)\n"},
      {"M-F1", "Tecla: Alt-F1 (-30)\n"},
      {"C-Right", "Tecla: Ctrl-Right (2)\n"},
      {"S-F3", "Tecla: Shift-F3 (-12)\n"},
      // The forms of other terminals: the Linux console's F1, PuTTY's F1, Alt as an ESC before
      // F1, an unknown sequence (nothing arrives), the rxvt Ctrl-Home.
      {"-H 1b 5b 5b 41", "Tecla: F1 (28)\nBytes: 1B 5B 5B 41\n"},
      {"-H 1b 5b 31 31 7e", "Tecla: F1 (28)\nBytes: 1B 5B 31 31 7E\n"},
      {"-H 1b 1b 4f 50", "Tecla: Alt-F1 (-30)\nBytes: 1B 1B 4F 50\n"},
      {"-H 1b 5b 39 39 7e 1b 5b 37 5e", "Tecla: Ctrl-Home (29)\nBytes: 1B 5B 37 5E\n"},
  };
  for (const char* term : kTerms) {
    Tmux t(kaprix_on(tmp, "keys.sh", "keys", environment(term)), 80, 27);
    ASSERT_TRUE(t.wait_for("Teste de teclas: Esc duas vezes termina")) << term << "\n" << t.screen();
    for (auto [keys, shown] : cases) {
      t.keys(keys);
      EXPECT_TRUE(t.wait_for(shown)) << term << " " << keys << "\n" << t.screen();
    }
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for("Tecla: Esc (27)")) << term;
    t.keys("Escape");
    EXPECT_TRUE(t.wait_for_end()) << term << "\n" << t.screen();
  }
}

TEST_F(TmuxTest, APasteAndAClickInTheTerminalCheck) {
  kx::os::testing::TempFolder tmp;
  Tmux t(kaprix_on(tmp, "keys.sh", "keys", environment("xterm-256color")), 80, 27);
  ASSERT_TRUE(t.wait_for("Teste de teclas")) << t.screen();
  t.keys("F2");
  ASSERT_TRUE(t.wait_for("Tecla: F2 (-1)\nBytes: 1B 4F 51\n")) << t.screen();
  // The line break is text (shown as its glyph): no Enter arrives, rows 10 and 11 stay.
  t.paste("\"$(printf 'Olá\\nS')\"");
  ASSERT_TRUE(t.wait_for("Tecla: F2 (-1)\nBytes: 1B 4F 51\nColado: Olá♪S\n")) << t.screen();
  t.bytes("1b 5b 3c 30 3b 31 31 3b 34 4d");  // SGR: the left button at column 11, line 4
  EXPECT_TRUE(t.wait_for("Clique: linha 2, coluna 10, botão 1")) << t.screen();
}

TEST_F(TmuxTest, MouseAndPasteReportingEndWithTheProgramWhateverEndsIt) {
  kx::os::testing::TempFolder tmp;
  for (bool by_signal : {false, true}) {
    Tmux t(kaprix_on(tmp, "keys.sh", "keys", environment("xterm-256color")), 80, 27);
    t.keep_when_ended();
    ASSERT_TRUE(t.wait_for("Teste de teclas")) << t.screen();
    EXPECT_EQ(t.pane("#{mouse_sgr_flag}#{mouse_standard_flag}"), "11");
    if (by_signal) {
      run("kill -TERM " + t.pane("#{pane_pid}"));
    } else {
      t.keys("Escape");
      ASSERT_TRUE(t.wait_for("Tecla: Esc"));
      t.keys("Escape");
    }
    // Without the program's own ending the modes would stay as it left them.
    ASSERT_TRUE(t.wait_for_pane("#{pane_dead}", "1")) << by_signal << "\n" << t.screen();
    EXPECT_EQ(t.pane("#{mouse_sgr_flag}#{mouse_standard_flag}#{alternate_on}"), "000") << by_signal;
  }
}

class ProgramKeysTest : public TmuxTest {
 protected:
  void SetUp() override {
    TmuxTest::SetUp();
    if (IsSkipped()) return;
    kx::e2e::install(tmp);
    int status = -1;
    const std::string folder = tmp / "Kaprix";
    run(std::string("'") + KX_KAPRIX + "' generate --folder '" + folder + "' --count 2 --seed 7 >/dev/null",
        &status);
    ASSERT_EQ(status, 0);
    const std::string list = run(std::string("'") + KX_KAPRIX + "' list --folder '" + folder + "'");
    const std::string cpf = list.substr(list.find('\n') + 1, 11);
    shown_cpf = cpf.substr(0, 3) + "." + cpf.substr(3, 3) + "." + cpf.substr(6, 3) + "-" + cpf.substr(9);
  }
  kx::os::testing::TempFolder tmp;
  std::string shown_cpf;  // the first taxpayer's, as the CPF prompt shows it
};

TEST_F(ProgramKeysTest, HomeF1F10AndAPasteWorkInTheProgramUnderEveryTerm) {
  for (const char* term : kTerms) {
    Tmux t(kaprix_on(tmp, "program.sh", "07", environment(term)), 80, 27);
    ASSERT_TRUE(t.wait_for("Terminal 07", kStart)) << term << "\n" << t.screen();
    t.keys("M-i");
    ASSERT_TRUE(t.wait_for("F1=Nome F2=CPF")) << term << "\n" << t.screen();
    // Home keeps the prompt open: the CPF pasted after it lands in the prompt's field.
    t.keys("Home");
    t.paste(shown_cpf);
    ASSERT_TRUE(t.wait_for("│ " + shown_cpf + " ")) << term << "\n" << t.screen();
    t.keys("F1");
    ASSERT_TRUE(t.wait_for("Nome do Contribuinte")) << term << "\n" << t.screen();
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for_gone("Nome do Contribuinte")) << term << "\n" << t.screen();
    t.keys("Enter");  // the declaration opens on the pull-down of its first option
    ASSERT_TRUE(t.wait_for("rendimento do Titular", kStart)) << term << "\n" << t.screen();
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for("CPF:" + shown_cpf)) << term << "\n" << t.screen();
    t.keys("F10");
    ASSERT_TRUE(t.wait_for("R E C E I T A S")) << term << "\n" << t.screen();
    // Leaves the declaration (Alt-T), the CPF prompt and the program, so that the next start
    // finds nothing left open.
    t.keys("M-t");
    ASSERT_TRUE(t.wait_for_gone("R E C E I T A S")) << term << "\n" << t.screen();
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for_gone("F1=Nome F2=CPF")) << term << "\n" << t.screen();
    t.keys("Escape");
    ASSERT_TRUE(t.wait_for("Confirma saída do programa?")) << term << "\n" << t.screen();
    t.keys("s");
    EXPECT_TRUE(t.wait_for_end()) << term << "\n" << t.screen();
  }
}

TEST_F(ProgramKeysTest, AResizeDuringAMessageBoxRedrawsIt) {
  Tmux t(kaprix_on(tmp, "program.sh", "07", environment("xterm-256color")), 80, 27);
  ASSERT_TRUE(t.wait_for("Terminal 07", kStart)) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.wait_for("Confirma saída do programa?")) << t.screen();
  t.resize(70, 20);
  ASSERT_TRUE(t.wait_for("KAPRIX precisa de um terminal de 27 linhas por 80 colunas.")) << t.screen();
  t.resize(100, 30);
  ASSERT_TRUE(t.wait_for("Confirma saída do programa?")) << t.screen();
  EXPECT_NE(t.screen().find("USUARIO DO TERMINAL 07"), std::string::npos) << t.screen();
  t.keys("n");  // the box still takes its keys
  ASSERT_TRUE(t.wait_for_gone("Confirma saída do programa?")) << t.screen();
}

TEST_F(ProgramKeysTest, FramesAndAccentsShowUnderTheCLocale) {
  Tmux t(kaprix_on(tmp, "program.sh", "07", environment("xterm-256color", "C")), 80, 27);
  ASSERT_TRUE(t.wait_for("Declaracao  Opcoes", kStart)) << t.screen();
  t.keys("M-i");
  ASSERT_TRUE(t.wait_for("F1=Nome F2=CPF")) << t.screen();
  // The CPF window's frame in the terminal's line-drawing set (tmux marks it with SO and SI).
  EXPECT_NE(t.screen(true).find("\x0elq\x0f C P F \x0eqqqqqqqqwq\x0f Nome\x0eqqq"), std::string::npos)
      << t.screen(true);
}

}  // namespace
