/*
 * Classifies payment rows by the integer code in I6_3 and turns them into totals, list filters and
 * written values. The totals and predicates share payment_code and named(), which treats a row
 * with empty I6_1 as unnamed. payment_person and fund_of work out the person and fund written for
 * a payment. write_payment_list writes one list from the summary row, with an item for each
 * accepted payment row.
 */
#include "exchange/payment_lists.h"

#include <utility>

#include "base/text.h"
#include "declaration/person_rules.h"
#include "exchange/value_forms.h"
#include "ui/identifiers.h"

namespace kx::exchange {

namespace {

constexpr int kDependants = 3;

bool between(int code, int low, int high) { return code >= low && code <= high; }
bool named(const Row& payment) { return !payment.text("I6_1").empty(); }

}  // namespace

int payment_code(const Row& payment) {
  return static_cast<int>(payment.number("I6_3").to_int());
}

PaymentTotals payment_totals(const std::vector<Row>& payments) {
  PaymentTotals t;
  for (const Row& p : payments) {
    const int code = payment_code(p);
    const Decimal paid = p.number("I6_4");
    // Code 98 is summed before the name check, so unnamed rows of that code count here too; codes
    // 90 and 98 add to nothing else.
    if (code == 98) t.electoral += paid;
    if (!named(p) || code == 90 || code == 98) continue;
    if (listed_payment(p)) ++t.listed;
    // Medical codes 8..26 subtract I6_5 from the amount paid: 500 paid with 100 in I6_5 adds 400.
    if (between(code, 1, 2)) t.education += paid;
    else if (between(code, 8, 26)) t.medical += paid - p.number("I6_5");
    else if (between(code, 30, 31)) t.alimony += paid;
    else if (between(code, 33, 34)) t.deed_alimony += paid;
    else if (code == 36 || code == 38) t.private_pension += paid;
    else if (code == 37) t.funpresp += paid;
    else if (code == 39) {
      t.children_fund += paid;
      t.children_fund_net += paid - p.number("I6_5");
    } else if (between(code, 40, 48)) {
      t.incentive += paid;
      ++t.incentive_count;
    } else if (code == 50) t.domestic_employee += paid;
  }
  return t;
}

bool listed_payment(const Row& payment) {
  const int code = payment_code(payment);
  return named(payment) && code != 0 && !between(code, 39, 49) && code != 80 && code != 81 &&
         code != 90 && code != 98;
}

bool blank_code(const Row& payment) { return named(payment) && payment_code(payment) == 0; }

bool incentive_donation(const Row& payment) {
  const int code = payment_code(payment);
  return between(code, 40, 49) || code == 80 || code == 81;
}

bool children_fund_donation(const Row& payment) {
  return named(payment) && payment_code(payment) == 39;
}

bool electoral_donation(const Row& payment) { return payment_code(payment) == 98; }

// A code found in the table is written under its new number (91 as 60, 97 as 99); any other passes
// unchanged.
int written_payment_code(int code) {
  constexpr std::pair<int, int> kRenumbered[] = {{91, 60}, {92, 61}, {93, 62}, {94, 66},
                                                 {95, 70}, {96, 76}, {97, 99}};
  for (const auto& [from, to] : kRenumbered)
    if (code == from) return to;
  return code;
}

PaymentPerson payment_person(const Row& payment, const ExportInput& in) {
  const int number = static_cast<int>(payment.number("I6_6").to_int());
  if (number == 0) return {};
  const std::vector<Row>& people = in.rows(kDependants);
  std::vector<int> given;
  for (const Row& p : people) given.push_back(static_cast<int>(p.number("NRODEPEN").to_int()));
  // Numbers from declaration::person_numbers over the NRODEPEN values are matched by position. The
  // first dependant whose number equals I6_6 is taken, as 'A' when its CODIDEPEN is 98 or 99 and
  // 'D' otherwise.
  const std::vector<int> numbers = declaration::person_numbers(given);
  for (std::size_t i = 0; i < people.size(); ++i) {
    if (numbers[i] != number) continue;
    const int code = static_cast<int>(people[i].number("CODIDEPEN").to_int());
    return {code == 98 || code == 99 ? 'A' : 'D', people[i].text("NOMEDEPEN"),
            people[i].text("CPFDEPEN")};
  }
  // A number that matches no dependant still gives 'D', with an empty name and CPF.
  return {'D', {}, {}};
}

Fund fund_of(std::string_view payee) {
  const std::string name(text::trim(payee));
  // The first eight characters of the trimmed name decide the kind; for "Estadual - SP" the two
  // characters from index 11 give "SP".
  const std::string_view kind = std::string_view(name).substr(0, 8);
  if (kind == "Nacional") return {'N', {}, {}};
  if (kind == "Estadual") return {'E', name.size() > 11 ? name.substr(11, 2) : std::string(), {}};
  // Any other name gives 'M': "Campinas - SP" splits at the first " - " into "Campinas" and "SP",
  // and without " - " the whole name is kept with no code.
  const std::size_t dash = name.find(" - ");
  if (dash == std::string::npos) return {'M', {}, name};
  return {'M', name.substr(dash + 3, 2), name.substr(0, dash)};
}

Value payee_name(const Row& payment, const ExportInput&) {
  return blank_separators(payment.raw("I6_1"));
}

void write_payment_list(Writing& out, std::string_view name, std::span<const Attr> list,
                        std::span<const Attr> item, bool (*takes)(const Row&)) {
  write_element(out.w, name, list, out.in.summary(), out.in, true);
  for (const Row& payment : out.in.rows(kPaymentTable))
    if (takes(payment)) write_element(out.w, "item", item, payment, out.in, false);
  out.w.end(name);
}

std::string reference_check_digits(std::string_view cnpj) {
  const std::string digits = ui::TIRA_PONTO(cnpj);
  // The second digit is computed over the digits with the first one appended.
  const std::string first = ui::MODULO_11(digits);
  return first + ui::MODULO_11(digits + first);
}

}  // namespace kx::exchange
