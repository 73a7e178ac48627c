// Loading, saving, restoring and discarding one declaration through its working copies.
#include <algorithm>
#include <filesystem>
#include <map>

#include "save_fixture.h"

namespace kx::declaration::testing {
namespace {

// The fixture put three asset rows and one registry row for kCpf, and one asset row for kOther,
// into the folder. The counts of 3 and 1 show that the other taxpayer's rows stay out of the
// copies.
TEST_F(SaveTest, LoadCopiesOnlyTheTaxpayersRowsAndMarksTheDeclarationOpen) {
  auto d = opened();
  EXPECT_EQ(d->copy(4).record_count(), 3u);
  EXPECT_EQ(d->copy(2).record_count(), 2u);
  EXPECT_EQ(d->copy(9).record_count(), 1u);
  EXPECT_EQ(std::string(text::rtrim(d->values().text("NOMECONTR"))), "ANA SOUSA");
  // NUSUAT of the loaded taxpayer's registry row takes this terminal's number (settings.NUSU),
  // while the other taxpayer's row stays blank.
  EXPECT_EQ(registry("NUSUAT"), "07");
  EXPECT_EQ(registry("NUSUAT", kOther), "");
  EXPECT_EQ(marker_state(), MarkerState::editing);
}

TEST_F(SaveTest, LoadAsksWhileAnotherTerminalHoldsATable) {
  dbf::Table held = open(4);
  // The scripted answers are used in order: the first "Aguarde ?" is answered yes (wait), and the
  // repeated one is answered no, which ends the load.
  op.answers = {true, false};  // wait once more, then give up
  OpenDeclaration d(access(), "OPERADOR");
  EXPECT_FALSE(d.INIC_VAR(kCpf, Origin::existing, kEditCommand));
  EXPECT_FALSE(d.is_open());
  EXPECT_EQ(std::count(op.events.begin(), op.events.end(),
                       "ask: Outro terminal esta usando o arquivo IMP0415.DBF |                 "
                       "Aguarde ?"),
            2);
  // A load that is given up must undo every trace of it (registry mark, marker and copies), so
  // that it can be tried again as if it had never started.
  EXPECT_EQ(registry("NUSUAT"), "") << "a load given up marks nothing";
  EXPECT_FALSE(marker_state()) << "nor leaves a marker";
  EXPECT_FALSE(copy_exists(2));
  // Once the table is released, the same object loads on a second call, so a failed INIC_VAR
  // leaves it reusable.
  held.close();
  ASSERT_TRUE(d.INIC_VAR(kCpf, Origin::existing, kEditCommand)) << d.reason();
}

TEST_F(SaveTest, NewTaxpayerStartsFromTheDefaults) {
  OpenDeclaration d(access(), "OPERADOR");
  // A new taxpayer's name comes from settings.NOMECONTR, and ESTATUS, INDALERTA and I9_6 come from
  // the defaults checked below.
  settings.NOMECONTR = "CARLA NOVA";
  ASSERT_TRUE(d.INIC_VAR("39053344705", Origin::new_taxpayer, kEditCommand)) << d.reason();
  EXPECT_EQ(d.values().number("ESTATUS"), Decimal(2));
  EXPECT_EQ(d.values().number("INDALERTA"), Decimal(10));
  EXPECT_EQ(d.values().text("I9_6"), "S");
  ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
  EXPECT_EQ(registry("NOMECONTR", "39053344705"), "CARLA NOVA");
  EXPECT_EQ(column(1, "CPF", "39053344705").size(), 1u);
}

TEST_F(SaveTest, FinalSaveAppliesTheTableRulesAndClearsTheMarkLast) {
  auto d = opened();
  append_to_copy(*d, 7, {{"CPF", kCpf}, {"TIPO_BEM", "1"}, {"VAL_ALI", "100"}, {"CUS_ATUAL", "200"}});
  append_to_copy(*d, 7, {{"CPF", kCpf}, {"TIPO_BEM", "4"}, {"RVAR_NRO", "25"}});
  std::vector<std::string> marks;  // NUSUAT at every step of the save
  // The hook runs at every step of the save, so marks traces NUSUAT through the whole save. More
  // than 10 entries show it was sampled at many steps.
  d->set_step_hook([&] { marks.push_back(registry("NUSUAT")); });
  ASSERT_TRUE(d->SALVATUDO(SaveMode::final)) << d->reason();
  ASSERT_GT(marks.size(), 10u);
  EXPECT_EQ(marks.back(), "") << "cleared at the last step";
  marks.pop_back();
  // Every mark but the last is still "07": the registry is released only after all tables are
  // written, so an interrupted save still shows the declaration as held.
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "07"), std::ssize(marks))
      << "cleared before every table was written";
  // The fixture added orders 3, 1 and 2. The save writes them sorted and renumbered in steps of
  // ten (1→10, 2→20, 3→30). The other taxpayer's 7 is left as it was.
  EXPECT_EQ(column(4, "I7_0"), (std::vector<std::string>{"10", "20", "30"}));
  EXPECT_EQ(column(4, "I7_2"), (std::vector<std::string>{"bem 1", "bem 2", "bem 3"}));
  EXPECT_EQ(column(4, "I7_0", kOther), (std::vector<std::string>{"7"}));
  // Income rows come back in DT_LC date order: 10/01 (janeiro) before 20/05 (maio).
  EXPECT_EQ(column(2, "I1_2"), (std::vector<std::string>{"janeiro", "maio"}));
  EXPECT_EQ(column(7, "CPFALIEN"), (std::vector<std::string>{kCpf, ""}));
  EXPECT_EQ(registry("NRGCAPIT"), "-1");  // one untaxed sale
  EXPECT_EQ(registry("NOMEAG"), "OPERADOR");
  EXPECT_EQ(registry("NUSUAT"), "");
  EXPECT_FALSE(d->is_open());
  EXPECT_FALSE(copy_exists(4));
  EXPECT_FALSE(marker_state());
  // The editing session is in the usage log.
  workspace.close_all();
  dbf::Table log = dbf::Table::open(settings.ARQDEF + "USOLOG.DBF", {dbf::OpenMode::read_only}, clock);
  std::vector<std::string> sessions;
  log.scan([&](uint32_t, const dbf::RecordView& r) {
    sessions.push_back(std::string(r.text(*r.schema().find("CPF"))) + " " +
                       std::string(text::rtrim(r.text(*r.schema().find("NOMEAG")))));
    return true;
  });
  EXPECT_EQ(sessions, std::vector<std::string>{kCpf + " OPERADOR"});
}

