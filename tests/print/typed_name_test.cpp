// A typed name never leaves the folder it is joined to.
#include "print/typed_name.h"

#include <gtest/gtest.h>

#include "base/cp850.h"

namespace kx::print {
namespace {

TEST(TypedName, RefusesWhatWouldLeaveTheFolder) {
  struct Case {
    std::string name;
    bool refused;
  } cases[] = {
      {"GRUPO1", false},
      {"NAO-DOS ", false},       // the field's padding is not part of the name
      {std::string("Cópia"_cp), false},  // accented letters are letters
      {"", true},
      {"   ", true},
      {"../ETC", true},
      {"..", true},
      {"A/B", true},
      {"A\\B", true},
      {"C:", true},
      {std::string("A\tB"), true},
      {std::string("A\x7f"), true},
      {"NOMELONGO", true},  // nine characters where eight fit
  };
  for (const Case& c : cases)
    EXPECT_EQ(name_refusal(c.name, 8).has_value(), c.refused) << c.name;
  EXPECT_EQ(*name_refusal("NOMELONGO", 8), "Nome muito longo: no máximo 8 caracteres."_cp);
}

}  // namespace
}  // namespace kx::print
