// Several processes on one table file: appends, updates under record locks, index upkeep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "../os/child.h"
#include "table_fixture.h"

namespace kx::dbf {
namespace {

using os::testing::Channel;
using os::testing::Child;
using testing::TableTest;

class Processes : public TableTest {
 protected:
  static constexpr int kWriters = 3, kRows = 20;

  // One writer: appends its rows and bumps record 1's IDADE once per row, under its lock.
  int write_rows(const Channel& ch, int w) {
    SystemClock real(std::nullopt);
    Table t = Table::open(path("P.DBF"), {OpenMode::shared}, real);
    t.attach_indexes(specs());
    ch.send('R');
    if (ch.receive() != 'g') return 2;
    for (int i = 0; i < kRows; ++i) {
      if (t.append_blank() == 0) return 3;
      t.set_text("NOME", "W" + std::to_string(w) + "_" + std::to_string(i));
      t.unlock_all();
      t.go_to(1);
      if (!t.lock_record(1, {.timeout_ms = 5000, .retry_ms = 1})) return 4;
      t.set_number("IDADE", t.get_number("IDADE") + 1);
      t.unlock_all();
    }
    return 0;
  }

  std::vector<IndexSpec> specs() const {
    return {{"UPPER(NOME)", path("P.CDX")}, {"STR(IDADE,3)", path("PB.CDX")}};
  }
};

TEST_F(Processes, ConcurrentAppendsAndUpdatesLoseNothing) {
  people("P.DBF", {"BASE"}).close();
  std::vector<std::unique_ptr<Child>> children;
  for (int w = 0; w < kWriters; ++w) {
    children.push_back(std::make_unique<Child>([this, w](const Channel& ch) {
      try {
        return write_rows(ch, w);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "writer %d: %s\n", w, e.what());
        return 1;
      }
    }));
  }
  for (auto& c : children) ASSERT_EQ(c->channel().receive(), 'R');
  for (auto& c : children) c->channel().send('g');
  for (auto& c : children) EXPECT_EQ(c->wait(30000), 0);

  Table t = open("P.DBF");
  t.attach_indexes(specs());
  EXPECT_EQ(t.record_count(), 1u + kWriters * kRows);
  EXPECT_TRUE(t.check().empty());
  std::set<std::string> seen;
  t.set_order(0);
  for (t.go_top(); !t.eof(); t.skip()) seen.insert(text_of(t, "NOME"));
  EXPECT_EQ(seen.size(), 1u + kWriters * kRows);
  t.go_to(1);
  EXPECT_EQ(t.get_number("IDADE"), Decimal(10 + kWriters * kRows));
  t.set_order(1);
  EXPECT_TRUE(t.seek("W2_" + std::to_string(kRows - 1)));
}


// A reader walking with read-ahead while another process changes the table: every positioning
// that must see the other's writes (go_top, go_to, seek, a record lock, the end of the table)
// sees them, whatever the reader had read ahead before.
class ReadAhead : public TableTest {
 protected:
  // The other process: one change of the table, then 'k'.
  void change(char what) {
    Child other([&](const Channel& ch) {
      SystemClock real(std::nullopt);
      Table t = Table::open(path("R.DBF"), {OpenMode::shared}, real);
      t.attach_indexes(specs());
      auto add = [&](const char* name) {
        if (t.append_blank() == 0) return;
        t.set_text("NOME", name);
        t.unlock_all();
      };
      switch (what) {
        case 'u':
          t.go_to(10);
          t.lock_record(10, {});
          t.set_text("NOME", "CHANGED");
          break;
        case 'a': add("ZZZ"); break;
        case 'b': add("A05B"); break;
        case 'd':
          t.go_to(20);
          t.lock_record(20, {});
          t.delete_record();
          break;
      }
      t.close();
      ch.send('k');
      return 0;
    });
    ASSERT_EQ(other.channel().receive(), 'k');
    EXPECT_EQ(other.wait(), 0);
  }
  std::vector<IndexSpec> specs() const { return {{"UPPER(NOME)", path("R.CDX")}}; }
};

TEST_F(ReadAhead, PositioningsSeeTheOtherProcessWrites) {
  using Look = std::function<std::vector<std::string>(Table&)>;
  const Look whole_walk = [](Table& t) { return names(t); };
  const Look walk_on = [](Table& t) {  // on from where the reader is, to the end
    std::vector<std::string> out;
    for (; !t.eof(); t.skip()) out.push_back(text_of(t, "NOME"));
    return out;
  };
  struct Case {
    const char* what;
    char change;
    int order;
    Look look;
    std::vector<std::string> seen, unseen;
  };
  const std::vector<Case> cases = {
      {"update, go_top", 'u', 0, whole_walk, {"CHANGED"}, {"A10"}},
      {"update, go_to", 'u', 0,
       [](Table& t) {
         t.go_to(10);
         return std::vector<std::string>{text_of(t, "NOME")};
       },
       {"CHANGED"}, {"A10"}},
      {"update, record lock", 'u', 0,
       [](Table& t) {
         while (t.recno() < 10) t.skip();
         t.lock_record(10, {});
         return std::vector<std::string>{text_of(t, "NOME")};
       },
       {"CHANGED"}, {"A10"}},
      {"update, seek", 'u', 1,
       [](Table& t) {
         t.seek("CHANGED");
         return std::vector<std::string>{t.found() ? text_of(t, "NOME") : ""};
       },
       {"CHANGED"}, {}},
      {"update, go_top in index order", 'u', 1, whole_walk, {"CHANGED"}, {"A10"}},
      {"append, end of the table in record order", 'a', 0, walk_on, {"ZZZ"}, {}},
      {"append, end of the order", 'a', 1, walk_on, {"ZZZ"}, {}},
      {"append inside the order, seek", 'b', 1,
       [](Table& t) {
         t.seek("A05");
         t.skip();
         return std::vector<std::string>{text_of(t, "NOME")};
       },
       {"A05B"}, {}},
      {"delete, go_top", 'd', 0, whole_walk, {"A19", "A21"}, {"A20"}},
      {"delete, go_top in index order", 'd', 1, whole_walk, {"A19", "A21"}, {"A20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> rows;
    for (int i = 1; i <= 40; ++i) rows.push_back((i < 10 ? "A0" : "A") + std::to_string(i));
    std::filesystem::remove(path("R.DBF"));
    std::filesystem::remove(path("R.CDX"));
    people("R.DBF", rows).close();
    Table reader = open("R.DBF");
    reader.attach_indexes(specs());
    reader.set_order(c.order);
    reader.go_top();
    reader.skip();  // reads ahead
    change(c.change);
    const std::vector<std::string> looked = c.look(reader);
    for (const std::string& name : c.seen)
      EXPECT_NE(std::find(looked.begin(), looked.end(), name), looked.end()) << name;
    for (const std::string& name : c.unseen)
      EXPECT_EQ(std::find(looked.begin(), looked.end(), name), looked.end()) << name;
  }
}

}  // namespace
}  // namespace kx::dbf
