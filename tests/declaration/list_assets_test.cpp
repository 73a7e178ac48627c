// The asset and debt lists of screen 5 and their rules, the losses (list 13), the maintenance
// expenses (list 15) and a final estate's property window with the heirs' shares (list 21).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "declaration/list_assets.h"
#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

using ::testing::ElementsAre;

class AssetListsTest : public ListsTest {
 protected:
  // Assets: description and value at the end of the base year, numbered 1, 2, ... in tens.
  void assets(const std::vector<std::pair<std::string, std::string>>& rows) {
    int n = 0;
    for (const auto& [description, value] : rows) {
      ++n;
      add(4, {{"CPF", kTaxpayer}, {"I7_1", std::to_string(n)}, {"I7_0", std::to_string(10 * n)},
              {"I7_2", description}, {"I7_4", value}});
    }
  }
  void forget() { seen_.clear(); }
};

// Each rule of the columns of the asset and debt lists: what is kept and what is said. One asset
// or debt row per case, reached by its place in the list.
TEST_F(AssetListsTest, TheCellRulesKeepOrChangeTheValueAndSaySo) {
  struct Case {
    const char* name;
    std::string keys;  // from the first column of the case's row of list 5 or 6
    int table;
    const char* field;
    const char* kept;
    const char* said;  // nullptr: nothing
  } cases[] = {
      {"abroad", right(5) + "S<Enter>", 4, "I7_7", "S",
       "Informe no Campo ao lado o Código do País"},
      {"not abroad", right(5) + "X<Enter>", 4, "I7_7", "",
       "Marque com a letra S(sim) se o bem está no exterior"},
      {"a known asset code", right(4) + "11<Enter>", 4, "I7_5", "11", "Apartamento"},
      // An unknown code opens the table; leaving it with Esc keeps the cell as it was.
      {"an unknown asset code", right(4) + "10<Esc><Esc>", 4, "I7_5", "0", "Bens e Direitos"},
      {"a known country", right(6) + "105<Enter>", 4, "I7_8", "105", "Brasil"},
      {"a known debt code", right(4) + "11<Enter>", 5, "I8_5", "11",
       "Estabelecimento bancário comercial"},
  };
  const int count = static_cast<int>(std::size(cases));
  for (int i = 0; i < count; ++i) {
    add(4, {{"CPF", kTaxpayer}, {"I7_1", std::to_string(i + 1)},
            {"I7_0", std::to_string(10 * (i + 1))}, {"I7_2", "BEM"}});
    add(5, {{"CPF", kTaxpayer}, {"I8_1", std::to_string(i + 1)},
            {"I8_0", std::to_string(10 * (i + 1))}, {"I8_2", "DIVIDA"}});
  }
  open();
  watch();
  for (int i = 0; i < count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    forget();
    run(5, 51, (c.table == 5 ? "<Tab>" : "") + moves("<Down>", i) + c.keys + "<Esc>");
    const std::vector<std::string> kept = rows(c.table, {c.field});
    EXPECT_EQ(kept.at(static_cast<std::size_t>(i)), c.kept);
    if (c.said) {
      EXPECT_TRUE(saw(c.said));
    }
  }
  // An empty "Ext." is kept and says nothing.
  forget();
  run(5, 51, right(5) + " <Esc>");
  EXPECT_FALSE(saw("Marque com a letra S(sim)"));
}

