// What a load and a save leave besides the rows: the computed carnê-leão grid in table 12 with
// its DARF counts, the monthly display, what the operator is shown, and the registry's ORDEM.
#include "../support/session_fixture.h"
#include "declaration/editing.h"
#include "declaration/generate_command.h"
#include "save_fixture.h"
#include "ui/picture.h"

namespace kx::declaration::testing {
namespace {

// Fill mode 1: the grid comes from the income rows. An income of 5000.00 from an individual in
// March has a due tax of 548.85 and nothing paid, so March has a corrected shortfall (column 7)
// and is the only month the DARF counts take. Table 12 holds a stale row from an older grid.
TEST_F(SaveTest, TheComputedGridGoesToTable12AndTheDarfCountsAgreeWithIt) {
  add(2, {{"CPF", kCpf}, {"I1_1", "F"}, {"I1_11", "S"}, {"I1_4", "5000"}, {"I1_403", "5000"}});
  add(12, {{"CPF", kCpf}, {"I2_701", "100"}, {"I2_105", "77"}});
  auto d = opened();
  EXPECT_EQ(d->values().number("I2_103"), Decimal(5000)) << "the grid row in the values";
  EXPECT_EQ(d->values().number("I2_603"), "548.85"_dec);
  EXPECT_EQ(d->values().number("I2_701"), Decimal());
  const Decimal shortfall = d->values().number("I2_703");
  EXPECT_GT(shortfall, "548.85"_dec) << "with fine and interest";
  ASSERT_TRUE(d->SALVATUDO(SaveMode::final)) << d->reason();
  EXPECT_EQ(column(12, "I2_103"), std::vector<std::string>{"5000.00"});
  EXPECT_EQ(column(12, "I2_603"), std::vector<std::string>{"548.85"});
  EXPECT_EQ(column(12, "I2_701"), std::vector<std::string>{"0.00"});
  EXPECT_EQ(column(12, "I2_105"), std::vector<std::string>{"0.00"});
  EXPECT_EQ(column(12, "I2_703"), std::vector<std::string>{shortfall.str()});
  EXPECT_EQ(registry("NRCLEAO"), "1");
  EXPECT_EQ(registry("DFCLEAO"), shortfall.str());
}

// Fill modes 2 and 4 keep the typed grid; the display's totals row is summed from the months.
TEST_F(SaveTest, TheMonthlyDisplayShowsTheGridRowWithItsTotals) {
  add(12, {{"CPF", kCpf}, {"I2_101", "1000"}, {"I2_112", "234.5"}, {"I2_113", "9"}});
  for (const char* mode : {"1", "2"}) {
    SCOPED_TRACE(std::string("CAL_AUTO ") + mode);
    {
      dbf::Table summary = open(1);
      ASSERT_TRUE(summary.seek(kCpf));
      summary.set_number("CAL_AUTO", *Decimal::parse(mode));
      summary.commit();
    }
    auto d = opened();
    const MonthlyDisplay& m = d->REC_MENSAL();
    EXPECT_EQ(m[0][0], "01-Jan");
    EXPECT_EQ(m[11][0], "12-Dez");
    EXPECT_EQ(m[12][0], "Totais");
    const std::string blank = ui::transform(Decimal(), "@Ez 9999,999.99");
    EXPECT_EQ(blank, std::string(blank.size(), ' '));
    EXPECT_EQ(m[1][1], blank);
    EXPECT_EQ(m[8][8], "");
    if (std::string(mode) == "2") {
      EXPECT_EQ(m[0][1], ui::transform("1000"_dec, "@Ez 9999,999.99"));
      EXPECT_EQ(m[11][1], ui::transform("234.5"_dec, "@Ez 9999,999.99"));
      EXPECT_EQ(m[12][1], ui::transform("1234.5"_dec, "@Ez 9999,999.99"));
    } else {
      EXPECT_EQ(m[0][1], blank) << "mode 1 computes the grid from the income rows";
    }
    d->discard();
  }
}

TEST_F(SaveTest, LoadAndSaveShowTheirProgress) {
  std::vector<int> bar;
  OpenDeclaration d(access(), "OPERADOR");
  d.set_progress([&](int cells) { bar.push_back(cells); });
  ASSERT_TRUE(d.INIC_VAR(kCpf, Origin::existing, kEditCommand)) << d.reason();
  const int tables = static_cast<int>(copied_tables().size());
  ASSERT_EQ(bar.size(), copied_tables().size() + 1);
  EXPECT_EQ(bar.front(), 0);
  EXPECT_EQ(bar.back(), tables);
  EXPECT_NE(std::find(op.events.begin(), op.events.end(), "message: Reprocessando..."),
            op.events.end());

  // Right after the load an automatic save has nothing to write: no box either.
  op.events.clear();
  ASSERT_TRUE(d.SALVATUDO(SaveMode::intermediate)) << d.reason();
  EXPECT_TRUE(op.events.empty());
  EXPECT_EQ(marker_state(), MarkerState::editing);

  d.values().set("NOMECONTR", std::string("ANA SOUSA LIMA"));
  ASSERT_TRUE(d.SALVATUDO(SaveMode::intermediate)) << d.reason();
  const std::string box =
      "waiting: " + std::string("      Salvando as informaçoes               "_cp) +
      std::string(49, ' ');
  ASSERT_FALSE(op.events.empty());
  EXPECT_EQ(op.events.front(), box);
  EXPECT_EQ(op.events.back(), "clear waiting");

  // A table's file lock held elsewhere: the wait is shown, Esc gives it up (an asset added, so
  // that its table is written).
  append_to_copy(d, 4, {{"CPF", kCpf}, {"I7_0", "9"}, {"I7_2", "bem 9"}});
  dbf::Table held = open(4, dbf::OpenMode::shared);
  ASSERT_TRUE(held.try_lock_file());
  op.events.clear();
  op.escape = [] { return true; };
  bar.clear();
  EXPECT_FALSE(d.SALVATUDO(SaveMode::final));
  EXPECT_NE(std::find(op.events.begin(), op.events.end(),
                      "waiting: Aguardando arquivo ficar disponivel"),
            op.events.end());
  EXPECT_NE(d.reason().find("IMP0415.DBF"), std::string::npos) << d.reason();
  EXPECT_EQ(bar.front(), 0);
  EXPECT_LT(bar.back(), static_cast<int>(saved_tables(false).size()));
  held.close();
  op.escape = nullptr;
  ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
  EXPECT_EQ(bar.back(), static_cast<int>(saved_tables(false).size()));

  op.events.clear();
  OpenDeclaration fresh(access(), "OPERADOR");
  ASSERT_TRUE(fresh.INIC_VAR("39053344705", Origin::new_taxpayer, kEditCommand));
  EXPECT_EQ(op.events.front(), "message: Criando os dados.");
}

// The running program's data side: the bar is drawn on the CPF window (row 20 from column 19).
TEST(FolderEditingScreen, LoadAndFinalSaveDrawTheProgressBarOnTheCpfWindow) {
  kx::testing::SessionFixture f;
  const auto cpfs = generate_declarations(f.globals.ROTADEF, 3, 7, f.h.clock);
  f.globals.OPCAO_1 = kEditCommand;
  FolderEditing editing(f.session, {});
  auto bar = [](size_t cells) {
    std::string out;
    for (size_t i = 0; i < cells; ++i) out += "░";
    return out + std::string(OpenDeclaration::kProgressCells - cells, ' ');
  };
  ASSERT_TRUE(editing.load(cpfs[0], Origin::existing, false));
  EXPECT_NE(f.h.row_text(16).find("C P F"), std::string::npos) << f.h.dump();
  EXPECT_EQ(f.h.text(20, 19, OpenDeclaration::kProgressCells), bar(copied_tables().size()));
  const bool rural = text::trim(editing.values().text("TEMRURAL")) == "S";
  ASSERT_TRUE(editing.save(1));
  EXPECT_EQ(f.h.text(20, 19, OpenDeclaration::kProgressCells), bar(saved_tables(rural).size()));
}

TEST_F(SaveTest, TheEndOfTheCommandClearsTheRegistrysOrder) {
  {
    dbf::Table t = open(9);
    ASSERT_TRUE(t.seek(kCpf));
    t.set_number("ORDEM", Decimal(7));
    t.commit();
  }
  ASSERT_EQ(registry("ORDEM"), "7");
  store::Access a = access();
  end_of_declaration(a, kCpf);
  EXPECT_EQ(registry("ORDEM"), "0");
}

}  // namespace
}  // namespace kx::declaration::testing
