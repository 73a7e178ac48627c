// Several processes on one table file: appends, updates under record locks, index upkeep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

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


// Rows of 250 bytes (ID C 8, TEXTO C 240: one letter 240 times), so that a torn record shows and
// a few thousand rows carry the file past the part of it a reader has mapped.
class Walks : public TableTest {
 protected:
  using Model = std::map<std::string, char>;  // the live rows: ID -> letter
  static constexpr int kRounds = 11, kAppends = 600;

  static std::string id_of(int i) {
    char b[9];
    std::snprintf(b, sizeof b, "%08d", i);
    return b;
  }
  // W.DBF with its index on ID attached (the child processes pass a clock of their own).
  Table open_w(OpenMode mode, Clock& c) const {
    Table t = Table::open(path("W.DBF"), {mode}, c);
    t.attach_indexes({{"ID", path("W.CDX")}});
    return t;
  }
  void SetUp() override {
    Table::create(path("W.DBF"), testing::schema_of({"ID:C:8", "TEXTO:C:240"}));
  }
  static void put(Table& t, const std::string& id, char letter) {
    t.set_text("ID", id);
    t.set_text("TEXTO", std::string(240, letter));
  }
  // Round r of the other process, applied to the table (shared open) or to the model alike:
  // rows appended, one row rewritten, one deleted.
  static void round(int r, Model& model, Table* t) {
    for (int i = 0; i < kAppends; ++i) {
      const int n = (r - 1) * kAppends + i + 1;
      model[id_of(n)] = static_cast<char>('A' + n % 26);
      if (!t) continue;
      std::string row = t->blank_record();  // written whole: no blank row is ever seen
      put_text(row, *t->schema().find("ID"), id_of(n));
      put_text(row, *t->schema().find("TEXTO"), std::string(240, model[id_of(n)]));
      t->append(row);
      t->unlock_all();
    }
    const std::string changed = id_of(r * 37), gone = id_of(r * 53);
    model[changed] = static_cast<char>('a' + r);
    model.erase(gone);
    if (!t) return;
    t->set_order(1);
    for (const auto& [id, del] : {std::pair{changed, false}, std::pair{gone, true}}) {
      if (!t->seek(id) || !t->lock_record(t->recno(), {})) throw std::runtime_error("no " + id);
      if (del)
        t->delete_record();
      else
        put(*t, id, model[id]);
      t->unlock_all();
    }
  }
  // Every visible row from where the table is to its end, checked whole: a torn or shifted
  // record fails.
  static Model rest(Table& t) {
    Model seen;
    for (; !t.eof(); t.skip()) {
      const std::string id = t.get_text("ID"), text = t.get_text("TEXTO");
      EXPECT_EQ(text, std::string(240, text[0])) << "record " << t.recno() << " torn";
      seen[id] = text[0];
    }
    return seen;
  }
};

