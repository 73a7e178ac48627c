/*
 * Drives Program through ProgramFixture, which supplies a session with scripted keys and a virtual
 * clock, a recording menu, and installed program and work folders. The tests check what start, run
 * and ROTSAIDA leave in the globals and in the CONFIG, CORES, DEFINE and DIRET07 tables. Start
 * runs its checks in order and ends in one of three ways. It returns true with the menu built, or
 * returns false with end set, or stops at a screen that waits for a key the script no longer has,
 * which throws ScriptExhausted. Several tests end a run with ROTSAIDA(kEndAtOnce) and start again
 * on the same fixture to see what leaving stored, while backup_reminder and set_calendar are
 * called directly on dates.
 */
#include "shell/program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/cp850.h"
#include "dbf/table.h"
#include "os/path.h"
#include "program_fixture.h"
#include "shell/backup_reminder.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/layout.h"
#include "ui/keys.h"

namespace kx::shell {
namespace {

using testing::ProgramFixture;

// The scripted terminal throws ScriptExhausted when a screen waits for a key the script lacks; its
// message carries that screen, so tests search it for the text shown.
std::string screen_of(const ui::ScriptExhausted& e) { return e.what(); }

// With the installed fixture, the first start under terminal 07 writes that terminal's CONFIG and
// CORES records and loads the shared settings and the colours into the globals.
TEST(Program, FirstStartCreatesTheTerminalsRecordsAndSelectsTheProgramFolder) {
  ProgramFixture x;
  Program& p = x.program();
  ASSERT_TRUE(p.start());
  EXPECT_EQ(x.menu.built, 1);
  const store::Globals& g = x.f.globals;
  EXPECT_EQ(g.NUSU, "07");
  // With only one folder in the list, the work folder is the program folder itself.
  EXPECT_EQ(g.LOCARQ, x.f.globals.ARQDEF);
  EXPECT_EQ(g.NOMEAG, "USUARIO DO TERMINAL 07");
  EXPECT_EQ(g.LOCIRPF, x.f.tmp / "home/ProgramasRFB/IRPF2015/aplicacao/dados/");
  // field_of reads one field of the record found by a key field and value, here the terminal's
  // CONFIG row.
  EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "ROTAANTER"), x.f.tmp / "home/KAPRIX14");
  EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "ULTBACK"), "20150302");
  EXPECT_EQ(x.field_of("CORES", "NRO_TERM", "07", "COR_ENCH_C"), "W+/B");
  EXPECT_EQ(x.field_of("CORES", "NRO_TERM", "07", "COR_FERID"), "28");
  EXPECT_EQ(x.f.session.colours.CORMENU, "GR+/B,W/R+,W+/B,W+/B,W+/B,W+/B");
  EXPECT_EQ(g.CVALDOLAR, "2.6556");
  EXPECT_EQ(g.VIAS_CAR, "1");
  EXPECT_EQ(g.POSCALEN, "01/03/2015");
  const ui::WindowEntry& messages = *x.f.h.windows.entry(ui::Windows::kMessageWindow);
  EXPECT_EQ(messages.colour1, ui::ACHACOR(31));
  EXPECT_EQ(messages.colour2, ui::ACHACOR(30));
  EXPECT_NE(x.f.workspace.held(9), nullptr);   // the registry
  EXPECT_NE(x.f.workspace.held(72), nullptr);  // the agenda
  EXPECT_EQ(x.f.workspace.held(42), nullptr);  // the configuration is not kept open
  EXPECT_FALSE(p.end);
  // The folder list: one row, the program folder as typed, selected.
  x.f.workspace.close_all();
  // close_all lets go of the folder list, which the program holds exclusively, so field_of can
  // read DIRET07; the row holds BAR_FORA of the program folder, with SELEC S.
  EXPECT_EQ(x.field_of("DIRET07", "SELEC", "S", "DIRETOR"), store::BAR_FORA(g.ARQDEF));
}

