// Screen 5's spouse form (option 56) over a real declaration: its enabling rules and refusals,
// the values typed by hand, and INFO_CONJU fetching them from the spouse's declaration in this
// folder or another folder of the folder list.
#include <filesystem>

#include "screen5_fixture.h"
#include "store/access.h"

namespace kx::declaration::testing {
namespace {

using entry::FormId;
namespace key = ui::key;

// The result is shown at row 13 from column 44, 14 characters wide.
constexpr int kResultRow = 13, kResultCol = 44;

class ScreenSpouse : public Screen5Test {
 protected:
  // The spouse's declaration in `in` (the work folder when empty): simplified model, a salary of
  // 40000.00 with 1000.00 withheld; `registry` over it.
  //   I13_20 = 40000 - 8000 discount = 32000, tax paid 1000: I9_2 = 32000 - 1000 = 31000.
  //   Its balance: 40000 - 1000 tax - 8000 discount = 31000.
  void spouse_declaration(const std::string& in = {}, Fields registry = {}) {
    registry.insert(registry.begin(), {"NOMECONTR", "BETO SOUSA"});
    taxpayer(kSpouse, std::move(registry), {}, in);
    add(2,
        {{"CPF", kSpouse}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_3", "11.222.333/0001-81"},
         {"I1_4", "40000"}, {"I1_5", "1000"}},
        in);
  }
  // A second work folder with every declaration table, in the terminal's folder list.
  std::string other_folder() {
    const std::string other = fx.tmp.path() + "/Outra Pasta/";
    std::filesystem::create_directories(other);
    for (int n = 1; n <= store::kDeclarationTables; ++n)
      dbf::Table::create(other + store::declaration_table_name(n) + ".DBF",
                         store::declaration_layout(n));
    store::Access a = fx.session.access();
    EXPECT_TRUE(store::ABERTURA(a, 50));
    dbf::Table& list = fx.workspace.table(50);
    list.append_blank();
    list.set_text("DIRETOR", other);
    list.commit();
    return other;
  }
  // A registry field of `cpf` in the folder `in`.
  std::string registry_field(const std::string& in, const std::string& cpf,
                             const std::string& field) {
    dbf::Table t = open_declaration_table(in, kRegistryTable, dbf::OpenMode::read_only, fx.h.clock);
    std::string out = "<none>";
    t.scan([&](uint32_t, const dbf::RecordView& r) {
      if (text::trim(r.text(*r.schema().find("CPF"))) != cpf) return true;
      const dbf::Field& f = *r.schema().find(field);
      out = f.type == dbf::FieldType::numeric ? r.number(f).str()
                                              : std::string(text::trim(r.text(f)));
      return false;
    });
    return out;
  }
  void expect_fetched() {
    EXPECT_EQ(number("I13_1C"), "32000"_dec);
    EXPECT_EQ(number("I13_4C"), "1000"_dec);
    EXPECT_EQ(number("I13_2C"), Decimal());
    EXPECT_EQ(number("I9_2"), "31000"_dec);
    EXPECT_EQ(number("I9_3"), "31000"_dec);
    EXPECT_EQ(number("I13_43"), "31000"_dec);
    EXPECT_EQ(text("CONJPAD"), "S");
    EXPECT_EQ(text("I9_6"), "S");
    EXPECT_EQ(row(kResultRow, kResultCol, 14), "     31.000,00");
  }
};

TEST_F(ScreenSpouse, FieldsAreEnabledByTheSpouseCpfAndTheWayOfTakingTheValues) {
  struct Case {
    const char* CPFCONJU;
    const char* I9_4;
    const char* I9_5;
    std::string keys;
    std::vector<std::string> visited;
  } cases[] = {
      {"", "N", "N", "<Enter><Esc>", {"CPFCONJU", "CPFCONJU"}},
      {kSpouse.c_str(), "N", "N", enters(4) + "<Esc>",
       {"CPFCONJU", "I9_4", "I9_5", "I9_6", "CPFCONJU"}},
      // The warning about typing the values by hand takes a key.
      {kSpouse.c_str(), "N", "S", enters(9) + "<Esc>",
       {"CPFCONJU", "I9_4", "I9_5", "I13_1C", "I13_4C", "I13_2C", "I13_3C", "I13_5C", "CPFCONJU"}},
      {kSpouse.c_str(), "S", "N", "<Enter><Enter><Esc>", {"CPFCONJU", "I9_4", "CPFCONJU"}},
  };
  spouse_declaration();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.CPFCONJU) + " " + c.I9_4 + c.I9_5);
    taxpayer(kTaxpayer, {{"CPFCONJU", c.CPFCONJU}, {"I9_4", c.I9_4}, {"I9_5", c.I9_5}});
    open();
    EXPECT_EQ(run(5, 56, c.keys), key::kEsc);
    EXPECT_EQ(visited(FormId::spouse), c.visited);
    close();
  }
}

