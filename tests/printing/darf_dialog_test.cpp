// Print item 5 driven by keys: the DARF dialog's menu and form, its checks and edits, the due
// dates stored in the shared settings, and the slips of one and of several taxpayers.
#include <gtest/gtest.h>

#include <filesystem>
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
  for (int m = 1; m <= 6; ++m) s.selic.push_back({2015, m, dec("0.90")});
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
const std::string kOneQuota = "<Enter><Enter>", kQuotas = "<Enter><Down><Enter>",
                  kOneMonth = "<Down><Enter><Enter>",
                  kMonths = "<Down><Enter><Down><Enter>",
                  kLeave = "<Down><Down><Down><Down><Down><Down><Down><Enter>";

TEST_F(DarfDialog, OneTaxpayerPrintsTheConfirmedQuotaAndAsksForAnotherKind) {
  f.globals.ULT_CPF = "11144477735";
  // The taxpayer, the single quota 2, the form left as computed, Sim (Enter), then "Outro tipo":
  // Não.
  const RunOutcome out = run("<Enter>" + kOneQuota + "2<PgDn><Enter>N<Esc>");
  EXPECT_TRUE(seen("Impressão de Darfes"));
  EXPECT_TRUE(seen("0211 - Imposto de renda"));
  EXPECT_TRUE(seen("5320 - Multas"));
  EXPECT_TRUE(seen("Altera data Darf"));
  EXPECT_TRUE(seen("Só uma Quota"));
  EXPECT_TRUE(seen("02-Período de apuração"));
  EXPECT_TRUE(seen("Prim. dia útil após Vcto"));
  // No field covers the end of a label.
  EXPECT_TRUE(seen("05-Nro de referência"));
  EXPECT_TRUE(seen("09-Valor dos juros"));
  EXPECT_TRUE(seen("Confirma a alteração ?"));
  EXPECT_TRUE(seen("Outro tipo de DARF?"));
  EXPECT_EQ(out.printed, 1);
  EXPECT_TRUE(out.handed_off);
  EXPECT_FALSE(out.abandoned);
  EXPECT_EQ(slips_of("11144477735"), 1);
  EXPECT_TRUE(output_has("Pagto. da quota 2 de 2 do IRPF/2015"));
}

TEST(DarfSlips, EachQuotaOrMonthOfTheRangeWithSomethingToPayGivesASlip) {
  struct Case {
    std::string name;
    darf::Kind kind;
    int first, last;
    bool automatic_debit, several;
    std::vector<int> numbers;  // the slips' quotas or months
  };
  const Case cases[] = {
      {"quotas beyond the count", darf::Kind::quota, 1, 3, false, false, {1, 2}},
      {"automatic debit, one taxpayer", darf::Kind::quota, 1, 2, true, false, {1, 2}},
      {"automatic debit, several", darf::Kind::quota, 1, 2, true, true, {}},
      {"carne-leao under automatic debit", darf::Kind::carne_leao, 1, 12, true, true, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DarfRequest r;
    r.choice.kind = c.kind;
    r.choice.number = r.shown = c.first;
    r.choice.DF_PGTO = day(31, 3, 2015);
    r.last = c.last;
    r.DAT_VENC = {day(30, 4, 2015), day(29, 5, 2015), day(30, 6, 2015), day(31, 7, 2015),
                  day(31, 8, 2015), day(30, 9, 2015), day(30, 10, 2015), day(30, 11, 2015)};
    std::vector<int> numbers;
    for (const darf::Slip& slip :
         darf_slips(sources_of("11144477735", "MARIA", 2, c.automatic_debit), r, c.several))
      numbers.push_back(slip.number);
    EXPECT_EQ(numbers, c.numbers);
  }
}

TEST_F(DarfDialog, AnotherKindForOneTaxpayerGoesToANewOutput) {
  f.globals.ULT_CPF = "11144477735";
  // Quota 1, "Outro tipo": Sim; the carnê-leão of March, "Outro tipo": Não.
  const RunOutcome out =
      run("<Enter>" + kOneQuota + "1<PgDn><Enter>S" + kOneMonth + "3<Enter><PgDn><Enter>N<Esc>");
  EXPECT_EQ(out.printed, 1);
  ASSERT_EQ(viewed.size(), 2u);
  EXPECT_NE(viewed[0].find("Pagto. da quota 1 de 2"), std::string::npos);
  EXPECT_EQ(viewed[0].find("Carne Leao"), std::string::npos);
  EXPECT_NE(viewed[1].find("Carne Leao do mes de"), std::string::npos);
  EXPECT_EQ(viewed[1].find("Pagto. da quota"), std::string::npos);
}

TEST_F(DarfDialog, SeveralTaxpayersGetTheFirstOnesChoiceAndAutomaticDebitSkipsOnlyQuotas) {
  struct Case {
    std::string name, choice;
    std::map<std::string, int> slips;
  };
  const Case cases[] = {
      // Quotas 1 to 3: MARIA has two, BRUNO one, ZELIA's are paid by automatic debit.
      {"quotas", kQuotas + "13S",
       {{"11144477735", 2}, {"39053344705", 1}, {"52998224725", 0}}},
      // The carnê-leão of March: every taxpayer owes it, ZELIA too.
      {"carne-leao", kOneMonth + "3<Enter>",
       {{"11144477735", 1}, {"39053344705", 1}, {"52998224725", 1}}},
      // January to December: the dialog shows MARIA's first month, March; BRUNO owes January
      // too.
      {"carne-leao months", kMonths + "1<Enter>12",
       {{"11144477735", 1}, {"39053344705", 2}, {"52998224725", 1}}},
  };
  darf["39053344705"].result.monthly[0].at(tax::kDue, 1) = dec("40.00");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(nao_dos());
    screens.clear();
    f.globals.QUECON = 3;
    // In CPF order; the choice, the form as computed, Sim.
    const RunOutcome out = run("<Enter>" + c.choice + "<PgDn><Enter>");
    EXPECT_TRUE(seen("Todos nomes Cadastrados"));
    EXPECT_FALSE(seen("5320 - Multas"));
    EXPECT_FALSE(out.abandoned);
    int printed = 0;
    for (const auto& [cpf, n] : c.slips) {
      EXPECT_EQ(slips_of(cpf), n) << cpf;
      printed += n > 0;
    }
    EXPECT_EQ(out.printed, printed);
  }
}

