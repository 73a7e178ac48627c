/*
 * Tests deletion and recovery below the screens. deletion_change and recovery_change build changes
 * that commit writes, deleted_cpfs lists what the recovery store holds, and empty_recovery_store
 * clears it. A picture of a CPF's rows taken before its deletion must be equal to the picture
 * after recovery. When recovery must skip a CPF, it returns no change plus the taxpayer's name,
 * and that CPF stays listed in the store.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "moves_fixture.h"
#include "utility/deletion.h"
#include "utility/transfer.h"

namespace kx::utility::testing {
namespace {

const std::string kAna = "11144477735", kBeto = "52998224725";

class DeletionTest : public MovesTest {
 protected:
  // Commits a deletion of the given kind. Any non-empty result from commit fails the test.
  void erase(const std::string& cpf, Deletion kind) {
    store::Access a = access();
    ASSERT_EQ(commit(a, deletion_change(a, folder("A"), cpf, kind)), std::nullopt);
  }
  // Recovers every CPF of the store; the CPFs skipped.
  std::vector<std::string> recover() {
    store::Access a = access();
    std::vector<std::string> skipped;
    // Each CPF gets its own recovery_change and commit on the same access. A skipped CPF is
    // recorded as the CPF, a space and the name the recovery reports.
    for (const std::string& cpf : deleted_cpfs(folder("A"))) {
      const Recovery r = recovery_change(a, folder("A"), cpf);
      if (!r.change) {
        skipped.push_back(cpf + " " + r.name);
        continue;
      }
      EXPECT_EQ(commit(a, *r.change), std::nullopt);
    }
    return skipped;
  }
  std::string registry_field(const std::string& cpf, const char* field) {
    store::Access a = access();
    const std::string row = registry_row(a, folder("A"), cpf);
    const dbf::Schema& layout = store::declaration_layout(9);
    // An empty registry row means the CPF is not registered and yields "-", so it can be told
    // apart from a blank field.
    return row.empty() ? "-" : std::string(text::rtrim(dbf::RecordView(layout, row).text(*layout.find(field))));
  }
};

TEST_F(DeletionTest, DeletedTaxpayersComeBackWholeOnceEach) {
  create_all("A");
  add_taxpayer("A", kAna, "ANA", true);
  add_taxpayer("A", kBeto, "BETO");
  const auto ana = picture("A", kAna), beto = picture("A", kBeto);
  erase(kAna, Deletion::whole);
  erase(kBeto, Deletion::whole);
  EXPECT_TRUE(picture("A", kAna).empty());
  EXPECT_TRUE(picture("A", kBeto).empty());
  // Both CPFs are listed in the store after their deletion, compared here as ANA then BETO.
  EXPECT_EQ(deleted_cpfs(folder("A")), (std::vector<std::string>{kAna, kBeto}));
  EXPECT_TRUE(recover().empty());
  EXPECT_EQ(picture("A", kAna), ana);
  EXPECT_EQ(picture("A", kBeto), beto);
  EXPECT_TRUE(deleted_cpfs(folder("A")).empty());
  EXPECT_EQ(count("A", 2), 4);  // no row doubled
}

// Rows a save replaced or deleted before the deletion are not brought back: only what the
// deletion took.
TEST_F(DeletionTest, RowsGoneBeforeTheDeletionStayGone) {
  add_taxpayer("A", kAna, "ANA");
  {
    dbf::Table t = open("A", 2);
    t.go_top();
    t.delete_record();  // an earlier save dropped one income row
    t.close();
  }
  const auto ana = picture("A", kAna);
  erase(kAna, Deletion::whole);
  recover();
  // The picture taken after the earlier drop is what comes back, so the row dropped before the
  // deletion stays gone.
  EXPECT_EQ(picture("A", kAna), ana);
}

TEST_F(DeletionTest, ACpfRegisteredAgainIsSkippedAndNamed) {
  add_taxpayer("A", kAna, "ANA");
  erase(kAna, Deletion::whole);
  // Registering ANA again blocks her recovery. recover reports her under the deleted name ANA, the
  // new rows stay, and her CPF remains in the store.
  add_taxpayer("A", kAna, "ANA NOVA");
  const auto now = picture("A", kAna);
  EXPECT_EQ(recover(), (std::vector<std::string>{kAna + " ANA"}));
  EXPECT_EQ(picture("A", kAna), now);
  EXPECT_EQ(deleted_cpfs(folder("A")).size(), 1u);
}

TEST_F(DeletionTest, RuralDeletionKeepsTheDeclarationAndIsRecovered) {
  add_taxpayer("A", kAna, "ANA", true);
  const auto ana = picture("A", kAna);
  erase(kAna, Deletion::rural);
  EXPECT_EQ(registry_field(kAna, "TEMRURAL"), "N");
  EXPECT_EQ(registry_field(kAna, "ATV_BRASIL"), "");
  const auto left = picture("A", kAna);
  EXPECT_EQ(left.size(), ana.size() - 2);  // the two rural rows
  EXPECT_TRUE(recover().empty());
  // Recovery sets TEMRURAL back to S and restores the two rural rows.
  EXPECT_EQ(registry_field(kAna, "TEMRURAL"), "S");
  EXPECT_EQ(picture("A", kAna), ana);
}

TEST_F(DeletionTest, RuralRecoveryWaitsWhileTheTaxpayerHasRuralActivityAgain) {
  add_taxpayer("A", kAna, "ANA", true);
  erase(kAna, Deletion::rural);
  {
    dbf::Table t = open("A", 9);
    t.seek(kAna);
    // With TEMRURAL at S again, recovery must skip ANA.
    t.set_text("TEMRURAL", "S");
    t.commit();
    t.close();
  }
  EXPECT_EQ(recover(), (std::vector<std::string>{kAna + " ANA"}));
}

TEST_F(DeletionTest, EmptyingTheStoreMakesDeletionsFinal) {
  add_taxpayer("A", kAna, "ANA");
  erase(kAna, Deletion::whole);
  // Once the store is emptied, recovery finds nothing and ANA stays deleted.
  empty_recovery_store(folder("A"));
  EXPECT_TRUE(deleted_cpfs(folder("A")).empty());
  EXPECT_TRUE(recover().empty());
  EXPECT_TRUE(picture("A", kAna).empty());
}

}  // namespace
}  // namespace kx::utility::testing
