// kaprix check over a small work folder: whole declarations whose findings are derived by hand
// from the rules and the delivered messages, read-only by default, stored as notes with --write.
#include <gtest/gtest.h>

#include "../declaration/folder_fixture.h"
#include "store/reftab.h"
#include "utility/check_command.h"
#include "utility/check_notes.h"

namespace kx::utility {
namespace {

using declaration::testing::Row;

// A work folder with three resident taxpayers. ready passes every rule. faulty raises findings 55,
// 61 and 8. open_elsewhere lacks CODMUNI and has NUSUAT "03", which --write reports as opened at
// terminal 03. The reference table is built in program() from the source data folder.
class CheckCommand : public declaration::testing::WorkFolderTest {
 protected:
  void SetUp() override {
    create_all_tables();
    std::filesystem::create_directories(program());
    store::build_reference_table(program(), 54, std::string(KX_SOURCE_DIR) + "/data", clock);
    add_resident(ready, {});
    add_resident(faulty, {{"TITULO", ""}});
    add_resident(open_elsewhere, {{"NUSUAT", "03"}, {"CODMUNI", ""}});
    // A dependant with code 22 born in 1993, which raises finding 55 in kFaultyLines.
    add(3, {{"CPF", faulty}, {"NOMEDEPEN", "FILHA"}, {"CODIDEPEN", "22"},
            {"DATADEPEN", "01/01/1993"}, {"CPFDEPEN", "71428793860"}, {"NRODEPEN", "1"}});
    // A payment of code 1 to a payee written as a CPF, which raises finding 61.
    add(6, {{"CPF", faulty}, {"I6_1", "ESCRITORIO"}, {"I6_2", "111.444.777-35"}, {"I6_3", "1"},
            {"I6_4", "100"}});
    // Notes before the check: the operator's, and findings and a separator of an earlier one.
    add(11, {{"CPF", faulty}, {"OBSERV", "Ligar para o cliente"}, {"CODERR", "0"}});
    // The rows with CODERR 99 and 21 here, and 34 for ready below, are findings of an earlier
    // check that --write replaces. The CODERR 0 row is the operator's and must survive.
    add(11, {{"CPF", faulty}, {"OBSERV", "+----+"}, {"CODERR", "99"}, {"PAGINA", "10"}});
    add(11, {{"CPF", faulty}, {"OBSERV", "Antiga"}, {"CODERR", "21"}, {"PAGINA", "6"}});
    add(11, {{"CPF", ready}, {"OBSERV", "Antiga"}, {"CODERR", "34"}, {"PAGINA", "6"}});
  }

  std::string program() const { return tmp.path() + "/programa"; }

  // A resident taxpayer with every registry field the check asks for, paid 50,000 with 2,000
  // withheld by a company.
  void add_resident(const std::string& cpf, const Row& changes) {
    Row registry = {{"ENDERECO", "RUA DAS FLORES"}, {"CEP", "01001000"},
                    {"MUNICIPIO", "SAO PAULO"},     {"UF", "SP"},
                    {"CODMUNI", "7107"},            {"TITULO", "1234567890123"},
                    {"RECIBOANT", "123456789012"},  {"EBRASIL", "S"},
                    {"EXTERIOR", "N"},              {"EMAIL", "a@b.com.br"}};
    // changes are appended after the defaults. An empty TITULO or CODMUNI passed here is what
    // raises findings 8 and 34.
    registry.insert(registry.end(), changes.begin(), changes.end());
    add_taxpayer(cpf, "Contribuinte " + cpf, registry, {{"OUTRDES", "1000"}});
    add(2, {{"CPF", cpf}, {"I1_1", "J"}, {"I1_2", "EMPRESA"}, {"I1_3", "11.222.333/0001-81"},
            {"I1_4", "50000"}, {"I1_5", "2000"}});
  }

  declaration::testing::Output check(std::vector<std::string> args, std::string program_folder = "") {
    // --folder is prepended so each test passes only its own arguments. An empty program_folder
    // means program().
    args.insert(args.begin(), {"--folder", folder()});
    std::ostringstream out, err;
    declaration::CommandEnvironment env{clock, program_folder.empty() ? program() : program_folder};
    declaration::testing::Output o;
    o.status = run_check(args, out, err, env);
    o.out = out.str();
    o.err = err.str();
    return o;
  }

  std::vector<Note> notes(const std::string& cpf) {
    // Table 11 is opened read-only, so reading notes never alters what the next run sees.
    dbf::Table t = open(11, dbf::OpenMode::read_only);
    return notes_of(t, cpf);
  }

