// Screen 7 (the tax computation in both models) over a real declaration.
#include <map>
#include <optional>
#include <sstream>

#include "declaration/calc_command.h"
#include "entry/forms.h"
#include "screens_fixture.h"
#include "ui/picture.h"

namespace kx::declaration::testing {
namespace {

using entry::FormId;

constexpr std::string_view kAmount = "@Ez 999,999,999.99";

class Screen7 : public ScreensTest {
 protected:
  Screen7() {
    fx.h.terminal.on_key = [this](const ui::Event&) {
      seen.push_back(fx.h.terminal.dump());
      cursor.push_back({fx.h.cursor_row(), fx.h.cursor_col()});
    };
  }

  // An employee with a dependant's income, income from an individual with its carnê-leão and
  // from abroad with tax paid there, accumulated income taxed on its own, two dependants,
  // payments of every kind of deduction, complementary tax and tax under Lei 11.033.
  void family(const std::string& cpf, const std::string& model, Fields registry = {},
              Fields summary = {}) {
    registry.push_back({"USAPADRAO", model});
    summary.insert(summary.end(), {{"I13_31", "150"}, {"I13_32", "500"}, {"I13_33", "40"}});
    taxpayer(cpf, registry, summary);
    add(2, {{"CPF", cpf}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_3", "11.222.333/0001-81"},
            {"I1_4", "90000"}, {"I1_5", "4000"}, {"I1_6", "9000"}, {"I1_7", "7500"}});
    add(2, {{"CPF", cpf}, {"I1_1", "D"}, {"I1_11", "N"}, {"I1_3", "60.701.190/0001-04"},
            {"I1_4", "12000"}, {"I1_5", "300"}, {"I1_6", "1200"}});
    add(2, {{"CPF", cpf}, {"I1_1", "F"}, {"I1_11", "S"}, {"I1_4", "4000"},
            {"I1_406", "4000"}});
    add(2, {{"CPF", cpf}, {"I1_1", "E"}, {"I1_11", "S"}, {"I1_4", "5000"}, {"I1_409", "5000"}});
    add(2, {{"CPF", cpf}, {"I1_1", "A"}, {"TIPOCR", "N"}, {"I1_4", "30000"}, {"I1_5", "1500"},
            {"I1_21", "6"}, {"I1_36", "05"}});
    add(3, {{"CPF", cpf}, {"NOMEDEPEN", "Ana"}, {"CODIDEPEN", "3"}, {"NRODEPEN", "1"}});
    add(3, {{"CPF", cpf}, {"NOMEDEPEN", "Rui"}, {"CODIDEPEN", "4"}, {"NRODEPEN", "2"}});
    add(6, {{"CPF", cpf}, {"I6_3", "1"}, {"I6_4", "5000"}});
    add(6, {{"CPF", cpf}, {"I6_3", "10"}, {"I6_4", "8000"}, {"I6_5", "1000"}});
    add(6, {{"CPF", cpf}, {"I6_3", "36"}, {"I6_4", "15000"}});
    add(6, {{"CPF", cpf}, {"I6_3", "41"}, {"I6_4", "2000"}});
    add(6, {{"CPF", cpf}, {"I6_3", "50"}, {"I6_4", "1500"}});
  }

  // A taxpayer with 100,000.00 from a company, 3,000.00 of official pension and `withheld`
  // withheld: the simplified model owes 13,218.92 (84,119.11 x 27.5 % - 9,913.83, cut), the
  // complete one 16,761.17 (97,000.00 x 27.5 % - 9,913.83).
  void salary(const std::string& withheld, Fields registry = {}, Fields summary = {}) {
    add(2, {{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "100000"},
            {"I1_5", withheld}, {"I1_6", "3000"}});
    taxpayer(kTaxpayer, registry, summary);
  }

  // What `kaprix calc` prints for the taxpayer in `model` ("C" or "S"): the summary's value of
  // each name (the registry's copies of some lines sum other lines).
  std::map<std::string, Decimal> calc(const std::string& cpf, const std::string& model) {
    std::ostringstream out, err;
    CommandEnvironment env{fx.h.clock, folder()};
    EXPECT_EQ(run_calc({"--folder", folder(), cpf, "--model", model}, out, err, env), 0)
        << err.str();
    std::map<std::string, Decimal> values;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      if (auto eq = line.find('='); eq != std::string::npos)
        if (auto n = Decimal::parse(line.substr(eq + 1)))
          values.emplace(line.substr(0, eq), *n);
    return values;
  }

