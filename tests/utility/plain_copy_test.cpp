#include "utility/plain_copy.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <map>
#include <sstream>

#include "../os/child.h"
#include "os/folder.h"
#include "utility/whole_copy.h"
#include "utility_fixture.h"

namespace kx::utility {
namespace {

using testing::UtilityFixture;

constexpr const char* kYes = "<Enter>";
constexpr const char* kNo = "<Right><Enter>";

// A work folder (current) and a backup folder (ROTABACK), each with its twenty tables and one
// taxpayer of its own.
struct CopyFixture : UtilityFixture {
  CopyFixture() {
    declaration_tables(work, "11111111111");
    declaration_tables(back, "22222222222");
    globals.ROTADOANO = globals.ROTA = work;
    globals.LOCARQ = work + "/";
    globals.ROTABACK = back;
  }
  static int index_files(const std::string& folder) {
    return static_cast<int>(os::list_folder(folder, "*.CDX").size());
  }
  std::string work = folder("Dados");
  std::string back = folder("Copia");
};

TEST(PlainCopy, CopyOutAsksBeforeReplacingAndDropsTheIndexFilesThere) {
  CopyFixture x;
  x.h.type(std::string("<Enter><Enter>") + kNo);
  EXPECT_FALSE(FAZ_COPIA(x.session, 1));
  EXPECT_TRUE(x.saw("já tem dados do KAPRIX"));
  EXPECT_EQ(x.registry_cpfs(x.back), "22222222222;");
  EXPECT_GT(CopyFixture::index_files(x.back), 0);

  x.h.type(std::string("<Enter><Enter>") + kYes);
  EXPECT_TRUE(FAZ_COPIA(x.session, 1));
  EXPECT_EQ(x.registry_cpfs(x.back), "11111111111;");
  EXPECT_EQ(CopyFixture::index_files(x.back), 0);
  EXPECT_GT(CopyFixture::index_files(x.work), 0);  // the origin keeps its own
  EXPECT_EQ(x.globals.ROTABACK, x.back);
}

// A table another terminal holds is asked about by name, the registry too; "Não" ends the copy
// with the target as it was.
TEST(PlainCopy, ATableInUseIsAskedAboutAndNoLeavesTheTargetWhole) {
  struct Case {
    const char* name;
    bool back;  // copying back (TRAZ_COPIA), else out
    int table;
  };
  for (const Case& c : {Case{"out, origin table", false, 4}, Case{"out, target table", false, 15},
                        Case{"back, registry", true, 9}, Case{"back, table", true, 20}}) {
    CopyFixture x;
    const std::string target = c.back ? x.work : x.back;
    const std::string held_folder = c.name == std::string("out, origin table") ? x.work : target;
    const std::string before = x.registry_cpfs(target);
    const std::string file = held_folder + "/" + store::declaration_table_name(c.table) + ".DBF";
    {
      dbf::Table holder = dbf::Table::open(file, {dbf::OpenMode::exclusive}, x.h.clock);
      x.h.type(std::string("<Enter><Enter>") + (c.back ? "" : kYes) + kNo + "<Enter>");
      EXPECT_FALSE(c.back ? TRAZ_COPIA(x.session, 1) : FAZ_COPIA(x.session, 1)) << c.name;
    }
    const std::string n = store::declaration_table_name(c.table).substr(3, 2);
    EXPECT_TRUE(x.saw("O arquivo IMP" + n + "15.DBF está sendo usado em algum terminal. Aguarde?"))
        << c.name;
    EXPECT_TRUE(x.saw("Cópia encerrada sem terminar.")) << c.name;
    EXPECT_EQ(x.registry_cpfs(target), before) << c.name;
    EXPECT_GT(CopyFixture::index_files(target), 0) << c.name;
  }
}

// A table that does not fit the free space asks to change the disk or give up: "T" measures again
// and goes on, "A" ends the copy with the destination as it was.
TEST(PlainCopy, NotEnoughFreeSpaceAsksToChangeOrAbandon) {
  struct Case {
    const char* answer;
    bool copied;
  };
  for (const Case& c : {Case{"T", true}, Case{"A", false}}) {
    CopyFixture x;
    int measured = 0;
    CopyHooks hooks;
    hooks.free_space = [&](const std::string&) -> int64_t { return ++measured == 1 ? 100 : 1 << 30; };
    x.h.type(std::string("<Enter><Enter>") + kYes + c.answer);
    EXPECT_EQ(FAZ_COPIA(x.session, 1, hooks), c.copied) << c.answer;
    EXPECT_TRUE(x.saw("Espaço insuficente no Disco. (T)roque ou (A)bandona")) << c.answer;
    EXPECT_EQ(measured, c.copied ? 2 : 1) << c.answer;
    EXPECT_EQ(x.registry_cpfs(x.back), c.copied ? "11111111111;" : "22222222222;") << c.answer;
  }
}

TEST(PlainCopy, CopyBackReplacesEveryTableAndRebuildsTheIndexes) {
  CopyFixture x;
  x.h.type("<Enter><Enter>");
  EXPECT_TRUE(TRAZ_COPIA(x.session, 1));
  x.workspace.close_all();
  EXPECT_EQ(x.registry_cpfs(x.work), "22222222222;");
  EXPECT_GT(CopyFixture::index_files(x.work), 0);  // the start-up check built them again
  dbf::Table registry = declaration::open_declaration_table(x.work, 9, dbf::OpenMode::read_only,
                                                            x.h.clock);
  EXPECT_TRUE(registry.check().empty());
  EXPECT_TRUE(registry.seek("22222222222"));
}

std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Copying back killed at steps across staging, the journal and the renames: after the next start
// completes what the journal names, every table of the work folder is the old one or every
// table is the copy's, never some of each.
TEST(PlainCopy, CopyBackKilledMidwayLeavesTheFolderOldOrNew) {
  // Steps 1..20 stage the tables, 21 writes the journal, 22..41 rename.
  for (int k : {1, 10, 20, 21, 22, 30, 41, 42}) {
    CopyFixture x;
    std::map<int, std::string> old_tables, new_tables;
    for (int n = 1; n <= 20; ++n) {
      const std::string name = "/" + store::declaration_table_name(n) + ".DBF";
      old_tables[n] = bytes(x.work + name);
      new_tables[n] = bytes(x.back + name);
    }
    os::testing::Child child([&](const os::testing::Channel& channel) {
      int step = 0;
      CopyHooks hooks;
      hooks.step = [&] {
        if (++step == k) ::raise(SIGKILL);
      };
      x.h.type("<Enter><Enter>");
      TRAZ_COPIA(x.session, 1, hooks);
      channel.send('D');
      return 0;
    });
    const bool completed = child.channel().receive() == 'D';
    child.wait();
    x.workspace.close_all();
    finish_copy(x.work);
    int olds = 0, news = 0;
    for (int n = 1; n <= 20; ++n) {
      const std::string now = bytes(x.work + "/" + store::declaration_table_name(n) + ".DBF");
      olds += now == old_tables[n];
      news += now == new_tables[n] || n != 9;  // only the registries differ in content
    }
    EXPECT_TRUE(olds == 20 || news == 20) << "killed at step " << k;
    EXPECT_EQ(x.registry_cpfs(x.work), k >= 21 || completed ? "22222222222;" : "11111111111;")
        << "killed at step " << k;
  }
}

TEST(PlainCopy, CopyBackFromAFolderWithoutTablesIsRefused) {
  CopyFixture x;
  const std::string empty = x.folder("Vazia");
  x.globals.ROTABACK = empty;
  x.h.type("<Enter><Enter><Enter>");
  EXPECT_FALSE(TRAZ_COPIA(x.session, 1));
  EXPECT_TRUE(x.saw("O " + empty + " não contém dados do KAPRIX"));
  EXPECT_EQ(x.registry_cpfs(x.work), "11111111111;");
}

TEST(PlainCopy, OfficialFilesAreTakenByExtensionInAnyCase) {
  struct Case {
    const char* name;
    bool taken;
  };
  for (const Case& c : {Case{"12345678901.DEC", true}, Case{"a.dbk", true}, Case{"B.Bak", true},
                        Case{"x.rec", true}, Case{"x.dec.txt", false}, Case{"DEC", false},
                        Case{"x.recibo", false}})
    EXPECT_EQ(is_official_file(c.name), c.taken) << c.name;

  UtilityFixture x;
  const std::string from = x.folder("Receita"), to = x.folder("Destino");
  for (const char* name : {"a.DEC", "b.dbk", "c.Bak", "d.rec", "e.txt"})
    UtilityFixture::write_file(from, name, name);
  x.h.type("<Enter>");
  EXPECT_EQ(COPI_RECEITA(x.session, from, to), 4);
  EXPECT_TRUE(x.saw("Copiados   4 arquivos"));
  EXPECT_TRUE(UtilityFixture::exists(to, "c.Bak"));
  EXPECT_FALSE(UtilityFixture::exists(to, "e.txt"));

  const std::string none = x.folder("Nada");
  x.h.type("<Enter>");
  EXPECT_EQ(COPI_RECEITA(x.session, none, to), 0);
  EXPECT_TRUE(x.saw("O local escolhido não contém dados do Programa da Receita"));
  EXPECT_EQ(copied_message(1), "Copiado   1 arquivo");
}

}  // namespace
}  // namespace kx::utility