  // In ascending CPF order, ready comes first, then open_elsewhere, then faulty. That is the order
  // of the lines when no CPF is given.
  const std::string ready = "11144477735", faulty = "52998224725", open_elsewhere = "39053344705";
};

const char kReadyLine[] = "11144477735 OK Declaraçção OK e pronta para transferir\n";
const char kFaultyLines[] =
    "52998224725 55 3 Dependente com ate 21 anos com codigo 22 ou 25\n"
    "52998224725 61 1 Codigo de pagamento exige CNPJ do beneficiario cod.  1\n"
    "52998224725 8 3 Falta o numero do titulo de eleitor\n";

// With no arguments, all three declarations are checked in CPF order. The exit status is 1 because
// two have errors, and table 11 stays byte for byte the same.
TEST_F(CheckCommand, ChecksEveryDeclarationInCpfOrderAndWritesNothing) {
  const std::string before = bytes_of(11);
  const auto o = check({});
  EXPECT_EQ(o.out, kReadyLine +
                       std::string("39053344705 34 1 Falta o codigo do municipio do contribuinte\n") +
                       kFaultyLines +
                       "Total: 3 declarações, 1 prontas, 2 com erro, 0 com perigo, 0 com "
                       "atenção, 0 ignoradas\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(bytes_of(11), before);
}

// With CPFs given, one of them formatted with dots and a dash, the lines follow the order of the
// arguments. A finding of grade attention alone gives exit status 0.
TEST_F(CheckCommand, OnlyAttentionsExitWithoutError) {
  add_resident("71428793860", {{"RECIBOANT", ""}});
  const auto o = check({"714.287.938-60", ready});
  EXPECT_EQ(o.out, std::string("71428793860 54 3 Falta o numero do recibo da declaracao de 2014\n") +
                       kReadyLine +
                       "Total: 2 declarações, 1 prontas, 0 com erro, 0 com perigo, 1 com "
                       "atenção, 0 ignoradas\n");
  EXPECT_EQ(o.status, 0);
}

TEST_F(CheckCommand, WriteReplacesTheFindingsKeepsTheOperatorsNotesAndSkipsOpenDeclarations) {
  // open_elsewhere's notes before any run; --write must leave them exactly as they were.
  const std::vector<Note> open_notes = notes(open_elsewhere);
  // Two runs give the same output and notes, so a second --write replaces its own earlier findings
  // instead of adding to them.
  for (int run = 0; run < 2; ++run) {
    const auto o = check({"--write"});
    EXPECT_EQ(o.out, kReadyLine + std::string("39053344705 ignorada, aberta no terminal 03\n") +
                         kFaultyLines +
                         "Total: 3 declarações, 1 prontas, 1 com erro, 0 com perigo, 0 com "
                         "atenção, 1 ignoradas\n");
    EXPECT_EQ(o.status, 1);
    // The operator's note comes first, then one separator, then the findings with their pages. The
    // older findings and ready's note are gone.
    const std::vector<Note> expected = {
        {0, "Ligar para o cliente", 0},
        separator_note(),
        {55, "Dependente com ate 21 anos com codigo 22 ou 25", 4},
        {61, "Codigo de pagamento exige CNPJ do beneficiario cod.  1", 4},
        {8, "Falta o numero do titulo de eleitor", 6}};
    EXPECT_EQ(notes(faulty), expected) << "run " << run;
    EXPECT_TRUE(notes(ready).empty());
    EXPECT_EQ(notes(open_elsewhere), open_notes);
  }
  // An empty list from t.check() shows that table 11 is still well formed after its notes are
  // rewritten.
  dbf::Table t = open(11, dbf::OpenMode::read_only);
  EXPECT_EQ(t.check(), std::vector<std::string>{});
}

TEST_F(CheckCommand, RefusesWhatItCannotCheck) {
  struct Refusal {
    std::vector<std::string> args;
    std::string program_folder, error;
  };
  // An unknown option, a CPF not in the folder, and a program folder with no message table each
  // exit with 2. Each writes its reason on err and nothing on out.
  const Refusal refusals[] = {
      {{"--frobnicate"}, "", "argumento inesperado: --frobnicate"},
      {{ready, "12345678909"}, "", "12345678909 CPF não encontrado"},
      {{}, tmp.path() + "/vazia", "LisErro não encontrado"},
  };
  for (const Refusal& r : refusals) {
    const auto o = check(r.args, r.program_folder);
    EXPECT_EQ(o.status, 2) << r.error;
    EXPECT_NE(o.err.find(r.error), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "") << r.error;
  }
  std::ostringstream out, err;
  declaration::CommandEnvironment env{clock, program()};
  // Called directly, without the check helper. A folder that does not exist, and a call with no
  // --folder at all, also exit with 2.
  EXPECT_EQ(run_check({"--folder", tmp.path() + "/nenhuma"}, out, err, env), 2);
  EXPECT_EQ(run_check({ready}, out, err, env), 2);
}

}  // namespace
}  // namespace kx::utility
