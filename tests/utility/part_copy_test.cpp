/*
 * Tests part_copy, which builds a change copying one part of a declaration from one taxpayer to
 * another in folder A, and commit, which applies that change. Each test starts with ANA filled in,
 * rural rows included, and BETO holding only a registry and a summary row. copy() returns the
 * refusal text, or commits and returns nullopt; lines() and registry() read the outcome back. The
 * part number picks what is copied, and the add flag chooses between adding rows and replacing
 * rows of the same kind.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "moves_fixture.h"
#include "utility/part_copy.h"
#include "utility/transfer.h"

namespace kx::utility::testing {
namespace {

const std::string kAna = "11144477735", kBeto = "52998224725";

class PartCopyTest : public MovesTest {
 protected:
  PartCopyTest() {
    add_taxpayer("A", kAna, "ANA", true);
    add("A", 9, {{"CPF", kBeto}, {"NOMECONTR", "BETO"}, {"TEMRURAL", "N"}});
    add("A", 1, {{"CPF", kBeto}, {"I13_01", "5"}});
  }
  // When no change is built, the message in c.nothing is returned as UTF-8. Otherwise commit must
  // report no error, and nullopt tells the caller the copy went through.
  std::optional<std::string> copy(int part, bool add_rows) {
    store::Access a = access();
    const PartCopy c = part_copy(a, {folder("A"), kAna, kBeto, part, add_rows});
    if (!c.change) return cp850::to_utf8(c.nothing);
    EXPECT_EQ(commit(a, *c.change), std::nullopt);
    return std::nullopt;
  }
  // Keeps the picture lines of one table by their "n:" prefix; zero numbers and blank fields are
  // already left out of those lines.
  std::vector<std::string> lines(const std::string& cpf, int table) {
    std::vector<std::string> out;
    for (const std::string& l : picture("A", cpf))
      if (l.starts_with(std::to_string(table) + ":")) out.push_back(l);
    return out;
  }
  std::string registry(const char* field) {
    store::Access a = access();
    // The registry row is read back as raw bytes and decoded through the layout of table 9.
    const std::string row = registry_row(a, folder("A"), kBeto);
    const dbf::Schema& layout = store::declaration_layout(9);
    return std::string(text::rtrim(dbf::RecordView(layout, row).text(*layout.find(field))));
  }
};

TEST_F(PartCopyTest, IncomeKindsReplaceOnlyTheirOwnRows) {
  add("A", 2, {{"CPF", kBeto}, {"I1_1", "J"}, {"I1_3", "ANTIGA"}});
  add("A", 2, {{"CPF", kBeto}, {"I1_1", "L"}, {"I1_3", "LIVRO"}});
  // ANA has income rows of kinds J and F, yet only the J row reaches BETO. The L row, a kind ANA
  // lacks, stays after it.
  ASSERT_EQ(copy(4, false), std::nullopt);
  // The old "J" row took the new one in place.
  EXPECT_EQ(lines(kBeto, 2), (std::vector<std::string>{"2: I1_1=J I1_3=Empresa de ANA",
                                                       "2: I1_1=L I1_3=LIVRO"}));
}

TEST_F(PartCopyTest, NothingOfTheKindChangesNothingAndSaysSo) {
  const struct {
    int part;
    const char* message;
  } cases[] = {
      {5, "Sem pagamentos para copiar!"},
      {6, "Sem ganho de capital para copiar!"},
      {9, "Esse contribuinte não tem Livro Caixa Rural!"},
  };
  for (const auto& k : cases) {
    // Each refusal must leave BETO's picture identical, so a part with nothing to copy writes
    // nothing.
    const auto before = picture("A", kBeto);
    EXPECT_EQ(copy(k.part, false), k.message);
    EXPECT_EQ(picture("A", kBeto), before);
  }
  // Only kind "F" rows for part 3: ANA has one; without it the part has nothing.
  {
    // Only ANA's F row is deleted here; her J row remains, and part 3 still finds nothing even
    // with adding on.
    dbf::Table t = open("A", 2);
    for (t.go_top(); !t.eof(); t.skip())
      if (text::rtrim(t.get_text("I1_1")) == "F") t.delete_record();
    t.close();
  }
  EXPECT_EQ(copy(3, true), "Sem Livro caixa para copiar!");
}

TEST_F(PartCopyTest, AddingTheWholeDeclarationKeepsOneSummaryAndSetsTheRuralFlags) {
  ASSERT_EQ(copy(1, true), std::nullopt);
  EXPECT_EQ(lines(kBeto, 1).size(), 1u);
  EXPECT_EQ(lines(kBeto, 15).size(), 1u);
  EXPECT_EQ(lines(kBeto, 2).size(), 2u);
  // The second copy is the real check. Tables 1 and 15 still hold one row each, so they are
  // replaced, while table 2 grows from 2 to 4 rows.
  ASSERT_EQ(copy(1, true), std::nullopt);
  EXPECT_EQ(lines(kBeto, 1).size(), 1u);   // the single rows replaced
  EXPECT_EQ(lines(kBeto, 15).size(), 1u);
  EXPECT_EQ(lines(kBeto, 2).size(), 4u);   // the lists added to
  EXPECT_EQ(registry("TEMRURAL"), "S");
  EXPECT_EQ(registry("ATV_BRASIL"), "S");
}

TEST_F(PartCopyTest, RuralPartsReplaceOnlyTheSameActivity) {
  add("A", 16, {{"CPF", kBeto}, {"ATV_BRASIL", "N"}, {"I2R_01", "FORA"}});
  add("A", 16, {{"CPF", kBeto}, {"ATV_BRASIL", "S"}, {"I2R_01", "VELHO"}});
  // Only rows of the same activity are replaced. The "N" row FORA stays first, and the "S" row
  // VELHO gives way to ANA's.
  ASSERT_EQ(copy(10, false), std::nullopt);
  const auto rows = lines(kBeto, 16);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find("FORA"), std::string::npos);
  EXPECT_EQ(rows[1].find("VELHO"), std::string::npos);
  EXPECT_EQ(registry("TEMRURAL"), "S");
}

TEST_F(PartCopyTest, AddedSalesAreNumberedAfterTheDestinationsInBothTables) {
  add("A", 7, {{"CPF", kAna}, {"CPFALIEN", kAna}, {"BEM_NRO", "1"}});
  add("A", 8, {{"CPF", kAna}, {"BEM_NRO", "1"}});
  add("A", 7, {{"CPF", kBeto}, {"CPFALIEN", kBeto}, {"BEM_NRO", "2"}});
  add("A", 8, {{"CPF", kBeto}, {"BEM_NRO", "3"}});
  // Worked numbers: BETO's sales reach 2 in table 7 and 3 in table 8. ANA's sale number 1 arrives
  // as 4 in both tables, one past the larger of the two, so the pair stays matched.
  ASSERT_EQ(copy(6, true), std::nullopt);
  EXPECT_EQ(lines(kBeto, 7), (std::vector<std::string>{"7: CPFALIEN=" + kBeto + " BEM_NRO=2",
                                                       "7: CPFALIEN=" + kBeto + " BEM_NRO=4"}));
  EXPECT_EQ(lines(kBeto, 8), (std::vector<std::string>{"8: BEM_NRO=3", "8: BEM_NRO=4"}));
}

TEST_F(PartCopyTest, EqualOrMissingCpfsAreRefused) {
  store::Access a = access();
  const struct {
    std::string from, to;
    const char* first_line;
    bool end;
  } cases[] = {
      {kAna, kAna, "CPF original e destino são o mesmo.", false},
      {kAna, "39053344705", "CPF Destino não existe nessa pasta.", true},
      {"39053344705", kBeto, "CPF original não encontrado.", false},
  };
  for (const auto& k : cases) {
    // Each refusal gives its message lines and an end flag; only the missing destination sets end
    // among these three cases.
    const auto refused = part_copy_refused(a, {folder("A"), k.from, k.to, 2, true});
    ASSERT_TRUE(refused.has_value()) << k.first_line;
    EXPECT_EQ(cp850::to_utf8(refused->lines.front()), k.first_line);
    EXPECT_EQ(refused->end, k.end);
  }
  {
    dbf::Table t = open("A", 9);
    // kAna's registry row exists from the constructor, so the seek is relied on unchecked.
    t.seek(kAna);
    t.set_text("TEMRURAL", "N");
    t.commit();
    t.close();
  }
  // With TEMRURAL set to "N" for ANA, part 8 is refused with end set.
  const auto rural = part_copy_refused(a, {folder("A"), kAna, kBeto, 8, true});
  ASSERT_TRUE(rural.has_value());
  EXPECT_TRUE(rural->end);
}

}  // namespace
}  // namespace kx::utility::testing
