// kaprix darf on a small folder: one taxpayer with income from a company (eight quotas), a
// carnê-leão of her own and of her dependant in March, a cash sale in May with part of its tax
// paid, a variable-income result in March, and the installed SELIC register (2014-2015).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../os/temp_folder.h"
#include "run_command.h"

namespace {

using kx::e2e::Result;
using kx::e2e::run;
using kx::e2e::shell_word;
using kx::e2e::snapshot;

// Every test of the suite shares one program folder. It is created once in SetUpTestSuite and
// deleted in TearDownTestSuite, so no test may change it; two tests compare snapshots to confirm
// this.
class Darf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // tmp_ must exist before install runs, because program() dereferences it.
    tmp_ = new kx::os::testing::TempFolder;
    ASSERT_EQ(kaprix("install " + shell_word(program())).status, 0);
    // Each row is a table name and CSV text: a header naming the fields, then records. The C++
    // "\\n" reaches the shell as backslash-n, which printf turns into a line break. IMP0715 is
    // listed twice with different columns, and both sets of records go into the same file.
    const std::pair<const char*, const char*> rows[] = {
        {"IMP0915", "CPF,NOMECONTR,DDDTEL,TELEFO\\n11144477735,MARIA DA SILVA,11,933334444"},
        {"IMP0115", "CPF\\n11144477735"},
        {"IMP0215",
         "CPF,I1_1,I1_11,I1_8,I1_3,I1_4,I1_403\\n"
         "11144477735,J,S,,11.222.333/0001-81,60000,\\n"
         "11144477735,F,S,,,5000,5000\\n"
         "11144477735,F,N,52998224725,,3000,3000"},
        {"IMP0315",
         "CPF,NOMEDEPEN,CPFDEPEN,CODIDEPEN,NRODEPEN\\n"
         "11144477735,JOAO DA SILVA,52998224725,21,1"},
        {"IMP0715",
         "CPF,BEM_NRO,TIPO_BEM,RVAR_NRO,DAY_TRADE,REC_MES03\\n"
         "11144477735,0,4,1,1,10000\\n"
         "11144477735,0,4,28,1,500"},
        {"IMP0715",
         "CPF,BEM_NRO,TIPO_BEM,TIPOPART,CPFALIEN,DATA_ADQ,DATA_ALI,VAL_ALI,CUS_ATUAL,VEN_PRAZO,"
         "IMPPAGO\\n"
         "11144477735,1,3,2,11144477735,15/01/2010,20/05/2014,100000,60000,N,1000"},
    };
    for (const auto& [table, csv] : rows) {
      // The CSV sits inside single quotes and is printf's format, so it must hold no single quote
      // or percent sign.
      const Result r = run(std::string("printf '") + csv + "\\n' | " + shell_word(KX_KXDBF) +
                           " append " + shell_word(program() + "/" + table + ".DBF"));
      ASSERT_EQ(r.status, 0) << table << r.out;
    }
  }
  static void TearDownTestSuite() { delete tmp_; }

  static std::string program() { return *tmp_ / "prog"; }
  // KAPRIX_TODAY pins the current date at 15/06/2015. Default payment dates, lateness and
  // VALIDO_ATE in the expectations all depend on it.
  static Result kaprix(const std::string& args) {
    return run("KAPRIX_TODAY='15/06/2015 10:00:00' DKAPRIX=" + shell_word(program()) + " " +
               shell_word(KX_KAPRIX) + " " + args);
  }
  // The CPF goes between --folder and the case's arguments. The default is the one taxpayer in
  // IMP0915, in formatted form.
  static Result darf(const std::string& args, const std::string& cpf = "111.444.777-35") {
    return kaprix("darf --folder " + shell_word(program()) + " " + cpf + " " + args);
  }

  static kx::os::testing::TempFolder* tmp_;
};

kx::os::testing::TempFolder* Darf::tmp_ = nullptr;

// Every expected line appears in the output.
void expect_lines(const Result& r, const std::vector<std::string>& lines) {
  // Each line is searched with its trailing newline. For example, "VAL_JURO=" then matches only an
  // empty value, not "VAL_JURO=5.53".
  for (const std::string& line : lines)
    EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << "\n" << r.out;
}

