// The declaration's screens in the real program inside tmux: a new taxpayer typed on the
// identification screen and saved, and the computation screen showing what `kaprix calc`
// computes, in both models.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "tmux.h"

namespace {

using kx::e2e::kaprix_on;
using kx::e2e::run;
using kx::e2e::Tmux;
using kx::e2e::TmuxTest;

std::string kaprix(const std::string& args) {
  return run(std::string("'") + KX_KAPRIX + "' " + args + " 2>&1");
}

// An amount as the screens show it ("274.370,91"; blank for 0).
std::string shown(const std::string& value) {
  const std::string masked = kaprix("mask '@Ez 999,999,999.99' " + value);
  const std::size_t from = masked.find_first_not_of(" [");
  return from == std::string::npos ? "" : masked.substr(from, masked.find(']') - from);
}

// The NAME=VALUE lines of `kaprix calc` for one declaration in one model.
std::map<std::string, std::string> calc(const std::string& folder, const std::string& cpf,
                                        char model) {
  std::map<std::string, std::string> lines;
  std::istringstream out(kaprix("calc --folder '" + folder + "' " + cpf + " --model " + model));
  for (std::string line; std::getline(out, line);)
    if (const auto eq = line.find('='); eq != std::string::npos)
      lines.emplace(line.substr(0, eq), line.substr(eq + 1));
  return lines;
}

// Opens the declaration of `cpf` on screen 7.
void open_calculation(Tmux& t, const std::string& cpf) {
  t.keys("M-i");
  ASSERT_TRUE(t.wait_for("F1=Nome", 10000)) << t.screen();
  t.keys(cpf);
  ASSERT_TRUE(t.wait_for("Fim da declaração", 10000)) << t.screen();  // the menu pulled down
  t.keys("Escape");
  kx::system_clock().sleep_ms(500);  // Esc stands alone: not the prefix of the next key
  t.keys("F7");
}

TEST_F(TmuxTest, ANewTaxpayerTypedOnTheIdentificationScreenIsSaved) {
  kx::os::testing::TempFolder tmp;
  kx::e2e::install(tmp);
  Tmux t(kaprix_on(tmp, "new.sh"), 80, 27);
  t.keys("M-i");
  ASSERT_TRUE(t.wait_for("F1=Nome", 10000)) << t.screen();
  t.keys("11144477735");
  ASSERT_TRUE(t.wait_for("Inclui?")) << t.screen();
  t.keys("s");
  ASSERT_TRUE(t.wait_for("Identificação F6")) << t.screen();  // the menu of a new taxpayer
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Tem Atividade Rural")) << t.screen();
  t.keys("Enter");
  t.keys("'MARIA TESTE' Enter");
  t.keys("15061980");
  ASSERT_TRUE(t.wait_for("Idade 34anos  6meses")) << t.screen();
  t.keys("Tab");  // on to screen 1
  ASSERT_TRUE(t.wait_for("Pessoa Jurídica")) << t.screen();
  t.keys("M-t");  // leaves the declaration saving it
  ASSERT_TRUE(t.wait_for("F1=Nome", 10000)) << t.screen();

  const std::string folder = tmp / "Kaprix";
  EXPECT_EQ(kaprix("list --folder '" + folder + "'"),
            "cpf,nome,status,a_pagar,a_restituir\n11144477735,MARIA TESTE,2,0.00,0.00\n");
  const std::string registry = run(std::string("'") + KX_KXDBF + "' dump '" + folder +
                                   "/IMP0915.DBF' 2>&1");
  EXPECT_NE(registry.find("\n11144477735,,MARIA TESTE,"), std::string::npos) << registry;
  EXPECT_NE(registry.find(",15/06/1980,"), std::string::npos) << registry;
}

TEST_F(TmuxTest, TheComputationScreenShowsTheLinesOfCalcInBothModels) {
  kx::os::testing::TempFolder tmp;
  kx::e2e::install(tmp);
  const std::string folder = tmp / "Kaprix";
  kaprix("generate --folder '" + folder + "' --count 2 --seed 7");
  const std::string cpf = run(std::string("'") + KX_KXDBF + "' dump '" + folder +
                              "/IMP0915.DBF' --order CPF | sed -n 2p | cut -d, -f1");
  ASSERT_EQ(cpf.size(), 12u) << cpf;  // eleven digits and the line's end
  Tmux t(kaprix_on(tmp, "calc.sh"), 80, 27);
  open_calculation(t, cpf.substr(0, 11));
  ASSERT_TRUE(t.wait_for("│01│", 10000)) << t.screen();
  // Whichever model the declaration is in, its lines; then, switched by the model's question
  // (the first field of either form), the other model's.
  for (int pass = 0; pass < 2; ++pass) {
    const bool simplified = t.screen().find("Declaração Simplificada") != std::string::npos;
    const auto lines = calc(folder, cpf.substr(0, 11), simplified ? 'S' : 'C');
    for (const char* name : {"I13_01", "I13_08", "I13_20", "I13_26", "I13_35", "I13_36", "I13_38"}) {
      const std::string value = shown(lines.at(name));
      if (!value.empty()) {
        EXPECT_NE(t.screen().find(value), std::string::npos) << name << " " << value << "\n"
                                                               << t.screen();
      }
    }
    if (!simplified) {
      EXPECT_NE(t.screen().find(shown(lines.at("I13_19"))), std::string::npos);
    }
    if (pass == 1) break;
    t.keys("S");
    ASSERT_TRUE(t.wait_for(simplified ? "RENDIME.TRIBUTÁVEIS" : "Declaração Simplificada"))
        << t.screen();
  }
  t.keys("Escape");
  kx::system_clock().sleep_ms(500);
  t.keys("M-t");
  ASSERT_TRUE(t.wait_for("F1=Nome", 10000)) << t.screen();
}

}  // namespace