  // The text at a place of screen 7's form.
  std::string at(const entry::Form& f, entry::Place p, std::size_t len) {
    return row(entry::screen_row(f, p), entry::screen_col(f, p), static_cast<int>(len));
  }

  // A box with `text` was on the screen while a key was read.
  bool saw(const std::string& text) const {
    for (const std::string& s : seen)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> seen;             // the screen before each key
  std::vector<std::pair<int, int>> cursor;  // the cursor before each key
};

// The sum of the terms of a shown value ("I13_03+I13_49") in the values `calc` printed.
Decimal sum(std::string_view expr, const std::map<std::string, Decimal>& values) {
  Decimal total;
  for (std::size_t i = 0; i < expr.size();) {
    const std::size_t end = std::min(expr.find('+', i), expr.size());
    total += values.at(std::string(expr.substr(i, end - i)));
    i = end + 1;
  }
  return total;
}

TEST_F(Screen7, ShowsTheLinesThatCalcPrintsInBothModels) {
  const std::pair<std::string, std::string> models[] = {{kTaxpayer, "S"}, {kSpouse, "N"}};
  for (const auto& [cpf, model] : models) {
    const bool simplified = model == "S";
    family(cpf, model);
    open(cpf);
    EXPECT_EQ(run(7, 71, "<Esc>"), ui::key::kEsc);
    const auto printed = calc(cpf, simplified ? "S" : "C");
    const entry::Form& f = entry::form(simplified ? FormId::simplified : FormId::complete);
    int compared = 0;
    for (const entry::ShownValue& v : f.shown) {
      if (v.value == "NSRECEITA") continue;  // the simulator's, not the computation's
      const std::string expected = ui::transform(sum(v.value, printed), v.mask);
      EXPECT_EQ(at(f, v.at, expected.size()), expected) << model << " " << v.value;
      ++compared;
    }
    // The fields show their values while the form is read (a zero too).
    for (const entry::FormField& field : f.fields) {
      const auto value = printed.find(std::string(field.name));
      if (value == printed.end()) continue;  // answers of the screen
      const std::string shown = at(f, field.at, ui::transform(value->second, field.mask).size());
      EXPECT_EQ(Decimal::parse_br(text::trim(shown)), value->second) << model << " " << field.name;
      ++compared;
    }
    EXPECT_GE(compared, simplified ? 23 : 38);
    // Not only blanks: the declaration pays tax in quotas in both models.
    EXPECT_GT(printed.at("I13_36"), 0) << model;
    EXPECT_GT(printed.at("QTD_QUOTA"), 1) << model;
    EXPECT_GT(printed.at("I13_25"), 0) << model;
    EXPECT_GT(printed.at("I13_49"), 0) << model;
    if (!simplified) {
      EXPECT_EQ(printed.at("I13_32"), 500);
    }

    editing.discard();
    fx.workspace.close_all();
  }
}


struct SwitchCase {
  const char* name;
  Fields registry;
  Fields rural;       // the rural result row
  const char* keys;   // from the first field of the model's form
  const char* box;    // a box shown, or ""
  const char* model;  // USAPADRAO after
  const char* I4R_04 = "0.00";  // the rural loss carried, after
};

class Screen7Switch : public Screen7, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Screen7Switch, ModelInForceAndTheFormOfItsLines) {
  const SwitchCase& c = GetParam();
  salary("0", c.registry);
  if (!c.rural.empty()) {
    Fields rural = c.rural;
    rural.insert(rural.begin(), {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}});
    add(15, rural);
  }
  open();
  EXPECT_EQ(run(7, 71, c.keys), ui::key::kEsc);
  if (*c.box) {
    EXPECT_TRUE(saw(c.box)) << c.box;
  }
  EXPECT_EQ(text("USAPADRAO"), c.model);
  EXPECT_EQ(copy_field(9, "USAPADRAO"), c.model);
  // A refusal keeps the cursor in the field (the first of either form).
  if (*c.box) {
    EXPECT_EQ(cursor.back(), (std::pair{23, 76}));
  }
  // The form of the model in force is on the screen, with that model's lines.
  const bool simplified = c.model == std::string("S");
  EXPECT_NE(row(1).find(simplified ? "Declaração Simplificada" : "RENDIME.TRIBUTÁVEIS"),
            std::string::npos)
      << fx.h.terminal.dump();
  if (simplified) {
    EXPECT_EQ(row(10, 49, 14), ui::transform(number("DESPADRAO"), kAmount));
  } else {
    EXPECT_EQ(row(21, 26, 14), ui::transform(number("I13_19"), kAmount));
  }
  if (!c.rural.empty()) {
    EXPECT_EQ(copy_field(15, "I4R_04"), c.I4R_04);
  }
}

const Fields kRural = {{"USAPADRAO", "N"}, {"TEMRURAL", "S"}, {"ATV_BRASIL", "S"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, Screen7Switch,
    ::testing::Values(
        SwitchCase{"SimplifiedYesSwitches", {{"USAPADRAO", "S"}}, {}, "S<Esc>", "", "N"},
        SwitchCase{"SimplifiedNoStays", {{"USAPADRAO", "S"}}, {}, "N<Esc>", "", "S"},
        SwitchCase{"SimplifiedOtherRefused", {{"USAPADRAO", "S"}}, {}, "X<Enter><Esc>",
                   "Digite S de sim ou N de Não", "S"},
        SwitchCase{"CompleteNoStays", {{"USAPADRAO", "N"}}, {}, "N<Esc>", "", "N"},
        SwitchCase{"CompleteOtherRefused", {{"USAPADRAO", "N"}}, {}, "X<Enter><Esc>",
                   "Digite S de sim ou N de Não", "N"},
        SwitchCase{"CompleteYesSwitches", {{"USAPADRAO", "N"}}, {}, "S<Esc>", "", "S"},
        SwitchCase{"RuralLossKeptComplete", kRural, {{"SO_TOTAL", "T"}, {"I3_01OD", "1000"}}, "SN<Esc>",
                   "Atenção! Esse contribuinte esta com prejuízo na Atividade Rural", "N"},
        // The simplified model then carries the loss of 1000: its box comes with the form.
        SwitchCase{"RuralLossSwitched", kRural, {{"SO_TOTAL", "T"}, {"I3_01OD", "1000"}},
                   "SS<Enter><Esc>",
                   "esse prejuízo no próximo ano. Muda mesmo assim para o simples?", "S"},
        SwitchCase{"CarriedLossKeptComplete", kRural,
                   {{"SO_TOTAL", "T"}, {"I3_01OR", "2000"}, {"I4R_04", "5000"}},
                   "SN<Esc>", "Esse contribuinte esta compensando prejuízo na Atividade Rural",
                   "N", "5000.00"},
        SwitchCase{"CarriedLossSwitchedAndCleared", kRural,
                   {{"SO_TOTAL", "T"}, {"I3_01OR", "2000"}, {"I4R_04", "5000"}}, "SS<Esc>",
                   "Ao mudar para simplificada o programa ira zerar o prejuízo anterior", "S"}),
    [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

// The tax to pay comes out at `to_pay` with the withholding chosen for it.
struct QuotaCase {
  const char* name;
  const char* model;
  const char* to_pay;
  const char* keys;  // from the first field of the model's form
  int count;
  const char* quota;
  bool typed = true;  // the count is typed
  Fields registry = {};
  const char* DEBITAUT = "";
};

class Screen7Quotas : public Screen7, public ::testing::WithParamInterface<QuotaCase> {};

TEST_P(Screen7Quotas, CountAndValueShownAndStored) {
  const QuotaCase& c = GetParam();
  const bool simplified = c.model == std::string("S");
  const Decimal due = simplified ? "13218.92"_dec : "16761.17"_dec;
  Fields registry = c.registry;
  registry.push_back({"USAPADRAO", c.model});
  salary((due - *Decimal::parse(c.to_pay)).str(2), registry);
  open();
  EXPECT_EQ(run(7, 71, c.keys), ui::key::kEsc);
  EXPECT_EQ(number("I13_36"), *Decimal::parse(c.to_pay));
  EXPECT_EQ(number("QTD_QUOTA"), c.count);
  EXPECT_EQ(number("I13_37"), *Decimal::parse(c.quota));
  // A count typed is in both working copies that hold it: a restore brings it back.
  if (c.typed) {
    EXPECT_EQ(copy_field(9, "QTD_QUOTA"), std::to_string(c.count));
    EXPECT_EQ(copy_field(1, "QTD_QUOTA"), std::to_string(c.count));
  }
  EXPECT_EQ(text("DEBITAUT"), c.DEBITAUT);
  EXPECT_EQ(copy_field(9, "DEBITAUT"), c.DEBITAUT);
  // The count and the quota at their places.
  const int r = simplified ? 22 : 20;
  EXPECT_EQ(Decimal::parse_br(text::trim(row(r, simplified ? 24 : 44, 1))).value_or(Decimal()),
            c.count);
  EXPECT_EQ(row(r, simplified ? 49 : 65, 14), ui::transform(number("I13_37"), kAmount));
}

// Keys: the simplified form reads NUSACOMP, I13_31, I13_33, QTD_QUOTA, NSIMPOSTO; the complete
// one USAPADRAO, I13_31, (I13_32 without income from abroad is skipped), I13_33, QTD_QUOTA.
INSTANTIATE_TEST_SUITE_P(
    Cases, Screen7Quotas,
    ::testing::Values(
        QuotaCase{"UnderFiftyIsOneQuota", "S", "49.99", "<Esc>", 1, "49.99", false},
        QuotaCase{"AtMostEightOfFifty", "S", "400.00", "<Esc>", 8, "50.00", false},
        QuotaCase{"ThreeTypedAreCut", "S", "1000.00", "<Enter><Enter><Enter>3<Esc>", 3, "333.33"},
        QuotaCase{"ThreeTypedComplete", "N", "1000.00", "<Enter><Enter><Enter>3<Esc>", 3,
                  "333.33"},
        QuotaCase{"MoreThanAllowedIsTheMost", "S", "1000.00", "<Enter><Enter><Enter>9<Esc>", 8,
                  "125.00"},
        // Nothing to pay: no quota, and the count is not entered (the 7 goes to the simulator).
        QuotaCase{"NothingToPay", "S", "0.00", "<Enter><Enter><Enter>7<Enter><Esc>", 0, "0.00",
                  false},
        QuotaCase{"OneQuotaClearsTheDebit", "S", "1000.00", "<Enter><Enter><Enter>1<Esc>", 1,
                  "1000.00", true, {{"DEBITAUT", "S"}}},
        QuotaCase{"OneQuotaClearsTheDebitComplete", "N", "1000.00",
                  "<Enter><Enter><Enter>1<Esc>", 1, "1000.00", true, {{"DEBITAUT", "S"}}},
        QuotaCase{"TwoQuotasKeepTheDebit", "N", "1000.00", "<Enter><Enter><Enter>2<Esc>", 2,
                  "500.00", true, {{"DEBITAUT", "S"}}, "S"}),
    [](const ::testing::TestParamInfo<QuotaCase>& i) { return std::string(i.param.name); });

// The fields entered, by where the cursor stands before each key: a model of its own and the
// quotas only where the declaration may choose them.
TEST_F(Screen7, FieldsEnteredByTheDeclarationsKindAndItsTax) {
  using Visits = std::vector<std::pair<int, int>>;
  const std::pair<int, int> USAPADRAO{23, 76}, I13_31{14, 65}, I13_33{16, 65}, QTD_QUOTA{20, 44},
      CCALCINV{23, 11};
  const Fields estate = {{"DECFINAL", "S"}, {"DECJUDI", "S"}, {"DATAPARTI", "30/06/2014"}};
  const Fields departure = {{"DECSAIDA", "S"}, {"DATASAIDA", "15/08/2014"}};
  struct Case {
    const char* cpf;  // one taxpayer each, in one folder
    const char* withheld;
    Fields summary;
    const char* keys;
    Visits visits;
  } cases[] = {
      {"12345678909", "0", {}, "<Enter><Enter><Enter><Enter><Esc>",
       {USAPADRAO, I13_31, I13_33, QTD_QUOTA, CCALCINV}},
      // A refund: no quotas.
      {"23456789173", "20000", {}, "<Enter><Enter><Enter><Esc>",
       {USAPADRAO, I13_31, I13_33, CCALCINV}},
      // The last field left reads the form again from its first field.
      {"34567891228", "0", estate, "<Enter><Enter><Esc>", {I13_31, I13_33, I13_31}},
      {"45678912364", "0", departure, "<Enter><Enter><Esc>", {I13_31, I13_33, I13_31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpf);
    cursor.clear();
    add(2, {{"CPF", c.cpf}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "100000"},
            {"I1_5", c.withheld}});
    taxpayer(c.cpf, {{"USAPADRAO", "N"}}, c.summary);
    open(c.cpf);
    EXPECT_EQ(run(7, 71, c.keys), ui::key::kEsc);
    EXPECT_EQ(cursor, c.visits);
    editing.discard();
    fx.workspace.close_all();
  }
}

// The boxes of screen 7, each with the key that closes it: the period taxed without its date, the
// model switched by Ctrl-S where the declaration must be complete, the rural loss that the
// simplified model cannot compensate.
TEST_F(Screen7, BoxesOfTheKindOfDeclaration) {
  struct Case {
    const char* cpf;
    Fields registry, summary, rural;
    const char* keys;
    std::vector<std::string> box;
    const char* model;  // USAPADRAO after
  } cases[] = {
      {"12345678909", {{"USAPADRAO", "N"}}, {{"DECFINAL", "S"}, {"DECJUDI", "S"}}, {},
       "<Enter><Esc>",
       {"Na declaração final o cálculo do Imposto", "depende da data Partilha ou Lavratura"},
       "N"},
      // A departure is complete only, whatever its registry says.
      {"23456789173", {{"USAPADRAO", "S"}}, {{"DECSAIDA", "S"}}, {}, "<Enter><Esc>",
       {"Na declaração de saída o cálculo do Imposto", "depende da data da saída. Informe-a"},
       "N"},
      {"34567891228", {{"USAPADRAO", "N"}},
       {{"DECFINAL", "S"}, {"DECJUDI", "N"}, {"DATALAVRA", "10/05/2014"}}, {},
       "<Ctrl-S><Enter><Esc>", {"A declaração final de espólio só pode ser uma completa"}, "N"},
      {"45678912364", {{"USAPADRAO", "N"}}, {{"DECSAIDA", "S"}, {"DATASAIDA", "15/08/2014"}}, {},
       "<Ctrl-S><Enter><Esc>", {"A declaração de saída definitiva só pode ser uma completa"},
       "N"},
      // Elsewhere Ctrl-S switches at once, either way.
      {"56789123482", {{"USAPADRAO", "N"}}, {}, {}, "<Ctrl-S><Esc>", {}, "S"},
      {"11144477735", {{"USAPADRAO", "S"}}, {}, {}, "<Ctrl-S><Esc>", {}, "N"},
      {"52998224725", {{"USAPADRAO", "S"}, {"TEMRURAL", "S"}, {"ATV_BRASIL", "S"}}, {},
       // A loss of 3000 this year, carried.
       {{"CPF", "52998224725"}, {"ATV_BRASIL", "S"}, {"SO_TOTAL", "T"}, {"I3_01OD", "3000"}},
       "<Enter><Esc>",
       {"ATENÇÃO! Com prejuízo a compensar na Atividade Rural ",
        "NÃO É vantajoso utilizar o desconto padrão."},
       "S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpf);
    seen.clear();
    add(2, {{"CPF", c.cpf}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "100000"}});
    taxpayer(c.cpf, c.registry, c.summary);
    if (!c.rural.empty()) add(15, c.rural);
    open(c.cpf);
    EXPECT_EQ(run(7, 71, c.keys), ui::key::kEsc);
    for (const std::string& line : c.box) EXPECT_TRUE(saw(line)) << line;
    EXPECT_EQ(text("USAPADRAO"), c.model);
    EXPECT_EQ(copy_field(9, "USAPADRAO"), c.model);
    EXPECT_TRUE(fx.h.terminal.script_done());
    if (!c.rural.empty()) {
      EXPECT_EQ(row(24, 28, 52), "ATENÇÃO! É mais vantajoso usar o formulário completo");
      EXPECT_EQ(fx.h.attr(24, 28), ui::standard_colour(fx.h.colours.CORATEN));
    }
    editing.discard();
    fx.workspace.close_all();
  }
}

// The period's box comes with every computation of the screen, once: on entering it and after
// each change.
TEST_F(Screen7, OneBoxForEachComputation) {
  salary("0", {{"USAPADRAO", "N"}}, {{"DECFINAL", "S"}, {"DECJUDI", "S"}});
  open();
  // The box, I13_31 changed (the box), then Esc in I13_33.
  EXPECT_EQ(run(7, 71, "<Enter>100<Enter><Enter><Esc>"), ui::key::kEsc);
  EXPECT_TRUE(fx.h.terminal.script_done());
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                          [](const std::string& s) {
                            return s.find("depende da data Partilha ou Lavratura") !=
                                   std::string::npos;
                          }),
            2);
  EXPECT_EQ(cursor.back(), (std::pair{16, 65}));
  EXPECT_EQ(number("I13_31"), 100);
}

// Quotas typed while the declaration was an ordinary one, then the estate's partition: the
// computation cuts them to one and says so.
TEST_F(Screen7, FinalEstateWithItsPartitionIsPaidInOneQuota) {
  salary("15761.17", {{"USAPADRAO", "N"}}, {{"QTD_QUOTA", "3"}});
  open();
  EXPECT_EQ(number("QTD_QUOTA"), 3);
  // As the estate form leaves them.
  values().set("DECFINAL", std::string("S"));
  values().set("DECJUDI", std::string("S"));
  values().set("DATAPARTI", *Date::from_ymd(2014, 12, 20));
  editing.open()->store_summary();
  EXPECT_EQ(run(7, 71, "<Enter><Esc>"), ui::key::kEsc);
  EXPECT_TRUE(saw(" ATENÇÃO! Não é permitido o"));
  EXPECT_TRUE(saw("parcelamento em declaração final"));
  EXPECT_EQ(number("QTD_QUOTA"), 1);
  EXPECT_EQ(number("I13_37"), 1000);
  EXPECT_EQ(row(20, 44, 1), "1");
  EXPECT_EQ(row(20, 65, 14), "      1.000,00");
}

// A tax typed on the screen recomputes the declaration: every line, the cash problem and the
// advice are drawn again from the new result.
TEST_F(Screen7, TypedTaxRedrawsTheLinesTheCashProblemAndTheAdvice) {
  const unsigned char attention = ui::standard_colour(fx.h.colours.CORATEN);
  // Simplified: medical expenses make the complete model cheaper (77,000.00 taxed: 11,261.17
  // against 13,218.92); 90,000.00 of complementary tax leaves the balance short.
  add(6, {{"CPF", kTaxpayer}, {"I6_3", "10"}, {"I6_4", "20000"}});
  salary("0", {{"USAPADRAO", "S"}});
  add(2, {{"CPF", kSpouse}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "100000"}});
  taxpayer(kSpouse, {{"USAPADRAO", "N"}}, {{"I13_31", "150000"}});
  open();
  fx.h.terminal.on_key = [&](const ui::Event&) {
    if (cursor.emplace_back(fx.h.cursor_row(), fx.h.cursor_col()) != std::pair{17, 49}) return;
    // Entering I13_31: no cash problem yet, and the better model advised.
    EXPECT_EQ(row(10, 65, 13), std::string(13, ' '));
    EXPECT_EQ(row(15, 65, 13), " Melhor opção");
    EXPECT_EQ(fx.h.attr(15, 65), attention);
    EXPECT_EQ(row(21, 49, 14), "     13.218,92");
  };
  EXPECT_EQ(run(7, 71, "<Enter>90000<Enter><Esc>"), ui::key::kEsc);
  ASSERT_NE(std::find(cursor.begin(), cursor.end(), std::pair{17, 49}), cursor.end());
  EXPECT_EQ(number("I13_31"), 90000);
  EXPECT_EQ(copy_field(1, "I13_31"), "90000.00");
  EXPECT_EQ(row(20, 49, 14), "     90.000,00");  // tax paid
  EXPECT_EQ(row(21, 49, 14), std::string(14, ' '));  // nothing to pay
  EXPECT_EQ(row(22, 49, 14), std::string(14, ' '));  // no quota
  EXPECT_EQ(row(23, 49, 14), "     76.781,08");  // 90,000.00 - 13,218.92 to receive
  EXPECT_EQ(row(10, 65, 13), "  ATENÇAO!!  ");
  EXPECT_EQ(row(11, 65, 13), " PROBLEMAS   ");
  EXPECT_EQ(row(12, 65, 13), "  NO CAIXA   ");
  EXPECT_EQ(fx.h.attr(11, 65), attention);
  EXPECT_EQ(row(15, 65, 13), " Melhor opção");
  editing.discard();
  fx.workspace.close_all();

  // Complete: the simplified model is cheaper, and 150,000.00 of complementary tax leaves the
  // balance short until it is typed away.
  open(kSpouse);
  fx.h.terminal.on_key = {};
  EXPECT_EQ(run(7, 71, "<Enter><Home><Del><Del><Del><Del><Del><Del><Del><Del><Del><Esc>"),
            ui::key::kEsc);
  EXPECT_EQ(number("I13_31"), "150000"_dec) << "Esc keeps the value the field was entered with";
  EXPECT_EQ(row(23, 20, 27), "ATENÇÃO!! PROBLEMA DE CAIXA");
  EXPECT_EQ(fx.h.attr(23, 20), attention);
  EXPECT_EQ(row(24, 28, 51), "ATENÇÃO! É mais vantajoso usar o formulário simples");
  EXPECT_EQ(fx.h.attr(24, 28), attention);
  EXPECT_EQ(run(7, 71, "<Enter>0<Enter><Esc>"), ui::key::kEsc);
  EXPECT_EQ(number("I13_31"), 0);
  EXPECT_EQ(row(23, 20, 27), std::string(27, ' '));
  EXPECT_EQ(row(19, 65, 14), "     17.586,17");  // 100,000.00 x 27.5 % - 9,913.83 to pay
}

// The tax paid abroad (entered only with income from abroad) is cut to the tax that income
// causes: 120,000.00 taxed gives 23,086.17, 100,000.00 gives 17,586.17.
TEST_F(Screen7, TaxPaidAbroadCutToItsLimit) {
  add(2, {{"CPF", kTaxpayer}, {"I1_1", "E"}, {"I1_11", "S"}, {"I1_4", "20000"},
          {"I1_406", "20000"}});
  add(2, {{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "100000"}});
  taxpayer(kTaxpayer, {{"USAPADRAO", "N"}});
  open();
  // USAPADRAO, I13_31, then I13_32: 8,000.00 is cut to 5,500.00 with the box.
  EXPECT_EQ(run(7, 71, "<Enter><Enter>8000<Enter><Enter><Esc>"), ui::key::kEsc);
  for (const char* line : {"O imposto pago no exterior não pode execeder a diferença",
                           "entre o imposto devido com esses rendimentos:      23.086,17",
                           "e sem eles:      17.586,17",
                           "Esse limite Ú de R$  5.500,00. O programa irá assumí-lo."})
    EXPECT_TRUE(saw(line)) << line;
  EXPECT_EQ(number("I13_32"), 5500);
  EXPECT_EQ(copy_field(1, "I13_32"), "5500.00");
  EXPECT_EQ(row(15, 65, 14), "      5.500,00");
  EXPECT_EQ(row(18, 65, 14), "      5.500,00");  // tax paid
  EXPECT_EQ(row(19, 65, 14), "     17.586,17");  // 23,086.17 - 5,500.00 to pay

  // Under the limit it stays.
  EXPECT_EQ(run(7, 71, "<Enter><Enter>3000<Enter><Esc>"), ui::key::kEsc);
  EXPECT_EQ(number("I13_32"), 3000);
  EXPECT_EQ(row(19, 65, 14), "     20.086,17");
}

// The simulators: the simplified model's income for a wanted result, the complete model's dialog
// with the tax after an extra deduction and the income for a wanted result; a refund beyond the
// tax paid is refused.
TEST_F(Screen7, Simulators) {
  struct Case {
    const char* name;
    const char* model;
    const char* withheld;
    const char* keys;
    std::vector<std::string> box;
    int row, col;  // where the simulator's answer shows
    const char* shown;
    const char* NSRECEITA;
    // Where the first Esc finds the cursor: a refused value's field, else the field after the
    // last one read (the form read again).
    std::pair<int, int> field;
  } cases[] = {
      // NUSACOMP, I13_31, I13_33, QTD_QUOTA, then NSIMPOSTO: 0 to pay with nothing paid is the
      // top of the exempt band, 21,453.20 of base after the 20 % discount.
      {"simplified", "S", "0", "<Enter><Enter><Enter><Enter>0<Enter><Esc>", {}, 7, 66,
       "  26.816,50", "26816.50", {23, 76}},
      {"simplified refund", "S", "100", "<Enter><Enter><Enter><Enter>-300<Enter><Enter><Esc>",
       {"O valor máximo de restituição de imposto é R$       100,00"}, 7, 66, "           ",
       "0", {4, 66}},
      // USAPADRAO, I13_31, I13_33, QTD_QUOTA, CCALCINV "S" opens the dialog: 10,000.00 more of
      // deduction leaves 87,000.00 taxed, 14,011.17; and that result needs 90,000.00 of income
      // (the official pension 3,000.00 deducted).
      {"complete", "N", "0", "<Enter><Enter><Enter><Enter>S10000<Enter><Enter><Esc><Esc>", {},
       10, 3, "    90.000,00", "90000.00", {4, 46}},
      {"complete refund", "N", "100",
       "<Enter><Enter><Enter><Enter>S<Enter>-300<Enter><Enter><Esc><Esc>",
       {"O valor máximo da restituição de imposto é R$       100,00"}, 10, 3, "             ",
       "0", {7, 46}},
      {"complete other answer", "N", "0", "<Enter><Enter><Enter><Enter>X<Enter><Esc>",
       {"Digite S (sim) ou N (não) se deseja simular   ",
        "o imposto devido colocando novo abatimento ou ",
        "fazer um cálculo inverso informando o imposto"},
       0, 0, "", "0", {23, 11}},
  };
  const char* cpfs[] = {"12345678909", "23456789173", "34567891228", "45678912364",
                        "56789123482"};
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(c.name);
    seen.clear();
    // The answer as the first Esc finds it (in the dialog, which the second one leaves).
    std::optional<std::string> shown;
    std::pair<int, int> field;
    fx.h.terminal.on_key = [&](const ui::Event& e) {
      seen.push_back(fx.h.terminal.dump());
      if (e.code != ui::key::kEsc || shown) return;
      shown = row(c.row, c.col, static_cast<int>(std::string_view(c.shown).size()));
      field = {fx.h.cursor_row(), fx.h.cursor_col()};
    };
    add(2, {{"CPF", cpfs[n]}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", "100000"},
            {"I1_5", c.withheld}, {"I1_6", "3000"}});
    taxpayer(cpfs[n], {{"USAPADRAO", c.model}});
    open(cpfs[n]);
    EXPECT_EQ(run(7, 71, c.keys), ui::key::kEsc);
    EXPECT_TRUE(fx.h.terminal.script_done());
    for (const std::string& line : c.box) EXPECT_TRUE(saw(line)) << line;
    if (*c.shown) {
      EXPECT_EQ(shown.value_or(""), c.shown);
    }
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(number("NSRECEITA"), *Decimal::parse(c.NSRECEITA));
    if (c.name == std::string("complete")) {
      EXPECT_EQ(number("NSIMPOSTO"), "14011.17"_dec);  // SIMUL(1), shown at row 5, column 5
      EXPECT_NE(std::find_if(seen.begin(), seen.end(),
                             [](const std::string& s) { return s.find("  14.011,17") != s.npos; }),
                seen.end());
    }
    editing.discard();
    fx.workspace.close_all();
  }
}

}  // namespace
}  // namespace kx::declaration::testing