// Without install the program folder starts empty. Start creates the system tables checked below,
// then reaches the missing reference table CODBENS and waits at its box, where the script runs
// out.
TEST(Program, AnEmptyProgramFolderGetsItsSystemTablesAndStopsAtTheFirstMissingReferenceTable) {
  ProgramFixture x(/*install=*/false);
  try {
    x.program().start();
    FAIL() << "the missing reference table was not told";
  } catch (const ui::ScriptExhausted& e) {
    EXPECT_NE(screen_of(e).find("CODBENS.dbf não localizado!"), std::string::npos)
        << screen_of(e);
  }
  x.f.workspace.close_all();
  // These five tables exist although the start-up stopped before finishing.
  for (const char* table : {"CONFIG.DBF", "DEFINE.DBF", "CORES.DBF", "DIRET07.DBF", "PRINTS.DBF"})
    EXPECT_TRUE(os::file_exists(x.program_file(table))) << table;

  // Confirming the message ends the start-up, naming the terminal.
  x.f.h.type("<Enter>");
  // The try covers a start that stops at the in-use message instead of returning; either way it
  // must not succeed.
  try {
    EXPECT_FALSE(x.program().start());
  } catch (const ui::ScriptExhausted& e) {
    EXPECT_NE(screen_of(e).find("O programa KAPRIX no terminal 07 está em uso"), std::string::npos)
        << screen_of(e);
  }
}

// Two programs share one program folder under the same terminal number, and the second must stop
// while the first still holds that terminal's folder list.
TEST(Program, ASecondCopyUnderTheSameTerminalEnds) {
  ProgramFixture first;
  ASSERT_TRUE(first.program().start());
  // Another copy of the program (its own tables and screen) on the same program folder.
  kx::testing::SessionFixture other(/*install=*/false);
  // The first copy's options with argument 7, which becomes terminal 07, the same as the first
  // copy's.
  StartOptions o = first.options("7");
  testing::RecordingMenu menu;
  Program second(other.session, o, menu, {});
  menu.program = &second;
  // The folder list held by the first copy is told, then the terminal in use.
  other.h.type("<Enter>");
  try {
    second.start();
    FAIL() << "the second copy did not tell that the terminal is in use";
  } catch (const ui::ScriptExhausted& e) {
    EXPECT_NE(screen_of(e).find("O programa KAPRIX no terminal 07 está em uso"), std::string::npos)
        << screen_of(e);
  }
  // Two Enters now confirm both messages, so start returns false instead of waiting, sets end and
  // never builds the menu, and the first copy is not ended.
  other.h.type("<Enter><Enter>");
  EXPECT_FALSE(second.start());
  EXPECT_TRUE(second.end);
  EXPECT_EQ(menu.built, 0);
  EXPECT_FALSE(first.p->end);
}

// A CONFIG with only three fields is rebuilt at start in the current layout (808-byte records),
// and every terminal's record keeps its values, not only this terminal's.
TEST(Program, AnOlderConfigurationTableKeepsEveryTerminalsRecord) {
  ProgramFixture x;
  const std::string config = x.program_file("CONFIG.DBF");
  std::filesystem::remove(config);
  std::filesystem::remove(x.program_file("CONFIG.CDX"));
  dbf::Table::create(config, dbf::Schema({{"NRO_TERM", dbf::FieldType::character, 2},
                                          {"ROTADOANO", dbf::FieldType::character, 80},
                                          {"NOMEAG", dbf::FieldType::character, 22}}));
  {
    dbf::Table t = dbf::Table::open(config, {dbf::OpenMode::exclusive}, x.f.h.clock);
    for (const char* term : {"01", "07", "12"}) {
      t.append_blank();
      t.set_text("NRO_TERM", term);
      // ROTADOANO points at the program folder so the start finds an existing work folder.
      t.set_text("ROTADOANO", x.f.globals.ROTADEF);
      t.set_text("NOMEAG", std::string("OPERADOR ") + term);
      t.commit();
    }
  }
  ASSERT_TRUE(x.program().start());
  EXPECT_EQ(x.f.globals.NOMEAG, "OPERADOR 07");
  x.f.workspace.close_all();
  dbf::Table t = dbf::Table::open(config, {dbf::OpenMode::read_only}, x.f.h.clock);
  EXPECT_EQ(t.schema().record_length(), 808);
  EXPECT_EQ(t.record_count(), 3u);
  EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "12", "NOMEAG"), "OPERADOR 12");
}

