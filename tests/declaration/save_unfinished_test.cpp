// An unfinished declaration of this terminal (edited and not saved, or a save interrupted) is
// never lost by the next load, and an interrupted save never overwrites a newer save made on
// another terminal.
#include "save_fixture.h"

namespace kx::declaration::testing {
namespace {

const std::string kEdited = "bem editado";
const std::vector<std::string> kSaved = {"bem 1", "bem 2", "bem 3"};
const std::vector<std::string> kWithEdit = {"bem 1", "bem 2", "bem 3", kEdited};

struct LoadCase {
  const char* name;
  int command;
  std::string cpf;            // loaded while kCpf is unfinished
  std::deque<bool> answers;   // restore or save it? then: drop it?
  bool loaded;
  bool restored;
  std::vector<std::string> folder_assets;  // of kCpf afterwards
  size_t copied_assets;       // rows of the asset copy when loaded
};

class UnfinishedLoadTest : public SaveTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(UnfinishedLoadTest, AsksBeforeAnyLoadAndOffersTheRestoreFirst) {
  const LoadCase& c = GetParam();
  interrupted(kEdited);
  op.events.clear();
  op.answers = c.answers;
  OpenDeclaration d(access(), "OPERADOR");
  EXPECT_EQ(d.INIC_VAR(c.cpf, Origin::existing, c.command), c.loaded) << d.reason();
  EXPECT_TRUE(op.answers.empty()) << "every question was asked";
  ASSERT_FALSE(op.events.empty());
  EXPECT_NE(op.events.front().find("Há uma declaração interrompida neste terminal (CPF "
                                   "111.444.777-35)."_cp),
            std::string::npos)
      << op.events.front();
  EXPECT_EQ(d.restored(), c.restored);
  EXPECT_EQ(assets(), c.folder_assets);
  if (!c.loaded) {
    EXPECT_EQ(d.reason(), std::string("Declaração interrompida mantida para recuperação."_cp));
    EXPECT_EQ(read_marker(aux(), "07")->cpf, kCpf);
    EXPECT_EQ(registry("NUSUAT"), "07");
    OpenDeclaration again(access(), "OPERADOR");
    ASSERT_TRUE(again.restore(kCpf, kEditCommand)) << again.reason();
    EXPECT_EQ(again.copy(4).record_count(), 4u) << "the edit is still there";
    return;
  }
  EXPECT_EQ(d.copy(4).record_count(), c.copied_assets);
  EXPECT_EQ(d.cpf(), c.cpf);
  if (c.cpf != kCpf) {
    EXPECT_EQ(registry("NUSUAT"), "") << "the settled one is no longer open";
  }
  const auto m = read_marker(aux(), "07");
  if (c.command == kEditCommand) {
    ASSERT_TRUE(m);
    EXPECT_EQ(m->cpf, c.cpf);
    EXPECT_EQ(m->state, MarkerState::editing);
  } else {
    EXPECT_FALSE(m) << "a load that does not edit leaves no marker";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnfinishedLoadTest,
    ::testing::Values(
        LoadCase{"AnotherTaxpayerTheUnfinishedOneSavedFirst", kEditCommand, kOther,
                 {true}, true, false, kWithEdit, 1},
        LoadCase{"AnotherTaxpayerItIsKept", kEditCommand, kOther, {false, false}, false, false,
                 kSaved, 0},
        LoadCase{"AnotherTaxpayerItIsDropped", kEditCommand, kOther, {false, true}, true, false,
                 kSaved, 1},
        LoadCase{"TheSameTaxpayerRestored", kEditCommand, kCpf, {true}, true, true, kSaved,
                 4},
        LoadCase{"TheSameTaxpayerDroppedAndLoadedAsSaved", kEditCommand, kCpf,
                 {false, true}, true, false, kSaved, 3},
        LoadCase{"TheSameTaxpayerHandedOverSavedFirst", 61, kCpf, {true}, true, false,
                 kWithEdit, 4},
        LoadCase{"TheSameTaxpayerHandedOverItIsKept", 61, kCpf, {false, false}, false, false,
                 kSaved, 0}),
    [](const ::testing::TestParamInfo<LoadCase>& param) {
      return std::string(param.param.name);
    });

// Copies that cannot be restored nor written back (one is missing) leave only the choice of
// dropping them, so that the terminal is never stuck.
TEST_F(SaveTest, UnusableCopiesCanOnlyBeDropped) {
  for (bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "a save interrupted" : "an edit interrupted");
    if (saving) save_interrupted(kEdited);
    else interrupted(kEdited);
    std::filesystem::remove(copy_stem(aux(), 6, "07") + ".DBF");
    op.events.clear();
    op.answers = {false};
    OpenDeclaration d(access(), "OPERADOR");
    EXPECT_FALSE(d.INIC_VAR(kOther, Origin::existing, kEditCommand));
    ASSERT_EQ(op.events.size(), 1u);
    EXPECT_NE(op.events[0].find("TMP_0607.DBF"), std::string::npos) << op.events[0];
    op.answers = {true};
    ASSERT_TRUE(d.INIC_VAR(kOther, Origin::existing, kEditCommand)) << d.reason();
    EXPECT_EQ(registry("NUSUAT"), "");
    EXPECT_EQ(assets(), kSaved);
    ASSERT_TRUE(d.discard());
  }
}

// Copies left "editing" by an earlier start of the machine were written without waiting for the
// disk: whole or cut short by the stop, they are never restored; the declaration is loaded from
// the folder, and the operator is told so.
TEST_F(SaveTest, CopiesOfAnEarlierStartOfTheMachineAreNeverRestored) {
  struct Case {
    const char* what;
    std::function<void(const std::string& stem)> damage;  // of the asset copy
  };
  const std::vector<Case> cases = {
      {"whole", [](const std::string&) {}},
      {"cut short", [](const std::string& stem) { std::filesystem::resize_file(stem + ".DBF", 200); }},
      {"without its index", [](const std::string& stem) { std::filesystem::remove(stem + ".CDX"); }},
      {"missing", [](const std::string& stem) { std::filesystem::remove(stem + ".DBF"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    interrupted(kEdited);
    SaveMarker m = *read_marker(aux(), "07");
    ASSERT_EQ(m.state, MarkerState::editing);
    EXPECT_EQ(m.boot, current_boot());
    m.boot = "an earlier start";
    write_marker(aux(), "07", m);
    c.damage(copy_stem(aux(), 4, "07"));
    EXPECT_FALSE(unfinished_declaration(settings)) << "nothing is offered for restore";
    op.events.clear();
    op.answers = {};
    OpenDeclaration d(access(), "OPERADOR");
    ASSERT_TRUE(d.INIC_VAR(kCpf, Origin::existing, kEditCommand)) << d.reason();
    EXPECT_FALSE(d.restored());
    ASSERT_FALSE(op.events.empty());
    EXPECT_NE(op.events.front().find("ela é carregada da pasta"_cp), std::string::npos)
        << op.events.front();
    EXPECT_EQ(d.copy(4).record_count(), kSaved.size()) << "the folder's rows, not the copy's";
    EXPECT_EQ(registry("NUSUAT"), "07");
    ASSERT_TRUE(d.discard());
  }
}

// An automatic save of a declaration unchanged since its last save writes nothing: neither the
// folder's tables nor the marker; a change after it is saved again.
TEST_F(SaveTest, AnUnchangedDeclarationIsNotWrittenAgain) {
  auto d = opened();
  ASSERT_TRUE(d->SALVATUDO(SaveMode::intermediate)) << d->reason();
  auto times = [&] {
    std::vector<std::filesystem::file_time_type> out;
    for (const auto& e : std::filesystem::directory_iterator(folder()))
      out.push_back(e.last_write_time());
    out.push_back(std::filesystem::last_write_time(marker_path(aux(), "07")));
    return out;
  };
  const auto before = times();
  clock.advance_ms(5000);
  ASSERT_TRUE(d->SALVATUDO(SaveMode::intermediate)) << d->reason();
  EXPECT_EQ(times(), before);
  append_to_copy(*d, 4, {{"CPF", kCpf}, {"I7_0", "9"}, {"I7_2", kEdited}});
  ASSERT_TRUE(d->SALVATUDO(SaveMode::intermediate)) << d->reason();
  EXPECT_EQ(assets(), kWithEdit);
  ASSERT_TRUE(d->SALVATUDO(SaveMode::final)) << d->reason();
}

TEST_F(SaveTest, LoadsThatDoNotEditLeaveNothingUnfinished) {
  {
    OpenDeclaration d(access(), "OPERADOR");
    ASSERT_TRUE(d.INIC_VAR(kCpf, Origin::existing, 61)) << d.reason();
    EXPECT_TRUE(copy_exists(4));
    EXPECT_FALSE(unfinished_declaration(settings));
    EXPECT_EQ(registry("NUSUAT"), "");
    d.close();
    EXPECT_FALSE(copy_exists(4)) << "the copies of a hand-over are scratch";
  }
  // The registry row held by another terminal once the copies are built: the load gives up
  // and leaves nothing.
  std::optional<dbf::Table> held;
  OpenDeclaration d(access(), "OPERADOR");
  size_t built = 0;
  d.set_step_hook([&] {
    if (++built != copied_tables().size()) return;
    held = open(9, dbf::OpenMode::shared);
    held->set_order(1);
    ASSERT_TRUE(held->seek(kCpf));
    ASSERT_TRUE(held->try_lock_record(held->recno()));
  });
  EXPECT_FALSE(d.INIC_VAR(kCpf, Origin::existing, kEditCommand));
  EXPECT_EQ(d.reason(),
            std::string("ATENÇÃO! Registro não ficou disponível. Dado não será gravado."_cp));
  EXPECT_FALSE(marker_state());
  EXPECT_FALSE(copy_exists(4));
  EXPECT_EQ(registry("NUSUAT"), "");
  held->close();
  d.set_step_hook({});
  // Nothing is asked by the next load (a question would fail the scripted operator).
  ASSERT_TRUE(d.INIC_VAR(kOther, Origin::existing, kEditCommand)) << d.reason();
}

TEST_F(SaveTest, AnInterruptedFirstEntryIsRestoredAndSaved) {
  const std::string cpf = "39053344705";
  settings.NOMECONTR = "CARLA NOVA";
  {
    OpenDeclaration d(access(), "OPERADOR");
    ASSERT_TRUE(d.INIC_VAR(cpf, Origin::new_taxpayer, kEditCommand)) << d.reason();
    append_to_copy(d, 4, {{"CPF", cpf}, {"I7_0", "1"}, {"I7_2", "primeiro bem"}});
  }  // the program ends before the first save
  EXPECT_EQ(column(9, "CPF", cpf).size(), 0u);
  EXPECT_EQ(unfinished_declaration(settings)->cpf, cpf);
  OpenDeclaration d(access(), "OPERADOR");
  ASSERT_TRUE(d.restore(cpf, kEditCommand)) << d.reason();
  EXPECT_EQ(std::string(text::rtrim(d.values().text("NOMECONTR"))), "CARLA NOVA");
  EXPECT_EQ(d.values().number("ESTATUS"), Decimal(2)) << "the defaults of a new declaration";
  ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
  EXPECT_EQ(registry("NOMECONTR", cpf), "CARLA NOVA");
  EXPECT_EQ(column(4, "I7_2", cpf), std::vector<std::string>{"primeiro bem"});
}

// A save interrupted on this terminal, then the same declaration opened and saved on terminal
// 08: the next start does not redo the old save; the next opening asks.
TEST_F(SaveTest, AnInterruptedSaveNeverOverwritesANewerSaveFromAnotherTerminal) {
  save_interrupted(kEdited);
  saved_on_terminal_08("bem do 08");
  const std::vector<std::string> newer = {"bem 1", "bem 2", "bem 3", "bem do 08"};
  ASSERT_EQ(assets(), newer);
  op.events.clear();

  store::Access a = access();
  std::string why;
  EXPECT_EQ(finish_interrupted_save(a, &why), Redo::held);
  EXPECT_EQ(assets(), newer);
  ASSERT_EQ(op.boxes().size(), 1u);
  EXPECT_NE(op.boxes()[0].find("aberta ou gravada depois em outro terminal"), std::string::npos);
  EXPECT_TRUE(copy_exists(4));
  EXPECT_EQ(unfinished_declaration(settings)->cpf, kCpf);

  // The next opening asks, saying so; keeping it changes nothing.
  op.answers = {false, false};
  OpenDeclaration d(access(), "OPERADOR");
  EXPECT_FALSE(d.INIC_VAR(kOther, Origin::existing, kEditCommand));
  EXPECT_NE(op.events.back().find("Abandona"), std::string::npos);
  const std::string asked = op.events[op.events.size() - 2];
  EXPECT_NE(asked.find("Depois disso ela foi aberta ou gravada em outro terminal."_cp),
            std::string::npos)
      << asked;
  EXPECT_EQ(assets(), newer);
  // Dropping it leaves the newer save, and the other terminal's mark, alone.
  op.answers = {false, true};
  ASSERT_TRUE(d.INIC_VAR(kOther, Origin::existing, kEditCommand)) << d.reason();
  EXPECT_EQ(assets(), newer);
}

TEST_F(SaveTest, TheOperatorMayStillChooseTheInterruptedSave) {
  save_interrupted(kEdited);
  saved_on_terminal_08("bem do 08");
  op.answers = {true};  // restore it, knowing it was saved elsewhere since
  OpenDeclaration d(access(), "OPERADOR");
  ASSERT_TRUE(d.restore(kCpf, kEditCommand)) << d.reason();
  EXPECT_EQ(registry("NUSUAT"), "07");
  ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
  EXPECT_EQ(assets(), kWithEdit);
}

// A save puts on the disk only the copies it writes back. Stopped by a machine stop after its
// marker said "saving", and opened elsewhere since, its other copies may be cut short: they are
// neither restored nor written back; both ways in say so and load the folder's declaration.
TEST_F(SaveTest, ASaveOfSomeTablesFromAnEarlierStartIsNeverRestored) {
  const std::vector<std::string> newer = {"bem 1", "bem 2", "bem 3", "bem do 08"};
  struct Case {
    const char* way;
    std::function<bool(OpenDeclaration&)> open;
  };
  const std::vector<Case> cases = {
      {"opening", [](OpenDeclaration& d) { return d.INIC_VAR(kCpf, Origin::existing, kEditCommand); }},
      {"restore", [](OpenDeclaration& d) { return d.restore(kCpf, kEditCommand); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    save_interrupted(kEdited);
    SaveMarker m = *read_marker(aux(), "07");
    ASSERT_FALSE(m.tables.empty());
    EXPECT_EQ(std::count(m.tables.begin(), m.tables.end(), 4), 1) << "the edited table";
    EXPECT_EQ(std::count(m.tables.begin(), m.tables.end(), 3), 0) << "an unchanged table";
    m.boot = "an earlier start";
    write_marker(aux(), "07", m);
    std::filesystem::resize_file(copy_stem(aux(), 3, "07") + ".DBF", 100);
    saved_on_terminal_08("bem do 08");
    op.events.clear();
    op.answers = {};
    OpenDeclaration d(access(), "OPERADOR");
    c.open(d);
    EXPECT_FALSE(d.restored());
    ASSERT_FALSE(op.events.empty());
    EXPECT_NE(op.events.front().find("ela é carregada da pasta"_cp), std::string::npos)
        << op.events.front();
    EXPECT_NE(marker_state(), MarkerState::saving) << "the interrupted save is gone";
    EXPECT_EQ(assets(), newer);
    ASSERT_TRUE(d.discard()) << d.reason();
    // Back to the three assets for the next case.
    auto back = opened();
    dbf::Table& copy = back->copy(4);
    for (uint32_t r = 1; r <= copy.record_count(); ++r) {
      copy.go_to(r);
      if (text::trim(copy.get_text("I7_2")) == "bem do 08") copy.delete_record();
    }
    ASSERT_TRUE(back->SALVATUDO(SaveMode::final)) << back->reason();
    ASSERT_EQ(assets(), kSaved);
  }
}

// The final save stopped once every table is written: another terminal opens the declaration
// before this one starts again; the redo only tidies up.
TEST_F(SaveTest, AWrittenSaveOnlyClearsWhatIsStillThisTerminals) {
  {
    auto d = opened();
    append_to_copy(*d, 4, {{"CPF", kCpf}, {"I7_0", "9"}, {"I7_2", kEdited}});
    d->set_step_hook([this] {
      if (marker_state() == MarkerState::written) throw std::runtime_error("stopped");
    });
    EXPECT_THROW(d->SALVATUDO(SaveMode::final), std::runtime_error);
  }
  EXPECT_EQ(assets(), kWithEdit);
  EXPECT_EQ(registry("NUSUAT"), "07");
  EXPECT_FALSE(unfinished_declaration(settings)) << "nothing is left to restore";
  dbf::Table registry_table = open(9, dbf::OpenMode::shared);
  registry_table.set_order(1);
  ASSERT_TRUE(registry_table.seek(kCpf));
  ASSERT_TRUE(registry_table.try_lock_record(registry_table.recno()));
  registry_table.set_text("NUSUAT", "08");
  registry_table.commit();
  registry_table.close();

  store::Access a = access();
  EXPECT_EQ(finish_interrupted_save(a), Redo::finished);
  EXPECT_EQ(registry("NUSUAT"), "08");
  EXPECT_FALSE(marker_state());
  EXPECT_FALSE(copy_exists(4));
}

}  // namespace
}  // namespace kx::declaration::testing
