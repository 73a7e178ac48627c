#include <gtest/gtest.h>

#include <filesystem>

#include "../shell/program_fixture.h"
#include "declaration/work_folder.h"
#include "os/replace.h"
#include "store/layout.h"
#include "utility/change_journal.h"

namespace kx::utility {
namespace {

// A change this terminal left unfinished is written at its next start, and the operator told.
TEST(StartRollForward, AnUnfinishedChangeIsFinishedAtTheNextStart) {
  shell::testing::ProgramFixture x;
  const std::string folder = store::fs_path(text::rtrim(x.f.globals.ARQDEF));
  const std::string aux = folder;  // a first start keeps the copies in the program folder
  std::string row(static_cast<std::size_t>(store::declaration_layout(4).record_length()), ' ');
  dbf::put_text(row, *store::declaration_layout(4).find("CPF"), "11144477735");
  Change c;
  c.what = "a teste";
  c.steps.push_back(Step::replace(folder, {4, "11144477735", {}, {}}, {row, row}));
  os::replace_file(journal_path(aux, "07"), journal_text(c));
  x.f.h.type("<Enter>");
  ASSERT_TRUE(x.program().start());
  EXPECT_TRUE(x.f.h.terminal.script_done());
  EXPECT_FALSE(std::filesystem::exists(journal_path(aux, "07")));
  x.f.workspace.close_all();
  dbf::Table t =
      declaration::open_declaration_table(folder, 4, dbf::OpenMode::read_only, x.f.h.clock);
  EXPECT_EQ(rows_of(t, {4, "11144477735"}).size(), 2u);
}

}  // namespace
}  // namespace kx::utility