TEST_F(Darf, EachKindGivesItsSlip) {
  // Taken before any slip is made, to prove at the end that issuing slips writes nothing into the
  // folder.
  const auto before = snapshot(program());
  const struct {
    std::string args;
    std::vector<std::string> lines;
  } cases[] = {
      // Paid on the default date, the last working day of June: 1 % and May's 0,99.
      {"--quota 3",
       {"CPF=11144477735", "NOME=MARIA DA SILVA", "DF_CODIG=0211", "DF_PERIODO=31/12/2014",
        "DF_REFER=", "DF_VCTO=30/06/2015", "DDATAUTIL=01/07/2015", "DF_PGTO=30/06/2015",
        "IMPO_REAL=553.97", "DF_MULTA=0.00", "VAL_MULTA=0.00", "DF_JURO=1.99", "VAL_JURO=11.02",
        "VAL_TOTAL=564.99", "VALIDO_ATE=30/06/2015", "DF_OUTR1=",
        "DF_OUTR3=Imposto devido..... R$       553,97",
        "DF_OUTR5=Pagto. da quota 3 de 8 do IRPF/2015"}},
      {"--quota 3 --pay 15/05/2015 --future-interest N",
       {"DF_JURO=1.00", "VAL_JURO=", "VAL_TOTAL=", "VALIDO_ATE=30/06/2015"}},
      {"--quota 3 --pay 15/05/2015", {"VAL_JURO=5.53", "VAL_TOTAL=559.50", "VALIDO_ATE=29/05/2015"}},
      // Five days late (from Thursday 01/05/2014): 1.65 % and the 1 % of May. The dependant's
      // deduction lowers the base to 4.820,29.
      {"--carne-leao 3 --pay 05/05/2014",
       {"DF_CODIG=0190", "DF_PERIODO=31/03/2014", "DF_VCTO=30/04/2014", "IMPO_REAL=499.42",
        "DF_MULTA=1.65", "VAL_MULTA=8.24", "DF_JURO=1.00", "VAL_JURO=4.99", "VAL_TOTAL=512.65",
        "DF_OUTR1=Rendimentos....... R$      5.000,00", "DF_OUTR2=Livro Caixa....... R$",
        "DF_OUTR3=Deducoes.......... R$        179,71",
        "DF_OUTR4=Imposto........... R$        499,42",
        "DF_OUTR5=Carne Leao do mes de Marco    /2014"}},
      {"--carne-leao 3 --dependant 529.982.247-25 --pay 30/04/2014",
       {"CPF=52998224725", "NOME=JOAO DA SILVA", "IMPO_REAL=114.97", "VAL_TOTAL=114.97"}},
      // A year late: 20 % and 1 % plus the SELIC of July 2014 to May 2015.
      {"--gain 5",
       {"DF_CODIG=4600", "DF_PERIODO=30/05/2014", "DF_VCTO=30/06/2014", "IMPO_REAL=5000.00",
        "DF_MULTA=20.00", "DF_JURO=11.22", "VAL_TOTAL=6561.00",
        "DF_OUTR1=Base de calculo.....R$    40.000,00",
        "DF_OUTR2=Imposto.............R$     6.000,00",
        "DF_OUTR3=V. Recolhido........R$     1.000,00",
        "DF_OUTR4=Diferenca ..........R$     5.000,00",
        "DF_OUTR5=Pago menor G. Capital Maio    /2014"}},
      {"--variable 3 --pay 30/04/2014",
       {"DF_CODIG=6015", "IMPO_REAL=1000.00", "VAL_TOTAL=1000.00",
        "DF_OUTR5=Pago menor R.Variavel Marco   /2014"}},
      // Three months of 1 % of 5.046,17 is below the minimum.
      {"--late-filing --pay 31/07/2015",
       {"DF_CODIG=5320", "DF_VCTO=30/04/2015", "IMPO_REAL=165.74", "VAL_TOTAL=165.74",
        "DF_OUTR1=Multa maxima pelo atraso   1.009,23",
        "DF_OUTR3=03 meses de atraso  =        151,38", "IMPDEV_REAL=5046.17",
        "VALMAX=1009.23", "VAL_TOTMUL=151.38"}},
      {"--free --code 1234 --period 31/03/2015 --due 29/05/2015 --principal 9.99 "
       "--pay 15/05/2015 --text1 'Acordo nº 5'",
       {"DF_CODIG=1234", "DF_PERIODO=31/03/2015", "VAL_TOTAL=9.99", "DF_OUTR1=Acordo nº 5",
        "AVISO: VALOR INFERIOR A R$ 10,00 - NAO PAGAR SOME C/OUTROS DARFS DO MESMO CODIGO"}},
      // January 2016 is not in the register.
      {"--quota 2 --pay 29/02/2016",
       {"DF_MULTA=20.00", "AVISO: Atenção! O cadastro da Selic esta desatualizado."}},
  };
  // SCOPED_TRACE labels every failure in this iteration with the case's arguments.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = darf(c.args);
    // Every case exits 0, including the one that warns about an outdated SELIC register.
    EXPECT_EQ(r.status, 0) << r.out;
    expect_lines(r, c.lines);
  }
  // Exactly 10.00 must give no warning, while 9.99 above does: this pins the boundary of the
  // below-minimum notice.
  const Result ten = darf("--free --code 1234 --period 31/03/2015 --due 29/05/2015 "
                          "--principal 10.00 --pay 15/05/2015");
  EXPECT_EQ(ten.out.find("AVISO"), std::string::npos) << ten.out;
  EXPECT_EQ(snapshot(program()), before) << "the folder is only read";
}

