// The delivered message table against the rule table: one message for each code the rules
// raise, none left over, and every message with the longest text a rule appends fits a note.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "base/cp850.h"
#include "base/csv.h"
#include "base/text.h"
#include "utility/check_rules.h"

namespace kx::utility {
namespace {

struct SourceMessage {
  int code = 0;
  std::string text;  // CP850
  int grade = 0, page = 0;
};

std::vector<SourceMessage> delivered_messages() {
  std::ifstream in(std::string(KX_SOURCE_DIR) + "/data/LisErro.csv");
  CsvReader reader(in);
  std::vector<SourceMessage> out;
  std::vector<std::string> r;
  reader.next(r);  // the header
  while (reader.next(r)) {
    EXPECT_EQ(r.size(), 4u);
    if (r.size() < 4) continue;
    out.push_back({std::stoi(r[0]), cp850::from_utf8(r[1]), std::stoi(r[2]), std::stoi(r[3])});
  }
  return out;
}

TEST(CheckMessages, TheDeliveredTableHasOneMessageForEachCodeOfTheRules) {
  std::set<int> rule_codes, message_codes;
  for (const CheckRule& r : check_rules()) rule_codes.insert(r.code);
  for (const SourceMessage& m : delivered_messages()) {
    EXPECT_TRUE(message_codes.insert(m.code).second) << "code " << m.code << " twice";
    EXPECT_TRUE(m.grade >= 1 && m.grade <= 3) << "code " << m.code;
    EXPECT_TRUE(m.page >= 1 && m.page <= 99) << "code " << m.code;
  }
  EXPECT_EQ(message_codes, rule_codes);
  EXPECT_EQ(rule_codes.size(), 70u);
  EXPECT_EQ(check_rules().size(), 79u);
}

TEST(CheckMessages, EachMessageWithItsLongestAppendedTextFitsANote) {
  std::map<int, std::size_t> longest;
  for (const CheckRule& r : check_rules())
    for (const std::string& extra : r.extras)
      longest[r.code] = std::max(longest[r.code], extra.size());
  for (const SourceMessage& m : delivered_messages())
    EXPECT_LE(text::trim(m.text).size() + longest[m.code], kNoteWidth)
        << "code " << m.code << ": " << cp850::to_utf8(m.text);
}

}  // namespace
}  // namespace kx::utility
