/*
 * Prints the page header of a final-estate declaration and compares it with the exact text: a
 * declaration whose DECFINAL is S gets its name, CPF and final-estate kind put into page.header,
 * and CABEC_PAG writes them between two 80-dash rules.
 */
#include "pages_fixture.h"

namespace kx::testing::pages {
namespace {

TEST(PagesFixture, HeaderOfAFinalEstateAsText) {
  MemorySink sink;
  print::Device device(sink);
  print::Page page(device, nao_dos_style());
  const print::DeclarationPrint d =
      declaration("12345678909", {{"NOMECONTR", std::string("JOÃO"_cp)}}, {{"DECFINAL", std::string("S")}});
  page.header = {d.text("NOMECONTR"), d.CPF, print::PageHeader::Kind::final_estate};
  // final_estate() follows from the DECFINAL value S given above.
  EXPECT_TRUE(d.final_estate());
  page.CABEC_PAG();
  EXPECT_EQ(as_text(sink.bytes), "--- page 1 ---\nN|" + std::string(80, '-') +
                                     "\nN|Nome: JOÃO\n"
                                     "N|CPF:  123.456.789-09" + std::string(24, ' ') +
                                     "IMPOSTO DE RENDA - PESSOA FISICA\n"
                                     "N|DECLARACAO DE FINAL DE ESPOLIO" + std::string(14, ' ') +
                                     "EXERCICIO 2015 Ano-Calendario 2014\nN|" +
                                     std::string(80, '-') + "\n");
}

}  // namespace
}  // namespace kx::testing::pages