// backup_reminder(today, last backup) returns the reminder's lines, or nothing when none is due.
// Gaps of four and five days give it, with the day count in the first line. Gaps of one and three
// days give none, and neither do the May and next-year cases, however long their gaps.
TEST(Program, BackupReminderDates) {
  struct Case {
    const char* today;
    const char* last;
    const char* first_line;  // empty: no reminder
  } cases[] = {
      {"10/03/2015", "05/03/2015", " Atenção   5 dias sem fazer o backup compactado."},
      {"08/03/2015", "05/03/2015", ""},  // three days: not more than 3
      {"09/03/2015", "05/03/2015", " Atenção   4 dias sem fazer o backup compactado."},
      {"15/03/2015", "14/03/2015", ""},
      {"18/03/2015", "14/03/2015", " Atenção   4 dias sem fazer o backup compactado."},
      {"04/05/2015", "05/03/2015", ""},  // from May on, never
      {"10/03/2016", "05/03/2015", ""},
  };
  for (const Case& c : cases) {
    const auto lines = backup_reminder(*Date::parse_dmy(c.today), *Date::parse_dmy(c.last));
    if (!*c.first_line) {
      EXPECT_FALSE(lines) << c.today;
    } else {
      ASSERT_TRUE(lines) << c.today;
      // The reminder lines are CP850 bytes, so the expected UTF-8 text is converted before
      // comparing.
      EXPECT_EQ(lines->front(), cp850::from_utf8(c.first_line)) << c.today;
    }
  }
}

TEST(Program, RefusingTheBackupReminderPostponesItByFourDays) {
  ProgramFixture x;
  // A first start on the earlier day creates the terminal's records; ending it at once lets the
  // second start, five days later, meet the reminder.
  x.f.h.clock.set({*Date::parse_dmy("05/03/2015"), 9});
  ASSERT_TRUE(x.program().start());
  ASSERT_TRUE(x.p->ROTSAIDA(kEndAtOnce));
  x.f.h.clock.set({*Date::parse_dmy("10/03/2015"), 9});
  // 'n' refuses the reminder.
  x.f.h.type("n");
  ASSERT_TRUE(x.program().start());
  // Refusing stores today plus four days as ULTBACK, in YYYYMMDD form.
  EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "ULTBACK"), "20150314");
}

// run reads the scripted keys: Alt-T and Esc each ask whether to leave, 'n' refuses and 's'
// accepts, ending the run.
TEST(Program, LeavingAsksForFimAltTAndEscButNotForTerminar) {
  ProgramFixture x;
  Program& p = x.program();
  ASSERT_TRUE(p.start());
  x.f.globals.NOMEAG = "FULANA";
  x.f.h.type("<Alt-T>n<Esc>n<Alt-T>s");
  p.run();
  EXPECT_TRUE(p.end);
  const std::vector<std::pair<int, int>> want = {{kLeave, 0}, {kLeave, 0}};
  EXPECT_EQ(x.menu.selected, want);
  // A NOMEAG changed in the globals during the run is written to the terminal's CONFIG record on
  // leaving, and the folder list in slot 50 is let go.
  EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "NOMEAG"), "FULANA");
  EXPECT_EQ(x.f.workspace.held(50), nullptr);

  // "Terminar (Alt T)" ends without a question: no key is left for one.
  Program& again = x.program();
  ASSERT_TRUE(again.start());
  EXPECT_TRUE(again.ROTSAIDA(kEndAtOnce));
  EXPECT_TRUE(again.end);
}

// Alt-I becomes the kOpenDeclaration command and reaches the menu before Alt-T and 's' leave.
TEST(Program, AltIOpensADeclarationAndMenuEventsReachTheMenu) {
  ProgramFixture x;
  Program& p = x.program();
  ASSERT_TRUE(p.start());
  x.f.h.type("<Alt-I><Alt-T>s");
  p.run();
  ASSERT_FALSE(x.menu.selected.empty());
  EXPECT_EQ(x.menu.selected.front(), std::make_pair(kOpenDeclaration, 0));
}

TEST(Program, LeavingAfterAnImportOfThisRunRebuildsTheWorkFoldersIndexes) {
  struct Case {
    bool imported;
    int last_command;  // the import's code alone is no import
  } cases[] = {{true, kLeave}, {false, 17}, {false, 0}};
  for (const Case& c : cases) {
    ProgramFixture x;
    Program& p = x.program();
    ASSERT_TRUE(p.start());
    // The first index file of table 5 for terminal 07, in the work folder; it is looked up without
    // regard to case before removal, since its name on disk may differ in case.
    const std::string index =
        store::fs_path(store::in_folder(x.f.globals.LOCARQ, store::index_files(5, "07")[0].file_name()));
    ASSERT_TRUE(os::file_exists(index));
    std::filesystem::remove(*os::find_nocase(index));
    x.f.globals.imported = c.imported;
    x.f.globals.OPCAO_1 = c.last_command;
    ASSERT_TRUE(p.ROTSAIDA(kEndAtOnce));
    // Only a run flagged as imported rebuilds the removed index on leaving, and an OPCAO_1 of 17
    // without the flag does not.
    EXPECT_EQ(os::file_exists(index), c.imported) << c.last_command;
  }
}

