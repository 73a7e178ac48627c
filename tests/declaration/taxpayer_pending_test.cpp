#include <gtest/gtest.h>

#include <algorithm>

#include "base/text.h"
#include "declaration/cpf_prompt.h"
#include "declaration/open_declaration.h"
#include "store/access.h"
#include "taxpayer_fixture.h"

namespace kx::declaration {
namespace {

class TaxpayerPendingTest : public testing::TaxpayerScreenTest {
 protected:
  TaxpayerPendingTest() {
    add("52998224725", "ZELIA PRADO");
    add("39053344705", "BRUNO LIMA");
    store::Access a = f.session.access();
    EXPECT_TRUE(store::ABERTURA(a, 11));
    dbf::Table& notes = f.workspace.table(11);
    const struct {
      const char *cpf, *note, *code;
    } rows[] = {{"52998224725", "Falta informe do banco", "7"},
                {"39053344705", "Nota de outro contribuinte", "1"},
                {"52998224725", "Recibo médico sem CPF", "2"}};
    for (const auto& r : rows)
      add_row(notes, {{"CPF", r.cpf}, {"OBSERV", r.note}, {"CODERR", r.code}});
    f.workspace.close(11);
  }

  // The notes of the working copy of an open declaration, in record order.
  static std::vector<std::string> notes_of(OpenDeclaration& d) {
    std::vector<std::string> out;
    dbf::Table& t = d.copy(11);
    for (t.go_top(); !t.eof(); t.skip()) out.emplace_back(text::rtrim(t.get_text("OBSERV")));
    return out;
  }
};

TEST_F(TaxpayerPendingTest, TheNotesOfTheRowInCodeOrder) {
  f.h.type("5299822472<F11><Esc><Esc>");  // at the CPF typed so far
  GET_CODIGO(f.session, 11, {});
  std::string shown;
  for (const std::string& s : screens) {
    if (s.find("Pendências") != std::string::npos) shown = s;
  }
  ASSERT_FALSE(shown.empty());
  const auto first = shown.find("Recibo médico sem CPF"),
             second = shown.find("Falta informe do banco");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);  // code 2 before code 7
  EXPECT_EQ(shown.find("Nota de outro contribuinte"), std::string::npos);
}

// ZELIA's declaration is left unfinished with an unsaved note; the pending items of another
// taxpayer, then of ZELIA, must leave its working copies as they are.
TEST_F(TaxpayerPendingTest, AnInterruptedDeclarationCanStillBeRestoredAfterwards) {
  {
    store::Access a = f.session.access();
    ASSERT_TRUE(store::ABERTURA(a, 1));
    for (const char* cpf : {"52998224725", "39053344705"})
      add_row(f.workspace.table(1), {{"CPF", cpf}});
    OpenDeclaration d(f.session.access(), "OPERADOR");
    ASSERT_TRUE(d.INIC_VAR("52998224725", Origin::existing, 11)) << d.reason();
    add_row(d.copy(11), {{"CPF", "52998224725"}, {"OBSERV", "Nota ainda não salva"}});
  }  // the program stops here without leaving the declaration
  // ZELIA's notes are only shown, after the box that says why (Enter closes it).
  for (const char* typed : {"3905334470<F11>", "5299822472<F11><Enter>"}) {
    SCOPED_TRACE(typed);
    screens.clear();
    f.h.type(std::string(typed) + "<Esc><Esc>");
    GET_CODIGO(f.session, 11, {});
    EXPECT_TRUE(seen("Pendências"));
    OpenDeclaration restored(f.session.access(), "OPERADOR");
    ASSERT_TRUE(restored.restore("52998224725", 11)) << restored.reason();
    std::vector<std::string> notes = notes_of(restored);
    std::sort(notes.begin(), notes.end());
    EXPECT_EQ(notes, (std::vector<std::string>{"Falta informe do banco",
                                               cp850::from_utf8("Nota ainda não salva"),
                                               cp850::from_utf8("Recibo médico sem CPF")}));
  }
}

// The notes of the folder's table of `cpf`, in record order.
std::vector<std::string> folder_notes(entry::Session& s, const std::string& cpf) {
  store::Access a = s.access();
  EXPECT_TRUE(store::ABERTURA(a, 11));
  std::vector<std::string> out;
  s.workspace.table(11).scan([&](uint32_t, const dbf::RecordView& r) {
    if (text::trim(r.text(*r.schema().find("CPF"))) == cpf)
      out.emplace_back(cp850::to_utf8(text::trim(r.text(*r.schema().find("OBSERV")))));
    return true;
  });
  s.workspace.close(11);
  return out;
}

TEST_F(TaxpayerPendingTest, NotesAreEditedInTheFolder) {
  struct Case {
    const char* keys;
    std::vector<std::string> notes;  // ZELIA's afterwards
  } cases[] = {
      {"<Down><Down>Ligar para o contador<Enter>",
       {"Falta informe do banco", "Recibo médico sem CPF", "Ligar para o contador"}},
      // In the order of the codes: the new note (code 0), then code 2, then code 7.
      {"<Down><Del>s", {"Falta informe do banco", "Ligar para o contador"}},
      {"Ligar para o contador amanha<Enter>",
       {"Falta informe do banco", "Ligar para o contador amanha"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    f.h.type(std::string("5299822472<F11>") + c.keys + "<Esc><Esc>");
    GET_CODIGO(f.session, 11, {});
    EXPECT_EQ(folder_notes(f.session, "52998224725"), c.notes);
  }
  EXPECT_EQ(folder_notes(f.session, "39053344705"),
            std::vector<std::string>{"Nota de outro contribuinte"});
}

TEST_F(TaxpayerPendingTest, NotesOfADeclarationOpenOnATerminalAreOnlyShown) {
  {
    store::Access a = f.session.access();
    ASSERT_TRUE(store::ABERTURA(a, 9));
    dbf::Table& t = f.workspace.table(9);
    ASSERT_TRUE(t.seek("52998224725"));
    ASSERT_TRUE(t.try_lock_record(t.recno()));
    t.set_text("NUSUAT", "03");
    t.unlock_all();
  }
  f.h.type("5299822472<F11><Enter><Down><Down>Nova<Enter><Del>s<Esc><Esc>");
  GET_CODIGO(f.session, 11, {});
  EXPECT_TRUE(seen("aberta no terminal 03"));
  EXPECT_EQ(folder_notes(f.session, "52998224725"),
            (std::vector<std::string>{"Falta informe do banco", "Recibo médico sem CPF"}));
}

}  // namespace
}  // namespace kx::declaration
