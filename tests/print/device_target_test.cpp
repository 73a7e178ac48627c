// The output a printer record chooses.
#include "print/device_target.h"

#include <gtest/gtest.h>

namespace kx::print {
namespace {

// Each case pairs a printer record with the target it must give. Model "NAO DOS" always prints to
// its own file. With "L", a port number picks LPTn or COMn. With "R" and a port, the trimmed
// network name picks the queue. With no port, the trimmed file name picks a file, or RELATOR when
// that name is blank.
TEST(OutputTarget, ChosenByModelPortsAndNetwork) {
  using Kind = OutputTarget::Kind;
  struct Case {
    OutputSettings settings;
    Kind kind;
    std::string name;
  } cases[] = {
      // "NAO DOS" wins over ports, network and file name.
      {{"NAO DOS        ", "R", 1, 0, "SAIDA", "Fila"}, Kind::file, "/w/NAO-DOS.TXT"},
      {{"MATRICIAL 80", "L", 0, 0, "        ", ""}, Kind::file, "/w/RELATOR.TXT"},
      {{"MATRICIAL 80", "R", 0, 0, "SAIDA   ", "Fila"}, Kind::file, "/w/SAIDA.TXT"},
      {{"MATRICIAL 80", "R", 2, 0, "SAIDA", " Fila do andar   "}, Kind::queue, "Fila do andar"},
      {{"MATRICIAL 80", "L", 2, 0, "", ""}, Kind::port, "LPT2"},
      {{"MATRICIAL 80", "L", 0, 3, "", ""}, Kind::port, "COM3"},
  };
  for (const Case& c : cases) {
    // "/w" is the folder that holds file targets; the name is given the .TXT ending.
    const OutputChoice choice = output_target(c.settings, "/w");
    ASSERT_TRUE(choice.target) << c.name << ": " << choice.refusal;
    EXPECT_EQ(choice.target->kind, c.kind) << c.name;
    EXPECT_EQ(choice.target->name, c.name);
  }
}

TEST(OutputTarget, FileNameThatLeavesTheFolderIsRefused) {
  // Names that leave the folder are refused, and so is the nine-letter NOMELONGO.
  for (const char* name : {"../X", "A/B", "..", "NOMELONGO"}) {
    const OutputChoice choice = output_target({"MATRICIAL 80", "L", 0, 0, name, ""}, "/w");
    EXPECT_FALSE(choice.target) << name;
    // A refused choice has no target and a non-empty reason.
    EXPECT_FALSE(choice.refusal.empty()) << name;
  }
}

}  // namespace
}  // namespace kx::print
