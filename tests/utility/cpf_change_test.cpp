/*
 * Tests the CPF change in two calls on one store access. cpf_change_refused checks the pair first,
 * then commit writes the change that cpf_change builds. Text pictures of each CPF's rows are
 * compared before and after. Refusal messages come back in CP850 and are converted to UTF-8 before
 * comparing.
 */
#include <gtest/gtest.h>

#include "moves_fixture.h"
#include "utility/cpf_change.h"

namespace kx::utility::testing {
namespace {

const std::string kAna = "11144477735", kBeto = "52998224725", kNew = "39053344705";

class CpfChangeTest : public MovesTest {};

TEST_F(CpfChangeTest, EveryRowMovesToTheNewCpf) {
  add_taxpayer("A", kAna, "ANA", true);
  add_taxpayer("A", kBeto, "BETO");
  // Two table 7 rows. The first has CPFALIEN naming ANA herself, the second names BETO, and only
  // the first may take the new CPF.
  add("A", 7, {{"CPF", kAna}, {"CPFALIEN", kAna}, {"BEM_NRO", "1"}});
  add("A", 7, {{"CPF", kAna}, {"CPFALIEN", kBeto}, {"BEM_NRO", "2"}});
  auto ana = picture("A", kAna);
  const auto beto = picture("A", kBeto);
  store::Access a = access();
  ASSERT_EQ(cpf_change_refused(a, folder("A"), kAna, kNew), std::nullopt);
  ASSERT_EQ(commit(a, cpf_change(a, folder("A"), kAna, kNew)), std::nullopt);
  EXPECT_TRUE(picture("A", kAna).empty());
  // CPFALIEN follows only where it named the taxpayer itself.
  for (std::string& line : ana)
    if (line.find("CPFALIEN=" + kAna) != std::string::npos)
      line.replace(line.find("CPFALIEN=" + kAna), 9 + kAna.size(), "CPFALIEN=" + kNew);
  // ana now holds the old rows with each CPFALIEN=<old CPF> rewritten. The 9 in the replace is the
  // length of "CPFALIEN=", so the key and its whole value are swapped.
  EXPECT_EQ(picture("A", kNew), ana);
  EXPECT_EQ(picture("A", kBeto), beto);
}

TEST_F(CpfChangeTest, RefusedBeforeAnythingIsWritten) {
  add_taxpayer("A", kAna, "ANA");
  add_taxpayer("A", kBeto, "BETO");
  add("A", 6, {{"CPF", kNew}});  // rows of a CPF without a registry row
  const struct {
    std::string from, to, message;
  } cases[] = {
      {kAna, kBeto, "CPF novo já  existente. Não é possível a troca"},
      {kNew, "12345678909", "CPF original não encontrado. Confira o número digitado"},
      {kAna, kNew, "O CPF novo já tem dados em IMP0615.DBF. Não é possível a troca"},
  };
  store::Access a = access();
  // Only the refusal check is called for each case and no commit is tried. Each case must still
  // come back with its message.
  for (const auto& k : cases) {
    const auto why = cpf_change_refused(a, folder("A"), k.from, k.to);
    ASSERT_TRUE(why.has_value()) << k.to;
    EXPECT_EQ(cp850::to_utf8(*why), k.message);
  }
}

}  // namespace
}  // namespace kx::utility::testing
