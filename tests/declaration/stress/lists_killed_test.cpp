// Changes of several rows made on the item lists and the process killed with SIGKILL at every
// step of the change, or at every key typed: the next opening's restore gives back the rows as
// they were before the change or as it left them, every row exactly once.
#include <signal.h>

#include <gmock/gmock.h>

#include "../../os/child.h"
#include "../people_fixture.h"
#include "declaration/copy_change.h"

namespace kx::declaration::testing {
namespace {

using ::testing::AnyOfArray;

// The rows compared: the fields of each table, as rows() gives them with the table in front.
using Dump = std::vector<std::pair<int, std::vector<std::string>>>;

class ListsKilled : public PeopleTest {
 protected:
  std::vector<std::string> dump(const Dump& what) {
    std::vector<std::string> out;
    for (const auto& [n, fields] : what)
      for (const std::string& r : rows(n, fields)) out.push_back(std::to_string(n) + ":" + r);
    return out;
  }
  // The declaration as the folder has it.
  std::vector<std::string> folder_rows(const Dump& what) {
    open();
    const std::vector<std::string> out = dump(what);
    leave();
    return out;
  }
  // The next opening restores the copies a killed (or ended) process left; their rows, and the
  // declaration left without saving.
  std::vector<std::string> restored_rows(const Dump& what) {
    fx.globals.OPCAO_1 = kEditCommand;
    EXPECT_TRUE(editing.load(kTaxpayer, Origin::existing, true));
    EXPECT_TRUE(editing.open()->restored());
    const std::vector<std::string> out = dump(what);
    leave();
    return out;
  }
  void leave() {
    editing.discard();
    editing.close_copies();
    fx.workspace.close_all();
  }
  // Screen `screen` at option `sub` fed `keys` in a child process that dies at the k-th step
  // of a change of several rows, or when the k-th key is read (`at_key`); whether it ended.
  bool killed(int screen, int sub, const std::string& keys, int k, bool at_key) {
    os::testing::Child child([&](const os::testing::Channel& channel) {
      open();
      int seen = 0;
      auto die = [&] {
        if (++seen == k) ::raise(SIGKILL);
      };
      if (at_key) fx.h.terminal.on_key = [&](const ui::Event&) { die(); };
      else set_change_step(die);
      run(screen, sub, keys);
      channel.send('D');
      return 0;
    });
    const bool ended = child.channel().receive() == 'D';
    const int status = child.wait();
    EXPECT_TRUE(status == -1 || status == 0) << status;
    return ended;
  }
  // Killed at every step of the change `keys` make: the rows before it until a process ends,
  // then `after`.
  void at_every_step(int screen, int sub, const std::string& keys, const Dump& what,
                     const std::vector<std::string>& after) {
    const std::vector<std::string> before = folder_rows(what);
    for (int k = 1;; ++k) {
      SCOPED_TRACE("killed at step " + std::to_string(k));
      const bool ended = killed(screen, sub, keys, k, false);
      const std::vector<std::string> restored = restored_rows(what);
      if (ended) {
        EXPECT_EQ(restored, after);
        EXPECT_GT(k, 2) << "the change has steps";
        return;
      }
      EXPECT_EQ(restored, before);
      ASSERT_LT(k, 200) << "the change never ended";
    }
  }
};

const Dump kPeopleRows = {{3, {"NOMEDEPEN", "NRODEPEN", "CPFDEPEN"}},
                          {6, {"I6_1", "I6_6"}},
                          {2, {"I1_2", "I1_8", "I1_22"}},
                          {7, {"TIPO_BEM", "BEM_NRO", "CPFALIEN", "CPF_DEPE"}},
                          {8, {"BEM_NRO", "VALOR_CUST"}},
                          {12, {"CPFDEPEN"}}};

class PeopleKilled : public ListsKilled {
 protected:
  void SetUp() override {
    ListsKilled::SetUp();
    person("ANA", 21, kAna, 1);
    person("BIA", 21, kBia, 2);
    person("CID", 99, kCid, 3);
    payment("DA ANA", 10, 1);
    payment("DA BIA", 10, 2);
    payment("PENSAO CID", 30, 3);
    income("EMPRESA DA ANA", "D", kAna);
    income("EMPRESA DA BIA", "D", kBia);
    add(2, {{"CPF", kTaxpayer}, {"I1_1", "A"}, {"I1_11", "S"}, {"I1_2", "RRA"}, {"I1_22", kAna}});
    monthly(kAna);
    gain(kAna, 1);
    cost(1, "10");
    cost(1, "11");
    variable(kAna, 2);
  }
};

TEST_F(PeopleKilled, APersonDeletedWithRowsAndPayments) {
  at_every_step(4, 41, "<Del>s<Esc>", kPeopleRows,
                {"3:BIA|1|" + kBia, "3:CID|2|" + kCid, "6:DA BIA|1", "6:PENSAO CID|2",
                 "2:EMPRESA DA BIA|" + kBia + "|", "2:RRA||" + kAna});
}

TEST_F(PeopleKilled, ACpfChangedWithTheRowsNamingIt) {
  at_every_step(4, 41, "<Right><Right><Right>" + kNew + "<Esc>", kPeopleRows,
                {"3:ANA|1|" + kNew, "3:BIA|2|" + kBia, "3:CID|3|" + kCid, "6:DA ANA|1",
                 "6:DA BIA|2", "6:PENSAO CID|3", "2:EMPRESA DA ANA|" + kNew + "|",
                 "2:EMPRESA DA BIA|" + kBia + "|", "2:RRA||" + kNew, "7:1|1|" + kNew + "|",
                 "7:4|0||" + kNew, "8:1|10.00", "8:1|11.00", "12:" + kNew});
}

class IncomeKilled : public ListsKilled {};

TEST_F(IncomeKilled, ARowInsertedBefore) {
  for (const char* name : {"A", "B", "C"}) income(name, "J", "");
  at_every_step(1, 11, "<Down><Ins>s<Esc>", {{2, {"I1_1", "I1_2"}}},
                {"2:J|A", "2:J|", "2:J|B", "2:J|C"});
}

TEST_F(IncomeKilled, AssetsRenumbered) {
  for (auto [item, line] : {std::pair{1, 10}, {0, 20}, {5, 30}, {7, 40}})
    add(4, {{"CPF", kTaxpayer}, {"I7_1", std::to_string(item)}, {"I7_0", std::to_string(line)}});
  at_every_step(5, 51, "<Alt-R>s<Esc>", {{4, {"I7_1", "I7_0"}}},
                {"4:1|10", "4:0|20", "4:2|30", "4:3|40"});
}

// Persons added, one deleted with the renumbering of those left, the process killed at every
// key: the restore gives back one of the states the list went through, no row twice.
TEST_F(PeopleKilled, PersonsAddedAndDeletedKilledAtEveryKey) {
  const Dump what = {{3, {"NOMEDEPEN", "NRODEPEN"}}, {6, {"I6_1", "I6_6"}}};
  const std::vector<std::string> before = folder_rows(what);
  const std::vector<std::string> added = {"3:ANA|1", "3:BIA|2", "3:CID|3", "3:DAVI|0",
                                          "6:DA ANA|1", "6:DA BIA|2", "6:PENSAO CID|3"};
  const std::vector<std::vector<std::string>> states = {
      before, added, {"3:BIA|1", "3:CID|2", "3:DAVI|3", "6:DA BIA|1", "6:PENSAO CID|2"}};
  const std::string keys = "<Down><Down>DAVI<Enter><Up><Up><Del>s<Esc>";
  for (int k = 1;; ++k) {
    SCOPED_TRACE("killed at key " + std::to_string(k));
    const bool ended = killed(4, 41, keys, k, true);
    const std::vector<std::string> restored = restored_rows(what);
    EXPECT_THAT(restored, AnyOfArray(states));
    if (ended) {
      EXPECT_EQ(restored, states.back());
      return;
    }
    ASSERT_LT(k, 100) << "the keys never ended";
  }
}

}  // namespace
}  // namespace kx::declaration::testing
