/*
 * Checks that write_payments turns table 6 payment rows into a pagamentos list and a doacoes list,
 * each with totals by kind and an ultimoIndiceGerado count. A payment can point by number at a
 * table 3 person row, whose name and CPF are then written as a dependant's or an alimony
 * recipient's. The helpers build rows from short strings. Each test renders through section() and
 * compares text, warnings or totals.
 */
#include <gtest/gtest.h>

#include "base/cp850.h"
#include "fixture.h"

namespace kx::exchange {
namespace {

using testing::input;
using testing::row;
using testing::section;
using testing::Values;
using testing::well_formed;

// Dereferences the parse result, so every amount written in these tests must be a valid decimal.
Decimal d(std::string_view s) { return *Decimal::parse(s); }

// Columns I6_1 to I6_7 in order: payee, payee id, code, paid, refunded, person number (0 for none)
// and household employee id.
Row payment(std::string_view payee, std::string_view id, int code, std::string_view paid,
            std::string_view refunded = "0", int person = 0, std::string_view employee = "") {
  return row(6, {{"I6_1", std::string(payee)},
                 {"I6_2", std::string(id)},
                 {"I6_3", code},
                 {"I6_4", d(paid)},
                 {"I6_5", d(refunded)},
                 {"I6_6", person},
                 {"I6_7", std::string(employee)}});
}

// A table 3 row; NRODEPEN is the number that payments carry in I6_6.
Row person(std::string_view name, int code, std::string_view cpf, int number) {
  return row(3, {{"NOMEDEPEN", std::string(name)},
                 {"CODIDEPEN", code},
                 {"CPFDEPEN", std::string(cpf)},
                 {"NRODEPEN", number}});
}

// A dependant (number 1) and an alimony recipient (number 2), and payments of every kind the
// lists tell apart.
ExportInput declaration() {
  ExportInput in = input();
  in.tables[3] = {person("Ana Souza", 3, "11144477735", 1),
                  person("Maria Lima", 99, "52998224725", 2)};
  // Outcome per row: the code 0 row is dropped with a warning, while the code 98 row and the row
  // with no payee name are dropped silently. Codes 40 and 49 go to doacoes, and the remaining five
  // fill pagamentos as indices 1 to 5.
  in.tables[6] = {
      payment("Clinica Sao Lucas Ltda.", "12.345.678/0001-95", 10, "1000", "200"),
      payment("Sem Codigo", "", 0, "80"),
      payment("Escola Aprender", "11.222.333/0001-81", 1, "3000", "0", 1),
      payment("Maria (mae)", "529.982.247-25", 30, "700", "10", 2),
      payment("Dr. Paulo", "111.444.777-35", 10, "300", "0", 2),
      payment("Rosa Silva", "123.45678.90-0", 50, "1200", "100", 0, "98765432100"),
      payment("Fundo Cultura", "33.444.555/0001-09", 40, "250"),
      payment("Projeto, Esporte", "44.555.666/0001-10", 49, "150"),
      payment("Partido", "55.666.777/0001-20", 98, "100"),
      payment("", "", 10, "999"),
  };
  return in;
}

TEST(Payments, ListsPaymentsAndIncentiveDonations) {
  std::vector<Warning> warnings;
  const std::string xml = section(write_payments, declaration(), &warnings);
  // totalDespesasMedicas 1.100,00 is (1000 − 200) + 300, paid minus refunded over the two code 10
  // payments that have a payee. In names, punctuation becomes a space and trailing spaces are cut,
  // so "Dr. Paulo" gives "Dr  Paulo" and "Ltda." gives "Ltda".
  const std::string expected =
      "<pagamentos tipoItens=\"serpro.ppgd.irpf.pagamentos.Pagamento\""
      " totalContribEmpregadoDomestico=\"1.200,00\" totalContribuicaoFAPI=\"0,00\""
      " totalContribuicaoFunpresp=\"0,00\" totalDeducoesInstrucao=\"3.000,00\""
      " totalDespesasMedicas=\"1.100,00\" totalPensao=\"700,00\" totalPensaoCartoral=\"0,00\""
      " ultimoIndiceGerado=\"5\">"
      "<item codigo=\"10\" cpfAlimentando=\"\" cpfDependente=\"\" dependenteOuAlimentando=\"\""
      " indice=\"1\" niBeneficiario=\"12345678000195\" nitEmpregadoDomestico=\"\""
      " nomeBeneficiario=\"Clinica Sao Lucas Ltda\" parcelaNaoDedutivel=\"200,00\" tipo=\"T\""
      " valorPago=\"1.000,00\"/>"
      "<item codigo=\"01\" cpfAlimentando=\"\" cpfDependente=\"111.444.777-35\""
      " dependenteOuAlimentando=\"Ana Souza\" indice=\"2\" niBeneficiario=\"11222333000181\""
      " nitEmpregadoDomestico=\"\" nomeBeneficiario=\"Escola Aprender\""
      " parcelaNaoDedutivel=\"0,00\" tipo=\"D\" valorPago=\"3.000,00\"/>"
      "<item codigo=\"30\" cpfAlimentando=\"\" cpfDependente=\"\""
      " dependenteOuAlimentando=\"Maria Lima\" indice=\"3\" niBeneficiario=\"52998224725\""
      " nitEmpregadoDomestico=\"\" nomeBeneficiario=\"Maria  mae\" parcelaNaoDedutivel=\"0,00\""
      " tipo=\"A\" valorPago=\"700,00\"/>"
      "<item codigo=\"10\" cpfAlimentando=\"529.982.247-25\" cpfDependente=\"\""
      " dependenteOuAlimentando=\"Maria Lima\" indice=\"4\" niBeneficiario=\"11144477735\""
      " nitEmpregadoDomestico=\"\" nomeBeneficiario=\"Dr  Paulo\" parcelaNaoDedutivel=\"0,00\""
      " tipo=\"A\" valorPago=\"300,00\"/>"
      "<item codigo=\"50\" cpfAlimentando=\"\" cpfDependente=\"\" dependenteOuAlimentando=\"\""
      " indice=\"5\" niBeneficiario=\"98765432100\" nitEmpregadoDomestico=\"12345678900\""
      " nomeBeneficiario=\"Rosa Silva\" parcelaNaoDedutivel=\"100,00\" tipo=\"T\""
      " valorPago=\"1.200,00\"/>"
      "</pagamentos>"
      "<doacoes tipoItens=\"serpro.ppgd.irpf.doacoes.Doacao\" totalDeducaoIncentivo=\"250,00\""
      " ultimoIndiceGerado=\"1\">"
      "<item codigo=\"40\" indice=\"\" niBeneficiario=\"33.444.555/0001-09\""
      " nomeBeneficiario=\"Fundo Cultura\" parcelaNaoDedutivel=\"0,00\" valorPago=\"250,00\"/>"
      "<item codigo=\"99\" indice=\"\" niBeneficiario=\"44.555.666/0001-10\""
      " nomeBeneficiario=\"Projeto  Esporte\" parcelaNaoDedutivel=\"0,00\" valorPago=\"150,00\"/>"
      "</doacoes>";
  // Person 1 (code 3) makes an item of type D with cpfDependente, and person 2 (code 99) makes it
  // type A, with cpfAlimentando filled for the code 10 payment but not for the code 30 one. For
  // code 50 the employee column fills niBeneficiario and the payee id's digits fill
  // nitEmpregadoDomestico. In doacoes the id stays as typed, and only code 40 counts in
  // totalDeducaoIncentivo and ultimoIndiceGerado; code 49 is listed as 99.
  EXPECT_EQ(xml, expected);
  EXPECT_TRUE(well_formed(xml, true));
  // Only the code 0 row warns.
  ASSERT_EQ(warnings.size(), 1u);
  const std::string_view blank_code = "ATENÇÃÃO! Código em branco (0) nos Pagamentos Efetuados!"_cp;
  EXPECT_EQ(warnings[0], Warning{std::string(blank_code)});
}

// Each blank-code row gives its own warning and neither is written, so the one valid row gets
// index 1.
TEST(Payments, EachBlankCodeWarnsOnce) {
  ExportInput in = input();
  in.tables[6] = {payment("Um", "", 0, "10"), payment("Dois", "", 0, "20"),
                  payment("Tres", "", 10, "30")};
  std::vector<Warning> warnings;
  const std::string xml = section(write_payments, in, &warnings);
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_NE(xml.find("nomeBeneficiario=\"Tres\""), std::string::npos);
  EXPECT_EQ(xml.find("nomeBeneficiario=\"Um\""), std::string::npos);
  EXPECT_NE(xml.find("ultimoIndiceGerado=\"1\""), std::string::npos);
}

// Codes 91 to 97 are written as other codes; any other code passes through as two digits.
TEST(Payments, CodesAsTheFileWritesThem) {
  const std::pair<int, const char*> cases[] = {{91, "60"}, {92, "61"}, {93, "62"}, {94, "66"},
                                               {95, "70"}, {96, "76"}, {97, "99"}, {5, "05"},
                                               {60, "60"}};
  for (const auto& [code, written] : cases) {
    ExportInput in = input();
    in.tables[6] = {payment("Beneficiario", "", code, "10")};
    const std::string xml = section(write_payments, in);
    EXPECT_NE(xml.find(std::string("<item codigo=\"") + written + "\""), std::string::npos)
        << code << ": " << xml;
  }
}

// A row without NRODEPEN is known by its place; a payment for a person number no row carries is
// a dependant's without name or CPF, the CPF written as the dependants list writes an empty one.
TEST(Payments, PersonByNumber) {
  ExportInput in = input();
  in.tables[3] = {person("Sem Numero", 98, "52998224725", 0), person("Filho", 4, "11144477735", 5)};
  // A's person 1 finds the unnumbered first row, B's person 5 finds Filho by NRODEPEN, and C's
  // person 7 finds nothing.
  in.tables[6] = {payment("A", "", 10, "1", "0", 1), payment("B", "", 10, "1", "0", 5),
                  payment("C", "", 10, "1", "0", 7)};
  const std::string xml = section(write_payments, in);
  EXPECT_NE(xml.find("cpfAlimentando=\"529.982.247-25\" cpfDependente=\"\""
                     " dependenteOuAlimentando=\"Sem Numero\""),
            std::string::npos);
  EXPECT_NE(xml.find("cpfDependente=\"111.444.777-35\" dependenteOuAlimentando=\"Filho\""),
            std::string::npos);
  // An unmatched person still yields a type D item, with the masked empty CPF.
  EXPECT_NE(xml.find("cpfAlimentando=\"\" cpfDependente=\".   .   -\" dependenteOuAlimentando=\"\""
                     " indice=\"3\" niBeneficiario=\"\" nitEmpregadoDomestico=\"\""
                     " nomeBeneficiario=\"C\" parcelaNaoDedutivel=\"0,00\" tipo=\"D\""),
            std::string::npos);
}

// The edges of each group of codes, and the donations that count apart.
TEST(Payments, TotalsByKind) {
  ExportInput in = input();
  // Worked totals: medical (90 − 40) + 10 = 60 from codes 26 and 8; totalPensao 70 from 31;
  // totalPensaoCartoral 30 + 5 = 35 from 33 and 34; FAPI 20 + 2 = 22 from 36 and 38; Funpresp 15
  // from 37; education 100 from 2; incentive donations 9 + 1 = 10 from 48 and 44. The 1000 under
  // code 90 reaches no total.
  in.tables[6] = {payment("Escola", "", 2, "100"),     payment("Hospital", "", 26, "90", "40"),
                  payment("Hospital", "", 8, "10"),     payment("Filha", "", 31, "70"),
                  payment("Filho", "", 33, "30"),       payment("Filho", "", 34, "5"),
                  payment("Previdencia", "", 36, "20"), payment("Previdencia", "", 38, "2"),
                  payment("Funpresp", "", 37, "15"),    payment("Fundo", "", 48, "9"),
                  payment("Fundo", "", 44, "1"),        payment("Ajuste", "", 90, "1000")};
  const std::string xml = section(write_payments, in);
  // Compares only the opening tag, up to its first '>'.
  EXPECT_EQ(xml.substr(0, xml.find('>') + 1),
            "<pagamentos tipoItens=\"serpro.ppgd.irpf.pagamentos.Pagamento\""
            " totalContribEmpregadoDomestico=\"0,00\" totalContribuicaoFAPI=\"22,00\""
            " totalContribuicaoFunpresp=\"15,00\" totalDeducoesInstrucao=\"100,00\""
            " totalDespesasMedicas=\"60,00\" totalPensao=\"70,00\" totalPensaoCartoral=\"35,00\""
            " ultimoIndiceGerado=\"9\">");
  EXPECT_NE(xml.find("<doacoes tipoItens=\"serpro.ppgd.irpf.doacoes.Doacao\""
                     " totalDeducaoIncentivo=\"10,00\" ultimoIndiceGerado=\"2\">"),
            std::string::npos);
}

// With no rows, both lists keep separate open and close tags and every total is zero.
TEST(Payments, NoPaymentsGiveEmptyLists) {
  const std::string xml = section(write_payments, input());
  EXPECT_EQ(xml,
            "<pagamentos tipoItens=\"serpro.ppgd.irpf.pagamentos.Pagamento\""
            " totalContribEmpregadoDomestico=\"0,00\" totalContribuicaoFAPI=\"0,00\""
            " totalContribuicaoFunpresp=\"0,00\" totalDeducoesInstrucao=\"0,00\""
            " totalDespesasMedicas=\"0,00\" totalPensao=\"0,00\" totalPensaoCartoral=\"0,00\""
            " ultimoIndiceGerado=\"0\"></pagamentos>"
            "<doacoes tipoItens=\"serpro.ppgd.irpf.doacoes.Doacao\" totalDeducaoIncentivo=\"0,00\""
            " ultimoIndiceGerado=\"0\"></doacoes>");
  EXPECT_TRUE(well_formed(xml, true));
}

}  // namespace
}  // namespace kx::exchange
