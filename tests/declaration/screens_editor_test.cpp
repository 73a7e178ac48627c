// The screens inside the declaration editor: a screen key or a menu choice leaves a screen only
// with the value of the field being edited accepted.
#include "screens_fixture.h"

namespace kx::declaration::testing {
namespace {

class ScreensInTheEditor : public ScreensTest {
 protected:
  // The declaration of kTaxpayer edited from its CPF: `keys` after the menu bar opened, then
  // Alt-T saves and Esc leaves the CPF prompt.
  void edit(const std::string& keys) {
    fx.globals.OPCAO_1 = kEditCommand;
    fx.h.type(kTaxpayer + "<Esc>" + keys + "<Alt-T><Esc>");
    editor.set_screen_runner([this](int screen, int sub) { return screens.run(screen, sub); });
    editor.DECLARA();
  }
  std::string registry_field(const std::string& field) {
    dbf::Table r = open_declaration_table(folder(), 9, dbf::OpenMode::read_only, fx.h.clock);
    r.go_top();
    return std::string(text::trim(r.get_text(field)));
  }
};

TEST_F(ScreensInTheEditor, AMenuChoiceNeverCarriesARefusedValueAway) {
  taxpayer(kTaxpayer);
  watch();
  // On the identification screen a wrong receipt is refused; choosing "Cálculo" from the menu
  // bar validates it again, refuses it again and stays; Esc then leaves the field as it was.
  edit("<F6><Enter><Enter><Enter><Enter><Enter>123456789019<Enter><Alt-C><Enter><Enter>"
              "<Esc>");
  EXPECT_TRUE(saw("Número do recibo inválido"));
  EXPECT_FALSE(saw("Declaração Simplificada"));  // screen 7 was never shown
  EXPECT_EQ(registry_field("RECIBOATU"), "");
}

TEST_F(ScreensInTheEditor, AScreenKeyLeavesOnceTheFieldAcceptsItsValue) {
  taxpayer(kTaxpayer);
  watch();
  // The same receipt corrected, then F7 in the next field: the computation screen, and the
  // receipt saved.
  edit("<F6><Enter><Enter><Enter><Enter><Enter>123456789019<Enter><Esc><F6><Enter><Enter>"
              "<Enter><Enter><Enter>1234567890<Enter><F7><Esc>");
  EXPECT_TRUE(saw("Declaração Simplificada"));
  EXPECT_EQ(registry_field("RECIBOATU"), "123456789091");
}

}  // namespace
}  // namespace kx::declaration::testing