TEST_F(ScreenSpouse, RefusalsShowTheirBoxAndKeepTheCursorInTheField) {
  struct Case {
    const char* I9_5;
    std::string keys;
    const char* field;
    const char* kept;
    std::vector<std::string> box;
  } cases[] = {
      {"N", "11111111112<Enter>52998224725<Esc>", "CPFCONJU", "52998224725",
       {"ATENÇÃO! CPF 111.111.111-12 está incorreto."}},
      {"N", "<Enter>X<Enter>S<Esc>", "I9_4", "S",
       {"Digite (S)im ou N)ão caso deseje transportar automáticamente os",
        "valores da declaração do conjuge. Lembre-se que só deve ser",
        "respondido com S(sim) na declaração do conjuge contiver bens em comum."}},
      {"S", "<Enter><Enter>X<Enter>N<Esc>", "I9_5", "N", {"Digite S de sim ou N de Não"}},
      {"N", "<Enter><Enter><Enter>X<Enter>N<Esc>", "I9_6", "N",
       {"Informe com 'S'(Sim) ou 'N'(Não)"}},
  };
  spouse_declaration();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    taxpayer(kTaxpayer, {{"CPFCONJU", c.field == std::string("CPFCONJU") ? "" : kSpouse},
                         {"I9_5", c.I9_5}});
    open();
    EXPECT_EQ(run(5, 56, c.keys), key::kEsc);
    EXPECT_EQ(value(c.field), c.kept);
    EXPECT_TRUE(shown(c.box));
    close();
  }
}

TEST_F(ScreenSpouse, ValuesTypedByHandGiveTheResult) {
  taxpayer(kTaxpayer, {{"CPFCONJU", kSpouse}, {"I9_5", "S"}});
  open();
  // CPFCONJU, I9_4, I9_5 (its warning), then base, tax paid, exempt, exclusive, suspended.
  EXPECT_EQ(run(5, 56, enters(4) + "1000<Enter>300<Enter>200<Enter>100<Enter>50<Enter><Esc>"),
            key::kEsc);
  EXPECT_TRUE(shown({"Atenção! Somente deve-se lançar valores aqui se essa",
                     "declaração for a que contiver os bens em comuns do casal.",
                     "Isso feito errado é motivo para glosar uma declaração!"}));
  EXPECT_EQ(text("CONJPAD"), "S");
  // 1000 + 200 + 100 + 50 - 300.
  EXPECT_EQ(number("I9_2"), "1050"_dec);
  EXPECT_EQ(number("I9_3"), "1050"_dec);
  EXPECT_EQ(number("I13_43"), "1050"_dec);
  EXPECT_EQ(row(kResultRow, kResultCol, 14), "      1.050,00");
  EXPECT_EQ(copy_field(kRegistryTable, "I9_2"), "1050.00");

  // "N" to typing by hand clears them.
  EXPECT_EQ(run(5, 56, "<Enter><Enter>N<Esc>"), key::kEsc);
  EXPECT_EQ(text("I9_5"), "N");
  for (const char* name :
       {"I13_1C", "I13_2C", "I13_3C", "I13_4C", "I13_5C", "I9_2", "I9_3", "I13_43"})
    EXPECT_EQ(number(name), Decimal()) << name;
  EXPECT_EQ(row(kResultRow, kResultCol, 14), std::string(14, ' '));
}

TEST_F(ScreenSpouse, FetchesFromTheSpousesDeclarationInThisFolder) {
  spouse_declaration();
  taxpayer(kTaxpayer, {{"CPFCONJU", kSpouse}, {"I9_6", "N"}});
  open();
  EXPECT_EQ(run(5, 56, "<Enter>S<Esc>"), key::kEsc);
  expect_fetched();
  EXPECT_EQ(text("DIRCONJU"), "");
  EXPECT_EQ(registry_field(folder(), kSpouse, "DIRCONJU"), "");
  EXPECT_EQ(copy_field(kRegistryTable, "I9_2"), "31000.00");
}

