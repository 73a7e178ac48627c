// Screen 6 (identification) and screen 11 (status) over a real declaration.
#include "screens_fixture.h"

namespace kx::declaration::testing {
namespace {

using ScreenIdentification = ScreensTest;

// TEMRURAL, ATV_BRASIL (skipped), NOMECONTR, NASCIMENTO, TITULO, RETIFICA, NRORECIBO (skipped),
// RECIBOATU, RECIBOANT: the keys that move from the first field to RECIBOATU.
constexpr const char* kToReceipt = "<Enter><Enter><Enter><Enter><Enter>";

TEST_F(ScreenIdentification, TypedValuesReachTheRegistryCopyAndTheAgeShows) {
  taxpayer(kTaxpayer);
  open();
  EXPECT_EQ(run(6, 61, "<Enter>JOSE DA SILVA<Enter>10051949<Tab>"), ui::key::kTab);
  EXPECT_EQ(text("NOMECONTR"), "JOSE DA SILVA");
  EXPECT_EQ(values().date("NASCIMENTO"), *Date::from_ymd(1949, 5, 10));
  // Every field left is in the working copy: a process killed now loses nothing of it.
  EXPECT_EQ(copy_field(9, "NOMECONTR"), "JOSE DA SILVA");
  EXPECT_EQ(row(4, 58, 20), "Idade 65anos  7meses");
  EXPECT_EQ(row(3, 5, 14), "111.444.777-35");
}

TEST_F(ScreenIdentification, ReceiptNumbersGetTheirCheckDigitsOrAreRefused) {
  struct Case {
    const char* typed;  // into "Último recibo de 2015"; twelve digits fill the field and leave it
    const char* kept;
    bool refused;
  } cases[] = {
      {"1234567890<Enter>", "123456789091", false},  // blank check digits are appended
      {"123456789091", "123456789091", false},
      {"123456789019", "", true},  // wrong check digits
      {"12345<Enter>", "", true},  // fewer than ten digits
  };
  taxpayer(kTaxpayer);
  for (const Case& c : cases) {
    open();
    // A refused number: the box, then Esc leaves the field as it was.
    run(6, 61, std::string(kToReceipt) + c.typed + (c.refused ? "<Enter><Esc>" : "<Tab>"));
    EXPECT_EQ(text("RECIBOATU"), c.kept) << c.typed;

    editing.discard();
    fx.workspace.close_all();
  }
}

}  // namespace
}  // namespace kx::declaration::testing

namespace kx::declaration::testing {
namespace {

TEST_F(ScreenIdentification, RectifyingMovesTheLastReceiptToThePreviousDeclarations) {
  taxpayer(kTaxpayer, {{"RECIBOATU", "123456789091"}});
  open();
  // TEMRURAL, the name, the birth, the voter title; "S" to RETIFICA leaves the field.
  run(6, 61, "<Enter><Enter><Enter><Enter>S<Tab>");
  EXPECT_EQ(text("NRORECIBO"), "123456789091");
  EXPECT_EQ(text("RECIBOATU"), "");
  EXPECT_EQ(row(7, 65, 13), "1234567890-91");
}

// The fields from TEMRURAL to EMAIL of a resident in São Paulo without rural activity.
std::string to_nature() {
  std::string keys;
  for (int i = 0; i < 25; ++i) keys += "<Enter>";
  return keys;
}

TEST_F(ScreenIdentification, NatureCode81HasNoOccupation) {
  taxpayer(kTaxpayer, {{"CDPRO", "123"}, {"OCUPACAO", "MEDICO"}, {"UF", "SP"},
                       {"MUNICIPIO", "SAO PAULO"}});
  open();
  // "81" fills the code; after the box the occupation is skipped and the form read again.
  watch();
  run(6, 61, to_nature() + "81<Enter><Tab>");
  EXPECT_EQ(text("CODAT"), "81");
  EXPECT_EQ(text("DESCRAT"), "Espólio");
  EXPECT_EQ(text("CDPRO"), "");
  EXPECT_EQ(text("OCUPACAO"), "");
  EXPECT_TRUE(saw("O código 81 não tem a ocupação principal"));
}

TEST_F(ScreenIdentification, AddressInBrazilOrAbroadAndTheYesNoAnswers) {
  taxpayer(kTaxpayer);
  open();
  // TEMRURAL "X" is refused; then "N". Down to EBRASIL: "N" makes EXTERIOR "S".
  std::string keys = "X<Enter>N";
  for (int i = 0; i < 10; ++i) keys += "<Enter>";  // the name .. E_INVALIDO
  watch();
  run(6, 61, keys + "N<Tab>");
  EXPECT_TRUE(saw("Digite S de sim ou N de não"));
  EXPECT_EQ(text("TEMRURAL"), "N");
  EXPECT_EQ(text("EBRASIL"), "N");
  EXPECT_EQ(text("EXTERIOR"), "S");
}

// DEBITAUT is entered when the tax is paid in quotas, before 01/04/2015 or in more than one.
TEST_F(ScreenIdentification, AutomaticDebitOnlyForQuotasPaidInTime) {
  struct Case {
    const char* income;  // taxable income of the titular (simplified model), tax to pay
    const char* quotas;  // the count typed earlier
    int day, month;
    bool enabled;
  } cases[] = {
      {"60000", "1", 31, 3, true}, {"60000", "1", 1, 4, false},
      {"60000", "3", 1, 4, true},  {"0", "0", 31, 3, false},
  };
  for (const Case& c : cases) {
    taxpayer(kTaxpayer, {{"DEBITAUT", "S"}}, {{"QTD_QUOTA", c.quotas}});
    add(2, {{"CPF", kTaxpayer}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_4", c.income}});
    fx.h.clock.set({*Date::from_ymd(2015, c.month, c.day), 10, 0, 0});
    open();
    bool entered = false;
    fx.h.terminal.on_key = [&](const ui::Event&) {
      entered = entered || (fx.h.screen.cursor_row() == 10 && fx.h.screen.cursor_col() == 27);
    };
    std::string keys;
    for (int i = 0; i < 9; ++i) keys += "<Enter>";  // TEMRURAL .. RECIBOANT, then DEBITAUT or BANCO
    run(6, 61, keys + "<Esc>");
    EXPECT_EQ(entered, c.enabled) << c.income << " " << c.quotas << " " << c.day;
    if (!c.enabled) {
      EXPECT_EQ(text("DEBITAUT"), "") << c.income << " " << c.quotas;
    }
    fx.h.terminal.on_key = nullptr;
    editing.discard();
    fx.workspace.close_all();
    // A fresh folder for the next case.
    for (int n : {1, 2, 9}) {
      dbf::Table t = open_declaration_table(folder(), n, dbf::OpenMode::exclusive, fx.h.clock);
      t.zap();
    }
  }
}

TEST_F(ScreenIdentification, TheStatusCodeShowsItsDescription) {
  taxpayer(kTaxpayer);
  open();
  std::string description;
  fx.h.terminal.on_key = [&](const ui::Event&) { description = row(2, 37, 13); };
  EXPECT_EQ(run(11, 62, "9<Enter><Esc><Esc>"), ui::key::kEsc);
  EXPECT_EQ(number("ESTATUS"), Decimal(9));
  EXPECT_EQ(description, "Pronta       ");
  EXPECT_EQ(editor.state().TELA, 0);  // Esc leaves the declaration's screens
}

}  // namespace
}  // namespace kx::declaration::testing
