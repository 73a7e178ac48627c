/*
 * Checks the exemption and date rules of a capital-gains sale: the value limits and the question
 * each raises, the single-property and reinvestment limits set by the holder's last-use dates,
 * which stored answers applied_exemptions honours, the verdict on a sale date, and the deletion of
 * sales. Every sale is built by sold_for, so only the kind, value, participation type and the
 * fields a test sets differ. Most tests are tables of cases run through one loop, with the case
 * name or date streamed into each expectation so that a failure names its row.
 */
#include <gtest/gtest.h>

#include "base/cp850.h"
#include "fixture.h"
#include "gains/exemptions.h"

namespace kx::gains {
namespace {

using test::day;
using test::dec;
using test::holder;

// Acquired 01/01/2000 and sold 15/06/2014, so every question names 06/2014 and every five-year
// count runs from 2014; participation 0 is what the real estate and other goods cases use.
Sale sold_for(AssetKind kind, const char* value, int participation = 0) {
  Sale s = test::sale(kind, day(1, 1, 2000), day(15, 6, 2014), value, "1000");
  s.TIPOPART = participation;
  return s;
}

// Each limit is inclusive to the centavo: a value equal to the limit is asked about and one
// centavo more is not. Shares (participation 1) stop at 20.000,00, and the 25.000,00 case shows
// that the 35.000,00 limit of quotas (participation 2) does not reach them.
TEST(ValueCheck, EachLimitAndACentavoAbove) {
  using Q = ValueQuestion;
  struct Case {
    const char* name;
    AssetKind kind;
    int participation;
    const char* value;
    Q question;
  } cases[] = {
      {"real estate at 35.000,00", AssetKind::RealEstate, 0, "35000.00", Q::SmallValue},
      // Above the small value, the only property up to 440.000,00 is asked about.
      {"real estate at 35.000,01", AssetKind::RealEstate, 0, "35000.01", Q::SingleProperty},
      {"real estate at 440.000,00", AssetKind::RealEstate, 0, "440000.00", Q::SingleProperty},
      {"real estate at 440.000,01", AssetKind::RealEstate, 0, "440000.01", Q::None},
      {"other goods at 35.000,00", AssetKind::OtherGoods, 0, "35000.00", Q::SmallValue},
      {"other goods at 35.000,01", AssetKind::OtherGoods, 0, "35000.01", Q::None},
      {"shares at 20.000,00", AssetKind::Participation, 1, "20000.00", Q::SmallValue},
      {"shares at 20.000,01", AssetKind::Participation, 1, "20000.01", Q::None},
      {"shares at 25.000,00", AssetKind::Participation, 1, "25000.00", Q::None},
      {"quotas at 35.000,00", AssetKind::Participation, 2, "35000.00", Q::SmallValue},
      {"fund at 35.000,01", AssetKind::Participation, 3, "35000.01", Q::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check_value(sold_for(c.kind, c.value, c.participation), holder()).question,
              c.question)
        << c.name;
}

// The first question takes its amount from the participation-1 limit and its month from the sale
// date; the two spaces before R$ are part of the expected text.
TEST(ValueCheck, TheQuestionsAsShown) {
  const ValueCheck small = check_value(sold_for(AssetKind::Participation, "100", 1), holder());
  ASSERT_EQ(small.lines.size(), 2u);
  EXPECT_EQ(small.lines[0], "O valor do conjunto dos bens ou direitos da mesma natureza,");
  EXPECT_EQ(small.lines[1], std::string("alienados em 06/2014, é superior a  R$ 20.000,00?"_cp));

  Sale dependants = sold_for(AssetKind::RealEstate, "400000");
  // A CPFALIEN other than the holder's CPF from holder() makes the last line of the
  // single-property question ask about that dependant.
  dependants.CPFALIEN = "22233344405";
  const ValueCheck single = check_value(dependants, holder());
  EXPECT_EQ(single.question, ValueQuestion::SingleProperty);
  ASSERT_EQ(single.lines.size(), 3u);
  EXPECT_EQ(single.lines[0], std::string("Nos últimos 5 anos foi efetuada outra alienação"_cp));
  EXPECT_EQ(single.lines[2], "no CPF desse dependente? ");
}

// Both the holder's single_property flag and ULTIMOV decide. With the sale in 2014, a last use in
// 2010 gives 2014 < 2015 and is refused; one in 2009 gives 2014 < 2014, false, so the question is
// asked again. A last use on this sale's own date is not refused, so computing a sale twice does
// not block it.
TEST(ValueCheck, SinglePropertyOnlyForTheOnlyPropertyAndOncePerFiveYears) {
  struct Case {
    const char* name;
    bool single_property;
    Date last_use;
    bool asked, refused;
  } cases[] = {
      {"never used", true, Date(), true, false},
      {"more than one property", false, Date(), false, false},
      // 2014 < 2010 + 5: within five years.
      {"used in 2010", true, day(1, 2, 2010), false, true},
      // 2014 < 2009 + 5 is false: five years have passed.
      {"used in 2009", true, day(1, 2, 2009), true, false},
      // The date of this very sale, recorded by an earlier computation.
      {"this sale", true, day(15, 6, 2014), true, false},
  };
  for (const auto& c : cases) {
    Holder h = holder();
    h.single_property = c.single_property;
    h.ULTIMOV = c.last_use;
    const ValueCheck check = check_value(sold_for(AssetKind::RealEstate, "300000"), h);
    EXPECT_EQ(check.question == ValueQuestion::SingleProperty, c.asked) << c.name;
    EXPECT_EQ(!check.refusal.empty(), c.refused) << c.name;
  }
  // holder() leaves single_property unset, yet a last use in 2010 still yields a refusal; its
  // first line is compared in full, trailing spaces included.
  Holder h = holder();
  h.ULTIMOV = day(1, 2, 2010);
  EXPECT_EQ(check_value(sold_for(AssetKind::RealEstate, "300000"), h).refusal[0],
            std::string("ATENÇÃO! Embora sendo o único imóvel existe    "_cp));
}

// ULTRESI is the last reinvestment. Reinvestment is allowed when it was never used, when the sale
// falls within 180 days of the last use, or five years on; three years on is refused, and a last
// use equal to this sale's date counts as the same sale.
TEST(Reinvestment, FiveYearsAnd180Days) {
  struct Case {
    const char* name;
    Date last_use, sold;
    bool allowed;
  } cases[] = {
      {"never used", Date(), day(15, 6, 2014), true},
      // 01/03/2014 + 180 days = 28/08/2014: a sale within 180 days of the last use may share it.
      {"180 days after", day(1, 3, 2014), day(28, 8, 2014), true},
      {"181 days after", day(1, 3, 2014), day(29, 8, 2014), false},
      {"three years after", day(15, 6, 2011), day(15, 6, 2014), false},
      {"five years after", day(15, 6, 2009), day(15, 6, 2014), true},
      {"the same sale", day(15, 6, 2014), day(15, 6, 2014), true},
  };
  for (const auto& c : cases) {
    Holder h = holder();
    h.ULTRESI = c.last_use;
    Sale s = sold_for(AssetKind::RealEstate, "300000");
    s.DATA_ALI = c.sold;
    // The third argument false stands for no other exemption already applied; the last test shows
    // that true refuses.
    const ReinvestmentCheck check = check_reinvestment(s, h, false);
    EXPECT_EQ(check.allowed, c.allowed) << c.name;
    EXPECT_EQ(check.refusal.empty(), c.allowed) << c.name;
  }
}

// The six-line refusal names the end of the 180-day window and the last reinvestment date, then
// the year it may be used again: 2012 + 5 = 2017.
TEST(Reinvestment, TheRefusalNamesTheDates) {
  Holder h = holder();
  h.ULTRESI = day(1, 3, 2012);
  const ReinvestmentCheck check =
      check_reinvestment(sold_for(AssetKind::RealEstate, "300000"), h, false);
  ASSERT_EQ(check.refusal.size(), 6u);
  // 01/03/2012 + 180 days = 28/08/2012.
  EXPECT_EQ(check.refusal[3], std::string("até 28/08/2012 pois consta venda em 01/03/2012"_cp));
  EXPECT_EQ(check.refusal[4], std::string("Só poderá ser usado novamente no ano de 2017"_cp));
}

// Each call changes one thing from an allowed sale: a holder abroad, a kind other than real
// estate, or another exemption already taken.
TEST(Reinvestment, NotOfferedAbroadForOtherKindsOrWithAnotherExemption) {
  Holder abroad = holder();
  abroad.EXTERIOR = true;
  EXPECT_FALSE(check_reinvestment(sold_for(AssetKind::RealEstate, "300000"), abroad, false).allowed);
  EXPECT_FALSE(check_reinvestment(sold_for(AssetKind::OtherGoods, "300000"), holder(), false).allowed);
  EXPECT_FALSE(check_reinvestment(sold_for(AssetKind::RealEstate, "300000"), holder(), true).allowed);
}

// Stored answers count only where their rule still applies: PEQ_VALOR "S" only up to 35.000,00,
// USU_440 "N" only up to 440.000,00, USA_ART31 "S" only for real estate. At 440.000,00 with both
// USU_440 "N" and USA_ART31 "S", only the single-property exemption is applied.
TEST(AppliedExemptions, StoredAnswersCountOnlyWhereTheRuleAsks) {
  struct Case {
    const char* name;
    AssetKind kind;
    const char* value;
    const char* PEQ_VALOR;
    const char* USU_440;
    const char* USA_ART31;
    bool small, single, reinvest;
  } cases[] = {
      {"small value answered", AssetKind::RealEstate, "35000.00", "S", "", "", true, false, false},
      {"small value above its limit", AssetKind::RealEstate, "35000.01", "S", "S", "", false, false,
       false},
      {"single property answered", AssetKind::RealEstate, "440000.00", "N", "N", "S", false, true,
       false},
      {"single property above its limit", AssetKind::RealEstate, "440000.01", "N", "N", "", false,
       false, false},
      {"reinvestment", AssetKind::RealEstate, "500000", "", "", "S", false, false, true},
      {"reinvestment of other goods", AssetKind::OtherGoods, "500000", "", "", "S", false, false,
       false},
      {"unanswered", AssetKind::RealEstate, "20000", "", "", "", false, false, false},
  };
  for (const auto& c : cases) {
    Sale s = sold_for(c.kind, c.value);
    s.PEQ_VALOR = c.PEQ_VALOR;
    s.USU_440 = c.USU_440;
    s.USA_ART31 = c.USA_ART31;
    const Exemptions e = applied_exemptions(s, holder());
    EXPECT_EQ(e.small_value, c.small) << c.name;
    EXPECT_EQ(e.single_property, c.single) << c.name;
    EXPECT_EQ(e.reinvestment, c.reinvest) << c.name;
  }
}

// An empty sale date, a sale after 2014 and an acquisition after the sale are refused; a sale in
// 2013 leads to the earlier-year question; 31/12/2014 is the last date accepted.
TEST(SaleDate, RefusedTakenOrAnEarlierYear) {
  struct Case {
    Date sold, bought;
    SaleDateVerdict verdict;
    const char* first_line;
  } cases[] = {
      {Date(), Date(), SaleDateVerdict::Refused, nullptr},
      {day(2, 1, 2015), day(1, 1, 2000), SaleDateVerdict::Refused,
       "Atenção! O cálculo para o ganho de capital"},
      {day(1, 1, 2014), day(2, 1, 2014), SaleDateVerdict::Refused,
       "Confira! A data de aquisição está posterior a da alienação!"},
      {day(31, 12, 2013), day(1, 1, 2000), SaleDateVerdict::EarlierYearQuestion,
       "A data informada para esse ganho de capital    "},
      {day(31, 12, 2014), day(1, 1, 2000), SaleDateVerdict::Accepted, nullptr},
  };
  for (const auto& c : cases) {
    const SaleDateCheck check = check_sale_date(c.sold, c.bought);
    EXPECT_EQ(check.verdict, c.verdict) << c.sold.dmy();
    // A null first_line marks a case whose lines are not compared, such as the empty date.
    if (c.first_line) {
      ASSERT_FALSE(check.lines.empty());
      EXPECT_EQ(check.lines[0], cp850::from_utf8(c.first_line));
    }
  }
  // make_earlier_year turns the sale into an earlier-year instalment sale: a purchase in parts is
  // no longer in parts, USU_440 becomes "S" and the brokerage in VAL_CORR is cleared.
  Sale s = sold_for(AssetKind::RealEstate, "100000");
  s.PARCOMPRA = "S";
  s.VAL_CORR = 500;
  make_earlier_year(s);
  EXPECT_TRUE(s.earlier_year());
  EXPECT_TRUE(s.instalments());
  EXPECT_FALSE(s.in_parts());
  EXPECT_EQ(s.USU_440, "S");
  EXPECT_EQ(s.VAL_CORR, Decimal());
}

// A parts deletion asks a question only when more than one part exists; with three, its first line
// names the count.
TEST(Deletion, QuestionsAndTheRegistryDates) {
  EXPECT_TRUE(parts_deletion_question(1).empty());
  const auto question = parts_deletion_question(3);
  ASSERT_EQ(question.size(), 3u);
  EXPECT_EQ(question[0], std::string("Já existem 3 lançamentos de aquisição parcelada"_cp));

  std::vector<Sale> sales{sold_for(AssetKind::RealEstate, "1"), sold_for(AssetKind::OtherGoods, "1")};
  sales[1].BEM_NRO = 2;
  sales[1].DATA_ALI = day(1, 8, 2014);
  // check_deletion looks a sale up by BEM_NRO; number 7 matches neither sale.
  EXPECT_FALSE(check_deletion(sales, 7).found);
  EXPECT_EQ(check_deletion(sales, 7).lines[0], std::string("Ganho de Capital não existente"_cp));
  EXPECT_TRUE(check_deletion(sales, 2).found);

  Holder h = holder();
  h.ULTIMOV = day(15, 6, 2014);  // the first sale's date
  h.ULTRESI = day(1, 3, 2013);
  // Deleting sale 1 keeps sale 2, clears ULTIMOV because it equals the deleted sale's date, and
  // keeps ULTRESI because it does not.
  delete_sale(sales, 1, h);
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].BEM_NRO, 2);
  EXPECT_TRUE(h.ULTIMOV.empty());
  EXPECT_EQ(h.ULTRESI, day(1, 3, 2013));
}

}  // namespace
}  // namespace kx::gains