// A work folder that no longer exists is stored on leaving. The next start offers the program
// folder in its place: 's' takes and stores it, while 'n' makes start return false and keeps the
// stored folder.
TEST(Program, AMissingWorkFolderIsReplacedByTheProgramFolderOrEndsTheProgram) {
  for (const bool accept : {true, false}) {
    ProgramFixture x;
    ASSERT_TRUE(x.program().start());
    x.f.globals.ROTADOANO = x.f.tmp / "gone";
    ASSERT_TRUE(x.p->ROTSAIDA(kEndAtOnce));
    x.f.h.type(accept ? "s" : "n");
    EXPECT_EQ(x.program().start(), accept);
    EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "ROTADOANO"),
              accept ? x.f.globals.ROTADEF : x.f.tmp / "gone");
  }
}

// Rows of the folder list are matched by the folder a path resolves to, so a link to the program
// folder adds no second row.
TEST(Program, TheCurrentFolderIsFoundByIdentityNotBySpelling) {
  ProgramFixture x;
  ASSERT_TRUE(x.program().start());
  // The same folder through another spelling: a link to it.
  const std::string link = x.f.tmp / "Atalho";
  std::filesystem::create_directory_symlink(x.f.globals.ROTADEF, link);
  x.f.globals.ROTADOANO = link;
  ASSERT_TRUE(x.p->ROTSAIDA(kEndAtOnce));
  ASSERT_TRUE(x.program().start());
  x.f.workspace.close_all();
  EXPECT_EQ(dbf::Table::open(x.program_file("DIRET07.DBF"), {dbf::OpenMode::read_only}, x.f.h.clock)
                .record_count(),
            1u);

  // A folder of another case is another folder: it gets a row of its own, kept as typed.
  const std::string other = x.f.tmp / "kaprix";
  std::filesystem::create_directory(other);
  x.f.globals.ROTADOANO = other;
  ASSERT_TRUE(x.p->ROTSAIDA(kEndAtOnce));
  ASSERT_TRUE(x.program().start());
  // LOCARQ is the work folder with a trailing slash.
  EXPECT_EQ(x.f.globals.LOCARQ, other + "/");
  x.f.workspace.close_all();
  EXPECT_EQ(x.field_of("DIRET07", "SELEC", "S", "DIRETOR"), other);
  EXPECT_EQ(x.field_of("DIRET07", "SELEC", "N", "DIRETOR"), x.f.globals.ROTADEF);
}

// DEFINE may exist in either spelling, so both are removed before an empty table of the current
// layout is created. Start then gives it its initial record, whose values reach the globals.
TEST(Program, ASharedSettingsTableWithoutItsRecordGetsTheInitialOne) {
  ProgramFixture x;
  for (const char* file : {"DEFINE.DBF", "define.dbf"})
    if (auto found = os::find_nocase(x.program_file(file))) std::filesystem::remove(*found);
  dbf::Table::create(x.program_file("DEFINE.DBF"), *store::creation_layout(43));
  ASSERT_TRUE(x.program().start());
  const store::Globals& g = x.f.globals;
  EXPECT_EQ(g.DAT_VENC.front().dmy(), "30/04/2015");
  EXPECT_EQ(g.DAT_VENC.back().dmy(), "30/11/2015");
  EXPECT_EQ(g.NVALDOLAR, "2.6556"_dec);
  EXPECT_EQ(g.TEMP_SAL, 15);
  EXPECT_EQ(g.BOL_BANCO, 341);
}

// A program folder that does not exist is told in a message, which Enter confirms, and the current
// folder is used in its place; DIRDEF keeps the folder as given.
TEST(Program, AProgramFolderThatDoesNotExistFallsBackToTheCurrentFolder) {
  ProgramFixture x;
  StartOptions o = x.options();
  o.DKAPRIX = x.f.tmp / "sumiu";
  x.f.h.type("<Enter>");
  ASSERT_TRUE(x.program(o).start());
  EXPECT_EQ(x.f.globals.ROTADEF, o.current_folder);
  EXPECT_EQ(x.f.globals.DIRDEF, o.DKAPRIX);
}

