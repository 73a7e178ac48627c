// One taxpayer's pages in a run: the item's pages through FOLHA, the copies, the operator's
// abandon after a page, the appendix and the last page's eject.
#include <gtest/gtest.h>

#include <algorithm>

#include "../print/pages_fixture.h"
#include "base/cp850.h"
#include "print/folha.h"
#include "printing/taxpayer_pages.h"

namespace kx::printing {
namespace {

using namespace kx::testing::pages;

struct Printed {
  std::string bytes;
  int asked = 0;  // PAREIMP calls
  bool finished = false;
};

// The taxpayer printed alone on a new output, the operator abandoning at PAREIMP call `abandon`
// (0: never). `qlin` is the line the page starts on.
Printed print(const print::DeclarationPrint& d, const RunChoices& c, int abandon = 0,
              int qlin = 0) {
  MemorySink sink;
  print::Device device(sink);
  print::Page page(device, nao_dos_style());
  page.QLIN = qlin;
  Printed p;
  p.finished = print_taxpayer(page, d, c, [&] { return ++p.asked == abandon; });
  p.bytes = sink.bytes;
  return p;
}

RunChoices choices(int QUEIMP, int QUEPAG, int QUECON = 1, int NRO_VIAS = 1, int QUEMOD = 1) {
  RunChoices c;
  c.QUEIMP = QUEIMP;
  c.QUEPAG = QUEPAG;
  c.QUECON = QUECON;
  c.NRO_VIAS = NRO_VIAS;
  c.QUEMOD = QUEMOD;
  return c;
}

const print::DeclarationPrint kAna =
    kx::testing::pages::declaration("11144477735", {{"NOMECONTR", "ANA SOUSA"}});

TEST(TaxpayerPages, CopiesRepeatTheItemsPagesThenStop) {
  for (int QUEPAG : {1, 4, 5, 8, 11}) {
    const Printed one = print(kAna, choices(1, QUEPAG));
    const Printed two = print(kAna, choices(1, QUEPAG, 1, 2));
    EXPECT_TRUE(two.finished);
    const std::string pages = as_text(one.bytes);
    ASSERT_NE(pages, "") << QUEPAG;
    // Each copy begins on a new sheet, so two copies are the pages of one, twice.
    const std::size_t count = print::stream_pages(one.bytes).size();
    EXPECT_EQ(print::stream_pages(two.bytes).size(), 2 * count) << QUEPAG;
    EXPECT_EQ(two.asked, 2 * one.asked) << QUEPAG;
  }
  // One PAREIMP per page of the item's range, blank or not: "Tudo na declaração " is 1-6.
  EXPECT_EQ(print(kAna, choices(1, 1)).asked, 6);
  EXPECT_EQ(print(kAna, choices(2, 4, 1, 3)).asked, 12);
}

TEST(TaxpayerPages, AbandonAfterThePageStopsThere) {
  // After the first page: that page only, no eject, nothing more asked.
  const Printed abandoned = print(kAna, choices(1, 1), 1);
  EXPECT_FALSE(abandoned.finished);
  EXPECT_EQ(abandoned.asked, 1);
  MemorySink first;
  print::Device device(first);
  print::Page page(device, nao_dos_style());
  print::PageSelection s;
  print::FOLHA(1, page, kAna, s, 1);
  EXPECT_EQ(abandoned.bytes, first.bytes);

  // In the second copy: the first copy whole and of the second only its first page.
  const Printed second = print(kAna, choices(1, 4, 1, 2), 5);
  EXPECT_FALSE(second.finished);
  EXPECT_EQ(second.asked, 5);
  const std::string copy = print(kAna, choices(1, 4, 2)).bytes;
  const std::string both = print(kAna, choices(1, 4, 2, 2)).bytes;
  EXPECT_TRUE(second.bytes.starts_with(copy));
  EXPECT_GT(second.bytes.size(), copy.size());
  EXPECT_TRUE(both.starts_with(second.bytes));
  EXPECT_LT(second.bytes.size(), both.size());
}

// Ana's sales: a house, shares and a row of a kind without a statement.
print::DeclarationPrint with_sales_of_ana() {
  const auto sale = [](int number, int kind, const char* description) {
    return row(7, {{"CPF", std::string("11144477735")},
                   {"BEM_NRO", number},
                   {"TIPO_BEM", kind},
                   {"ESPC_BEM", std::string(description)},
                   {"DATA_ADQ", *Date::from_ymd(2001, 3, 1)},
                   {"DATA_ALI", *Date::from_ymd(2014, 3, 1)},
                   {"VAL_ALI", "80000.00"_dec},
                   {"CUS_ATUAL", "50000.00"_dec}});
  };
  return with_sales(kAna, {sale(2, 3, "ACOES"), sale(1, 1, "CASA"), sale(3, 5, "OUTRO")});
}

TEST(TaxpayerPages, TheAppendixAddsNoEmptySheet) {
  // "Tudo na declaração " (1-6 and the appendix) prints no page without text, alone or as the
  // first of two taxpayers, with capital-gain statements or without.
  for (const print::DeclarationPrint& d : {kAna, with_sales_of_ana()})
    for (int QUECON : {1, 2})
      for (const print::StreamPage& p : print::stream_pages(print(d, choices(1, 1, QUECON)).bytes))
        EXPECT_FALSE(p.empty()) << QUECON << " " << d.sales.size();
}

// The statements' numbers on the pages printed, in order ("" for a page of another report).
std::vector<std::string> statements(const std::string& bytes) {
  std::vector<std::string> numbers;
  for (const print::StreamPage& p : print::stream_pages(bytes)) {
    const bool statement =
        p.size() > 2 &&
        p[2].text.starts_with(" DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL N.");
    numbers.push_back(statement ? p[2].text.substr(51, 3) : "");
  }
  return numbers;
}

TEST(TaxpayerPages, TheAppendixPrintsTheCapitalGainStatementsOnce) {
  const print::DeclarationPrint d = with_sales_of_ana();
  const struct {
    RunChoices c;
    std::size_t statements;
  } cases[] = {
      {choices(1, 1), 2},
      {choices(2, 2), 2},
      {choices(1, 1, 2, 3), 2},  // after the copies, once
      {choices(1, 3), 0},        // pages 1-4: no appendix
      {choices(1, 11), 0},
      {choices(6, 1), 2},        // item 6: the statements alone
  };
  for (const auto& c : cases) {
    const Printed p = print(d, c.c);
    const std::vector<std::string> numbers = statements(p.bytes);
    ASSERT_GE(numbers.size(), c.statements);
    // The statements are the last pages, in number order, each from a new sheet.
    const std::vector<std::string> last(numbers.end() - static_cast<long>(c.statements),
                                        numbers.end());
    EXPECT_EQ(last, c.statements ? (std::vector<std::string>{"  1", "  2"})
                                 : std::vector<std::string>{})
        << c.c.QUEIMP << "/" << c.c.QUEPAG;
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), ""),
              static_cast<long>(numbers.size() - c.statements));
    if (c.c.QUEIMP == 6) EXPECT_EQ(numbers.size(), c.statements);
  }

  // Each statement of the appendix is told before it prints.
  MemorySink sink;
  print::Device device(sink);
  print::Page page(device, nao_dos_style());
  std::vector<std::string> told;
  print_taxpayer(page, d, choices(1, 1), [] { return false; }, [&](std::string_view line) {
    if (!line.starts_with("Imprimindo o Ganho")) return;
    const std::vector<std::string> printed = statements(sink.bytes);
    EXPECT_EQ(
        printed.size() - static_cast<std::size_t>(std::count(printed.begin(), printed.end(), "")),
        told.size());
    told.push_back(std::string(line));
  });
  EXPECT_EQ(told, (std::vector<std::string>{"Imprimindo o Ganho de Capital nro 01",
                                            "Imprimindo o Ganho de Capital nro 02"}));
}

