// Print item 6 of one taxpayer: the capital-gain statements chosen by number, all with 0, and
// every statement over several taxpayers.
#include <gtest/gtest.h>

#include "../print/pages_fixture.h"
#include "print_run_fixture.h"

namespace kx::printing {
namespace {

using testing::PrintRunTest;

// Every taxpayer read here has two capital-gain sales, numbered 1 and 3. Each print_taxpayer call
// records which sales it was handed, so the tests can see how the chosen numbers split into calls.
class GainChoice : public PrintRunTest {
 protected:
  GainChoice() {
    // Item 6 with page choice 6 is the pairing under which the statement number is asked.
    f.globals.QUEIMP = 6;
    f.globals.QUEPAG = 6;
    print_after_view = false;
    services.read = [](entry::Session&, const std::string& cpf) {
      print::DeclarationPrint d = kx::testing::pages::declaration(cpf);
      // Number 2 is absent, and 7, which the cases type as an unknown number, is not among them
      // either.
      for (int number : {1, 3})
        d.sales.push_back({kx::testing::pages::row(7, {{"BEM_NRO", number}, {"TIPO_BEM", 1}}), {}});
      return std::optional<print::DeclarationPrint>(d);
    };
    // Each call prints the statements of the sales it is given: their numbers, "+" between.
    services.print_taxpayer = [this](print::Page& page, const print::DeclarationPrint& d,
                                     const RunChoices&, const std::function<bool()>&,
                                     const ReportStatus&) {
      std::string numbers;
      for (const print::GainSale& sale : d.sales)
        numbers += (numbers.empty() ? "" : "+") + sale.row.text("BEM_NRO");
      // The first three CPF digits name the taxpayer: "111:1+3" is 11144477735 with both sales in
      // one call.
      printed_sales.push_back(d.CPF.substr(0, 3) + ":" + numbers);
      // A page break comes only once a line is written, so a call's first statement never begins
      // with an empty page.
      if (page.QLIN > 0) page.page_break();
      page.say(0, "SALES " + numbers);
      ++page.QLIN;
      return true;
    };
  }
  std::vector<std::string> printed_sales;
};

TEST_F(GainChoice, OneTaxpayerPrintsTheStatementsChosenByNumber) {
  struct Case {
    std::string name, keys;
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      {"0 prints all", "0<Enter>", {"111:1+3"}},
      {"one, then another", "3<Enter>S1<Enter>N", {"111:3", "111:1"}},
      {"an unknown number, tried again", "7<Enter>S1<Enter>N", {"111:1"}},
      {"an unknown number, given up", "7<Enter>N", {}},
      {"Esc", "<Esc>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printed_sales.clear();
    screens.clear();
    // QUECON 1 prints one taxpayer, and ULT_CPF opens the list on MARIA, so the leading Enter
    // picks her.
    f.globals.QUECON = 1;
    f.globals.ULT_CPF = "11144477735";
    // The trailing Esc closes the list of one taxpayer at a time.
    const RunOutcome out = run("<Enter>" + c.keys + "<Esc>");
    EXPECT_TRUE(seen("Nro. do ganho de capital a ser impresso (0 todos)"));
    EXPECT_EQ(seen("Ganho de capital com esse número não existe!"),
              c.keys.starts_with("7"));
    EXPECT_EQ(printed_sales, c.printed);
    // Several statements of one taxpayer still count as one printed.
    EXPECT_EQ(out.printed, c.printed.empty() ? 0 : 1);
  }
}

TEST_F(GainChoice, SeveralTaxpayersPrintEveryStatementWithoutAsking) {
  // With QUECON 3 every taxpayer is printed, and Enter keeps the first order offered, which gives
  // the CPF order 111, 390, 529.
  f.globals.QUECON = 3;
  run("<Enter>");
  EXPECT_FALSE(seen("Nro. do ganho de capital"));
  EXPECT_EQ(printed_sales, (std::vector<std::string>{"111:1+3", "390:1+3", "529:1+3"}));
}

}  // namespace
}  // namespace kx::printing