// Without a terminal number the program asks for one when its folder is on a network file
// system, and takes "00" on a local one.
TEST(Program, TheTerminalNumberIsAskedOnlyOnANetworkFolder) {
  struct Case {
    std::optional<std::string> argument;
    bool network;
    const char* EQUIP;
    const char* keys;
    const char* prompt;  // nullptr: none asked
    const char* NUSU;
  } cases[] = {
      {std::nullopt, true, "", "5<Enter>", "MARIA Informe o nro. do terminal.", "05"},
      {std::nullopt, true, "12", "<Enter>", "MARIA Confirme o nro. do terminal.", "12"},
      {"abc", true, "0", "<Enter>", "MARIA Informe o nro. do terminal.", "00"},
      {std::nullopt, false, "12", "", nullptr, "00"},
      {"3", true, "12", "", nullptr, "03"},
  };
  // With no valid argument on a network folder, an EQUIP of 12 is offered for confirmation, while
  // an empty EQUIP or 0 brings the plain question, where Enter takes 00 and 5 gives 05. A valid
  // argument, even on a network folder, or a local folder skips the question.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramFixture x;
    StartOptions o = x.options(c.argument);
    o.USUAR = "MARIA";
    o.EQUIP = c.EQUIP;
    std::vector<std::string> asked_for;
    o.on_network = [&](const std::string& folder) {
      asked_for.push_back(folder);
      return c.network;
    };
    std::string seen;
    // Each key press records the screen as it stands, so a prompt is captured while it waits for
    // its key.
    x.f.h.terminal.on_key = [&](const ui::Event&) { seen += x.f.h.terminal.dump(); };
    x.f.h.type(c.keys);
    ASSERT_TRUE(x.program(o).start());
    EXPECT_EQ(x.f.globals.NUSU, c.NUSU);
    // Every scripted key was read, so no expected question was skipped.
    EXPECT_TRUE(x.f.h.terminal.script_done());
    if (c.prompt) {
      EXPECT_NE(seen.find(c.prompt), std::string::npos) << seen;
      EXPECT_NE(seen.find("Terminal"), std::string::npos);
    }
    // "abc" is no terminal number, so it counts as none given; only then is on_network consulted,
    // once, with the current folder.
    const bool none_given = !c.argument || c.argument == "abc";
    if (none_given) {
      EXPECT_EQ(asked_for, std::vector<std::string>{o.current_folder});
    }
  }
}

// A folder longer than the folder fields of the configuration record and of the folder list is
// never stored cut: the start-up tells it and ends.
TEST(Program, AFolderLongerThanItsFieldEndsTheStartUp) {
  enum class Where { dkaprix, current, work };
  struct Case {
    Where where;
    const char* message;
  } cases[] = {
      {Where::dkaprix, "O nome da pasta do programa tem "},
      {Where::current, "O nome da pasta do programa tem "},
      {Where::work, "O nome da pasta de trabalho tem "},
  };
  // 80 is the width of the folder fields; the message gives the actual length, so a 91-character
  // path is told as 91 caracteres.
  for (const Case& c : cases) {
    ProgramFixture x;
    const std::string long_name(70, 'p');
    StartOptions o = x.options();
    std::string folder;
    if (c.where == Where::work) {
      // A work folder stored in Windows form that lands beyond the field's width on this machine.
      folder = std::string(o.drives.home) + "/" + long_name;
      std::filesystem::create_directories(folder);
      ASSERT_TRUE(x.program().start());
      // Stored in drive form the name is short, but C: maps to the home folder, so the mapped path
      // goes beyond 80 characters.
      x.f.globals.ROTADOANO = "C:\\" + long_name;
      ASSERT_TRUE(x.p->ROTSAIDA(kEndAtOnce));
    } else {
      folder = x.f.tmp / long_name;
      std::filesystem::create_directories(folder);
      (c.where == Where::dkaprix ? o.DKAPRIX : o.current_folder) = folder;
    }
    // The temporary path plus the 70-character name must really exceed the limit, or the case
    // proves nothing.
    ASSERT_GT(folder.size(), 80u);
    std::string seen;
    x.f.h.terminal.on_key = [&](const ui::Event&) { seen += x.f.h.terminal.dump(); };
    x.f.h.type("<Enter>");
    // Enter confirms the message; start then returns false and sets end.
    EXPECT_FALSE(x.program(o).start());
    EXPECT_TRUE(x.p->end);
    EXPECT_NE(seen.find(c.message + std::to_string(folder.size()) + " caracteres e o limite é 80."),
              std::string::npos)
        << seen;
    // Nothing was created in the long folder nor in a cut one, and no record names a cut folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_FALSE(std::filesystem::exists(folder.substr(0, 80)));
    x.f.workspace.close_all();
    // For the work folder, the CONFIG record keeps the drive form and the folder list keeps the
    // program folder selected.
    if (c.where == Where::work) {
      EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "ROTADOANO"), "C:\\" + long_name);
      EXPECT_EQ(x.field_of("DIRET07", "SELEC", "S", "DIRETOR"), x.f.globals.ROTADEF);
    }
  }
}

