// The taxpayer lists of the lookups from entry fields: what each registry field takes, the
// bank-slip list with its own columns, the quick search where it applies, and the registry
// left as the caller had it.
#include <gtest/gtest.h>

#include <functional>

#include "base/cp850.h"
#include "declaration/lookup.h"
#include "lookup_fixture.h"
#include "store/access.h"

namespace kx::declaration {
namespace {

class TaxpayerLookupTest : public testing::LookupFixture {
 protected:
  TaxpayerLookupTest() {
    store::Access a = f.session.access();
    EXPECT_TRUE(store::ABERTURA(a, 9));
    add("52998224725", "ZELIA PRADO", "zelia@example.com", "80.00");
    add("11144477735", "ANA SOUZA", "ana@example.com", "150.00");
    add("39053344705", "BRUNO LIMA", "", "0");
    f.workspace.close(9);
    f.h.terminal.on_key = [this](const ui::Event&) { screens.push_back(f.h.terminal.dump()); };
  }

  bool seen(const std::string& text) const {
    for (const std::string& screen : screens) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }

  void add(const std::string& cpf, const std::string& name, const std::string& email,
           const char* fee) {
    dbf::Table& t = f.workspace.table(9);
    const uint32_t r = t.append_blank({2000, 50, {}});
    t.set_text("CPF", cpf);
    t.set_text("NOMECONTR", name);
    t.set_text("EMAIL", email);
    t.set_number("VALOREC", *Decimal::parse(fee));
    t.set_text("USAPADRAO", "S");
    t.commit();
    t.unlock_record(r);
  }

