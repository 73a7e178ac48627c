// The real program started inside tmux: the first start on an empty folder, the backup reminder
// by the date of the day, an older configuration table, the terminal number of a lone argument
// and the ways of leaving.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/text.h"
#include "dbf/table.h"
#include "os/path.h"
#include "store/catalogue.h"
#include "tmux.h"

namespace {

using kx::e2e::kaprix_on;
using kx::e2e::Tmux;
using kx::e2e::TmuxTest;

constexpr int64_t kStart = 15000;  // a start-up may wait on tables for a while on a busy machine

// Leaves the program from its main loop with Esc and the confirmation.
void leave(Tmux& t) {
  t.keys("Escape");
  ASSERT_TRUE(t.wait_for("Confirma saída do programa?", kStart)) << t.screen();
  t.keys("s");
  ASSERT_TRUE(t.wait_for_end()) << t.screen();
}

TEST_F(TmuxTest, TheFirstStartOnAnEmptyFolderCreatesItsTablesAndStopsAtAMissingReferenceTable) {
  kx::os::testing::TempFolder tmp;
  std::filesystem::create_directories(tmp / "Kaprix");
  Tmux t(kaprix_on(tmp, "empty.sh"), 80, 27);
  ASSERT_TRUE(t.wait_for("CODBENS.dbf não localizado!", kStart)) << t.screen();
  // The system tables the start-up opens before its check of the reference tables; the others
  // are created when first opened.
  for (int n : {56, 42, 43, 57, 50, 41}) {
    const std::string file = kx::store::table_entry(n, "07")->data_file_name();
    EXPECT_TRUE(kx::os::find_nocase(tmp / ("Kaprix/" + file))) << file;
  }
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("O programa KAPRIX no terminal 07 está em uso")) << t.screen();
  t.keys("Enter");
  EXPECT_TRUE(t.wait_for_end()) << t.screen();
}

// 05/03: the record is created with that day as the last backup. 10/03: five days, "Não"
// postpones to 14/03. 15/03: one day after, nothing. 18/03: four days, the reminder is back.
TEST_F(TmuxTest, TheBackupReminderFollowsTheDateOfTheDay) {
  kx::os::testing::TempFolder tmp;
  kx::e2e::install(tmp);
  struct Day {
    const char* today;
    const char* reminder;  // nullptr: none
    const char* answer;
  } days[] = {
      {"05/03/2015", nullptr, ""},
      {"10/03/2015", " Atenção   5 dias sem fazer o backup compactado.", "n"},
      {"15/03/2015", nullptr, ""},
      {"18/03/2015", " Atenção   4 dias sem fazer o backup compactado.", "s"},
  };
  for (const Day& d : days) {
    SCOPED_TRACE(d.today);
    const std::string today = std::string("export KAPRIX_TODAY='") + d.today + "'";
    Tmux t(kaprix_on(tmp, "day.sh", "07", today), 80, 27);
    // The reminder comes over the main screen's title box.
    const char* shown = d.reminder ? d.reminder : "Terminal 07 IR Versão";
    ASSERT_TRUE(t.wait_for(shown, kStart)) << t.screen();
    if (d.reminder) t.keys(d.answer);
    leave(t);
  }
}

TEST_F(TmuxTest, AnOlderConfigurationTableKeepsEveryTerminalsRecord) {
  kx::os::testing::TempFolder tmp;
  kx::e2e::install(tmp);
  const std::string config = *kx::os::find_nocase(tmp / "Kaprix/CONFIG.DBF");
  std::filesystem::remove(config);
  if (auto index = kx::os::find_nocase(tmp / "Kaprix/CONFIG.CDX")) std::filesystem::remove(*index);
  kx::dbf::Table::create(config, kx::dbf::Schema({{"NRO_TERM", kx::dbf::FieldType::character, 2},
                                                  {"ROTADOANO", kx::dbf::FieldType::character, 80},
                                                  {"NOMEAG", kx::dbf::FieldType::character, 22}}));
  {
    kx::dbf::Table t =
        kx::dbf::Table::open(config, {kx::dbf::OpenMode::exclusive}, kx::system_clock());
    for (const char* term : {"01", "07", "12"}) {
      t.append_blank();
      t.set_text("NRO_TERM", term);
      t.set_text("ROTADOANO", tmp / "Kaprix");
      t.set_text("NOMEAG", std::string("OPERADOR ") + term);
      t.commit();
    }
  }
  Tmux t(kaprix_on(tmp, "old.sh"), 80, 27);
  ASSERT_TRUE(t.wait_for("OPERADOR 07", kStart)) << t.screen();  // on the main screen's title box
  leave(t);

  kx::dbf::Table after =
      kx::dbf::Table::open(config, {kx::dbf::OpenMode::read_only}, kx::system_clock());
  EXPECT_EQ(after.schema().record_length(), 808);
  std::string names;
  for (after.go_top(); !after.eof(); after.skip())
    names += std::string(kx::text::rtrim(after.get_text("NOMEAG"))) + ";";
  EXPECT_EQ(names, "OPERADOR 01;OPERADOR 07;OPERADOR 12;");
}

// A lone argument that is no terminal number starts the program as if none was given.
TEST_F(TmuxTest, ALoneArgumentThatIsNoTerminalNumberStartsTerminal00) {
  kx::os::testing::TempFolder tmp;
  kx::e2e::install(tmp);
  for (const char* argument : {"123", "../x"}) {
    SCOPED_TRACE(argument);
    Tmux t(kaprix_on(tmp, "lone.sh", std::string("'") + argument + "'"), 80, 27);
    ASSERT_TRUE(t.wait_for("Terminal 00 IR Versão", kStart)) << t.screen();
    leave(t);
  }
}

TEST_F(TmuxTest, AltTAndFimAskBeforeLeavingTerminarDoesNot) {
  kx::os::testing::TempFolder tmp;
  kx::e2e::install(tmp);
  Tmux t(kaprix_on(tmp, "leave.sh"), 80, 27);
  ASSERT_TRUE(t.wait_for("Terminal 07 IR Versão", kStart)) << t.screen();
  for (const char* keys : {"M-t", "M-f"}) {  // Alt-T, then the "Fim" menu
    t.keys(keys);
    ASSERT_TRUE(t.wait_for("Confirma saída do programa?")) << keys << "\n" << t.screen();
    t.keys("n");
    kx::system_clock().sleep_ms(300);
    EXPECT_EQ(t.screen().find("Confirma saída do programa?"), std::string::npos) << keys;
  }
  t.keys("M-d");  // Declaração / Terminar (Alt T)
  ASSERT_TRUE(t.wait_for("Terminar (Alt T)")) << t.screen();
  t.keys("t");
  EXPECT_TRUE(t.wait_for_end()) << t.screen();
}

}  // namespace
