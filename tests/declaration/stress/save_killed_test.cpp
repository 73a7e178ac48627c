// Loads and saves killed with SIGKILL at every step in a child process. Whatever the step, the
// folder then holds the old or the new declaration whole, or the next start or opening brings
// the new one back from the working copies; never a declaration with rows missing.
#include <signal.h>

#include <algorithm>
#include <filesystem>

#include "../../shell/program_fixture.h"
#include "../save_fixture.h"
#include "killed_at.h"
#include "declaration/generate_command.h"

namespace kx::declaration::testing {
namespace {

const std::vector<std::string> kOld = {"bem 1", "bem 2", "bem 3"};
const std::vector<std::string> kNew = {"bem 1", "bem 2", "bem 3", "bem 4"};

class KilledTest : public SaveTest {
 protected:
  // The declaration as it was before the edit of the work below: back to the old rows.
  void back_to_the_old_declaration() {
    store::Access a = access();
    ASSERT_TRUE(drop_unfinished(a));
    OpenDeclaration d(a, "OPERADOR");
    ASSERT_TRUE(d.INIC_VAR(kCpf, Origin::existing, kEditCommand)) << d.reason();
    undo_edit(d);
    ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
  }
  void undo_edit(OpenDeclaration& d) {
    for (uint32_t r = 1; r <= d.copy(4).record_count(); ++r) {
      d.copy(4).go_to(r);
      if (text::trim(d.copy(4).get_text("I7_2")) == "bem 4") d.copy(4).delete_record();
    }
    d.copy(3).go_top();
    if (!d.copy(3).eof()) d.copy(3).delete_record();
  }

  // The edit saved in a child process killed at step k; true when the save ran to its end.
  bool save_killed_at(SaveMode mode, int k) {
    return survived(
        [&](const std::function<void()>& hook) {
          auto d = opened();
          edit(*d);
          d->set_step_hook(hook);
          d->SALVATUDO(mode);
        },
        k);
  }

  // The edit: one asset and one dependant more.
  void edit(OpenDeclaration& d) {
    append_to_copy(d, 4, {{"CPF", kCpf}, {"I7_0", "4"}, {"I7_2", "bem 4"}});
    append_to_copy(d, 3, {{"CPF", kCpf}, {"NOMEDEPEN", "FILHO"}});
  }

  void expect_old() {
    EXPECT_EQ(assets(), kOld);
    EXPECT_EQ(column(3, "NOMEDEPEN"), std::vector<std::string>{});
  }
  void expect_new() {
    EXPECT_EQ(assets(), kNew);
    EXPECT_EQ(column(3, "NOMEDEPEN"), std::vector<std::string>{"FILHO"});
  }
  void expect_rest_whole() {
    EXPECT_EQ(column(4, "I7_0", kOther), std::vector<std::string>{"7"});
    EXPECT_EQ(column(2, "I1_2").size(), 2u);
    EXPECT_EQ(column(9, "CPF").size(), 1u);
    EXPECT_EQ(column(1, "CPF").size(), 1u);
  }
};

// A final save killed at step k, from the preparation of the copies to the end. Killed before
// the marker said "saving", the folder holds the old declaration and the copies the new one
// (restored and saved here); from "saving" on, the next start finishes the save.
TEST_F(KilledTest, FinalSaveKilledAtAnyStep) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k));
    const bool completed = save_killed_at(SaveMode::final, k);
    store::Access a = access();
    if (!completed) {
      const auto state = marker_state();
      ASSERT_TRUE(state);
      if (state == MarkerState::editing) {
        expect_old();
        EXPECT_EQ(finish_interrupted_save(a), Redo::nothing);
        OpenDeclaration d(a, "OPERADOR");
        ASSERT_TRUE(d.restore(kCpf, kEditCommand)) << d.reason();
        ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
      } else {
        std::string why;
        ASSERT_EQ(finish_interrupted_save(a, &why), Redo::finished) << why;
      }
    }
    expect_new();
    expect_rest_whole();
    EXPECT_EQ(registry("NUSUAT"), "");
    EXPECT_FALSE(marker_state());
    if (completed) break;
    back_to_the_old_declaration();
    ASSERT_LT(k, 400) << "the save never completed";
  }
}