  std::vector<std::string> screens;  // at every key read
};

TEST_F(TaxpayerLookupTest, EachRegistryFieldTakesWhatItGives) {
  using Check = std::function<void(const LookupChoice&)>;
  const struct {
    const char* field;
    const char* keys;  // the list is in name order: ANA, BRUNO, ZELIA
    const char* value;
    Check check;
  } cases[] = {
      {"M->CPF", "<Down><Enter>", "39053344705",
       [](const LookupChoice& c) { EXPECT_EQ(shown(c.values.at(1).second), "BRUNO LIMA"); }},
      {"M->NOMECONTR", "Z<Enter>", "ZELIA PRADO", {}},
      {"M->CPF1", "<Enter>", "11144477735", [&](const LookupChoice&) {
         EXPECT_EQ(f.globals.CPF1, "11144477735");
       }},
      {"M->CPF2", "B<Enter>", "39053344705", [&](const LookupChoice&) {
         EXPECT_EQ(f.globals.CPF2, "39053344705");
       }},
      // No quick search in the e-mail list: "Z" stays on ANA.
      {"M->CPFEMAIL", "Z<Enter>", "11144477735", [&](const LookupChoice&) {
         EXPECT_EQ(f.globals.CPFEMAIL, "11144477735");
         EXPECT_EQ(f.globals.CEMAIL_ENV, "ana@example.com");
       }},
      {"M->CPFSAC", "<Down><Down><Enter>", "52998224725", [&](const LookupChoice& c) {
         EXPECT_EQ(f.globals.CPFSAC, "52998224725");
         EXPECT_EQ(f.globals.NOMESAC, text::pad_right("ZELIA PRADO", 30));
         EXPECT_EQ(std::get<Decimal>(c.values.at(2).second), "80.00"_dec);  // VALORDOC
       }},
      // The spouse's CPF; the folder field keeps its folder.
      {"M->DIRCONJU", "Z<Enter>", "", [&](const LookupChoice&) {
         EXPECT_EQ(shown(*values.find("CPFCONJU")), "52998224725");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    f.h.type(c.keys);
    const std::optional<LookupChoice> choice = lookup.GERAL({c.field, std::string()});
    EXPECT_TRUE(f.h.terminal.script_done());
    ASSERT_TRUE(choice);
    EXPECT_EQ(shown(choice->value), c.value);
    if (c.check) c.check(*choice);
    EXPECT_FALSE(lookup.PROG);
    EXPECT_EQ(f.workspace.held(9), nullptr);  // opened for the list, closed again
  }
}

TEST_F(TaxpayerLookupTest, TheBankSlipListHasItsOwnColumnsAndFillsTheSlip) {
  const std::string open = screen_of_open_list({"M->CPFSAC", std::string()});
  EXPECT_NE(open.find("Cobrar"), std::string::npos) << open;
  EXPECT_NE(open.find("150,00"), std::string::npos);
  EXPECT_EQ(open.find("Descrição"), std::string::npos);
  EXPECT_EQ(f.h.text(3, 58, 1), " ");  // columns 1..57

  // The slip being edited (table 67) gets the payer, the name and the fee.
  store::Access a = f.session.access();
  ASSERT_TRUE(store::ABERTURA(a, 67));
  dbf::Table& slips = f.workspace.table(67);
  const uint32_t r = slips.append_blank({2000, 50, {}});
  slips.commit();
  slips.unlock_record(r);
  f.h.type("<Enter>");
  const auto choice = lookup.GERAL({"M->CPFSAC", std::string(), 67});
  ASSERT_TRUE(choice && choice->row_written);
  slips.go_to(r);
  EXPECT_EQ(slips.get_text("CPFSAC"), "11144477735");
  EXPECT_EQ(text::rtrim(slips.get_text("NOMESAC")), "ANA SOUZA");
  EXPECT_EQ(slips.get_number("VALORDOC"), "150.00"_dec);
}

TEST_F(TaxpayerLookupTest, TheFullListStartsAtTheFieldsValueAndOffersTheRowViews) {
  // Starts on BRUNO: his details with F6, then Enter takes him.
  f.h.type("<F6><Esc><Enter>");
  const auto choice = lookup.GERAL({"M->CPF", std::string("39053344705")});
  ASSERT_TRUE(choice);
  EXPECT_EQ(shown(choice->value), "39053344705");
  EXPECT_TRUE(seen("Detalhes"));
  EXPECT_TRUE(seen("Nome BRUNO LIMA"));
  EXPECT_TRUE(seen("═══"));
  EXPECT_TRUE(seen("3 Declaraçöes"));
}

TEST_F(TaxpayerLookupTest, TheNameListOfModeOneStartsAtTheTypedName) {
  const std::string names = screen_when_keys_run_out(
      [&] { lookup.GERAL({"M->NOMECONTR", std::string("BR")}, 1); });
  EXPECT_NE(names.find("Nome do Contribuinte"), std::string::npos);
  EXPECT_EQ(names.find("Descrição"), std::string::npos) << names;
  f.h.type("<Enter>");
  const auto choice = lookup.GERAL({"M->NOMECONTR", std::string("BR")}, 1);
  ASSERT_TRUE(choice);
  EXPECT_EQ(shown(choice->value), "BRUNO LIMA");
}

TEST_F(TaxpayerLookupTest, AnOpenRegistryKeepsItsOrderPositionAndFilter) {
  store::Access a = f.session.access();
  ASSERT_TRUE(store::ABERTURA(a, 9));
  dbf::Table& t = f.workspace.table(9);
  t.set_order(2);
  t.seek("ZELIA", dbf::SeekMode::soft);
  ASSERT_EQ(text::trim(t.get_text("CPF")), "52998224725");
  const uint32_t zelia = t.recno();
  t.set_filter(
      [](const dbf::RecordView& r) { return r.text(*r.schema().find("EMAIL"))[0] != ' '; });
  f.workspace.select(55);
  f.h.type("<Ctrl-PgUp><Enter>");
  const auto choice = lookup.GERAL({"M->CPF1", std::string()});
  ASSERT_TRUE(choice);
  EXPECT_EQ(shown(choice->value), "11144477735");  // every row was listed
  ASSERT_NE(f.workspace.held(9), nullptr);
  EXPECT_EQ(t.order(), 2);
  EXPECT_EQ(t.recno(), zelia);
  EXPECT_EQ(f.workspace.current(), 55);
  int rows = 0;
  for (t.go_top(); !t.eof(); t.skip()) ++rows;
  EXPECT_EQ(rows, 2);  // BRUNO, without an e-mail, is still filtered out
}

}  // namespace
}  // namespace kx::declaration
