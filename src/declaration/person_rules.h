// The rules of the persons of a declaration (dependants, alimony recipients, heirs) as plain
// values: the age check of a dependant's birth date, the code a recipient keeps, and the numbers
// persons and payments take when a person is deleted.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kx::declaration {

// The warning for a dependant of relation `code` born in `birth_year` (CP850 lines); empty
// when there is none.
std::vector<std::string> age_warning(int code, int birth_year);

// The code a recipient keeps: 98 (abroad) or 99 (in Brazil); anything else becomes 99.
int recipient_code(int typed);

// The numbers of the persons as the payments know them, from their NRODEPEN in table order: a
// row without a number has its place (1-based).
std::vector<int> person_numbers(const std::vector<int>& NRODEPEN);

// The person number a payment of person `number` takes once the person at `deleted` (0-based,
// of `numbers`, the persons' numbers before) is deleted and the others are numbered 1..n in
// their order; nullopt when the payment was the deleted person's. The titular (0) stays 0; a
// number that names no person moves one lower when it is above the deleted person's.
std::optional<int> payment_person_after(int number, const std::vector<int>& numbers,
                                        std::size_t deleted);

}  // namespace kx::declaration
