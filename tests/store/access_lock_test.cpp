// Waiting for tables, records and appends that another process holds.
#include <gtest/gtest.h>

#include "../os/child.h"
#include "access_fixture.h"
#include "os/file.h"
#include "os/folder.h"
#include "os/lock.h"
#include "store/access_lock.h"
#include "store/folder.h"

namespace kx::store::testing {
namespace {

using os::testing::Channel;
using os::testing::Child;

// Boxes expected when a record lock, a file lock and an append give up; each is compared exactly.
const std::string kRecordBox = cp("ATENÇÃO! Registro não ficou disponível. Dado nÃo será gravado.");
const std::string kFileBox = cp("ATENÇÃO! Registro não ficou disponÍvel. Dado não será gravado.");
const std::string kAppendBox = cp("ATENÇÃO! Registro não ficou disponível. Dado não será gravado.");

// What the other process does with a table until told 'q' (then it lets go and answers 'k').
enum class Hold { exclusive_open, shared_open, record_1, append };

// AccessTest plus a second process that holds a table, a record or the append lock for as long as
// a test needs.
class LockTest : public AccessTest {
 protected:
  // Table 1 of the work folder with two rows, closed.
  void make_table_1() {
    // Opening table 1 creates it with its index in the work folder; after the rows are appended it
    // is closed so the other process can take it.
    ASSERT_TRUE(ABERTURA(access, 1, true));
    append_rows(1, {{{"CPF", "11111111111"}}, {{"CPF", "22222222222"}}});
    ws.close(1);
    // Clears the creation messages so each test sees only its own events.
    op.events.clear();  // its creation was told
  }

  // Starts the other process holding `path` as `hold`; returns once it holds it.
  std::unique_ptr<Child> hold(const std::string& path, Hold what) {
    // The lambda runs in the other process with its own clock; each non-zero return names the step
    // that failed, and the parent expects wait() to give 0.
    auto child = std::make_unique<Child>([path, what](const Channel& parent) {
      VirtualClock own{DateTime{}};
      os::File raw;
      std::optional<dbf::Table> t;
      if (what == Hold::append) {
        raw = os::File::open(path, os::File::Mode::read_write);
        // An append hold takes only the byte at the append-lock offset of the raw file, without
        // opening it as a table.
        if (!os::try_lock(raw.fd(), os::lock_offset::kAppend, 1, os::LockKind::exclusive)) return 2;
      } else {
        t = dbf::Table::open(path, {what == Hold::exclusive_open ? dbf::OpenMode::exclusive
                                                                 : dbf::OpenMode::shared},
                             own);
        if (what == Hold::record_1 && !t->try_lock_record(1)) return 3;
      }
      // 'r' tells the parent the hold is in place; the parent blocks on it, so no test step runs
      // before the lock exists.
      parent.send('r');
      if (parent.receive() != 'q') return 4;
      // The table is closed and the raw file replaced by an empty one, letting go of every lock
      // before answering 'k'.
      if (t) t->close();
      raw = os::File();
      parent.send('k');
      return 0;
    });
    EXPECT_EQ(child->channel().receive(), 'r');
    return child;
  }

