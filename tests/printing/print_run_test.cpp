// A print run driven by keys: whom it prints (one taxpayer, the marked ones, all in an order, a
// group), one output for the whole run handed on only once closed, Esc after a page, and an
// output that cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>

#include "declaration/work_folder.h"
#include "os/path.h"
#include "store/folder.h"
#include "store/layout.h"
#include "printing/declaration_reading.h"
#include "print_run_fixture.h"
#include "ui/keys.h"

namespace kx::printing {
namespace {

using testing::PrintRunTest;
using Pages = std::vector<std::string>;

class PrintRun : public PrintRunTest {
 protected:
  void select(int QUECON, int QUEPAG = 5) {
    f.globals.QUECON = QUECON;
    f.globals.QUEIMP = 1;
    f.globals.QUEPAG = QUEPAG;
  }
  std::string group_file(const std::string& name) { return f.globals.ARQDEF + name; }
  void mark(const std::string& cpf, const std::string& mark) {
    dbf::Table& t = f.workspace.table(9);
    t.set_order(1);
    ASSERT_TRUE(t.seek(cpf));
    ASSERT_TRUE(t.try_lock_record(t.recno()));
    t.set_text("IMPRE", mark);
    t.commit();
    t.unlock_record(t.recno());
  }
};

TEST_F(PrintRun, OneTaxpayerIsPrintedIntoTheNaoDosFileThatIsHandedOnOnceClosed) {
  select(1);
  f.globals.MOSCPF = "S";
  f.globals.ULT_CPF = "11144477735";
  print_after_view = false;
  // Keys after a wait are typed once the print is done, not while it looks for an Esc.
  const RunOutcome out = run("<Enter><Wait 10><Esc>");
  EXPECT_EQ(pages_printed, Pages{"11144477735:1"});
  EXPECT_EQ(out.printed, 1);
  EXPECT_TRUE(out.handed_off);
  EXPECT_EQ(f.globals.ULT_CPF, "11144477735");
  // The viewer found the whole file in place: the output had been closed before the hand-off.
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(viewed[0], "--- page 1 ---\nN|PAGE 1 11144477735 MARIA SOUZA\n");
  const std::string bytes = printed();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\x1a');
  // The file kept and its copy lose the final form feed, as the pages printed do.
  EXPECT_EQ(bytes.find('\f'), std::string::npos);
  // The copy by CPF, text and PDF; nothing sent since the operator did not ask to print.
  EXPECT_EQ(read(f.globals.LOCTRAB + "11144477735.TXT"), bytes);
  EXPECT_EQ(read(f.globals.LOCTRAB + "11144477735.PDF").substr(0, 4), "%PDF");
  EXPECT_TRUE(jobs.empty());
}

TEST_F(PrintRun, TheListOfOneTaxpayerAtATimeStaysOpenUntilEsc) {
  select(1);
  f.globals.ULT_CPF = "52998224725";
  print_after_view = false;
  // Opened on ZELIA (the last printed); the list is in name order: BRUNO, MARIA, ZELIA.
  const RunOutcome out = run("<Enter><Wait 10><Up><Enter><Wait 10><Esc>");
  EXPECT_TRUE(seen("ESC Sai - Ordenado por (F1=Nome F2=CPF F3=Status) F7=Pasta F8=So MVN"));
  EXPECT_EQ(pages_printed, (Pages{"52998224725:1", "11144477735:1"}));
  EXPECT_EQ(out.printed, 2);
  EXPECT_EQ(f.globals.ULT_CPF, "11144477735");
  // Each choice is a run of its own: its output closed and handed on before the next.
  ASSERT_EQ(viewed.size(), 2u);
  EXPECT_EQ(viewed[0], "--- page 1 ---\nN|PAGE 1 52998224725 ZELIA PRADO\n");
  EXPECT_EQ(viewed[1], "--- page 1 ---\nN|PAGE 1 11144477735 MARIA SOUZA\n");
}

TEST_F(PrintRun, TheListShowsOnlyTheRuralTaxpayersAfterF8) {
  add("86288366757", "ANA RURAL", {{"TEMRURAL", "S"}});
  select(1);
  print_after_view = false;
  run("<F8><Enter><Wait 10><F8><Esc>");
  EXPECT_EQ(pages_printed, Pages{"86288366757:1"});
}

TEST_F(PrintRun, TheTerminalsUnfinishedDeclarationIsWrittenBackBeforeThePagesReadTheFolder) {
  services.read = [](entry::Session& s, const std::string& cpf) {
    return read_work_folder_print(s, cpf, exchange::References());
  };
  services.print_taxpayer = print_taxpayer;
  {
    declaration::OpenDeclaration open(f.session.access(), "OPERADOR");
    ASSERT_TRUE(open.INIC_VAR("11144477735", declaration::Origin::existing, 11)) << open.reason();
    open.values().set("NOMECONTR", std::string("MARIA S. SOUZA"));
    open.store_registry();
    open.close();  // left unfinished: its working copies stay for this terminal
  }
  select(1);
  f.globals.ULT_CPF = "11144477735";
  print_after_view = false;
  run("<Enter>S<Wait 10><Esc>");
  EXPECT_TRUE(seen("Deseja salvar agora as últimas informações trabalhadas dela?"));
  const std::string text = kx::testing::pages::as_text(printed());
  EXPECT_NE(text.find("MARIA S. SOUZA"), std::string::npos) << text;
}

TEST_F(PrintRun, OneTaxpayersDeclarationPagesWithTheRealPages) {
  services.read = [](entry::Session& s, const std::string& cpf) {
    return read_work_folder_print(s, cpf, exchange::References());
  };
  services.print_taxpayer = print_taxpayer;
  select(1);
  f.globals.ULT_CPF = "11144477735";
  print_after_view = false;
  run("<Enter><Wait 10><Esc>");
  const std::string text = kx::testing::pages::as_text(printed());
  EXPECT_NE(text.find("MARIA SOUZA"), std::string::npos) << text;
  EXPECT_NE(text.find("111.444.777-35"), std::string::npos) << text;
  EXPECT_EQ(viewed.size(), 1u);
}

TEST_F(PrintRun, MarkedTaxpayersGoIntoOneOutputSentToTheQueueAsPdf) {
  select(2);
  f.globals.MOSTEL = "N";
  const RunOutcome out = run("<End>SNS<Esc>");
  EXPECT_TRUE(seen("Impressao de varios contribuintes"));
  EXPECT_EQ(pages_printed, (Pages{"11144477735:1", "52998224725:1"}));
  EXPECT_EQ(out.printed, 2);
  EXPECT_EQ(kx::testing::pages::as_text(printed()),
            "--- page 1 ---\nN|PAGE 1 11144477735 MARIA SOUZA\n"
            "--- page 2 ---\nN|PAGE 1 52998224725 ZELIA PRADO\n");
  EXPECT_EQ(jobs, Pages{"fila %PDF"});
  // A job sent leaves no PDF behind; no copy by CPF in a run of several.
  EXPECT_FALSE(os::find_nocase(f.globals.LOCTRAB + "NAO-DOS.PDF"));
  EXPECT_FALSE(os::find_nocase(f.globals.LOCTRAB + "11144477735.TXT"));
}

TEST_F(PrintRun, EveryTaxpayerInTheOrderAnswered) {
  const struct {
    const char* answer;
    Pages pages;
  } cases[] = {
      {"<Enter>", {"11144477735:1", "39053344705:1", "52998224725:1"}},
      {"<Right><Enter>", {"39053344705:1", "11144477735:1", "52998224725:1"}},
  };
  for (const auto& c : cases) {
    pages_printed.clear();
    select(3);
    print_after_view = false;
    run(c.answer);
    EXPECT_TRUE(seen("Informe a ordem de impressao"));
    EXPECT_EQ(pages_printed, c.pages) << c.answer;
  }
}

TEST_F(PrintRun, EveryFolderOfTheListThenTheProgramFolderAgain) {
  const std::string other = f.tmp / "Outra";
  std::filesystem::create_directories(other);
  for (int n = 1; n <= store::kDeclarationTables; ++n) {
    dbf::Table::create(other + "/" + store::declaration_table_name(n) + ".DBF",
                       store::declaration_layout(n));
    dbf::Table t = declaration::open_declaration_table(other, n, dbf::OpenMode::shared, f.h.clock);
    if (n == 9) add_row(t, {{"CPF", "71428793860"}, {"NOMECONTR", "OTAVIO NUNES"}});
  }
  store::Access a = f.session.access();
  ASSERT_TRUE(store::ABERTURA(a, 50));
  dbf::Table& list = f.workspace.table(50);
  // The program folder is the list's first row already.
  for (const std::string& folder : {other + "/", f.tmp / "Sumida/"}) {
    list.append_blank();
    list.set_text("DIRETOR", folder);
    list.commit();
  }
  select(4);
  print_after_view = false;
  run("<Enter>");
  // The missing folder is passed over; one output holds them all.
  EXPECT_EQ(pages_printed, (Pages{"11144477735:1", "39053344705:1", "52998224725:1",
                                  "71428793860:1"}));
  EXPECT_EQ(viewed.size(), 1u);
  EXPECT_TRUE(store::same_folder(f.globals.LOCARQ, f.globals.ROTADEF));
}

TEST_F(PrintRun, EscAfterAPageAbandonsOnlyWhenConfirmed) {
  const struct {
    const char* answer;
    std::size_t pages;
    bool abandoned;
  } cases[] = {
      {"S", 1, true},   // after the first page of the first of three: nothing more, no hand-off
      {"N", 18, false}, // the run goes on: six pages of each
  };
  for (const auto& c : cases) {
    pages_printed.clear();
    viewed.clear();
    select(3, 1);
    const RunOutcome out = run(std::string("<Enter><Esc>") + c.answer);
    EXPECT_TRUE(seen("Abandona a impressão ?"));
    EXPECT_EQ(pages_printed.size(), c.pages) << c.answer;
    EXPECT_EQ(out.abandoned, c.abandoned);
    EXPECT_EQ(out.handed_off, !c.abandoned);
    EXPECT_EQ(viewed.size(), c.abandoned ? 0u : 1u);
  }
}

TEST_F(PrintRun, AnOutputThatCannotBeOpenedIsToldAndEndsTheRun) {
  int opened = 0;
  services.open_output = [&](const print::OutputTarget& t, const std::string&,
                             std::string_view) -> std::unique_ptr<print::ByteSink> {
    ++opened;
    throw print::OutputError("Sem acesso a " + t.name);
  };
  const struct {
    const char* model;
    const char* SAIDAPR;
    const char* told;
    int opened;
  } cases[] = {
      {"NAO DOS", "", "NAO-DOS.TXT", 1},
      {"EPSON", "../X", "Nome inválido", 0},
  };
  for (const auto& c : cases) {
    opened = 0;
    screens.clear();
    select(3);
    f.globals.NOMEIMP = c.model;
    f.globals.NROLPT = 0;
    f.globals.SAIDAPR = c.SAIDAPR;
    const RunOutcome out = run("<Enter><Enter>");
    EXPECT_TRUE(seen(c.told)) << c.model;
    // The first taxpayer's output failed: nothing printed, no other taxpayer tried.
    EXPECT_EQ(opened, c.opened);
    EXPECT_TRUE(pages_printed.empty());
    EXPECT_EQ(out.printed, 0);
    EXPECT_FALSE(out.handed_off);
    EXPECT_TRUE(viewed.empty());
  }
}

TEST_F(PrintRun, AGroupIsWrittenFromTheMarksAndRecreatedOnlyWhenConfirmed) {
  select(5);
  print_after_view = false;
  run("<Enter>CLIENTES<Enter><End>SNS<Esc>");
  EXPECT_EQ(read(group_file("CLIENTES.grp")), "\"11144477735\"\r\n\"52998224725\"\r\n");
  EXPECT_EQ(pages_printed, (Pages{"11144477735:1", "52998224725:1"}));
  // The same name again, declined: the name is asked again, and Esc ends the run.
  pages_printed.clear();
  run("<Enter>CLIENTES<Enter>N<Esc>");
  EXPECT_TRUE(seen("Grupo já existente! Recriar?"));
  EXPECT_TRUE(pages_printed.empty());
  EXPECT_EQ(read(group_file("CLIENTES.grp")), "\"11144477735\"\r\n\"52998224725\"\r\n");
}

TEST_F(PrintRun, AGroupWithLfLinesMarksItsTaxpayersAndNoOther) {
  mark("11144477735", "S");
  std::ofstream(group_file("SOCIOS.grp"), std::ios::binary)
      << "\"52998224725\"\nlixo\n\n  \"39053344705\"\n";
  select(5);
  print_after_view = false;
  run("<Right><Enter>SOCIOS<Enter>");
  EXPECT_EQ(marks(), "NSS");
  EXPECT_EQ(pages_printed, (Pages{"39053344705:1", "52998224725:1"}));
}

TEST_F(PrintRun, F1ListsTheGroupsOfTheProgramFolder) {
  std::ofstream(group_file("AMIGOS.grp"), std::ios::binary) << "\"11144477735\"\r\n";
  std::ofstream(group_file("SOCIOS.grp"), std::ios::binary) << "\"39053344705\"\r\n";
  select(5);
  print_after_view = false;
  run("<Right><Enter><F1><Down><Enter><Enter>");
  EXPECT_EQ(pages_printed, Pages{"39053344705:1"});
}

TEST_F(PrintRun, AGroupNameMissingOrLeavingTheFolderIsAskedAgain) {
  select(5);
  run("<Right><Enter>NADA<Enter><Enter>../SOCIOS<Enter><Enter><Esc>");
  EXPECT_TRUE(seen("Grupo não encontrado!"));
  EXPECT_TRUE(seen("Nome inválido"));
  EXPECT_TRUE(pages_printed.empty());
  EXPECT_FALSE(std::filesystem::exists(f.tmp / "SOCIOS.grp"));
}

}  // namespace
}  // namespace kx::printing
