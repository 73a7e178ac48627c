// The maintenance commands reached through the program's menu, and what they store.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "../shell/program_fixture.h"
#include "shell/program_menu.h"

namespace kx::utility {
namespace {

struct MenuRun {
  shell::testing::ProgramFixture x;
  std::optional<shell::ProgramMenu> menu;
  std::optional<shell::Program> p;

  // Starts the program, runs the main loop over `keys` and leaves it.
  void run(const std::string& keys) {
    menu.emplace(x.f.session, shell::UpdateSettings{});
    p.emplace(x.f.session, x.options(), *menu, shell::UpdateSettings{});
    p->system_printer = [] { return std::string(); };
    menu->attach(*p);
    ASSERT_TRUE(p->start());
    x.f.h.type(keys + "<Alt-T>s");
    p->run();
    EXPECT_TRUE(x.f.h.terminal.script_done()) << x.f.h.terminal.dump();
  }
  // The shared settings record's field, read as another program would.
  std::string shared_setting(const std::string& field) {
    dbf::Table t =
        dbf::Table::open(x.program_file("DEFINE.DBF"), {dbf::OpenMode::read_only}, x.f.h.clock);
    t.go_top();
    return t.get_number(field).str();
  }
};

TEST(MenuHooks, FeesAndTheLockingStatusAreStoredInTheSharedSettings) {
  MenuRun m;
  m.run("<Alt-O>v<Enter>50<Enter><Enter><Enter>7<Enter>"
        "<Alt-O>d<Down><Down><Enter>09");
  EXPECT_EQ(m.shared_setting("VAL_SEG"), "50.00");
  EXPECT_EQ(m.shared_setting("VAL_BYTE"), "3.00");
  EXPECT_EQ(m.shared_setting("TEMP_DES"), "7");
  EXPECT_EQ(m.shared_setting("STATRAVA"), "9");
}

TEST(MenuHooks, TheRegistryIsExportedToTheAuxiliaryFolder) {
  MenuRun m;
  m.run("<Alt-O>x<Down><Down><Down><Enter><Enter>");
  EXPECT_TRUE(std::filesystem::exists(m.x.f.globals.LOCTRAB + "Cadastro.txt"));
}

}  // namespace
}  // namespace kx::utility