  // Tells the other process to let go and waits until it has.
  static void release(Child& child) {
    child.channel().send('q');
    EXPECT_EQ(child.channel().receive(), 'k');
  }
};

// An exclusive open elsewhere makes ABERTURA wait 10 to 12 seconds on the virtual clock, then fail
// with the not-available box and leave slot 2 empty; once released, the same open succeeds.
TEST_F(LockTest, ATableAnotherProcessHoldsExclusivelyIsNotAvailableAfterTheWait) {
  // Opened and closed first so the file exists for the other process to hold.
  ASSERT_TRUE(ABERTURA(access, 2));
  ws.close(2);
  auto child = hold(fs_path(work("IMP0215.DBF")), Hold::exclusive_open);
  EXPECT_FALSE(ABERTURA(access, 2));
  EXPECT_GE(clock.monotonic_ms(), 10'000);
  EXPECT_LT(clock.monotonic_ms(), 12'000);
  EXPECT_EQ(op.boxes(), std::vector<std::string>{work("IMP0215") + cp(".DBF não está disponível ")});
  EXPECT_EQ(ws.held(2), nullptr);
  release(*child);
  EXPECT_EQ(child->wait(), 0);
  EXPECT_TRUE(ABERTURA(access, 2));
}

// While the table is open elsewhere a missing index is not built and the open fails; after release
// the open builds it.
TEST_F(LockTest, AMissingIndexIsNeverBuiltWhileAnotherProcessHasTheTableOpen) {
  make_table_1();
  ASSERT_TRUE(os::remove_file(fs_path(work("IMP0115.CDX"))));
  auto child = hold(fs_path(work("IMP0115.DBF")), Hold::shared_open);
  EXPECT_FALSE(ABERTURA(access, 1));
  EXPECT_FALSE(exists(work("IMP0115.CDX")));
  EXPECT_EQ(op.boxes(), std::vector<std::string>{work("IMP0115") + cp(".DBF não está disponível ")});
  release(*child);
  EXPECT_EQ(child->wait(), 0);
  ASSERT_TRUE(ABERTURA(access, 1));
  EXPECT_TRUE(exists(work("IMP0115.CDX")));
}

TEST_F(LockTest, RecordLockGivesUpAfterItsWaitOrAtEsc) {
  make_table_1();
  auto child = hold(fs_path(work("IMP0115.DBF")), Hold::record_1);
  struct Case {
    std::optional<int> seconds;  // nullopt: the default wait
    bool escape;
    int64_t waited_ms;
  };
  // Each poll advances 500 ms. The default wait ends at 2000 ms and a given 5 seconds at 5000,
  // while Esc stops after the first poll at 500; every case shows the message, its clearing and
  // the box.
  const Case cases[] = {{std::nullopt, false, 2000}, {5, false, 5000}, {std::nullopt, true, 500}};
  ASSERT_TRUE(ABERTURA(access, 1));
  for (const Case& c : cases) {
    op.events.clear();
    op.escape = [&] { return c.escape; };
    const int64_t started = clock.monotonic_ms();
    EXPECT_FALSE(c.seconds ? REC_LOCK(access, *c.seconds) : REC_LOCK(access));
    EXPECT_EQ(clock.monotonic_ms() - started, c.waited_ms);
    EXPECT_EQ(op.events,
              (std::vector<std::string>{
                  cp("message: Aguardando registro ficar disponivel no arquivo IMP0115"), "clear",
                  "box: " + kRecordBox}));
  }
  // Another record is free, and the record once let go.
  op.events.clear();
  // The other process locks only record 1, so record 2 locks at once with no event.
  ws.table(1).go_to(2);
  EXPECT_TRUE(REC_LOCK(access));
  release(*child);
  EXPECT_EQ(child->wait(), 0);
  ws.table(1).go_to(1);
  EXPECT_TRUE(REC_LOCK(access));
  EXPECT_TRUE(op.events.empty());
}

// Zero seconds means no limit: Esc is polled but ignored, and the wait lasts until the release at
// the hundredth poll, 100 × 500 ms = 50 s.
TEST_F(LockTest, FileLockWithoutLimitWaitsAsLongAsItTakesAndIgnoresEsc) {
  make_table_1();
  auto child = hold(fs_path(work("IMP0115.DBF")), Hold::record_1);
  ASSERT_TRUE(ABERTURA(access, 1));
  // Esc is pressed at every poll; after a hundred polls (50 s) the other process lets go.
  op.escape = [&] {
    if (op.escape_polls == 100) release(*child);
    return true;
  };
  EXPECT_TRUE(FIL_LOCK(access, 0));
  EXPECT_TRUE(ws.table(1).file_locked());
  EXPECT_GE(op.escape_polls, 100);
  EXPECT_GE(clock.monotonic_ms(), 50'000);
  EXPECT_EQ(op.events, (std::vector<std::string>{"waiting: Aguardando arquivo ficar disponivel",
                                                 "clear waiting"}));
  EXPECT_EQ(child->wait(), 0);
}

TEST_F(LockTest, FileLockWithALimitOrWithoutATime) {
  make_table_1();
  auto child = hold(fs_path(work("IMP0115.DBF")), Hold::record_1);
  ASSERT_TRUE(ABERTURA(access, 1));
  // With a 3-second limit the clock reaches 3000 ms before the box; with Esc the second call stops
  // after one 500 ms poll, at 3500; with no time there is a single attempt and the clock does not
  // move.
  EXPECT_FALSE(FIL_LOCK(access, 3));
  EXPECT_EQ(clock.monotonic_ms(), 3000);
  EXPECT_EQ(op.boxes(), std::vector<std::string>{kFileBox});

  op.events.clear();
  op.escape = [] { return true; };
  EXPECT_FALSE(FIL_LOCK(access, 3));
  EXPECT_EQ(clock.monotonic_ms(), 3500);

  op.events.clear();
  EXPECT_FALSE(FIL_LOCK(access));  // no time given: one attempt
  EXPECT_EQ(clock.monotonic_ms(), 3500);
  EXPECT_EQ(op.events, std::vector<std::string>{"box: " + kFileBox});
  release(*child);
  EXPECT_EQ(child->wait(), 0);
}

TEST_F(LockTest, AppendWaitsForTheAppendLock) {
  make_table_1();
  auto child = hold(fs_path(work("IMP0115.DBF")), Hold::append);
  ASSERT_TRUE(ABERTURA(access, 1));
  // Without a time ADD_REC tries once and shows the box. With 1 second it waits 1000 ms, shows the
  // message, clears it and shows the box, and in neither case is a row added.
  EXPECT_FALSE(ADD_REC(access));
  EXPECT_EQ(op.events, std::vector<std::string>{"box: " + kAppendBox});
  op.events.clear();
  EXPECT_FALSE(ADD_REC(access, 1));
  EXPECT_EQ(clock.monotonic_ms(), 1000);
  EXPECT_EQ(op.events, (std::vector<std::string>{cp("message: Aguardando registro ficar disponível"),
                                                 "clear", "box: " + kAppendBox}));
  EXPECT_EQ(ws.table(1).record_count(), 2u);

  // Zero waits without limit; the release at the third poll lets the append go through, and the
  // new record 3 is current and locked.
  op.escape = [&] {
    if (op.escape_polls == 3) release(*child);
    return false;
  };
  ASSERT_TRUE(ADD_REC(access, 0));
  dbf::Table& t = ws.table(1);
  EXPECT_EQ(t.recno(), 3u);
  EXPECT_TRUE(t.record_locked(3));
  EXPECT_EQ(t.record_count(), 3u);
  EXPECT_EQ(child->wait(), 0);
}

}  // namespace
}  // namespace kx::store::testing