// A folder field too long at leaving is not written, so CONFIG keeps its earlier ROTAJAVA while
// the other fields, such as NOMEAG, are still saved.
TEST(Program, AFolderTooLongForItsFieldIsNotStoredAtTheEnd) {
  ProgramFixture x;
  ASSERT_TRUE(x.program().start());
  const std::string official = x.f.globals.ROTAJAVA;
  x.f.globals.ROTAJAVA = x.f.tmp / std::string(90, 'j');
  x.f.globals.NOMEAG = "FULANA";
  ASSERT_TRUE(x.p->ROTSAIDA(kEndAtOnce));
  EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "ROTAJAVA"), official);
  EXPECT_EQ(x.field_of("CONFIG", "NRO_TERM", "07", "NOMEAG"), "FULANA");
}

// A DEFINE with three fields is upgraded to the current layout (336-byte records) before its
// values are read. The old TEMP_SAL and dollar rate survive, and the rate comes back as text in
// CVALDOLAR.
TEST(Program, AnOlderSharedSettingsTableIsUpgradedBeforeItIsRead) {
  ProgramFixture x;
  for (const char* file : {"DEFINE.DBF", "define.dbf"})
    if (auto found = os::find_nocase(x.program_file(file))) std::filesystem::remove(*found);
  const std::string define = x.program_file("DEFINE.DBF");
  dbf::Table::create(define, dbf::Schema({{"TEMP_SAL", dbf::FieldType::numeric, 2},
                                          {"VAL_DOLAR", dbf::FieldType::numeric, 8, 4},
                                          {"VER_ATUAL", dbf::FieldType::character, 1}}));
  {
    dbf::Table t = dbf::Table::open(define, {dbf::OpenMode::exclusive}, x.f.h.clock);
    t.append_blank();
    t.set_number("TEMP_SAL", Decimal(7));
    t.set_number("VAL_DOLAR", "3.1234"_dec);
    t.set_text("VER_ATUAL", "N");
    t.commit();
  }
  ASSERT_TRUE(x.program().start());
  EXPECT_EQ(x.f.globals.TEMP_SAL, 7);
  EXPECT_EQ(x.f.globals.CVALDOLAR, "3.1234");
  x.f.workspace.close_all();
  dbf::Table t = dbf::Table::open(define, {dbf::OpenMode::read_only}, x.f.h.clock);
  EXPECT_EQ(t.schema().record_length(), 336);
  EXPECT_EQ(t.record_count(), 1u);
}

// set_calendar puts today in DATCALEN and HOJE and splits it into text parts and numbers. POSCALEN
// gets the first of the month, and DIAINIC gets that first day's weekday counted from Sunday as 1,
// so a month beginning on a Monday gives 2 and one beginning on a Friday gives 6.
TEST(Program, TheCalendarStartsOnToday) {
  struct Case {
    const char* today;
    const char* POSCALEN;
    int DIAINIC;
  } cases[] = {
      {"10/03/2015", "01/03/2015", 1},  // a Sunday
      {"31/12/2014", "01/12/2014", 2},
      {"09/05/2015", "01/05/2015", 6},
  };
  for (const Case& c : cases) {
    store::Globals g;
    const Date today = *Date::parse_dmy(c.today);
    set_calendar(g, today);
    EXPECT_EQ(g.DATCALEN, today);
    EXPECT_EQ(g.HOJE, today);
    EXPECT_EQ(g.CARDIA + "/" + g.CARMES + "/" + g.CARANO, c.today);
    EXPECT_EQ(Date::from_ymd(g.ANOCALEN, g.MESCALEN, g.DIA), today);
    EXPECT_EQ(g.POSCALEN, c.POSCALEN);
    EXPECT_EQ(g.DIAINIC, c.DIAINIC);
  }
}

}  // namespace
}  // namespace kx::shell
