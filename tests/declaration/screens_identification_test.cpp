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