TEST_F(AssetListsTest, TheValueHeadingsFollowTheKindOfDeclaration) {
  struct Case {
    std::string cpf;
    Fields summary;
    const char* earlier;
    const char* later;
  } cases[] = {
      {kTaxpayer, {}, "Em 31/12/2013", "Em 31/12/2014"},
      {kSpouse, {{"DECSAIDA", "S"}}, "Em 31/12/2013", "Dt.Não Resid."},
      {"71428793860", {{"DECFINAL", "S"}}, " Data Partilha", " Val. Transf. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    taxpayer(c.cpf, {}, c.summary);
    open(c.cpf);
    watch();
    forget();
    run(5, 51, "<Esc>");
    EXPECT_TRUE(saw(c.earlier));
    EXPECT_TRUE(saw(c.later));
    editing.discard();
    fx.workspace.close_all();
  }
}

// Enter on a description shows all of it beside the cell while it is edited; the window goes
// with the edit.
TEST_F(AssetListsTest, TheWholeDescriptionIsShownWhileItIsEdited) {
  const std::string tail = "FIM DA DESCRICAO LONGA";
  assets({{std::string(100, 'A') + tail, "1000"}});
  open();
  std::vector<std::string> dumps;
  fx.h.terminal.on_key = [&](const ui::Event&) { dumps.push_back(fx.h.terminal.dump()); };
  run(5, 51, "<Right><Enter><Esc><Esc>");
  ASSERT_EQ(dumps.size(), 4u);
  EXPECT_EQ(dumps[1].find(tail), std::string::npos);  // before the edit
  EXPECT_NE(dumps[2].find(tail), std::string::npos);  // while it is edited
  EXPECT_EQ(dumps[3].find(tail), std::string::npos);  // after Esc
}

// PREJVEN1 is the sum of the losses when the list opens, when a row is deleted and when it closes.
TEST_F(AssetListsTest, TheLossesTotalFeedsTheBalance) {
  add(14, {{"CPF", kTaxpayer}, {"DESCRICAO", "CARRO"}, {"PREJUIZO", "300"}});
  assets({{"BEM", "1000"}});
  open();
  watch();
  // Not from the debts.
  run(5, 51, "<Tab><Alt-F6><Esc>");
  EXPECT_FALSE(saw("Total....."));
  // Opened and closed at once: the total of the rows there.
  EXPECT_EQ(number("PREJVEN1"), Decimal(0));
  run(5, 51, "<Alt-F6><Esc><Esc>");
  EXPECT_EQ(number("PREJVEN1"), Decimal(300));
  // Two more, one deleted.
  run(5, 51, "<Alt-F6><Down>MOTO<Enter><Right>150.5<Enter><Down>BARCO<Enter><Right>49.5<Enter>"
             "<Del>s<Esc><Esc>");
  EXPECT_THAT(rows(14, {"DESCRICAO", "PREJUIZO"}), ElementsAre("CARRO|300.00", "MOTO|150.50"));
  EXPECT_EQ(number("PREJVEN1"), "450.50"_dec);
  EXPECT_TRUE(saw("Total....."));
  EXPECT_TRUE(saw("450,50"));
}

TEST_F(AssetListsTest, AltBFillsTheMaintenanceExpensesFromTheAssets) {
  // 10 % a year, by month: 120,000.00 gives 1,000.00; 50,000.00 gives 416.67 (416.666...);
  // 1,000.01 gives 8.33 (8.3334...); an asset without value none.
  assets({{"CASA", "120000"}, {"SALA", "50000"}, {"TERRENO", "0"}, {"CARRO", "1000.01"}});
  open();
  run(10, 72, "<Ctrl-Enter><Alt-B><Esc><Esc>");
  EXPECT_THAT(rows(10, {"DESCRITEM", "VALODESP"}),
              ElementsAre("CASA|1000.00", "SALA|416.67", "CARRO|8.33"));
  // Again: the assets already there are not added twice.
  run(10, 72, "<Ctrl-Enter><Alt-B><Esc><Esc>");
  EXPECT_EQ(rows(10, {"DESCRITEM"}).size(), 3u);
}

// The detail lines of a balance item: the share of the expenses only in a detail of expenses.
TEST_F(AssetListsTest, TheDetailLinesShowTheShareOfExpensesOnlyForExpenses) {
  open();
  watch();
  for (const char* kind : {"C", "D"}) {
    forget();
    ListScope scope;
    scope.entries = kind;
    fx.h.type("<Esc>");
    lists.EDITA(32, ListArea{}, scope);
    EXPECT_TRUE(saw("% REC."));
    EXPECT_EQ(saw("% DESP"), std::string(kind) == "D") << kind;
  }
}

TEST(MonthlyMaintenance, IsATenthOfTheValueByMonthRounded) {
  struct Case {
    const char* value;
    const char* monthly;
  } cases[] = {{"120000", "1000.00"}, {"50000", "416.67"}, {"0.59", "0.00"}, {"0.60", "0.01"}};
  for (const Case& c : cases)
    EXPECT_EQ(monthly_maintenance(Decimal::parse(c.value).value()).str(2), c.monthly) << c.value;
}

// A final estate: an asset code of a property (1 to 19) opens the property window first.
class PropertyWindowTest : public AssetListsTest {
 protected:
  void SetUp() override {
    taxpayer(kTaxpayer, {}, {{"DECFINAL", "S"}, {"DECJUDI", "S"}});
    assets({{"APARTAMENTO", "200000"}, {"CASA", "100000"}});
  }
  void heir(const std::string& name, const std::string& id) {
    add(3, {{"CPF", kTaxpayer}, {"NOMEDEPEN", name}, {"CODIDEPEN", "100"}, {"CPFHERDE", id}});
  }
  // Code 11 typed on the second asset, then the window: street, number, complement, district,
  // town, postcode, state, registered.
  static std::string property(const std::string& registered) {
    return "<Down>" + right(4) + "11<Enter>" + "RUA A<Enter>10<Enter><Enter>CENTRO<Enter>"
           "sao paulo<Enter>01001000<Enter>" + registered;
  }
};

TEST_F(PropertyWindowTest, TheAddressIsStoredAndEveryAssetGetsASequenceNumber) {
  open();
  run(5, 51, property("N") + "N<Esc>");
  EXPECT_THAT(rows(4, {"I7_2", "I7_5", "I7_6"}), ElementsAre("APARTAMENTO|0|1", "CASA|11|2"));
  EXPECT_THAT(rows(4, {"ENDEIMO", "NUMIMO", "BAIRIMO", "MUNICIMO", "CODMIMO", "CEPIMO", "UFIMO",
                       "REGISTRO"}),
              ElementsAre("", "RUA A|10|CENTRO|SAO PAULO|7107|01001000|SP|N"));
}

TEST_F(PropertyWindowTest, EscInTheWindowKeepsTheCodeAndStoresNoAddress) {
  open();
  watch();
  run(5, 51, "<Down>" + right(4) + "11<Enter>RUA B<Enter><Esc><Esc>");
  EXPECT_THAT(rows(4, {"I7_5", "ENDEIMO"}), ElementsAre("0|", "11|"));
  EXPECT_FALSE(saw("Informa a participação de cada herdeiro nesse bem?"));
}

TEST_F(PropertyWindowTest, ARegisteredPropertyTakesItsRegistry) {
  open();
  watch();
  run(5, 51, property("S") + "120.5<Enter>X<Enter>S" +
                 "CARTORIO 1<Enter>M-77<Enter>L-2<Enter>N<Esc>");
  EXPECT_TRUE(saw("Informe com S (sim) se a unidade de medida do imóvel é M2"));
  EXPECT_THAT(rows(4, {"AREAIMO", "UNIDADE", "CARTORIO", "MATRICU", "LIVRORG"}),
              ElementsAre("0.0||||", "120.5|S|CARTORIO 1|M-77|L-2"));
}

TEST_F(PropertyWindowTest, TheHeirsSharesNeedTheHeirs) {
  open();
  watch();
  run(5, 51, property("N") + "S<Enter><Esc>");
  EXPECT_TRUE(saw("Cadastre antes os nomes e CPF/CNPJ dos herdeiros"));
  EXPECT_TRUE(saw("para digitar o percentual de cada herdeiro"));
  EXPECT_TRUE(rows(20, {"NOMEDEPEN"}).empty());
}

TEST_F(PropertyWindowTest, EachHeirGetsAShareOfTheAsset) {
  heir("JOAO", "52998224725");
  heir("MARIA", "86288366757");
  open();
  run(5, 51, property("N") + "S" + "60<Enter><Down>40<Enter><Esc><Esc>");
  EXPECT_THAT(rows(20, {"REFEREN", "NOMEDEPEN", "CPFHERDE", "PERCENT"}),
              ElementsAre("2|JOAO|52998224725|60.00", "2|MARIA|86288366757|40.00"));
  // The window of the same asset again: the heirs are not listed twice.
  std::string through;
  for (int i = 0; i < 8; ++i) through += "<Enter>";
  run(5, 51, "<Down>" + right(4) + "11<Enter>" + through + "S<Esc><Esc>");
  EXPECT_EQ(rows(20, {"NOMEDEPEN"}).size(), 2u);
}

}  // namespace
}  // namespace kx::declaration::testing
