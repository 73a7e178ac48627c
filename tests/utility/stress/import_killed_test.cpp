// An import run in a child process killed with SIGKILL at every step of its write: once the next
// start has rolled the journal forward, the taxpayer holds the old declaration or the new one,
// never a mix; the other taxpayer is untouched and every table checks clean.
#include <filesystem>
#include <fstream>

#include "../../declaration/stress/killed_at.h"
#include "../import_fixture.h"

namespace kx::utility::testing {
namespace {

// The taxpayer of the fuzz target's seed with every record of 2015.
const std::string kAna = "12345678909", kBeto = "52998224725";

class ImportKilledTest : public ImportTest {
 protected:
  ImportKilledTest() {
    add_taxpayer("A", kAna, "ANA");
    add_taxpayer("A", kBeto, "BETO");
    add("A", 2, {{"CPF", kAna}, {"I1_1", "J"}, {"I1_2", "VELHA"}});
    create_all("A");
    std::filesystem::copy(folder("A"), folder("cleanA"), std::filesystem::copy_options::recursive);
  }
  void restart(const std::string& f) {
    std::filesystem::remove_all(folder(f));
    std::filesystem::copy(folder("cleanA"), folder(f), std::filesystem::copy_options::recursive);
    std::filesystem::remove(journal_path(aux(), settings.NUSU));
  }
};

TEST_F(ImportKilledTest, LeavesTheOldDeclarationOrTheNew) {
  std::ifstream seed(std::string(KX_SOURCE_DIR) + "/fuzz/corpus/dec/every_record_2015",
                     std::ios::binary);
  const std::string path =  // the seed's first byte chooses the fuzz target's mode
      put("ana.DEC", std::string(std::istreambuf_iterator<char>(seed), {}).substr(1));
  const auto old = picture("A", kAna), beto = picture("A", kBeto);
  restart("Novo");
  ASSERT_EQ(import(path, {}, "Novo").outcome, ImportOutcome::converted);
  const auto fresh = picture("Novo", kAna);
  ASSERT_NE(fresh, old);

  int k = 1;
  for (;; ++k) {
    SCOPED_TRACE(k);
    restart("A");
    const bool done = declaration::testing::survived(
        [&](const std::function<void()>& hook) {
          set_change_step(hook);
          import(path);
        },
        k);
    store::Access a = access();
    EXPECT_EQ(roll_forward(a), !done);
    const auto now = picture("A", kAna);
    EXPECT_TRUE(now == old || now == fresh);
    if (!done) {
      EXPECT_EQ(now, fresh);  // the journal was written before the first row
    }
    EXPECT_EQ(picture("A", kBeto), beto);
    for (int n = 1; n <= store::kDeclarationTables; ++n) EXPECT_TRUE(open("A", n).check().empty()) << n;
    if (done) break;
    ASSERT_LT(k, 2000);
  }
  EXPECT_GT(k, 20);  // the journal, the rows of many tables, the journal's removal
}

}  // namespace
}  // namespace kx::utility::testing