TEST(TaxpayerPages, TheLastPageIsEjectedForOneTaxpayerOnly) {
  // Items whose reports print nothing here, on a page left at line `qlin`.
  const struct {
    int QUEIMP, QUECON, QUEMOD, qlin;
    bool ejects;
  } cases[] = {
      {11, 1, 1, 5, true},   {11, 2, 1, 5, false}, {11, 3, 1, 5, false},
      {11, 1, 1, 0, false},  // nothing on the sheet
      {9, 1, 1, 5, false},   // special notes
      {14, 1, 1, 5, false},  {14, 1, 2, 5, false}, {14, 1, 3, 5, true}, {14, 1, 4, 5, true},
  };
  for (const auto& c : cases) {
    const Printed p = print(kAna, choices(c.QUEIMP, 1, c.QUECON, 1, c.QUEMOD), 0, c.qlin);
    EXPECT_EQ(p.bytes, c.ejects ? "\f\r" : "")
        << "item " << c.QUEIMP << " QUECON " << c.QUECON << " QUEMOD " << c.QUEMOD;
  }
}

TEST(TaxpayerPages, TheItemsBalanceChoiceReachesPageFour) {
  // "Resumo c/Balanço   " and "Resumo s/Balanço   " are both page 4, one with the full balance.
  EXPECT_NE(print(kAna, choices(1, 9)).bytes, print(kAna, choices(1, 10)).bytes);
}

TEST(TaxpayerPages, EachReportsStatusLineIsToldBeforeItPrints) {
  const struct {
    int QUEIMP, QUEPAG;
    std::vector<std::string> told;
  } cases[] = {
      {1, 4, {}},
      {1, 11, {"Imprimindo a malha fina."}},
      {4, 1, {"Relatório não disponível nesta versão."}},
      {6, 1, {"Imprimindo o demostrativo do ganho de Capital."}},
  };
  for (const auto& c : cases) {
    MemorySink sink;
    print::Device device(sink);
    print::Page page(device, nao_dos_style());
    std::vector<std::string> told;
    print_taxpayer(page, kAna, choices(c.QUEIMP, c.QUEPAG), [] { return false; },
                   [&](std::string_view line) {
                     told.push_back(cp850::to_utf8(line));
                     EXPECT_EQ(sink.bytes, "");  // told before the report prints
                   });
    EXPECT_EQ(told, c.told) << c.QUEIMP << "/" << c.QUEPAG;
  }
}

}  // namespace
}  // namespace kx::printing
