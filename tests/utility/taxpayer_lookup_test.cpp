/*
 * Checks how LOCALI_CPF and BUSCACPF find a taxpayer across work folders. The fixture gives two
 * folders full declaration tables with one taxpayer each, puts an e-mail on the current folder's
 * taxpayer, and lists both folders in table 50 with only the current one selected. The tests then
 * compare the globals the lookups fill and the text they draw.
 */
#include "utility/taxpayer_lookup.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "store/access.h"
#include "ui/identifiers.h"
#include "utility_fixture.h"

namespace kx::utility {
namespace {

using testing::UtilityFixture;

// For example "123456789" plus its two computed check digits gives an eleven-digit CPF that passes
// validation.
std::string valid_cpf(const std::string& base9) { return base9 + ui::cpf_check_digits(base9); }

// The current folder holds one taxpayer, a second listed folder another.
struct LookupFixture : UtilityFixture {
  LookupFixture() {
    declaration_tables(here, here_cpf);
    declaration_tables(other, other_cpf);
    {
      // Exclusive access is enough here because nothing else has the table open yet; go_top lands
      // on the single registry row written by declaration_tables.
      dbf::Table r =
          declaration::open_declaration_table(here, 9, dbf::OpenMode::exclusive, h.clock);
      r.go_top();
      r.set_text("EMAIL", "contribuinte@example.com");
      // Closing before the session opens tables keeps the exclusive handle from blocking the
      // workspace.
      r.close();
    }
    // LOCARQ carries a trailing slash; the lookup tests compare folders with same_folder for that
    // reason.
    globals.LOCARQ = here + "/";
    globals.ROTADOANO = globals.ROTA = here;
    store::Access a = session.access();
    // In table 50 each listed folder gets one row with its path in DIRETOR, and SELEC is "S" only
    // for the current folder.
    store::ABERTURA(a, 50);
    dbf::Table& list = workspace.table(50);
    for (const std::string& f : {here, other}) {
      list.append_blank();
      list.set_text("DIRETOR", f);
      list.set_text("SELEC", f == here ? "S" : "N");
    }
    list.commit();
  }
  std::string here = folder("Atual"), other = folder("Outra");
  std::string here_cpf = valid_cpf("123456789"), other_cpf = valid_cpf("987654321");
};

TEST(TaxpayerLookup, BankSlipTakesTheNameOfATaxpayerOfTheCurrentFolder) {
  LookupFixture x;
  // The name is stored padded to 30 columns in NOMESAC, and the amount "150.00" is shown with a
  // decimal comma, right-aligned in ten columns.
  EXPECT_TRUE(LOCALI_CPF(x.session, x.here_cpf, LookupForm::bank_slip, {5, 10, "150.00"_dec}));
  EXPECT_EQ(x.globals.CPFSAC, x.here_cpf);
  EXPECT_EQ(x.globals.NOMESAC, text::pad_right("CONTRIBUINTE " + x.here_cpf, 30));
  EXPECT_EQ(x.h.text(6, 15, 24), "CONTRIBUINTE " + x.here_cpf);
  EXPECT_EQ(x.h.text(7, 44, 10), "    150,00");

  // The e-mail form copies the EMAIL set by the fixture into CEMAIL_ENV and shows it on screen.
  EXPECT_TRUE(LOCALI_CPF(x.session, x.here_cpf, LookupForm::email, {3, 0, {}}));
  EXPECT_EQ(x.globals.CPFEMAIL, x.here_cpf);
  EXPECT_EQ(text::rtrim(x.globals.CEMAIL_ENV), "contribuinte@example.com");
  EXPECT_EQ(x.h.text(3, 26, 24), "contribuinte@example.com");
}

// A taxpayer of another listed folder makes that folder current; one in no folder is told and
// keeps the CPF typed; a CPF with wrong check digits is refused before any search.
TEST(TaxpayerLookup, OtherFoldersUnknownTaxpayersAndWrongCpfs) {
  LookupFixture x;
  EXPECT_TRUE(BUSCACPF(x.session, x.other_cpf));
  // Finding the CPF only in the second listed folder switches LOCARQ to that folder.
  EXPECT_TRUE(store::same_folder(x.globals.LOCARQ, x.other));
  EXPECT_EQ(x.globals.CPF, x.other_cpf);

  const std::string unknown = valid_cpf("111222333");
  // The queued Enter dismisses the not-found box.
  x.h.type("<Enter>");
  EXPECT_FALSE(LOCALI_CPF(x.session, unknown, LookupForm::email, {3, 0, {}}));
  EXPECT_TRUE(x.saw("O contribuinte não foi localizado em nenhum das pastas"));
  EXPECT_EQ(x.globals.CPFEMAIL, unknown);

  // Clearing `seen` ensures the next `saw` checks only screens shown after this point.
  x.seen.clear();
  x.h.type("<Enter>");
  // "12345678900" has wrong check digits, so no search runs: neither the not-found message appears
  // nor is CPFSAC set.
  EXPECT_FALSE(LOCALI_CPF(x.session, "12345678900", LookupForm::bank_slip, {5, 10, {}}));
  EXPECT_FALSE(x.saw("não foi localizado"));
  EXPECT_NE(x.globals.CPFSAC, "12345678900");
}

}  // namespace
}  // namespace kx::utility