TEST_F(SaveTest, IntermediateSaveRefreshesTheRegistryCopyAndKeepsTheDeclarationOpen) {
  auto d = opened();
  d->values().set("NOMECONTR", std::string("ANA SOUSA LIMA"));
  ASSERT_TRUE(d->SALVATUDO(SaveMode::intermediate)) << d->reason();
  EXPECT_EQ(registry("NOMECONTR"), "ANA SOUSA LIMA");
  EXPECT_EQ(registry("NUSUAT"), "07");
  EXPECT_EQ(marker_state(), MarkerState::editing);
  EXPECT_EQ(std::string(text::rtrim(d->copy(9).get_text("NOMECONTR"))), "ANA SOUSA LIMA");
  // A second save does not double any row.
  ASSERT_TRUE(d->SALVATUDO(SaveMode::intermediate)) << d->reason();
  EXPECT_EQ(column(4, "I7_0").size(), 3u);
  EXPECT_EQ(column(1, "CPF").size(), 1u);
}

// The calculation screen stores the single rows into their copies (a restore then brings them
// back); the registry copy holds the totals as a save writes them.
TEST_F(SaveTest, StoringTheSingleRowsWritesThemIntoTheirCopies) {
  auto d = opened();
  d->values().set("NOMECONTR", std::string("ANA SOUSA LIMA"));
  d->values().set("I13_27", *Decimal::parse("100.00"));
  d->values().set("I13_28", *Decimal::parse("20.00"));
  d->store_summary();
  d->store_registry();
  EXPECT_EQ(std::string(text::rtrim(d->copy(9).get_text("NOMECONTR"))), "ANA SOUSA LIMA");
  // The summary copy (1) keeps I13_27 as entered (100.00), while the registry copy (9) holds
  // 100.00 + 20.00 = 120.00.
  EXPECT_EQ(d->copy(9).get_number("I13_27"), *Decimal::parse("120.00"));
  EXPECT_EQ(d->copy(1).get_number("I13_27"), *Decimal::parse("100.00"));
  EXPECT_EQ(registry("NOMECONTR"), "ANA SOUSA");  // the folder keeps the saved row
}

TEST_F(SaveTest, FailedSaveKeepsCopiesAndMarkerAndTheNextSaveFinishesIt) {
  auto d = opened();
  append_to_copy(*d, 5, {{"CPF", kCpf}, {"I8_0", "1"}, {"I8_2", "divida"}});
  append_to_copy(*d, 6, {{"CPF", kCpf}, {"I6_3", "10"}});  // so that table 6 is written too
  {
    // The block closes the held table before the retry below. op.escape makes the wait for it give
    // up at once.
    dbf::Table held = open(6);  // another terminal holds table 6 exclusively
    op.escape = [] { return true; };
    EXPECT_FALSE(d->SALVATUDO(SaveMode::final));
    EXPECT_NE(d->reason().find("IMP0615.DBF"), std::string::npos) << d->reason();
  }
  op.escape = nullptr;
  EXPECT_TRUE(d->is_open());
  EXPECT_TRUE(copy_exists(5));
  // After the failure the marker says "saving", and the copies and NUSUAT remain, so the next
  // SALVATUDO can finish what this one started.
  EXPECT_EQ(marker_state(), MarkerState::saving);
  EXPECT_EQ(registry("NUSUAT"), "07");
  ASSERT_TRUE(d->SALVATUDO(SaveMode::final)) << d->reason();
  // The I8_0 entered as 1 is written as 10, the same renumbering by tens as the assets.
  EXPECT_EQ(column(5, "I8_0"), (std::vector<std::string>{"10"}));
  EXPECT_EQ(registry("NUSUAT"), "");
}