// Nothing to pay and an unknown taxpayer exit with 1. A weekend or too-early payment date, and any
// malformed or conflicting option, exit with 2.
TEST_F(Darf, NothingToPayRefusedDatesAndBadArguments) {
  const struct {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"--quota 9", 1, "Essa quota não existe !!"},
      {"--carne-leao 4", 1, "Não há carnê Leão a pagar nesse mês."},
      {"--carne-leao 3 --dependant 39053344705", 1, "Esse dependente não tem rendimentos!"},
      {"--gain 6", 1, "Não há Ganho de Capital a pagar nesse mês."},
      {"--variable 4", 1, "Não há Imposto do Ganho em Renda Variável a pagar nesse mês."},
      {"--late-filing --pay 30/04/2015", 1, "Não há multa por atraso na entrega a pagar"},
      {"--quota 1 --pay 02/05/2015", 2, "O dia lançado para pagamento é um Sabado"},
      {"--quota 1 --pay 04/05/2015 --first-late 05/05/2015", 2,
       "O dia p/ pagamento deve ser maior ou igual a 05/05/2015"},
      {"", 2, "uso: kaprix darf"},
      {"--gain 13", 2, "uso: kaprix darf"},
      {"--quota 1 --gain 5", 2, "uso: kaprix darf"},
      {"--quota 1 --text1 x", 2, "uso: kaprix darf"},
      {"--gain 5 --dependant 52998224725", 2, "uso: kaprix darf"},
      {"--free --code 12 --period 31/03/2015 --due 29/05/2015 --principal 1", 2, "uso: kaprix"},
      {"--free --code 1234 --due 29/05/2015 --principal 1", 2, "uso: kaprix darf"},
      {"--quota 1 --pay 31/02/2015", 2, "uso: kaprix darf"},
      {"--quota 1 --pdf", 2, "uso: kaprix darf"},
      {"--quota 1 --form 2", 2, "uso: kaprix darf"},
      {"--quota 1 --pdf slip.pdf --form 4", 2, "uso: kaprix darf"},
      {"--quota 1 --pdf slip.pdf --copies x", 2, "uso: kaprix darf"},
      {"--quota 1 --pdf slip.pdf --offset 100", 2, "uso: kaprix darf"},
  };
  // The message may appear anywhere in the output. Some cases check only the start of the usage
  // text.
  for (const auto& c : cases) {
    const Result r = darf(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
  }
  // 529.982.247-25 is only the dependant in IMP0315 and has no IMP0915 row, so as a taxpayer it is
  // not registered.
  const Result unknown = darf("--quota 1", "52998224725");
  EXPECT_EQ(unknown.status, 1) << unknown.out;
  EXPECT_NE(unknown.out.find("não cadastrado"), std::string::npos) << unknown.out;
}

