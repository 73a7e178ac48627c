/*
 * Plain rules on persons' values, with no tables involved. delete_person uses person_numbers and
 * payment_person_after together, feeding the first one's numbers into the second.
 */
#include "declaration/person_rules.h"

#include "base/cp850.h"

namespace kx::declaration {
namespace {

constexpr int kBaseYear = 2014;
constexpr int kAdultAge = 21;

// The birth-year limits: a dependant of these codes born before the year is too old.
struct AgeLimit {
  int code;
  int year;
  bool student;  // the codes of students (22, 25); the others are those of minors
};
constexpr AgeLimit kLimits[] = {
    {21, 1992, false}, {24, 1992, false}, {41, 1992, false}, {22, 1989, true}, {25, 1989, true},
};

}  // namespace

std::vector<std::string> age_warning(int code, int birth_year) {
  // The first entry of a code decides, and a code not listed warns of nothing. For a student code
  // the age at kBaseYear comes first: someone born in 2000 is 14, below kAdultAge, so the code-21
  // warning returns before the year limit is checked.
  for (const AgeLimit& l : kLimits) {
    if (l.code != code) continue;
    if (l.student && kBaseYear - birth_year < kAdultAge) {
      return {std::string("ATENÇÃO! O código para essa idade mesmo sendo"_cp),
              std::string("universitário ou escola técnica deve ser  21"_cp)};
    }
    if (birth_year >= l.year) return {};
    if (l.student) return {std::string("ATENÇÃO! Utrapassou a idade de ser dependente."_cp)};
    return {std::string("ATENÇÃO! O código está errado ou essa pessoa  "_cp),
            std::string("não pode mais ser dependente. Se for estudante  "_cp),
            std::string("universitário ou escola técnica mude para código"_cp),
            std::string("22 ou 25. Se for incapaz troque código para 23 "_cp)};
  }
  return {};
}

int recipient_code(int typed) { return typed == 98 ? 98 : 99; }

// For example, {0, 5, 0} gives {1, 5, 3}.
std::vector<int> person_numbers(const std::vector<int>& NRODEPEN) {
  std::vector<int> out;
  for (std::size_t i = 0; i < NRODEPEN.size(); ++i)
    out.push_back(NRODEPEN[i] != 0 ? NRODEPEN[i] : static_cast<int>(i + 1));
  return out;
}

std::optional<int> payment_person_after(int number, const std::vector<int>& numbers,
                                        std::size_t deleted) {
  // With numbers {1, 2, 3} and deleted 1: 0 stays 0, 2 gives nullopt, 3 is found at index 2 and
  // becomes 2, 1 stays 1, and 7, found nowhere, becomes 6. The deleted number is checked first, so
  // it is dropped even if another person shares it.
  if (number == 0) return 0;
  if (deleted < numbers.size() && number == numbers[deleted]) return std::nullopt;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i == deleted || numbers[i] != number) continue;
    return static_cast<int>(i < deleted ? i + 1 : i);
  }
  return deleted < numbers.size() && number > numbers[deleted] ? number - 1 : number;
}

}  // namespace kx::declaration