TEST_F(SaveTest, DiscardLeavesTheFolderAsSavedAndClearsTheMark) {
  auto d = opened();
  append_to_copy(*d, 4, {{"CPF", kCpf}, {"I7_0", "9"}});
  ASSERT_TRUE(d->discard()) << d->reason();
  // The asset appended to the copy is dropped: the folder keeps its three saved rows.
  EXPECT_EQ(column(4, "I7_0").size(), 3u);
  EXPECT_EQ(registry("NUSUAT"), "");
  EXPECT_FALSE(copy_exists(4));
  EXPECT_FALSE(marker_state());
}

TEST_F(SaveTest, RestoreReopensTheCopiesOfAnInterruptedDeclaration) {
  {
    auto d = opened();
    append_to_copy(*d, 4, {{"CPF", kCpf}, {"I7_0", "9"}, {"I7_2", "novo"}});
    d->values().set("NOMECONTR", std::string("ANA EDITADA"));
    ASSERT_TRUE(d->SALVATUDO(SaveMode::intermediate));
    append_to_copy(*d, 4, {{"CPF", kCpf}, {"I7_0", "99"}, {"I7_2", "depois"}});
  }  // the program ends here without leaving the declaration
  const auto m = unfinished_declaration(settings);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->cpf, kCpf);
  OpenDeclaration d(access(), "OPERADOR");
  ASSERT_TRUE(d.restore(kCpf, kEditCommand)) << d.reason();
  // 3 rows from the folder, plus "novo" (saved) and "depois" (added after the save), make 5. The
  // restore reads the copies, not the folder.
  EXPECT_EQ(d.copy(4).record_count(), 5u);
  EXPECT_EQ(std::string(text::rtrim(d.values().text("NOMECONTR"))), "ANA EDITADA");
}

TEST_F(SaveTest, RestoreRefusesMixedCopiesAndAnotherFolder) {
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"row of another taxpayer",
       [this] {
         dbf::Table c = open_copy(copy_stem(aux(), 4, "07"), 4, clock);
         c.append_blank();
         c.set_text("CPF", kOther);
         c.close();
       }},
      {"copy missing",
       [this] { std::filesystem::remove(copy_stem(aux(), 12, "07") + ".DBF"); }},
      {"another folder", [this] { settings.LOCARQ = tmp.path() + "/Outra"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.LOCARQ = folder();
    // Destroying the declaration without saving or discarding leaves its copies and marker as an
    // unfinished declaration for the damage to act on.
    opened().reset();
    c.damage();
    OpenDeclaration d(access(), "OPERADOR");
    EXPECT_FALSE(d.restore(kCpf, kEditCommand));
    EXPECT_FALSE(d.reason().empty());
    EXPECT_FALSE(d.is_open());
    // LOCARQ is reset before the drop so that the "another folder" case does not reach
    // drop_unfinished or the next case.
    settings.LOCARQ = folder();
    store::Access a = access();
    ASSERT_TRUE(drop_unfinished(a));
  }
}

TEST_F(SaveTest, EditingClockCountsAcrossMidnightAndNotWhileStopped) {
  clock.set({*Date::from_ymd(2015, 3, 15), 23, 59, 50});
  auto d = opened();
  clock.set({*Date::from_ymd(2015, 3, 16), 0, 0, 10});
  // The clock runs across midnight, from 23:59:50 on the 15th to 00:00:10 on the 16th, and the
  // count goes on without a reset at the date change.
  EXPECT_EQ(d->elapsed_seconds(), 19);
  d->stop_clock(true);
  clock.set({*Date::from_ymd(2015, 3, 16), 0, 5, 10});
  // Five minutes pass while the clock is stopped and add nothing. The ten seconds after restarting
  // then take 19 to 29.
  EXPECT_EQ(d->elapsed_seconds(), 19);
  d->stop_clock(false);
  clock.set({*Date::from_ymd(2015, 3, 16), 0, 5, 20});
  EXPECT_EQ(d->elapsed_seconds(), 29);
  EXPECT_GT(d->data_size(), 0);
}

}  // namespace
}  // namespace kx::declaration::testing
