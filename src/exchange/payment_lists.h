// The payments of a declaration (table 6) as the declaration file groups them: which rows each
// list takes, their totals by kind, and the derived values of a payment's item.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "exchange/attributes.h"
#include "exchange/export_input.h"
#include "exchange/sections.h"

namespace kx::exchange {

inline constexpr int kPaymentTable = 6;

struct PaymentTotals {
  Decimal education;         // codes 1-2
  Decimal medical;           // codes 8-26, less the reimbursed part
  Decimal alimony;           // codes 30-31
  Decimal deed_alimony;      // codes 33-34, fixed by notarial deed
  Decimal private_pension;   // codes 36 and 38
  Decimal funpresp;          // code 37
  Decimal children_fund;     // code 39, gross
  Decimal children_fund_net; // code 39, less the non-deductible part
  Decimal incentive;         // codes 40-48
  int incentive_count = 0;
  Decimal domestic_employee;  // code 50
  Decimal electoral;          // code 98, every row
  int listed = 0;             // rows of the payments list
};

// The code of a payment row (I6_3).
int payment_code(const Row& payment);

// The rows the totals take: a payee name and a code other than 90 and 98.
PaymentTotals payment_totals(const std::vector<Row>& payments);

// A row of the payments list: a payee name, a code that is neither 0 nor a donation's
// (39-49, 80, 81, 90, 98).
bool listed_payment(const Row& payment);
// A row with a payee name and code 0: left out with a warning.
bool blank_code(const Row& payment);
// A donation of the incentive list: code 40-49, 80 or 81.
bool incentive_donation(const Row& payment);
// A donation to a Child and Adolescent Fund (code 39) with a payee name.
bool children_fund_donation(const Row& payment);
// An electoral donation (code 98).
bool electoral_donation(const Row& payment);

// The code as the file writes it: 91-97 become 60, 61, 62, 66, 70, 76, 99; others unchanged.
int written_payment_code(int code);

// The person a payment is for (I6_6): the dependants-table row with that person number.
struct PaymentPerson {
  char type = 'T';  // T the taxpayer, D a dependant, A an alimony recipient
  std::string name, cpf;  // CP850 name, CPF digits
};
PaymentPerson payment_person(const Row& payment, const ExportInput& in);

// A Child and Adolescent Fund by its payee name: "Nacional ...", "Estadual - UF" or
// "City - UF".
struct Fund {
  char type = 'M';  // N national, E state, M municipal
  std::string state, city;
};
Fund fund_of(std::string_view payee);

// The two check digits of a fund's reference number: MODULO_11 of the digits of its CNPJ, then
// of those digits followed by the first.
std::string reference_check_digits(std::string_view cnpj);

// The payee's name with its separators blanked (CP850).
Value payee_name(const Row& payment, const ExportInput& in);

// A total of the declaration's payments, as a computed attribute value.
template <auto Total>
Value payment_total(const Row&, const ExportInput& in) {
  return payment_totals(in.rows(kPaymentTable)).*Total;
}

// An attribute of that total in the money form.
template <auto Total>
constexpr Attr payment_sum(std::string_view name) {
  return {name, Form::money, {}, payment_total<Total>};
}

// A list of payments: its start tag, an `item` for each payment row `takes`, its end tag.
void write_payment_list(Writing& out, std::string_view name, std::span<const Attr> list,
                        std::span<const Attr> item, bool (*takes)(const Row&));

// The attribute tables of pagamentos and doacoes.
std::vector<SectionTable> payment_tables();

}  // namespace kx::exchange