// The other process appends, rewrites and deletes between the reader's positionings, and the
// rows read ahead before each round never hide its rows from the positionings that must see
// them: the end of the table, go_top, seek and a record lock, in record and in index order.
// Its pack waits until the reader has closed.
TEST_F(Walks, EveryPositioningSeesTheRowsTheOtherProcessWrote) {
  Child other([&](const Channel& ch) {
    SystemClock real(std::nullopt);
    Table t = open_w(OpenMode::shared, real);
    Model model;
    round(1, model, &t);
    ch.send('r');
    for (char c; (c = ch.receive(30000)) != 'p';) {
      if (c == 0) return 2;
      round(c, model, &t);
      ch.send('k');
    }
    t.close();
    // The reader's open keeps the table from being packed; once it has closed, the pack runs.
    ch.send(Table::try_open(path("W.DBF"), {OpenMode::exclusive}, real) ? 'x' : 'w');
    if (ch.receive(30000) != 'c') return 3;
    Table e = open_w(OpenMode::exclusive, real);
    e.pack();
    e.close();
    ch.send('k');
    return 0;
  });
  const Channel ch = other.channel();
  ASSERT_EQ(ch.receive(), 'r');  // the index file is there: the reader walks it, not a copy
  Table reader = open_w(OpenMode::read_only, clock);
  Model model;
  round(1, model, nullptr);
  // Each positioning in turn, with rows read ahead in its order before the other's round.
  struct Look {
    const char* what;
    int order;
    enum { appended, all, from_here } sees;  // at least the rows appended; the rows as they
                                             // are now, all or from the row it stood on
    std::function<Model(Table&)> look;
  };
  const std::vector<Look> looks = {
      {"the end of the table", 0, Look::appended, [](Table& t) { return rest(t); }},
      {"go_top", 0, Look::all, [](Table& t) { return t.go_top(), rest(t); }},
      {"the end of the order", 1, Look::appended, [](Table& t) { return rest(t); }},
      {"go_top in index order", 1, Look::all, [](Table& t) { return t.go_top(), rest(t); }},
      {"seek", 1, Look::from_here,
       [](Table& t) {
         t.seek(t.get_text("ID"));
         return rest(t);
       }},
  };
  for (int r = 2; r <= kRounds; ++r) {
    const Look& l = looks[r % looks.size()];
    SCOPED_TRACE("round " + std::to_string(r) + ", " + l.what);
    reader.set_order(l.order);
    reader.go_top();
    reader.skip();  // reads ahead
    const std::string from = reader.get_text("ID");
    round(r, model, nullptr);
    ch.send(static_cast<char>(r));
    ASSERT_EQ(ch.receive(30000), 'k');
    const Model seen = l.look(reader);
    EXPECT_EQ(seen.count(id_of(r * kAppends)), 1u) << "the last row appended";
    if (l.sees == Look::appended) continue;
    EXPECT_EQ(seen, Model(model.lower_bound(l.sees == Look::all ? "" : from), model.end()));
  }
  // A shared open sees the other's rewrite of the row it stands on when it locks it.
  Table writer = open_w(OpenMode::shared, clock);
  ASSERT_TRUE(writer.seek(id_of(kAppends + 1)));
  writer.skip();  // reads ahead the rows after it
  ch.send(static_cast<char>(kRounds + 1));
  round(kRounds + 1, model, nullptr);
  ASSERT_EQ(ch.receive(30000), 'k');
  writer.go_to(writer.recno());
  ASSERT_TRUE(writer.seek(id_of((kRounds + 1) * 37)));
  writer.skip(-1);
  writer.skip();
  EXPECT_TRUE(writer.lock_record(writer.recno(), {}));
  EXPECT_EQ(writer.get_text("TEXTO")[0], model[id_of((kRounds + 1) * 37)]);
  writer.close();

  ch.send('p');
  EXPECT_EQ(ch.receive(30000), 'w');
  reader.close();
  ch.send('c');
  ASSERT_EQ(ch.receive(30000), 'k');
  EXPECT_EQ(other.wait(30000), 0);
  Table packed = open_w(OpenMode::read_only, clock);
  EXPECT_EQ(packed.record_count(), model.size());
  EXPECT_EQ(rest(packed), model);
}

// Walks in both orders while the other process appends, rewrites and deletes as fast as it can:
// every record read is whole and holds its own row's text, the index order stays in order, and
// no walk ends before a row an earlier walk saw.
TEST_F(Walks, AReaderNeverSeesATornRecord) {
  Child other([&](const Channel& ch) {
    SystemClock real(std::nullopt);
    Table t = open_w(OpenMode::shared, real);
    Model model;
    ch.send('r');
    for (int r = 1; ch.receive(0) != 's'; ++r) round(r, model, &t);
    return 0;
  });
  const Channel ch = other.channel();
  ASSERT_EQ(ch.receive(), 'r');  // the index file is there: the reader walks it, not a copy
  Table reader = open_w(OpenMode::read_only, clock);
  std::string last_id;  // the greatest ID seen: appended rows have ever greater IDs
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int walk = 0; last_id < id_of(3 * kAppends) && std::chrono::steady_clock::now() < give_up;
       ++walk) {
    reader.set_order(walk % 2);
    std::string previous, greatest;
    for (reader.go_top(); !reader.eof(); reader.skip()) {
      const std::string id = reader.get_text("ID"), text = reader.get_text("TEXTO");
      ASSERT_EQ(text, std::string(240, text[0])) << "record " << reader.recno() << " torn";
      const int n = std::stoi(id);
      ASSERT_TRUE(text[0] == 'A' + n % 26 || std::islower(static_cast<unsigned char>(text[0])))
          << "record " << reader.recno() << " holds " << text[0] << " for " << id;
      if (walk % 2 == 1) ASSERT_LT(previous, id) << "index order broken";
      previous = id;
      greatest = std::max(greatest, id);
    }
    EXPECT_GE(greatest, last_id) << "walk " << walk << " ended before rows seen earlier";
    last_id = std::max(last_id, greatest);
  }
  ch.send('s');
  EXPECT_EQ(other.wait(30000), 0);
  EXPECT_GE(last_id, id_of(3 * kAppends)) << "the walks ended before the other process wrote";
  EXPECT_TRUE(open_w(OpenMode::shared, clock).check().empty());
}

}  // namespace
}  // namespace kx::dbf
