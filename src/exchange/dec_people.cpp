// Dependants with the age rule, payments and their links, alimony recipients and heirs.
#include <algorithm>
#include <string>

#include "base/cp850.h"
#include "base/text.h"
#include "exchange/dec_declaration_steps.h"
#include "ui/identifiers.h"
#include "ui/text_helpers.h"

namespace kx::exchange::dec {
namespace {

// Added to each month's I2_4 once per dependant kept: with two dependants kept, 2 × 179.71 =
// 359.42 goes into every month with income.
const Decimal kDeductionPerDependant = "179.71"_dec;
// In 2015, an education payment (code 1 or 2) above this limit gets the excess in I6_5: I6_4 of
// 4000.00 gives I6_5 of 624.17.
const Decimal kEducationLimit = "3375.83"_dec;
// Rows of table 3 with this CODIDEPEN are heirs. convert_dependants keeps them when it clears
// table 3, and convert_heirs replaces them only when the file has record 58.
constexpr int kHeirCode = 100;

std::string str(std::string_view text) { return std::string(text); }

// The lines of a message as one notice.
std::string one_line(const std::vector<std::string>& lines) {
  // Blank lines are dropped and the rest are trimmed and joined by single spaces: "  a ", "" and
  // "b" give "a b".
  std::string out;
  for (const std::string& line : lines) {
    std::string_view t = text::trim(line);
    if (t.empty()) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  return out;
}

// Whether the age rule leaves the dependant of record 25 out (asking when it is a question).
bool left_out(State& s, const Record& r) {
  auto rule = age_rule(whole(r.number("CODIDEPEN")), r.date("DATADEPEN"),
                       ui::AJUS_CAR(r.text("NOMEDEPEN")));
  if (!rule) return false;
  // A question goes to context.ask, and the dependant is left out only on a true answer; with no
  // ask callback the dependant stays. Any other rule becomes one notice and always leaves the
  // dependant out.
  if (rule->question) return s.context.ask && s.context.ask(rule->lines);
  s.notices.push_back(one_line(rule->lines));
  return true;
}

// I2_4mm of the taxpayer's own row of table 12: the month's social security and alimony and
// the deduction per dependant kept, for each month with income from persons or from abroad.
void monthly_deduction(State& s, const DeclarationSteps& steps) {
  // Months are indexed 1 to 12 straight into steps.holder, so holder needs at least 13 entries,
  // with index 0 unused.
  auto with_income = [&](int m) {
    const auto& month = steps.holder[static_cast<std::size_t>(m)];
    return month[persons] + month[abroad] > Decimal(0);
  };
  bool any = false;
  for (int m = 1; m <= 12; ++m) any = any || with_income(m);
  if (!any) return;
  auto& rows = s.rows(12);
  // The taxpayer's own row is the first row of table 12 whose CPFDEPEN is empty; a new row is
  // added when there is none.
  auto own = std::find_if(rows.begin(), rows.end(),
                          [](const ImportRow& row) { return row.text("CPFDEPEN").empty(); });
  ImportRow& row = own != rows.end() ? *own : s.add(12);
  const Decimal dependants =
      kDeductionPerDependant * Decimal(static_cast<int64_t>(steps.kept.size()));
  for (int m = 1; m <= 12; ++m) {
    const auto& month = steps.holder[static_cast<std::size_t>(m)];
    // Months without income keep whatever I2_4 value the row already had.
    if (with_income(m))
      row.set(month_field("I2_4", m), month[social_security] + month[alimony] + dependants);
  }
}

// "123.45678.90-1" and four blanks; blank stays blank.
std::string nit_form(std::string_view nit) {
  if (text::trim(nit).empty()) return {};
  // Shorter numbers are padded to 11 before cutting: "12345678901" gives "123.45678.90-1" followed
  // by four blanks.
  std::string d = text::pad_right(text::trim(nit), 11);
  return d.substr(0, 3) + "." + d.substr(3, 5) + "." + d.substr(8, 2) + "-" + d.substr(10, 1) +
         "    ";
}

void notice_unlinked(State& s, const ImportRow& payment, std::string_view why) {
  s.notices.push_back(str("Pagamento a "_cp) + payment.text("I6_1") + str(why) +
                      str(": lançado para o titular."_cp));
}

// I6_6 of a payment linked to dependant `number`: its position among the dependants kept.
void link_dependant(State& s, const DeclarationSteps& steps, ImportRow& payment, int number) {
  // The link is the 1-based position among the dependants kept: with kept {1, 3, 4}, dependant 3
  // gives I6_6 = 2.
  auto kept = std::find(steps.kept.begin(), steps.kept.end(), number);
  if (kept != steps.kept.end()) {
    payment.set("I6_6", Decimal(kept - steps.kept.begin() + 1));
    return;
  }
  // An unmatched link leaves the payment on the taxpayer (0). The notice tells a dependant removed
  // by the age rule apart from one the declaration never had.
  payment.set("I6_6", Decimal(0));
  const bool removed =
      std::find(steps.left_out.begin(), steps.left_out.end(), number) != steps.left_out.end();
  notice_unlinked(s, payment,
                  str(removed ? ", do dependente retirado da relação "_cp
                              : ", de dependente que não consta da declaração "_cp) +
                      std::to_string(number));
}

}  // namespace

// Only the birth year is compared. Codes 21 and 24 born before 1992 ask first, code 41 before 1992
// and codes 22 and 25 before 1989 are removed without asking, and every other code gives nullopt,
// e.g. code 25 born in 1990.
std::optional<AgeRule> age_rule(int code, Date born, std::string_view name) {
  if (born.empty()) return std::nullopt;
  // The name is padded to 41 and then cut to 37 or 36, so the first line has the same width in
  // each message.
  const std::string padded = text::pad_right(name, 41);
  if ((code == 21 || code == 24) && born.year() < 1992) {
    return AgeRule{
        {"Dependente:  " + padded, str("O dependente completou 22 anos. A menos que ele seja  "_cp),
         str("incapacitado física ou mentalmente não pode permanecer"_cp),
         str("mais como dependente. Retira-o da relação?        "_cp)},
        true};
  }
  if (code == 41 && born.year() < 1992) {
    return AgeRule{{"Dependente:" + padded.substr(0, 37),
                    str("O menor pobre completou 22 anos e não pode ficar"_cp),
                    str("como dependente. Ele será retirado da relação. "_cp)},
                   false};
  }
  if ((code == 22 || code == 25) && born.year() < 1989) {
    return AgeRule{{"Dependente:" + padded.substr(0, 36),
                    str("O dependente completou 25 anos e não pode ficar"_cp),
                    str("como dependente. Ele será\u00a0 retirado da relação."_cp)},
                   false};
  }
  return std::nullopt;
}

void convert_dependants(State& s, DeclarationSteps& steps) {
  // Table 3 is rebuilt from record 25, but heir rows stay for convert_heirs.
  s.remove_if(3, [](const ImportRow& row) { return whole(row.number("CODIDEPEN")) != kHeirCode; });
  s.each("25", [&](const Record& r) {
    const int number = whole(r.number("NRODEPEN"));
    if (left_out(s, r)) {
      steps.left_out.push_back(number);
      return;
    }
    // The order of steps.kept matches the order of the rows added, and that position is what
    // payments and alimony recipients are numbered by.
    s.add(3).carry(r);
    steps.kept.push_back(number);
  });
  // Runs after every record 25 is read, so the number of dependants kept is final.
  if (steps.monthly) monthly_deduction(s, steps);
}

void convert_payments(State& s, DeclarationSteps& steps) {
  s.remove_if(6, [](const ImportRow&) { return true; });
  bool alimony_months = steps.monthly;
  s.each("26", [&](const Record& r) {
    ImportRow& row = s.add(6);
    // The index of the row just added. Table 6 was emptied above, so this index is kept for
    // convert_alimony to resolve "A" links once the recipients of record 35 are known.
    const std::size_t index = s.rows(6).size() - 1;
    row.carry(r);
    const int code = whole(row.number("I6_3"));
    // Code 50 moves the record's I6_2 into I6_7 and puts the formatted NIT in I6_2; any other code
    // leaves I6_7 blank.
    if (code == 50) {
      row.set("I6_7", r.text("I6_2"));
      row.set("I6_2", nit_form(r.text("nit")));
    } else {
      row.set("I6_7", "");
    }
    const int number = whole(r.number("number"));
    const std::string link = r.text("link");
    // An "A" link keeps 0 here until convert_alimony finds its recipient.
    row.set("I6_6", Decimal(0));
    if (link == "D") link_dependant(s, steps, row, number);
    if (link == "A") steps.alimony_links.emplace_back(index, number);
    if (s.year == 2015) {
      if ((code == 1 || code == 2) && row.number("I6_4") > kEducationLimit)
        row.set("I6_5", row.number("I6_4") - kEducationLimit);
      // Only the first payment of code 30 or 33 gets the monthly alimony amounts; the flag turns
      // off after it.
      if (alimony_months && (code == 30 || code == 33)) {
        for (int m = 1; m <= 12; ++m)
          row.set(month_field("I6_4", m), steps.holder[static_cast<std::size_t>(m)][alimony]);
        alimony_months = false;
      }
    }
    // Applied last, so it also applies to the NIT form that code 50 put in I6_2.
    row.set("I6_2", ui::CONTAPONTO(row.text("I6_2")));
  });
  if (s.year != 2015) return;
  s.each("34", [&](const Record& r) {
    ImportRow& row = s.add(6);
    row.carry(r);
    row.set("I6_3", Decimal(98));
  });
}

void convert_alimony(State& s, DeclarationSteps& steps) {
  s.each("35", [&](const Record& r) {
    const int number = whole(r.number("number"));
    ImportRow& row = s.add(3);
    row.carry(r);
    row.set("CODIDEPEN", Decimal(r.text("kind") == "0" ? 99 : 98));
    // Recipients are numbered after the dependants kept: with 2 kept, recipient 1 gets NRODEPEN 3.
    row.set("NRODEPEN", Decimal(static_cast<int64_t>(number + steps.kept.size())));
    steps.alimony.push_back(number);
  });
  // Needs convert_payments to have filled alimony_links and convert_dependants to have fixed the
  // number of dependants kept.
  for (auto [index, number] : steps.alimony_links) {
    ImportRow& payment = s.rows(6)[index];
    auto found = std::find(steps.alimony.begin(), steps.alimony.end(), number);
    if (found != steps.alimony.end()) {
      // The link is the number of dependants kept plus the recipient's 1-based position: with 2
      // kept, the second recipient gives 4.
      payment.set("I6_6", Decimal(static_cast<int64_t>(steps.kept.size()) +
                                  (found - steps.alimony.begin()) + 1));
    } else {
      notice_unlinked(
          s, payment,
          str(", de alimentando que não consta da declaração "_cp) + std::to_string(number));
    }
  }
}

void convert_heirs(State& s) {
  if (s.year != 2015) return;
  auto is_heir = [](const ImportRow& row) { return whole(row.number("CODIDEPEN")) == kHeirCode; };
  // Old heir rows are removed only when the file has record 58; otherwise the heirs already there
  // stay.
  if (s.any("58")) s.remove_if(3, is_heir);
  s.each("58", [&](const Record& r) {
    ImportRow& row = s.add(3);
    row.carry(r);
    row.set("CODIDEPEN", Decimal(kHeirCode));
  });
  if (!s.any("59")) return;
  std::vector<const ImportRow*> heirs;
  for (const ImportRow& row : s.rows(3))
    if (is_heir(row)) heirs.push_back(&row);
  s.remove_if(20, [](const ImportRow&) { return true; });
  s.each("59", [&](const Record& r) {
    ImportRow& share = s.add(20);
    share.carry(r);
    const int heir = whole(r.number("heir"));
    // Record 59's heir is a 1-based position among the heir rows of table 3, in row order. Out of
    // range, the share is written without a name or CPF and a notice is added.
    if (heir >= 1 && heir <= static_cast<int>(heirs.size())) {
      share.set("NOMEDEPEN", heirs[static_cast<std::size_t>(heir - 1)]->text("NOMEDEPEN"));
      share.set("CPFHERDE", heirs[static_cast<std::size_t>(heir - 1)]->text("CPFHERDE"));
    } else {
      s.notices.push_back(str("Quinhão "_cp) + std::to_string(whole(r.number("REFEREN"))) +
                          str(" sem herdeiro de número "_cp) + std::to_string(heir) +
                          str(": gravado sem nome e CPF."_cp));
    }
  });
}

}  // namespace kx::exchange::dec