TEST_F(DarfDialog, TheCarneLeaoIsTheHoldersOrTheDependantsAsAnswered) {
  darf::Sources& maria = darf["11144477735"];
  maria.dependants = {tax::Dependant{}, tax::Dependant{}};
  maria.dependants[0].CPFDEPEN = "39053344705";
  maria.dependants[0].NOMEDEPEN = "PEDRO SOUZA";
  maria.dependants[1].CPFDEPEN = "52998224725";
  maria.dependants[1].NOMEDEPEN = "ANA SOUZA";
  tax::MonthlyRow pedro;
  pedro.CPFDEPEN = "39053344705";
  pedro.at(tax::kDue, 3) = dec("80.00");
  maria.result.monthly.push_back(pedro);
  // The computation always gives the holder a row; without an amount in it only the
  // dependants' grids count, and the holder is not offered.
  const std::vector<tax::MonthlyRow> with_holder = maria.result.monthly;
  std::vector<tax::MonthlyRow> without_holder{tax::MonthlyRow{}, pedro};
  struct Case {
    std::string name, answer, cpf;  // cpf: whose slip is printed; blank: none
    bool no_income;
    bool holder_grid = true;
  };
  const Case cases[] = {
      {"holder", "S", "11144477735", false},
      {"dependant", "N39053344705", "39053344705", false},
      // ANA has no monthly income: told, and back to the menu.
      {"dependant without income", "N52998224725<Enter>", "", true},
      // A CPF that is no dependant's is refused until Esc.
      {"no dependant", "N11144477735<Esc>", "", false},
      {"dependants only", "39053344705", "39053344705", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    maria.result.monthly = c.holder_grid ? with_holder : without_holder;
    std::filesystem::remove(nao_dos());
    screens.clear();
    f.globals.ULT_CPF = "11144477735";
    const std::string form = c.cpf.empty() ? kLeave : "3<Enter><PgDn><Enter>N";
    const RunOutcome out = run("<Enter>" + kOneMonth + c.answer + form + "<Esc>");
    EXPECT_EQ(seen("Responda com Sim para Darf do Titular"), c.holder_grid);
    EXPECT_EQ(seen("CPF do Dependente"), c.answer != "S");
    EXPECT_EQ(seen("Esse dependente não tem rendimentos!"), c.no_income);
    EXPECT_EQ(out.printed, c.cpf.empty() ? 0 : 1);
    if (!c.cpf.empty()) EXPECT_EQ(slips_of(c.cpf), 1);
  }
}

TEST_F(DarfDialog, ASaturdayIsRefusedAndAnEditedPaymentDateRecomputesTheFine) {
  f.globals.ULT_CPF = "11144477735";
  // Quota 1, due 30/04/2015; a Saturday typed, then Friday 15/05/2015: 15 days late from
  // 01/05, 4,95 % of fine.
  const RunOutcome out = run("<Enter>" + kOneQuota +
                             "102052015<Enter>15052015<PgDn><Enter>N<Esc>");
  EXPECT_TRUE(seen("O dia lançado para pagamento é um Sabado"));
  EXPECT_TRUE(seen(" 4,95"));
  EXPECT_EQ(out.printed, 1);
  EXPECT_TRUE(output_has("49,50"));
}

TEST_F(DarfDialog, TheLateFilingFineWaitsForALatePaymentDate) {
  darf["11144477735"].result.I13_23 = dec("1000.00");
  struct Case {
    std::string name, keys;
    int printed;
  };
  const Case cases[] = {
      // 15/06/2015 is two months after 30/04/2015: 20,00, raised to the minimum.
      {"paid late", "15062015<PgDn><Enter>N", 1},
      // Paid before the due date: nothing to pay, told, and the form is read again.
      {"paid on time", "<PgDn><Enter><Esc>" + kLeave, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screens.clear();
    std::filesystem::remove(nao_dos());
    f.globals.ULT_CPF = "11144477735";
    const RunOutcome out = run("<Enter><Down><Down><Down><Down><Enter>" + c.keys + "<Esc>");
    EXPECT_EQ(out.printed, c.printed);
    EXPECT_EQ(seen("Não há multa por atraso na entrega a pagar nessa data."), c.printed == 0);
    if (c.printed) EXPECT_TRUE(output_has("Multa pelo atraso na entrega"));
    if (c.printed) EXPECT_TRUE(output_has("165,74"));
  }
}

TEST_F(DarfDialog, AFreeSlipPrintsTheInterestRateTyped) {
  f.globals.ULT_CPF = "11144477735";
  // Paid 31/03/2015; period, code, due 10/03/2015 (21 days late: 6,93 % of fine), principal
  // 500,00, the five lines left blank and 2 % of interest typed.
  const RunOutcome out =
      run("<Enter><Down><Down><Down><Down><Down><Enter>"
          "<Enter>28022015123410032015500<Enter><Enter><Enter><Enter><Enter><Enter>2<Enter>"
          "<Enter>N<Esc>");
  EXPECT_EQ(out.printed, 1);
  EXPECT_TRUE(output_has("34,65"));
  EXPECT_TRUE(output_has("10,00"));
  EXPECT_TRUE(output_has("544,65"));
}

TEST_F(DarfDialog, TheConfirmationPrintsEditsAgainOrLeaves) {
  struct Case {
    std::string name, answer;
    int printed;
    bool abandoned;
  };
  const Case cases[] = {
      {"Sim", "<Enter>N", 1, false},
      {"Não, then Sim", "<Right><Enter><PgDn><Enter>N", 1, false},
      {"Ignore, then Sair", "<Right><Right><Enter>" + kLeave, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(nao_dos());
    f.globals.ULT_CPF = "11144477735";
    const RunOutcome out = run("<Enter>" + kOneQuota + "1<PgDn>" + c.answer + "<Esc>");
    EXPECT_EQ(out.printed, c.printed);
    EXPECT_EQ(out.abandoned, c.abandoned);
  }
}

TEST_F(DarfDialog, TheDueDatesAreStoredInTheSharedSettings) {
  f.globals.ULT_CPF = "11144477735";
  // The first quota's date and the dollar rate changed, then Sair.
  run("<Enter><Down><Down><Down><Down><Down><Down><Enter>05052015"
      "<Down><Down><Down><Down><Down><Down><Down>2.8<Enter>" +
      kLeave + "<Esc>");
  EXPECT_TRUE(seen("Data vencimento do DARF"));
  EXPECT_TRUE(seen("8a quota"));
  EXPECT_EQ(f.globals.DAT_VENC[0], day(5, 5, 2015));
  EXPECT_EQ(f.globals.DAT_VENC[1], day(29, 5, 2015));
  EXPECT_EQ(f.globals.NVALDOLAR, dec("2.8"));
  store::Access a = f.session.access();
  ASSERT_TRUE(f.workspace.held(43) || store::ABERTURA(a, 43));
  dbf::Table& t = f.workspace.table(43);
  t.go_top();
  EXPECT_EQ(t.get_date("VCTO1"), day(5, 5, 2015));
  EXPECT_EQ(t.get_date("VCTO2"), day(29, 5, 2015));
  EXPECT_EQ(t.get_number("VAL_DOLAR"), dec("2.8"));
}

}  // namespace
}  // namespace kx::printing