// An intermediate save killed at step k: the declaration stays open on the terminal, and its
// restore brings the edit back; the folder holds the old or the new declaration once the next
// start has finished what was interrupted.
TEST_F(KilledTest, IntermediateSaveKilledAtAnyStep) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k));
    const bool completed = save_killed_at(SaveMode::intermediate, k);
    store::Access a = access();
    const auto before = marker_state();
    ASSERT_TRUE(before);
    EXPECT_NE(finish_interrupted_save(a), Redo::failed);
    EXPECT_EQ(marker_state(), MarkerState::editing);
    if (before == MarkerState::editing && !completed) expect_old();
    else expect_new();
    expect_rest_whole();
    EXPECT_EQ(registry("NUSUAT"), "07");
    OpenDeclaration d(a, "OPERADOR");
    ASSERT_TRUE(d.restore(kCpf, kEditCommand)) << d.reason();
    EXPECT_EQ(d.copy(4).record_count(), 4u) << "the edit is in the copies";
    if (completed) {
      ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
      expect_new();
      break;
    }
    undo_edit(d);  // back to the old declaration for the next step
    ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
    expect_old();
    ASSERT_LT(k, 400) << "the save never completed";
  }
}

// A machine that stops during an intermediate save: only the copies the save writes back were
// put on the disk before its marker said "saving"; every other copy, and all of them before,
// may be cut short. Whatever the step, the next start or opening finishes the save from the
// whole copies or loads the declaration afresh, never restoring a copy cut short.
TEST_F(KilledTest, IntermediateSaveCutByAMachineStopAtAnyStep) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE("stopped at step " + std::to_string(k));
    const bool completed = save_killed_at(SaveMode::intermediate, k);
    // What the disk may hold after the stop: the marker of that start, the copies it does not
    // name as written back cut to half.
    std::optional<SaveMarker> m = read_marker(aux(), "07");
    ASSERT_TRUE(m);
    const MarkerState before = m->state;
    m->boot = "an earlier start";
    write_marker(aux(), "07", *m);
    for (int n : copied_tables()) {
      const bool synced = m->state == MarkerState::saving &&
                          std::find(m->tables.begin(), m->tables.end(), n) != m->tables.end();
      const std::string file = copy_stem(aux(), n, "07") + ".DBF";
      if (!synced) std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    }
    store::Access a = access();
    EXPECT_NE(finish_interrupted_save(a), Redo::failed);
    EXPECT_FALSE(unfinished_declaration(settings)) << "nothing is offered for restore";
    const bool saved = completed || before != MarkerState::editing;
    if (saved) expect_new();
    else expect_old();
    expect_rest_whole();
    OpenDeclaration d(a, "OPERADOR");
    ASSERT_TRUE(d.INIC_VAR(kCpf, Origin::existing, kEditCommand)) << d.reason();
    EXPECT_FALSE(d.restored());
    EXPECT_EQ(d.copy(4).record_count(), saved ? 4u : 3u) << "the folder's rows";
    if (saved) undo_edit(d);
    ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
    expect_old();
    EXPECT_EQ(registry("NUSUAT"), "");
    if (completed) break;
    ASSERT_LT(k, 400) << "the save never completed";
  }
}

// A load killed while it builds the copies leaves the folder as it was and nothing to restore;
// the next load asks nothing and its copies hold only its own taxpayer.
TEST_F(KilledTest, LoadKilledAtAnyStep) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k));
    const bool completed = survived(
        [&](const std::function<void()>& hook) {
          OpenDeclaration d(access(), "OPERADOR");
          d.set_step_hook(hook);
          d.INIC_VAR(kCpf, Origin::existing, kEditCommand);
        },
        k);
    if (completed) break;
    expect_old();
    expect_rest_whole();
    EXPECT_EQ(registry("NUSUAT"), "");
    EXPECT_FALSE(unfinished_declaration(settings));
    OpenDeclaration d(access(), "OPERADOR");
    ASSERT_TRUE(d.INIC_VAR(kOther, Origin::existing, kEditCommand)) << d.reason();
    for (int n : copied_tables()) {
      d.copy(n).scan([&](uint32_t, const dbf::RecordView& row) {
        EXPECT_EQ(text::rtrim(row.text(*row.schema().find("CPF"))), kOther) << "table " << n;
        return true;
      });
    }
    EXPECT_EQ(d.copy(4).record_count(), 1u);
    ASSERT_TRUE(d.discard()) << d.reason();
    ASSERT_LT(k, 100) << "the load never completed";
  }
}

