// Hand-overs in real processes sharing one data folder.
#include <gtest/gtest.h>

#include <memory>

#include "../os/child.h"
#include "../os/temp_folder.h"
#include "exchange/handover.h"
#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::well_formed;

// Puts eleven digits in the index's form: "12345678909" becomes "123.456.789-09".
std::string formatted(const std::string& c) {
  return c.substr(0, 3) + "." + c.substr(3, 3) + "." + c.substr(6, 3) + "-" + c.substr(9);
}

// Each process hands over CPFs of its own, one at a time: an item lost to a concurrent update
// of the index stays lost.
TEST(HandOverProcesses, FourExportingAtOnceLeaveEachCpfOnceInTheIndex) {
  os::testing::TempFolder data;
  const DateTime now{*Date::from_ymd(2026, 12, 14), 10, 20, 30};
  constexpr int kProcesses = 4, kEach = 12;
  std::vector<std::vector<HandOver>> work(kProcesses);
  std::vector<std::string> cpfs;
  for (int p = 0; p < kProcesses; ++p) {
    for (int k = 0; k < kEach; ++k) {
      // Process number, eight zeros, then 10 to 21: p = 0, k = 0 gives "10000000010", so every CPF
      // has eleven digits and no two processes share one.
      const std::string c = std::to_string(p + 1) + std::string(8, '0') + std::to_string(10 + k);
      ExportInput in = input({{"CPF", c}, {"NOMECONTR", "NOME " + c}});
      in.cpf = c;
      // Declarations are prepared in the parent, so the children only hand over.
      work[static_cast<std::size_t>(p)].push_back(prepare_hand_over(in));
      cpfs.push_back(c);
    }
  }
  std::vector<std::unique_ptr<os::testing::Child>> children;
  for (const auto& mine : work) {
    children.push_back(std::make_unique<os::testing::Child>([&](const os::testing::Channel& ch) {
      // Each child waits for 'G', so all four begin together and their index updates overlap.
      if (ch.receive() != 'G') return 1;
      for (const HandOver& d : mine) hand_over_one(data.path(), d, now);
      return 0;
    }));
  }
  for (auto& c : children) c->channel().send('G');
  for (auto& c : children) EXPECT_EQ(c->wait(60'000), 0);

  const std::string index = data.read("iddeclaracoes.xml");
  EXPECT_TRUE(well_formed(index)) << index;
  for (const auto& c : cpfs) {
    const std::string item = "<item cpf=\"" + formatted(c) + "\"";
    EXPECT_NE(index.find(item), std::string::npos) << c;
    // The first and last match being at the same place means the item is there exactly once.
    EXPECT_EQ(index.find(item), index.rfind(item)) << c;
    EXPECT_TRUE(well_formed(data.read(c + "/" + c + ".xml")));
  }
}

}  // namespace
}  // namespace kx::exchange
