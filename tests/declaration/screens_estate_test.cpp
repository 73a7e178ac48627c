// Screen 5's estate form (option 57) and departure form (option 58) over a real declaration.
#include <algorithm>

#include "screen5_fixture.h"

namespace kx::declaration::testing {
namespace {

using ScreenEstate = Screen5Test;
namespace key = ui::key;

// The estate window's top row is 3 and its left column 10.
constexpr int kClosingTitleRow = 14, kBlockRow = 16, kDecjudiRow = 12, kEchoCol = 43;
const char* const kClosingTitle = "Informações sobre o Encerramento do Espólio";

// A final estate with its executor, the judicial and the notarial data filled; `summary` over it.
Fields estate(Fields summary = {}) {
  Fields all = {{"CPFINVENT", "86288366757"}, {"NOMINVENT", "CARLOS"},
                {"DECFINAL", "S"},           {"DECJUDI", "S"},
                {"MORTE2", "N"},             {"UFPROCES", "SP"},
                {"CNPJCARTO", "11222333000181"},
                {"DATAPARTI", "01/06/2014"}, {"DATALAVRA", "10/06/2014"}};
  for (const auto& [name, value] : summary) {
    auto same = [&](const auto& f) { return f.first == name; };
    if (auto it = std::find_if(all.begin(), all.end(), same); it != all.end()) it->second = value;
    else all.emplace_back(name, value);
  }
  return all;
}

// A salary that leaves tax to pay in up to eight quotas.
const Fields kSalary = {{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"},
                        {"I1_3", "11.222.333/0001-81"}, {"I1_4", "60000"}};

TEST_F(ScreenEstate, TheWindowAndItsBlockFollowTheKindOfEstate) {
  struct Case {
    const char* DECFINAL;
    const char* DECJUDI;
    const char* block;  // the first label of the closing block, nullptr: no closing block
    const char* echo;   // under "Escritura pública"
  } cases[] = {
      {"N", "", nullptr, " "},
      {"S", "S", "Nro. do processo judicial", "N"},
      {"S", "N", "Nome Cartório", "S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.DECFINAL) + c.DECJUDI);
    taxpayer(kTaxpayer, {{"CPFCONJU", kSpouse}, {"I9_5", "S"}, {"I13_1C", "500"}},
             estate({{"DECFINAL", c.DECFINAL}, {"DECJUDI", c.DECJUDI}}));
    open();
    EXPECT_EQ(run(5, 57, "<Esc>"), key::kEsc);
    const bool final = c.block != nullptr;
    EXPECT_EQ(row(kClosingTitleRow).find(kClosingTitle) != std::string::npos, final);
    if (final) {
      EXPECT_EQ(row(kBlockRow, 11, 30).find(c.block), 0u) << row(kBlockRow);
    }
    EXPECT_EQ(row(kDecjudiRow, kEchoCol, 1), c.echo);
    // The spouse's data belongs to no final declaration: cleared when its form is built.
    EXPECT_EQ(text("I9_5"), final ? "N" : "S");
    EXPECT_EQ(number("I13_1C"), final ? Decimal() : "500"_dec);
    close();
  }
}

TEST_F(ScreenEstate, AnotherAnswerToTheClosingQuestionBuildsTheFormAgain) {
  // Not final, becoming final: DECJUDI blank becomes "S" and the closing block's fields are read
  // in the same run (ANOOBITO).
  taxpayer(kTaxpayer, {}, estate({{"DECFINAL", "N"}, {"DECJUDI", ""}}));
  open();
  EXPECT_EQ(run(5, 57, enters(3) + "S" + enters(6) + "2014<Esc>"), key::kEsc);
  EXPECT_EQ(text("DECJUDI"), "S");
  EXPECT_EQ(number("ANOOBITO"), "2014"_dec);
  EXPECT_NE(row(kClosingTitleRow).find(kClosingTitle), std::string::npos);
  EXPECT_EQ(row(kBlockRow, 11, 25), "Nro. do processo judicial");
  EXPECT_EQ(copy_field(1, "DECFINAL"), "S");
  close();

  // Final, becoming not final: the 12-row window, and DECJUDI blanked and skipped.
  taxpayer("71428793860", {}, estate());
  open("71428793860");
  EXPECT_EQ(run(5, 57, enters(3) + "N" + enters(4) + "<Esc>"), key::kEsc);
  EXPECT_EQ(text("DECFINAL"), "N");
  EXPECT_EQ(text("DECJUDI"), "");
  EXPECT_EQ(row(kClosingTitleRow).find(kClosingTitle), std::string::npos);
  EXPECT_EQ(row(kBlockRow).find("Nro. do processo"), std::string::npos);
}

struct ResetCase {
  const char* built;
  const char* typed;
  const char* missing_date;  // the date of the new kind left empty
  bool reset;
};

// Each case leaves the declaration (Alt-T), which is then decided: one editor per case.
class ScreenEstateReset : public Screen5Test, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ScreenEstateReset, ChangingThePartitionKindResetsTheDataOfOtherKinds) {
  const ResetCase& c = GetParam();
  add(2, kSalary);
  taxpayer(kTaxpayer,
           {{"OCUPACAO", "PROFESSOR"}, {"EMAIL", "ana@exemplo.com.br"}, {"TITULO", "1234567890123"},
            {"USAPADRAO", "S"}, {"QTD_QUOTA", "3"}},
           estate({{"DECJUDI", c.built}, {c.missing_date, ""}, {"QTD_QUOTA", "3"},
                   {"DECSAIDA", "S"}, {"DATASAIDA", "01/05/2014"}}));
  open();
  ASSERT_EQ(number("QTD_QUOTA"), "3"_dec);
  // To DECJUDI, the answer, and the declaration left (Alt-T) before the new date is asked for:
  // no computation rule on the partition's date hides the quota count.
  run(5, 57, enters(5) + c.typed + "<Alt-T>");
  EXPECT_EQ(text("DECJUDI"), c.typed);
  EXPECT_EQ(row(kDecjudiRow, kEchoCol, 1), std::string(c.typed) == "S" ? "N" : "S");
  EXPECT_EQ(text("OCUPACAO").empty(), c.reset);
  EXPECT_EQ(text("EMAIL").empty(), c.reset);
  EXPECT_EQ(text("TITULO").empty(), c.reset);
  EXPECT_EQ(text("USAPADRAO"), c.reset ? "N" : "S");
  EXPECT_EQ(text("DECSAIDA"), c.reset ? "N" : "S");
  EXPECT_EQ(values().date("DATASAIDA").empty(), c.reset);
  EXPECT_EQ(number("QTD_QUOTA"), c.reset ? "1"_dec : "3"_dec);
  // In the working copies: a process killed now keeps them.
  EXPECT_EQ(copy_field(9, "OCUPACAO").empty(), c.reset);
  EXPECT_EQ(copy_field(9, "USAPADRAO"), c.reset ? "N" : "S");
  EXPECT_EQ(copy_field(1, "DECSAIDA"), c.reset ? "N" : "S");
}

INSTANTIATE_TEST_SUITE_P(Answers, ScreenEstateReset,
                         ::testing::Values(ResetCase{"S", "N", "DATALAVRA", true},
                                           ResetCase{"N", "S", "DATAPARTI", true},
                                           ResetCase{"S", "S", "DATALAVRA", false}));

// Each refusal: the box with the rule's words, and the cursor stays in the field, so the value
// typed after the box goes into it.
TEST_F(ScreenEstate, RefusalsShowTheirBoxAndKeepTheCursorInTheField) {
  struct Case {
    const char* DECJUDI;
    std::string keys;
    const char* field;
    const char* kept;
    std::vector<std::string> box;  // empty: refused without a box
  } cases[] = {
      {"S", "11111111112<Enter>71428793860<Esc>", "CPFINVENT", "71428793860",
       {"ATENÇÃO! CPF 111.111.111-12 está incorreto.", "O dígito para esse número é:11"}},
      {"S", "<Enter><Enter>71428793860<Esc>", "CPFINVENT", "71428793860", {}},  // required
      {"S", enters(3) + "X<Enter>N<Esc>", "DECFINAL", "N",
       {"Informe com 'S'(Sim) ou 'N'(Não) se é uma declaração final."}},
      {"S", enters(4) + "X<Enter>S<Esc>", "MORTE2", "S", {"Informe com 'S'(Sim) ou 'N'(Não)"}},
      {"S", enters(4) + "S" + "X<Enter>S<Esc>", "INVCONJ", "S", {"Digite S de sim ou N de Não"}},
      {"S", enters(4) + "SS" + "<Enter><Enter>71428793860<Esc>", "CPFCOMPA", "71428793860", {}},
      {"S", enters(4) + "SS" + "11111111112<Enter>71428793860<Esc>", "CPFCOMPA", "71428793860",
       {"ATENÇÃO! CPF 111.111.111-12 está incorreto."}},
      {"S", enters(5) + "X<Enter>N<Esc>", "DECJUDI", "N",
       {"Informe com 'S'(Sim) ou 'N'(Não) se foi judicial."}},
      {"S", enters(10) + "XXEX<Esc>", "UFPROCES", "EX", {}},
      {"S", enters(10) + "  RJ<Esc>", "UFPROCES", "RJ", {}},
      {"S", enters(12) + "31052014<Enter>01062014<Esc>", "DATADECIS", "01/06/2014",
       {"A data da decisão em julgado deve", "ser superior a data da partilha."}},
      {"N", enters(12) + "11222333000182<Enter>11222333000181<Esc>", "CNPJCARTO",
       "11222333000181", {"ATENÇÃO! CNPJ 11.222.333/0001-82 está incorreto."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + std::string(" ") + c.keys);
    // The field is empty to begin with.
    taxpayer(kTaxpayer, {}, estate({{"DECJUDI", c.DECJUDI}, {"CNPJCARTO", ""}, {c.field, ""}}));
    open();
    EXPECT_EQ(run(5, 57, c.keys), key::kEsc);
    EXPECT_EQ(value(c.field), c.kept);
    if (c.box.empty()) EXPECT_EQ(times_shown("Aviso"), 0);
    else EXPECT_TRUE(shown(c.box));
    close();
  }
}

TEST_F(ScreenEstate, NoDeathOfBothClearsTheCompanion) {
  taxpayer(kTaxpayer, {},
           estate({{"MORTE2", "S"}, {"INVCONJ", "S"}, {"CPFCOMPA", "71428793860"},
                   {"NOMCOMPA", "DORA"}}));
  open();
  // To MORTE2, "N": the companion's fields are skipped, the cursor goes on to DECJUDI.
  EXPECT_EQ(run(5, 57, enters(4) + "N<Esc>"), key::kEsc);
  EXPECT_EQ(text("MORTE2"), "N");
  EXPECT_EQ(text("INVCONJ"), "");
  EXPECT_EQ(text("CPFCOMPA"), "");
  EXPECT_EQ(text("NOMCOMPA"), "");
  EXPECT_EQ(copy_field(1, "CPFCOMPA"), "");
  EXPECT_EQ(visited(entry::FormId::estate_final).back(), "DECJUDI");
}

// Leaving a final estate without the date of its partition: the message, and the form read again
// (a screen asked for meanwhile is dropped); leaving the declaration is never held.
TEST_F(ScreenEstate, LeavingWithoutThePartitionDateReadsTheFormAgain) {
  const char* const kPartition = "Informe a data da partilha. Sem ela o cálculo estará errado";
  const char* const kDeed = "Informe a data da lavratura. Sem ela o cálculo estará errado";
  struct Case {
    const char* DECJUDI;
    const char* leave;
    std::string date;  // the keys that type the date once the form is read again
    const char* message;
  } cases[] = {
      {"S", "<Esc>", enters(11) + "01062014<Esc>", kPartition},
      {"S", "<Tab>", enters(11) + "01062014<Esc>", kPartition},
      {"S", "<Alt-6>", enters(11) + "01062014<Esc>", kPartition},
      {"N", "<Shift-Tab>", enters(13) + "10062014<Esc>", kDeed},
      {"N", "<F7>", enters(13) + "10062014<Esc>", kDeed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.DECJUDI) + c.leave);
    taxpayer(kTaxpayer, {}, estate({{"DECJUDI", c.DECJUDI}, {"DATAPARTI", ""}, {"DATALAVRA", ""}}));
    open();
    EXPECT_EQ(run(5, 57, std::string(c.leave) + "<Enter>" + c.date), key::kEsc);
    EXPECT_EQ(times_shown(c.message), 1);
    EXPECT_FALSE(editor.screen_asked());
    EXPECT_FALSE(values().date(std::string(c.DECJUDI) == "S" ? "DATAPARTI" : "DATALAVRA").empty());
    close();
  }

  taxpayer(kTaxpayer, {}, estate({{"DATAPARTI", ""}}));
  open();
  run(5, 57, "<Alt-T>");
  EXPECT_EQ(times_shown("Informe a data da partilha"), 0);
}

using ScreenDeparture = Screen5Test;

TEST_F(ScreenDeparture, TheAnswerSetsTheOtherKindsAndTheDates) {
  add(2, kSalary);
  // A departure: no final estate, the complete model, one quota; its dates then asked for.
  taxpayer(kTaxpayer, {{"USAPADRAO", "S"}, {"QTD_QUOTA", "3"}},
           {{"DECFINAL", "S"}, {"DECSAIDA", "N"}, {"QTD_QUOTA", "3"}});
  open();
  ASSERT_EQ(number("QTD_QUOTA"), "3"_dec);
  EXPECT_EQ(run(5, 58, "S" + enters(3) + "01092014<Esc>"), key::kEsc);
  EXPECT_EQ(text("DECSAIDA"), "S");
  EXPECT_EQ(text("DECFINAL"), "N");
  EXPECT_EQ(text("USAPADRAO"), "N");
  EXPECT_EQ(number("QTD_QUOTA"), "1"_dec);
  EXPECT_EQ(values().date("DATASAIDA").dmy(), "01/09/2014");
  EXPECT_EQ(copy_field(9, "USAPADRAO"), "N");
  EXPECT_EQ(copy_field(1, "DECFINAL"), "N");
  close();

  // No departure: its dates (and the partition date) cleared, the other fields skipped.
  taxpayer("71428793860", {},
           {{"DECSAIDA", "S"}, {"DATASAIDA", "01/09/2014"}, {"DATADECIS", "01/08/2014"},
            {"DATAPARTI", "01/06/2014"}});
  open("71428793860");
  EXPECT_EQ(run(5, 58, "N<Esc>"), key::kEsc);
  EXPECT_EQ(text("DECSAIDA"), "N");
  EXPECT_TRUE(values().date("DATASAIDA").empty());
  EXPECT_TRUE(values().date("DATAPARTI").empty());
  close();

  taxpayer("86288366757", {}, {{"DECSAIDA", "N"}});
  open("86288366757");
  EXPECT_EQ(run(5, 58, "X<Enter>N<Esc>"), key::kEsc);
  EXPECT_TRUE(shown({"Informe com 'S'(Sim) ou 'N'(Não) se é uma declaração saída."}));
  EXPECT_EQ(text("DECSAIDA"), "N");
}

TEST_F(ScreenDeparture, DatesMustLieIn2014AndResidenceComeFirst) {
  const std::string in_2014 = "O programa destina-se apenas a saída Definitiva ocorrida em 2014";
  const std::string order = "A data de residente deve ser anterior a de saída";
  struct Case {
    const char* field;
    const char* refused;  // typed first
    const char* kept;     // typed after the box
    std::string box;      // "": accepted at once
  } cases[] = {
      {"DATASAIDA", "01012015", "01092014", in_2014},
      {"DATASAIDA", "31122013", "31122014", in_2014},
      {"DATADECIS", "01012015", "01082014", in_2014},
      {"DATADECIS", "02092014", "01082014", order},
      {"DATADECIS", "01092014", nullptr, ""},  // the day of the departure itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.refused);
    taxpayer(kTaxpayer, {}, {{"DECSAIDA", "S"}, {"DATASAIDA", "01/09/2014"}});
    open();
    const bool decis = std::string(c.field) == "DATADECIS";
    std::string keys = enters(decis ? 5 : 4) + c.refused;
    if (c.kept) keys += std::string("<Enter>") + c.kept;
    // Past the last field the form is read again; DATADECIS is the last one.
    keys += "<Esc>";
    EXPECT_EQ(run(5, 58, keys), key::kEsc);
    const std::string typed = c.kept ? c.kept : c.refused;
    EXPECT_EQ(value(c.field),
              typed.substr(0, 2) + "/" + typed.substr(2, 2) + "/" + typed.substr(4));
    if (c.box.empty()) EXPECT_EQ(times_shown("Aviso"), 0);
    else EXPECT_EQ(times_shown(c.box), 1);
    close();
  }
}

TEST_F(ScreenDeparture, LeavingWithoutTheDepartureDateReadsTheFormAgain) {
  const std::string message = "Informe a data de saída. Sem ela o cálculo estará errado";
  for (const char* leave : {"<Esc>", "<Tab>", "<Shift-Tab>", "<Alt-6>"}) {
    SCOPED_TRACE(leave);
    taxpayer(kTaxpayer, {}, {{"DECSAIDA", "S"}});
    open();
    EXPECT_EQ(run(5, 58, std::string(leave) + "<Enter>" + enters(4) + "01092014<Esc>"),
              key::kEsc);
    EXPECT_EQ(times_shown(message), 1);
    EXPECT_FALSE(editor.screen_asked());
    EXPECT_EQ(values().date("DATASAIDA").dmy(), "01/09/2014");
    close();
  }
  // Not a departure, or the declaration being left: no question.
  taxpayer(kTaxpayer, {}, {{"DECSAIDA", "N"}});
  open();
  EXPECT_EQ(run(5, 58, "<Tab>"), key::kTab);
  close();
  taxpayer(kTaxpayer, {}, {{"DECSAIDA", "S"}});
  open();
  run(5, 58, "<Alt-T>");
  EXPECT_EQ(times_shown(message), 0);
}

}  // namespace
}  // namespace kx::declaration::testing
