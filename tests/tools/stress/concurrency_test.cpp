// Several kxdbf processes on one table at the same time, and kxdbf processes killed with
// SIGKILL at random moments: nothing acknowledged is lost, nothing is doubled, nothing is read
// wrongly, and `kxdbf check` passes once an open for writing has mended what was left.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "table_fixture.h"

namespace kx::tools::testing {
namespace {

// Rows of the stress tables: an ID, a name and a memo all derived from it, so that a row read
// wrongly (torn, shifted, another row's memo) shows.
const std::string kHeader = "ID,NOME,OBS,GRP\n";
std::string row_of(int id, int group = 0) {
  const std::string n = std::to_string(id);
  return n + ",Nome " + n + ",memo " + n + "," + std::to_string(group) + "\n";
}
std::string rows_csv(int first, int count) {
  std::string csv = kHeader;
  for (int id = first; id < first + count; ++id) csv += row_of(id);
  return csv;
}

class Stress : public KxdbfTest {
 protected:
  std::string make_table() {
    const std::string t = path("STRESS.DBF");
    ok({"create", t, "ID:N:8", "NOME:C:20", "OBS:M", "GRP:N:3", "A:N:6", "B:N:6"});
    ok({"index", t, "ID"});
    ok({"index", t, "UPPER(NOME)"});
    ok({"index", t, "STR(GRP,3)+STR(A,6)"});
    return t;
  }

  // Every row read must be one that was written whole: ID, name and memo agree. Returns the
  // IDs in record order.
  std::vector<int> valid_ids(const Rows& rows) {
    std::vector<int> ids;
    for (size_t i = 1; i < rows.size(); ++i) ids.push_back(valid_id(rows[i], 0));
    return ids;
  }
  int valid_id(const std::vector<std::string>& r, size_t first) {
    EXPECT_EQ(r.at(first + 1), "Nome " + r.at(first));
    EXPECT_EQ(r.at(first + 2), "memo " + r.at(first));
    return std::stoi(r.at(first));
  }

