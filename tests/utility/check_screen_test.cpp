// Command 13 on the screen: the CPF typed in the CPF window, the check's dialog with its result
// line, the message of a declaration without findings, and the findings stored and listed.
#include <gtest/gtest.h>

#include "../declaration/taxpayer_fixture.h"
#include "base/text.h"
#include "declaration/open_declaration.h"
#include "store/access.h"
#include "utility/check_notes.h"
#include "utility/check_screen.h"

namespace kx::utility {
namespace {

using declaration::testing::Fields;

class CheckScreen : public declaration::testing::TaxpayerScreenTest {
 protected:
  CheckScreen() {
    store::Access a = f.session.access();
    for (int n : {1, 2, 6, 11}) EXPECT_TRUE(store::ABERTURA(a, n));
  }

  // A resident with every registry field the check asks for, paid 50,000 by a company.
  void add_resident(const std::string& cpf, const std::string& name, Fields changes = {}) {
    Fields registry = {{"ENDERECO", "RUA DAS FLORES"}, {"CEP", "01001000"},
                       {"MUNICIPIO", "SAO PAULO"},     {"UF", "SP"},
                       {"CODMUNI", "7107"},            {"TITULO", "1234567890123"},
                       {"RECIBOANT", "123456789012"},  {"EBRASIL", "S"},
                       {"EXTERIOR", "N"},              {"EMAIL", "a@b.com.br"},
                       {"USAPADRAO", "S"}};
    registry.insert(registry.end(), changes.begin(), changes.end());
    add(cpf, name, registry);
    add_row(f.workspace.table(1), {{"CPF", cpf}, {"OUTRDES", "1000"}});
    add_row(f.workspace.table(2), {{"CPF", cpf}, {"I1_1", "J"}, {"I1_2", "EMPRESA"},
                                   {"I1_3", "11.222.333/0001-81"}, {"I1_4", "50000"},
                                   {"I1_5", "2000"}});
  }

  void run(const std::string& script) {
    f.globals.OPCAO_1 = 13;
    f.h.type(script);
    check_command(f.session, {});
    EXPECT_TRUE(f.h.terminal.script_done()) << f.h.dump();
  }

  std::vector<Note> notes(const std::string& cpf) {
    dbf::Table& t = f.workspace.table(11);
    return notes_of(t, cpf);
  }
};

TEST_F(CheckScreen, ADeclarationWithoutFindingsIsReady) {
  add_resident("11144477735", "ANA SOUZA");
  add_row(f.workspace.table(11), {{"CPF", "11144477735"}, {"OBSERV", "Antiga"}, {"CODERR", "34"}});
  run("11144477735<Enter>");
  EXPECT_TRUE(seen("Conferência da declaração de ANA SOUZA"));
  EXPECT_TRUE(seen("Conferido.  Resultado =======>           0          0           0"));
  EXPECT_TRUE(seen("Declaraçção OK e pronta para transferir"));
  EXPECT_TRUE(notes("11144477735").empty());
}

TEST_F(CheckScreen, FindingsAreCountedByGradeStoredAndListed) {
  add_resident("52998224725", "ZELIA PRADO", {{"TITULO", ""}, {"CODMUNI", ""}});
  add_row(f.workspace.table(6), {{"CPF", "52998224725"}, {"I6_1", "ESCRITORIO"},
                                 {"I6_2", "111.444.777-35"}, {"I6_3", "1"}, {"I6_4", "100"}});
  add_row(f.workspace.table(11), {{"CPF", "52998224725"}, {"OBSERV", "Ligar para o cliente"}});
  run("52998224725<Esc>");
  // 61 and 34 are errors, 8 an attention; the dialog has closed and the notes list shows them.
  EXPECT_FALSE(seen("Conferência da declaração de ZELIA PRADO"));
  EXPECT_TRUE(seen("Ligar para o cliente"));
  EXPECT_TRUE(seen("+----------------------------------------------------------+"));
  EXPECT_TRUE(seen("Codigo de pagamento exige CNPJ do beneficiario cod.  1"));
  EXPECT_FALSE(seen("Declaraçção OK"));
  const std::vector<Note> n = notes("52998224725");
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[0].text, "Ligar para o cliente");
  EXPECT_EQ(n[1], separator_note());
  EXPECT_EQ(n[2].code, 61);
  EXPECT_EQ(n[3].code, 8);
  EXPECT_EQ(n[4].code, 34);
}

// The notes list of command 13 is the declaration's list 11: a note changed there is kept in
// the folder's notes, while the command's working copies are dropped.
TEST_F(CheckScreen, NotesChangedInTheListAreStored) {
  add_resident("52998224725", "ZELIA PRADO", {{"TITULO", ""}});
  add_row(f.workspace.table(11), {{"CPF", "52998224725"}, {"OBSERV", "Ligar para o cliente"}});
  run("52998224725X<Enter><Esc>");
  const std::vector<Note> n = notes("52998224725");
  ASSERT_EQ(n.size(), 3u) << f.h.dump();
  EXPECT_EQ(n[0].text, "Xigar para o cliente");
  EXPECT_EQ(n[0].code, 0);
  EXPECT_EQ(n[1], separator_note());
  EXPECT_EQ(n[2].code, 8);  // the missing voter number
}

// Modes 2 and 3 check the declaration open in the editor: its working copies as they stand.
TEST_F(CheckScreen, TheOpenDeclarationIsCheckedIntoTheWorkingCopyOfItsNotes) {
  add_resident("52998224725", "ZELIA PRADO", {{"RECIBOANT", ""}});
  add_row(f.workspace.table(11), {{"CPF", "52998224725"}, {"OBSERV", "Ligar para o cliente"}});
  declaration::OpenDeclaration d(f.session.access(), "OPERADOR");
  ASSERT_TRUE(d.INIC_VAR("52998224725", declaration::Origin::existing, 13)) << d.reason();
  const auto copy_notes = [&d] {
    std::vector<std::pair<int, std::string>> out;
    d.copy(11).scan([&](uint32_t, const dbf::RecordView& r) {
      out.emplace_back(static_cast<int>(r.number(*r.schema().find("CODERR")).to_int()),
                       std::string(text::rtrim(r.text(*r.schema().find("OBSERV")))));
      return true;
    });
    return out;
  };
  // Quiet: no message, the line on the screen's last row.
  f.h.type("");
  EXPECT_EQ(CONFERE(f.session, d, 3).size(), 1u);
  EXPECT_NE(f.h.dump().find("Conferido.  Resultado =======>           0          0           1"),
            std::string::npos) << f.h.dump();
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "Ligar para o cliente"},
      {99, separator_note().text},
      {54, "Falta o numero do recibo da declaracao de 2014"}};
  EXPECT_EQ(copy_notes(), expected);
  // Asked for: the message of attentions only; the findings replaced, not added.
  f.h.type("<Enter>");
  CONFERE(f.session, d, 2);
  EXPECT_TRUE(f.h.terminal.script_done());
  EXPECT_TRUE(seen("no programa da Receita, mas convéÚm ver a relação na tela 11 (F11)"));
  EXPECT_EQ(copy_notes(), expected);
  // The folder's notes are the save's business.
  EXPECT_EQ(notes("52998224725").size(), 1u);
  d.close();
}

TEST_F(CheckScreen, EscInTheCpfWindowChecksNothing) {
  add_resident("11144477735", "ANA SOUZA");
  run("<Esc>");
  EXPECT_FALSE(seen("Conferência da declaração"));
}

}  // namespace
}  // namespace kx::utility