// The slip printed into a PDF, read back as text: its copies on each sheet type and the values
// the slip was confirmed with.
TEST_F(Darf, PdfOfTheSlip) {
  if (run("command -v pdftotext").status != 0) GTEST_SKIP() << "poppler-utils is missing";
  const auto before = snapshot(program());
  // The PDF goes in the temp folder beside prog, not inside it, so writing it does not change the
  // snapshot.
  const std::string pdf = *tmp_ / "slip.pdf";
  // The search restarts one character after each match, so overlapping occurrences are counted
  // too.
  const auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // copies is how many times the receipt code appears in the extracted text. pages is checked
  // through pdfinfo.
  const struct {
    std::string args;
    int copies, pages;
    std::vector<std::string> words;
  } cases[] = {
      {"--quota 3",
       2,
       1,
       {"MINISTERIO DA FAZENDA", "111.444.777-35", "MARIA DA SILVA", "93333-4444",
        "Pagto. da quota 3 de 8 do IRPF/2015", "553,97", "11,02", "564,99",
        "Valido p/ pagamento ate 30/06/2015"}},
      {"--quota 3 --form 1 --copies 3", 3, 2, {"MINISTERIO DA FAZENDA"}},
      {"--quota 3 --pay 15/05/2015 --future-interest N", 2, 1,
       {"NOS JUROS POR A CORRECAO DA SELIC"}},
      {"--quota 3 --form 2", 1, 1, {"31/12/2014", "564,99"}},
      {"--quota 3 --form 2 --copies 3", 3, 1, {"564,99"}},
      {"--quota 3 --form 3 --offset 5", 2, 1, {"564,99"}},
      // The typed interest rate is what the slip prints: 2,5 % of 1.000,00, with 4,95 % of fine.
      {"--free --code 1234 --period 31/03/2015 --due 29/05/2015 --principal 1000 "
       "--interest-rate 2.5 --pay 15/06/2015",
       2,
       1,
       {"49,50", "25,00", "1.074,50"}},
      {"--free --code 1234 --period 31/03/2015 --due 29/05/2015 --principal 9.99 "
       "--pay 15/05/2015",
       2,
       1,
       {"VALOR INFERIOR R$ 10,00 - NAO PAGAR", "SOME C/OUTROS DARFS DO MESMO CODIGO"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Removing the previous case's file keeps a run that writes nothing from passing on stale
    // output.
    std::filesystem::remove(pdf);
    const Result r = darf(c.args + " --pdf " + shell_word(pdf));
    ASSERT_EQ(r.status, 0) << r.out;
    const Result info = run("pdfinfo " + shell_word(pdf));
    // The newline after the count stops "1" from matching a count such as "10".
    EXPECT_NE(info.out.find("Pages:           " + std::to_string(c.pages) + "\n"),
              std::string::npos)
        << info.out;
    // -layout keeps the slip's columns, and "-" sends the text to standard output.
    const Result text = run("pdftotext -layout " + shell_word(pdf) + " -");
    // Free slips carry the typed code 1234. The other cases here are all quota slips, whose code
    // is 0211.
    const std::string code = c.args.starts_with("--free") ? "1234" : "0211";
    EXPECT_EQ(count(text.out, code), c.copies) << text.out;
    for (const std::string& w : c.words)
      EXPECT_NE(text.out.find(w), std::string::npos) << w << "\n" << r.out << text.out;
  }
  EXPECT_EQ(snapshot(program()), before) << "the folder is only read";

  // The parent folder does not exist, so the write fails with status 1 and the message names the
  // file.
  const Result missing = darf("--quota 3 --pdf " + shell_word(*tmp_ / "no/such/slip.pdf"));
  EXPECT_EQ(missing.status, 1) << missing.out;
  EXPECT_NE(missing.out.find("slip.pdf"), std::string::npos) << missing.out;
}

}  // namespace