  std::mt19937 random_{std::random_device{}()};
};

TEST_F(Stress, SharedAppendersAndUpdatersLoseAndDoubleNothing) {
  const std::string t = make_table();
  constexpr int kSeedRows = 20, kAppenders = 4, kRowsEach = 60, kRounds = 8;
  std::string seed = kHeader;
  for (int id = 1; id <= kSeedRows; ++id) seed += row_of(id, 1);
  ok({"append", t}, seed);

  std::vector<std::unique_ptr<Process>> appenders;
  for (int p = 1; p <= kAppenders; ++p)
    appenders.push_back(std::make_unique<Process>(kxdbf_argv({"append", t, "--shared"}),
                                                  rows_csv(p * 100'000, kRowsEach)));
  // Two updaters change different fields of the same rows: after each round, the field an
  // updater set must hold its value in every row (a write from a stale copy of a record would
  // put an older value back).
  std::mutex m;
  std::vector<std::string> failures;
  auto updater = [&](const std::string& field, size_t column) {
    for (int round = 1; round <= kRounds; ++round) {
      const std::string value = std::to_string(round);
      Result r = kxdbf({"set", t, "--where", "GRP=1", field + "=" + value});
      Result d = kxdbf({"dump", t});
      std::lock_guard lock(m);
      if (r.status != 0 || r.out != std::to_string(kSeedRows) + " rows changed\n")
        failures.push_back(field + " round " + value + ": " + r.out + r.err);
      const Rows rows = parse_csv(d.out);
      for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].at(3) == "1" && rows[i].at(column) != value)
          failures.push_back(field + " round " + value + ": row " + rows[i][0] + " holds " +
                             rows[i][column]);
    }
  };
  std::thread a(updater, "A", 4), b(updater, "B", 5);
  a.join();
  b.join();
  for (auto& p : appenders) EXPECT_EQ(p->wait(), 0);
  for (const std::string& f : failures) ADD_FAILURE() << f;

  const Rows rows = dump(t);
  std::vector<int> ids = valid_ids(rows);
  EXPECT_EQ(ids.size(), size_t{kSeedRows + kAppenders * kRowsEach});
  std::multiset<int> seen(ids.begin(), ids.end());
  for (int p = 1; p <= kAppenders; ++p)
    for (int id = p * 100'000; id < p * 100'000 + kRowsEach; ++id)
      EXPECT_EQ(seen.count(id), 1u) << id;
  for (size_t i = 1; i <= kSeedRows; ++i) {
    EXPECT_EQ(rows[i][4], std::to_string(kRounds));
    EXPECT_EQ(rows[i][5], std::to_string(kRounds));
  }
  // Appends of one process keep their order.
  std::map<int, int> last_of_process;
  for (int id : ids) {
    int& last = last_of_process[id / 100'000];
    EXPECT_LT(last, id);
    last = id;
  }
  const std::string info = ok({"info", t});
  EXPECT_NE(info.find("records:       " + std::to_string(ids.size())), std::string::npos) << info;
  expect_check_passes(t);
}

// Kills `argv` after a random time up to `max_ms`, or as soon as it has printed `lines` lines
// when that is not 0. Returns what it printed before it died.
std::string kill_at_random(const std::vector<std::string>& argv, const std::string& input,
                           int max_ms, std::mt19937& random, int lines = 0) {
  Process p(argv, input);
  const int wait_ms = lines ? kTimeoutMs : std::uniform_int_distribution<>(0, max_ms)(random);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  auto printed = [&] { return static_cast<int>(std::count(p.out().begin(), p.out().end(), '\n')); };
  while (std::chrono::steady_clock::now() < until && (!lines || printed() < lines) &&
         p.read_some(1)) {
  }
  p.kill();
  while (p.read_some(0)) {
  }
  return p.out();
}

TEST_F(Stress, KilledAppendsLeaveATableThatIsReadRightAndMendedOnTheNextOpen) {
  const std::string t = make_table();
  std::set<int> acknowledged;
  std::set<int> offered;
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool shared = round % 4 != 3;  // now and then an exclusive, batching append
    const int first = (round + 1) * 10'000;
    for (int id = first; id < first + 3000; ++id) offered.insert(id);
    std::vector<std::string> args{"append", t, "--verbose"};
    if (shared) args.push_back("--shared");
    const uint32_t count_before = static_cast<uint32_t>(dump(t, {"--deleted"}).size() - 1);
    // Shared appends are killed at random times or right after a random number of rows.
    const int after_rows = shared && round % 2 ? std::uniform_int_distribution<>(1, 40)(random_) : 0;
    const std::string acks =
        kill_at_random(kxdbf_argv(args), rows_csv(first, 3000), 400, random_, after_rows);

    // Before any repair: a reader sees only whole rows, in record order and through an index
    // that may have been left in the middle of a change, or refuses the table.
    Result before = kxdbf({"dump", t});
    if (before.status == 0) {
      const std::vector<int> ids = valid_ids(parse_csv(before.out));
      Result ordered = kxdbf({"dump", t, "--order", "ID"});
      ASSERT_EQ(ordered.status, 0) << ordered.err;
      std::vector<int> sorted = ids;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(valid_ids(parse_csv(ordered.out)), sorted);
    }

    Result repair = kxdbf({"check", t, "--repair"});
    ASSERT_EQ(repair.status, 0) << repair.out << repair.err;
    // In record order with the deleted ones (a row killed before its memos were stored stays
    // deleted), so that printed record numbers can be looked up.
    const Rows rows = dump(t, {"--deleted"});
    std::set<int> present;
    for (size_t i = 1; i < rows.size(); ++i) {
      if (rows[i][0] == "*") continue;
      const int id = valid_id(rows[i], 1);
      EXPECT_TRUE(present.insert(id).second) << "row " << id << " doubled";
      EXPECT_TRUE(offered.count(id)) << "row " << id << " never offered";
    }
    // A kill while printing may cut the last number short; only whole lines count.
    std::istringstream in(acks.substr(0, acks.rfind('\n') + 1));
    for (uint32_t recno; in >> recno;) {
      ASSERT_LT(recno, rows.size());
      EXPECT_GT(recno, count_before);
      ASSERT_EQ(rows[recno][0], "") << "acknowledged record " << recno << " is deleted";
      const int id = std::stoi(rows[recno][1]);
      EXPECT_GE(id, first);
      acknowledged.insert(id);
    }
    for (int id : acknowledged) EXPECT_TRUE(present.count(id)) << "acknowledged row " << id << " lost";
  }
}

TEST_F(Stress, KilledPacksLeaveTheVisibleRowsAsTheyWere) {
  const std::string t = make_table();
  std::string csv = kHeader;
  for (int id = 1; id <= 2000; ++id) csv += row_of(id, id % 5 ? 1 : 9);
  ok({"append", t}, csv);
  ok({"delete", t, "--where", "GRP=9"});
  const Rows visible = dump(t);
  ASSERT_EQ(visible.size(), 1601u);

  namespace fs = std::filesystem;
  const std::string master = path("master");
  fs::create_directory(master);
  for (const auto& e : fs::directory_iterator(folder_.path()))
    if (e.is_regular_file()) {
      fs::copy_file(e.path(), fs::path(master) / e.path().filename());
    }
  auto restore = [&] {
    for (const auto& e : fs::directory_iterator(master))
      fs::copy_file(e.path(), fs::path(folder_.path()) / e.path().filename(),
                    fs::copy_options::overwrite_existing);
  };

  const auto start = std::chrono::steady_clock::now();
  ok({"pack", t});
  const int pack_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - start).count());
  EXPECT_EQ(dump(t), visible);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    restore();
    kill_at_random(kxdbf_argv({"pack", t}), "", pack_ms + pack_ms / 4 + 5, random_);
    Result before = kxdbf({"dump", t});
    if (before.status == 0) {
      EXPECT_EQ(parse_csv(before.out), visible);
    }
    Result repair = kxdbf({"check", t, "--repair"});
    ASSERT_EQ(repair.status, 0) << repair.out << repair.err;
    EXPECT_EQ(dump(t), visible);
    EXPECT_EQ(kxdbf({"seek", t, "ID", "1999"}).status, 0);
  }
}

}  // namespace
}  // namespace kx::tools::testing