// A machine that stops during a load or right after it: the load's copies and markers never
// reached the disk, so they may be cut short anywhere. Whatever the step, the next opening
// loads the declaration afresh from the folder, never from those copies.
TEST_F(KilledTest, LoadCutByAMachineStopAtAnyStep) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE("stopped at step " + std::to_string(k));
    const bool completed = survived(
        [&](const std::function<void()>& hook) {
          OpenDeclaration d(access(), "OPERADOR");
          d.set_step_hook(hook);
          d.INIC_VAR(kCpf, Origin::existing, kEditCommand);
          d.close();
        },
        k);
    // What the disk may hold after the stop: every copy cut to half, the marker of that start.
    if (auto m = read_marker(aux(), "07"); m && m->state == MarkerState::editing) {
      m->boot = "an earlier start";
      write_marker(aux(), "07", *m);
    }
    for (const auto& e : std::filesystem::directory_iterator(aux()))
      if (e.path().extension() == ".DBF") std::filesystem::resize_file(e.path(), e.file_size() / 2);
    OpenDeclaration d(access(), "OPERADOR");
    ASSERT_TRUE(d.INIC_VAR(kCpf, Origin::existing, kEditCommand)) << d.reason();
    EXPECT_FALSE(d.restored());
    std::vector<std::string> copied;
    d.copy(4).scan([&](uint32_t, const dbf::RecordView& row) {
      copied.emplace_back(text::rtrim(row.text(*row.schema().find("I7_2"))));
      return true;
    });
    EXPECT_EQ(copied, kOld);
    EXPECT_EQ(d.copy(kRegistryTable).record_count(), 1u);
    ASSERT_TRUE(d.discard()) << d.reason();
    expect_old();
    expect_rest_whole();
    EXPECT_EQ(registry("NUSUAT"), "");
    if (completed) break;
    ASSERT_LT(k, 100) << "the load never completed";
  }
}

// The program's own start-up finishes a final save killed after the marker said "saving" or
// "written".
TEST(KilledSaveAtStartUp, TheProgramStartFinishesIt) {
  struct Case {
    MarkerState state;
    int nth;  // the nth step in that state
  };
  for (const Case& c : {Case{MarkerState::saving, 1}, Case{MarkerState::saving, 12},
                        Case{MarkerState::written, 1}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + "/" + std::to_string(c.nth));
    shell::testing::ProgramFixture x;
    const auto cpfs = generate_declarations(x.f.globals.ROTADEF, 3, 7, x.f.h.clock);
    ASSERT_TRUE(x.program().start());
    x.f.workspace.close_all();
    store::Globals& g = x.f.globals;
    const std::string aux = store::fs_path(g.LOCTRAB);
    auto assets = [&] {
      dbf::Table t = dbf::Table::open(x.program_file("IMP0415.DBF"), {dbf::OpenMode::read_only},
                                      x.f.h.clock);
      std::vector<std::string> out;
      t.scan([&](uint32_t, const dbf::RecordView& r) {
        if (text::rtrim(r.text(*r.schema().find("CPF"))) == cpfs[1])
          out.emplace_back(text::rtrim(r.text(*r.schema().find("I7_2"))));
        return true;
      });
      std::sort(out.begin(), out.end());
      return out;
    };
    std::vector<std::string> expected = assets();
    expected.push_back("bem novo");
    std::sort(expected.begin(), expected.end());

    os::testing::Child child([&](const os::testing::Channel& channel) {
      store::Access a = x.f.session.access();
      OpenDeclaration d(a, "OPERADOR");
      if (!d.INIC_VAR(cpfs[1], Origin::existing, kEditCommand)) return 1;
      dbf::Table& copy = d.copy(4);
      copy.append_blank();
      copy.set_text("CPF", cpfs[1]);
      copy.set_number("I7_0", Decimal(999));
      copy.set_text("I7_2", "bem novo");
      copy.commit();
      int seen = 0;
      d.set_step_hook([&] {
        const auto m = read_marker(aux, g.NUSU);
        if (m && m->state == c.state && ++seen == c.nth) ::raise(SIGKILL);
      });
      d.SALVATUDO(SaveMode::final);
      channel.send('D');
      return 0;
    });
    EXPECT_EQ(child.channel().receive(), 0) << "the child was killed";
    child.wait();
    ASSERT_EQ(read_marker(aux, g.NUSU)->state, c.state);

    ASSERT_TRUE(x.program().start());
    x.f.workspace.close_all();
    EXPECT_FALSE(read_marker(aux, g.NUSU));
    EXPECT_EQ(assets(), expected);
    EXPECT_EQ(x.field_of("IMP0915", "CPF", cpfs[1], "NUSUAT"), "");
  }
}

}  // namespace
}  // namespace kx::declaration::testing
