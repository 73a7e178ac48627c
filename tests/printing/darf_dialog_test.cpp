// Print item 5 driven by keys: the DARF dialog's menu and form, its checks and edits, the due
// dates stored in the shared settings, and the slips of one and of several taxpayers.
#include <gtest/gtest.h>

#include <map>

#include "../support/values.h"
#include "base/cp850.h"
#include "print_run_fixture.h"
#include "printing/darf_run.h"
#include "store/access.h"
#include "tax/carne_leao.h"
#include "ui/picture.h"

namespace kx::printing {
namespace {

using kx::test::day;
using kx::test::dec;
using testing::PrintRunTest;

// The registry's three taxpayers, in CPF order MARIA, BRUNO, ZELIA: quotas of 1.000,00 (ZELIA's
// paid by automatic debit) and a carnê-leão of 150,00 in March 2014.
darf::Sources sources_of(const std::string& cpf, const std::string& name, int quotas,
                         bool automatic_debit) {
  darf::Sources s;
  s.CPF = cpf;
  s.NOMECONTR = name;
  s.TELEFO = "1133334444";
  s.result.QTD_QUOTA = quotas;
  s.result.I13_37 = dec("1000.00");
  s.result.DEBITAUT = automatic_debit ? "S" : "N";
  tax::MonthlyRow holder;
  holder.at(tax::kDue, 3) = dec("150.00");
  s.result.monthly = {holder};
  for (int m = 1; m <= 12; ++m) s.selic.push_back({2014, m, dec("0.80")});
  for (int m = 1; m <= 3; ++m) s.selic.push_back({2015, m, dec("0.90")});
  return s;
}

class DarfDialog : public PrintRunTest {
 protected:
  DarfDialog() {
    f.globals.DAT_VENC = {day(30, 4, 2015), day(29, 5, 2015), day(30, 6, 2015),
                          day(31, 7, 2015), day(31, 8, 2015), day(30, 9, 2015),
                          day(30, 10, 2015), day(30, 11, 2015)};
    f.globals.QUEIMP = 5;
    f.globals.QUEMOD = 2;  // continuous forms: each slip once
    f.globals.NRO_VIAS = 1;
    f.globals.QUECON = 1;
    print_after_view = false;
    darf["11144477735"] = sources_of("11144477735", "MARIA SOUZA", 2, false);
    darf["39053344705"] = sources_of("39053344705", "BRUNO LIMA", 1, false);
    darf["52998224725"] = sources_of("52998224725", "ZELIA PRADO", 3, true);
    services.read_darf = [this](entry::Session&, const std::string& cpf) {
      const auto it = darf.find(cpf);
      return it == darf.end() ? std::nullopt : std::optional<darf::Sources>(it->second);
    };
  }

  // How many slips of `cpf` the run's output holds.
  int slips_of(const std::string& cpf) {
    const std::string text = printed(), shown = ui::transform(cpf, "@r 999.999.999-99");
    int n = 0;
    for (std::size_t at = text.find(shown); at != std::string::npos; at = text.find(shown, at + 1))
      ++n;
    return n;
  }
  bool output_has(std::string_view text) { return printed().find(text) != std::string::npos; }

  std::map<std::string, darf::Sources> darf;
};

// The menu opens on the kinds; Enter opens a kind's single and range choices.
constexpr std::string_view kOneQuota = "<Enter><Enter>";

TEST_F(DarfDialog, OneTaxpayerPrintsTheConfirmedQuotaAndAsksForAnotherKind) {
  f.globals.ULT_CPF = "11144477735";
  // The taxpayer, the single quota 2, the form left as computed, Sim (Enter), then "Outro tipo": Não.
  const RunOutcome out = run("<Enter>" + std::string(kOneQuota) + "2<Enter><PgDn><Enter>N<Esc>");
  EXPECT_TRUE(seen("Impressão de Darfes"));
  EXPECT_TRUE(seen("0211 - Imposto de renda"));
  EXPECT_TRUE(seen("5320 - Multas"));
  EXPECT_TRUE(seen("Altera data Darf"));
  EXPECT_TRUE(seen("Só uma Quota"));
  EXPECT_TRUE(seen("02-Período de apuração"));
  EXPECT_TRUE(seen("Prim. dia útil após Vcto"));
  EXPECT_TRUE(seen("Confirma a alteração ?"));
  EXPECT_TRUE(seen("Outro tipo de DARF?"));
  EXPECT_EQ(out.printed, 1);
  EXPECT_TRUE(out.handed_off);
  EXPECT_FALSE(out.abandoned);
  EXPECT_EQ(slips_of("11144477735"), 1);
  EXPECT_TRUE(output_has("Pagto. da quota 2 de 2 do IRPF/2015"));
}

}  // namespace
}  // namespace kx::printing
