// The questions that decide the exemptions of a sale, as values: each check is evaluated first;
// the screen puts its question to the operator, or shows its refusal; the computation counts a
// stored answer only where the check would ask.
#pragma once

#include <string>
#include <vector>

#include "gains/sale.h"

namespace kx::gains {

// CHECK_VAL on the sale value.
enum class ValueQuestion {
  None,
  SmallValue,      // "N" (not above the limit) grants the small-value exemption
  SingleProperty,  // "N" (no other sale in five years) grants the single-property exemption
};
struct ValueCheck {
  ValueQuestion question = ValueQuestion::None;
  std::vector<std::string> lines;    // the question
  std::vector<std::string> refusal;  // the five-year notice that denies the single property
};
ValueCheck check_value(const Sale& sale, const Holder& holder);

// AVISO_ART31 / PODE_31: whether the reinvestment may be chosen. Not for other goods and
// participations, abroad, or with another exemption; refused with `refusal` when the last
// reinvestment is less than five years old and this sale is more than 180 days after it.
struct ReinvestmentCheck {
  bool allowed = false;
  std::vector<std::string> refusal;
  std::vector<std::string> question;
};
ReinvestmentCheck check_reinvestment(const Sale& sale, const Holder& holder, bool other_exemption);

// The exemptions the stored answers give, where the checks ask.
struct Exemptions {
  bool small_value = false, single_property = false, reinvestment = false;
  std::vector<std::string> refusals;  // notices of the checks that refused
};
Exemptions applied_exemptions(const Sale& sale, const Holder& holder);

// The sale date as typed: refused (empty, after the base year, before the acquisition), taken,
// or the question that makes it an earlier-year sale.
enum class SaleDateVerdict { Accepted, Refused, EarlierYearQuestion };
struct SaleDateCheck {
  SaleDateVerdict verdict = SaleDateVerdict::Accepted;
  std::vector<std::string> lines;  // the refusal or the question
};
SaleDateCheck check_sale_date(Date sale, Date acquisition);
// The "S" answer: instalments of an earlier-year sale.
void make_earlier_year(Sale& sale);

// Changing the acquisition from parts to a single cost with more than one part: the question
// whose "S" deletes the parts (empty when nothing is asked).
std::vector<std::string> parts_deletion_question(int parts);

// DEL_GP: the question, or the notice of an unknown sale; `apply` removes the sale and clears
// the registry dates that point at it.
struct Deletion {
  bool found = false;
  std::vector<std::string> lines;
};
Deletion check_deletion(const std::vector<Sale>& sales, int BEM_NRO);
void delete_sale(std::vector<Sale>& sales, int BEM_NRO, Holder& holder);

}  // namespace kx::gains