TEST_F(ScreenSpouse, FetchesFromAnotherFolderAndRecordsBothWays) {
  const std::string other = other_folder();
  spouse_declaration(other);
  taxpayer(kTaxpayer, {{"CPFCONJU", kSpouse}});
  open();
  EXPECT_EQ(run(5, 56, "<Enter>S<Esc>"), key::kEsc);
  expect_fetched();
  EXPECT_EQ(text("DIRCONJU"), other);
  EXPECT_EQ(copy_field(kRegistryTable, "DIRCONJU"), other);
  EXPECT_EQ(registry_field(other, kSpouse, "DIRCONJU"), fx.globals.LOCARQ);
  EXPECT_EQ(fx.globals.LOCARQ, folder() + "/");  // the current folder stays
}

// DIRCONJU names a folder that no longer holds the spouse, who is in this folder now.
TEST_F(ScreenSpouse, ASpouseNoLongerInTheRecordedFolderIsFoundInThisOne) {
  const std::string other = other_folder();
  spouse_declaration();
  taxpayer(kTaxpayer, {{"CPFCONJU", kSpouse}, {"DIRCONJU", other}});
  open();
  EXPECT_EQ(run(5, 56, "<Enter>S<Esc>"), key::kEsc);
  expect_fetched();
  EXPECT_EQ(text("DIRCONJU"), "");
}

TEST_F(ScreenSpouse, ASpouseThatAlsoFetchesIsAskedAbout) {
  const std::vector<std::string> question = {
      "Na declaração do conjugue já está  marcada para buscar",
      "essas informações. Somente na declaração daquele que",
      "estiver declarado os bens em comum pode estar marcado",
      "Deseja que o programa retire a marca da outra declaração?"};
  // The spouse's own mark, with the values of an earlier fetch.
  const Fields kAlsoFetching = {
      {"CPFCONJU", kTaxpayer}, {"I9_4", "S"}, {"I13_1C", "77"}, {"I9_2", "77"}};
  // "Sim": the spouse's mark and values are cleared in its row; the values are taken.
  spouse_declaration({}, kAlsoFetching);
  taxpayer(kTaxpayer, {{"CPFCONJU", kSpouse}});
  open();
  EXPECT_EQ(run(5, 56, "<Enter>SS<Esc>"), key::kEsc);
  EXPECT_TRUE(shown(question));
  expect_fetched();
  EXPECT_EQ(registry_field(folder(), kSpouse, "I9_4"), "N");
  EXPECT_EQ(registry_field(folder(), kSpouse, "I13_1C"), "0.00");
  EXPECT_EQ(registry_field(folder(), kSpouse, "I9_2"), "0.00");
  close();

  // "Não": this declaration keeps no spouse values, the spouse's row is untouched.
  spouse_declaration({}, kAlsoFetching);
  taxpayer(kTaxpayer, {{"CPFCONJU", kSpouse}, {"I9_6", "N"}, {"I13_1C", "5"}, {"I9_5", "N"}});
  open();
  // Refused, the fetch leaves I9_4 "N": typing by hand is offered next.
  EXPECT_EQ(run(5, 56, "<Enter>SN<Esc>"), key::kEsc);
  EXPECT_TRUE(shown(question));
  EXPECT_EQ(text("I9_4"), "N");
  EXPECT_EQ(text("I9_5"), "N");
  EXPECT_EQ(text("I9_6"), "S");
  EXPECT_EQ(number("I13_1C"), Decimal());
  EXPECT_EQ(number("I9_2"), Decimal());
  EXPECT_EQ(visited(FormId::spouse).back(), "I9_5");
  EXPECT_EQ(registry_field(folder(), kSpouse, "I9_4"), "S");
  EXPECT_EQ(registry_field(folder(), kSpouse, "I13_1C"), "77.00");
}

TEST_F(ScreenSpouse, ASpouseInNoFolderIsTold) {
  other_folder();
  taxpayer(kTaxpayer, {{"CPFCONJU", "71428793860"}});
  open();
  EXPECT_EQ(run(5, 56, "<Enter>S<Enter><Esc>"), key::kEsc);
  EXPECT_TRUE(shown({"ATENÇÃO!CPF do conjuge não foi localizado nenhuma pasta."}));
  EXPECT_EQ(number("I9_2"), Decimal());
}

}  // namespace
}  // namespace kx::declaration::testing
