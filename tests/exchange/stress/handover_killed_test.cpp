// A process handing a declaration over again and again, killed at moments spread across the
// steps of one hand-over: the declaration file and the index are each whole, old or new.
#include <gtest/gtest.h>
#include <unistd.h>

#include "../../os/child.h"
#include "../../os/temp_folder.h"
#include "../fixture.h"
#include "exchange/handover.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::well_formed;

// Two calls with one CPF and different names give two versions of one declaration whose file
// contents the test can tell apart.
HandOver named(const std::string& cpf, const std::string& name) {
  ExportInput in = input({{"CPF", cpf}, {"NOMECONTR", name}});
  in.cpf = cpf;
  return prepare_hand_over(in);
}

TEST(HandOverKilled, LeavesEachFileWholeOldOrNew) {
  os::testing::TempFolder data;
  const DateTime now{*Date::from_ymd(2026, 12, 14), 10, 20, 30};
  const HandOver other = named("22222222222", "OUTRO");
  const HandOver versions[2] = {named("12345678909", "ANTIGO"), named("12345678909", "NOVO")};
  // Seeding an unrelated declaration and the old version first means the index already holds both
  // items, so any kill that drops or duplicates one shows up below.
  hand_over_one(data.path(), other, now);
  hand_over_one(data.path(), versions[0], now);

  constexpr int kRounds = 150;
  for (int round = 0; round < kRounds; ++round) {
    os::testing::Child child([&](const os::testing::Channel& ch) {
      ch.send('R');
      // Round r starts with version r % 2 and then alternates; the loop never ends, so the child
      // stops only when killed, mid-way through some hand-over.
      for (int k = 0;; ++k) hand_over_one(data.path(), versions[(round + k) % 2], now);
      return 0;
    });
    ASSERT_EQ(child.channel().receive(), 'R');
    ::usleep(static_cast<useconds_t>((round * 137) % 15000));
    child.kill();

    const std::string file = data.read("12345678909/12345678909.xml");
    EXPECT_TRUE(file == versions[0].file || file == versions[1].file) << "round " << round;
    const std::string index = data.read("iddeclaracoes.xml");
    ASSERT_TRUE(well_formed(index)) << "round " << round << ": " << index;
    for (const char* item : {"<item cpf=\"123.456.789-09\"", "<item cpf=\"222.222.222-22\""}) {
      EXPECT_NE(index.find(item), std::string::npos) << "round " << round;
      // With the item found, first and last match at one place means it occurs exactly once.
      EXPECT_EQ(index.find(item), index.rfind(item)) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace kx::exchange
