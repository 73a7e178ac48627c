// A move between folders, a part copy and a CPF change run in a child process killed with
// SIGKILL at every step. Whatever the step, once the next start has rolled the journal forward,
// each taxpayer is whole in one place (a copy: in both), no row is lost or doubled and every
// table checks clean.
#include <filesystem>

#include "../../utility/moves_fixture.h"
#include "killed_at.h"
#include "utility/cpf_change.h"
#include "utility/part_copy.h"
#include "utility/transfer.h"

namespace kx::utility::testing {
namespace {

const std::string kAna = "11144477735", kBeto = "52998224725", kNew = "39053344705";

class MovesKilledTest : public MovesTest {
 protected:
  MovesKilledTest() {
    add_taxpayer("A", kAna, "ANA", true);
    add_taxpayer("A", kBeto, "BETO");
    add_taxpayer("B", kBeto, "BETO");
    std::filesystem::copy(folder("A"), folder("cleanA"), std::filesystem::copy_options::recursive);
    std::filesystem::copy(folder("B"), folder("cleanB"), std::filesystem::copy_options::recursive);
  }
  void restart() {
    for (const char* f : {"A", "B"}) {
      std::filesystem::remove_all(folder(f));
      std::filesystem::copy(folder(std::string("clean") + f), folder(f),
                            std::filesystem::copy_options::recursive);
    }
    std::filesystem::remove(journal_path(aux(), settings.NUSU));
  }
  // Runs `change` killed at every step; after each, the next start's roll forward and `check`.
  void killed_at_every_step(const std::function<Change(store::Access&)>& change,
                            const std::function<void()>& check) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE(k);
      restart();
      const bool done = declaration::testing::survived(
          [&](const std::function<void()>& hook) {
            set_change_step(hook);
            store::Access a = access();
            commit(a, change(a));
          },
          k);
      store::Access a = access();
      EXPECT_EQ(roll_forward(a), !done);
      check();
      for (const char* f : {"A", "B"})
        for (int n = 1; n <= store::kDeclarationTables; ++n)
          if (std::filesystem::exists(folder(f) + "/" + store::declaration_table_name(n) + ".DBF")) {
            EXPECT_TRUE(open(f, n).check().empty()) << f << n;
          }
      if (done) break;
      ASSERT_LT(k, 300);
    }
  }
};

TEST_F(MovesKilledTest, MoveKilledAtAnyStep) {
  const auto ana = picture("A", kAna), beto = picture("A", kBeto);
  killed_at_every_step(
      [&](store::Access& a) {
        return transfer_change(a, folder("A"), folder("B"), kAna, TransferScope::everything, true);
      },
      [&] {
        EXPECT_TRUE(picture("A", kAna).empty());
        EXPECT_EQ(picture("B", kAna), ana);
        EXPECT_EQ(picture("A", kBeto), beto);
        EXPECT_EQ(picture("B", kBeto), beto);
      });
}

TEST_F(MovesKilledTest, PartCopyKilledAtAnyStep) {
  const auto ana = picture("A", kAna);
  killed_at_every_step(
      [&](store::Access& a) {
        return *part_copy(a, {folder("A"), kAna, kBeto, 1, false}).change;
      },
      [&] {
        EXPECT_EQ(picture("A", kAna), ana);
        auto beto = picture("A", kBeto);
        ASSERT_EQ(beto.size(), ana.size());
        for (std::size_t i = 0; i < ana.size(); ++i)
          if (!ana[i].starts_with("9:")) {
            EXPECT_EQ(beto[i], ana[i]);
          }
      });
}

TEST_F(MovesKilledTest, CpfChangeKilledAtAnyStep) {
  const auto ana = picture("A", kAna), beto = picture("A", kBeto);
  killed_at_every_step([&](store::Access& a) { return cpf_change(a, folder("A"), kAna, kNew); },
                       [&] {
                         EXPECT_TRUE(picture("A", kAna).empty());
                         EXPECT_EQ(picture("A", kNew), ana);
                         EXPECT_EQ(picture("A", kBeto), beto);
                       });
}

}  // namespace
}  // namespace kx::utility::testing
