// A declaration with persons and the rows that name them, for the persons' list.
#pragma once

#include <string>

#include "lists_fixture.h"

namespace kx::declaration::testing {

// Valid CPFs of persons.
inline const std::string kAna = "12345678909", kBia = "98765432100", kCid = "11122233396",
                         kDan = "22233344405", kNew = "33344455508";

class PeopleTest : public ListsTest {
 protected:
  void SetUp() override { taxpayer(kTaxpayer); }

  void person(const std::string& name, int code, const std::string& cpf = "", int number = 0) {
    add(3, {{"CPF", kTaxpayer},
            {"NOMEDEPEN", name},
            {"CODIDEPEN", std::to_string(code)},
            {"CPFDEPEN", cpf},
            {"NRODEPEN", std::to_string(number)}});
  }
  void payment(const std::string& payee, int code, int person) {
    add(6, {{"CPF", kTaxpayer},
            {"I6_1", payee},
            {"I6_3", std::to_string(code)},
            {"I6_4", "100"},
            {"I6_6", std::to_string(person)}});
  }
  // An income row of `type` naming `cpf` as its dependant.
  void income(const std::string& source, const std::string& type, const std::string& cpf,
              const std::string& amount = "100") {
    add(2, {{"CPF", kTaxpayer},
            {"I1_1", type},
            {"I1_11", cpf.empty() ? "S" : "N"},
            {"I1_2", source},
            {"I1_4", amount},
            {"I1_8", cpf}});
  }
  // Table 7 rows: a capital gain sold by `cpf` (item `item`), a variable-income row of `cpf`.
  void gain(const std::string& cpf, int item) {
    add(7, {{"CPF", kTaxpayer},
            {"CPFALIEN", cpf},
            {"TIPO_BEM", "1"},
            {"BEM_NRO", std::to_string(item)},
            {"ESPC_BEM", "VENDA " + std::to_string(item)}});
  }
  void cost(int item, const std::string& value) {
    add(8, {{"CPF", kTaxpayer}, {"BEM_NRO", std::to_string(item)}, {"VALOR_CUST", value}});
  }
  void variable(const std::string& cpf, int line) {
    add(7, {{"CPF", kTaxpayer},
            {"CPF_DEPE", cpf},
            {"TIPO_BEM", "4"},
            {"RVAR_NRO", std::to_string(line)},
            {"DAY_TRADE", "1"}});
  }
  void monthly(const std::string& cpf) { add(12, {{"CPF", kTaxpayer}, {"CPFDEPEN", cpf}}); }
};

}  // namespace kx::declaration::testing
