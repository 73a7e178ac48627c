// Layout upgrades of tables written in an older layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../os/child.h"
#include "access_fixture.h"
#include "base/text.h"
#include "os/folder.h"
#include "os/path.h"
#include "store/folder.h"
#include "store/layout_upgrade.h"
#include "store/upgrade.h"

namespace kx::store::testing {
namespace {

using os::testing::Channel;
using os::testing::Child;

// A row as field name, value text pairs (numbers with "." before the decimals).
using Row = std::vector<std::pair<std::string, std::string>>;

// The current layout of `table` without its marker field and without its last other field:
// what a file written before both were added has.
dbf::Schema older_layout(int table) {
  // creation_layout and layout_marker are both dereferenced, so only tables that have both can be
  // passed. The marker is dropped by name wherever it sits. pop_back runs after that filter, so if
  // the marker was the last field, the field before it goes too.
  const std::string marker = layout_marker(table)->field;
  std::vector<dbf::Field> fields;
  for (const dbf::Field& f : creation_layout(table)->fields())
    if (f.name != marker) fields.push_back(f);
  fields.pop_back();
  return dbf::Schema(fields);
}

std::string contents(const std::string& path) {
  // Binary mode keeps every byte as stored, so two reads of an unmodified file compare equal. The
  // tests use this to prove a file was left untouched.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class UpgradeTest : public AccessTest {
 protected:
  // The data file of `table` in its folder, as the file system names it.
  std::string file_of(int table) {
    // The catalogue entry for terminal settings.NUSU decides whether the file lies in the work
    // folder or the program folder.
    const TableEntry e = *table_entry(table, settings.NUSU);
    return fs_path(e.folder == TableFolder::work ? work(e.data_file_name())
                                                 : program(e.data_file_name()));
  }
  std::vector<dbf::IndexSpec> index_specs(int table) {
    // Pairs each catalogue index key with its file, placed in the data file's own folder. The same
    // list builds index files on an old file and attaches them for check().
    std::vector<dbf::IndexSpec> specs;
    const std::string folder = os::parent_of(file_of(table));
    for (const IndexFile& index : index_files(table, settings.NUSU))
      specs.push_back({index.key, os::join_path(folder, index.file_name())});
    return specs;
  }

  // Writes the file of `table` in `schema` with `rows`.
  void make_table(int table, const dbf::Schema& schema, const std::vector<Row>& rows) {
    // The file is created empty and then reopened exclusively to add the rows. Numeric fields take
    // their text through Decimal::parse, for example "1.5". Every other type is written as text.
    dbf::Table::create(file_of(table), schema);
    dbf::Table t = dbf::Table::open(file_of(table), {dbf::OpenMode::exclusive}, clock);
    for (const Row& row : rows) {
      t.append_blank();
      for (const auto& [field, value] : row) {
        if (t.field(field).type == dbf::FieldType::numeric)
          t.set_number(field, *Decimal::parse(value));
        else
          t.set_text(field, value);
      }
    }
    t.close();
  }

  // Writes the file of `table` in `schema` with `count` rows whose every field holds a value of
  // its own (row and field number), the second row deleted; returns the live rows' bytes.
  std::vector<std::string> make_filled_table(int table, const dbf::Schema& schema, int count) {
    dbf::Table::create(file_of(table), schema);
    dbf::Table t = dbf::Table::open(file_of(table), {dbf::OpenMode::exclusive}, clock);
    std::vector<std::string> live;
    for (int r = 0; r < count; ++r) {
      t.append_blank();
      for (std::size_t i = 0; i < schema.fields().size(); ++i) {
        const dbf::Field& f = schema.fields()[i];
        // v = row + field index gives every cell its own value. In row 3, field 4, v = 7: a
        // character field gets "r3f4", a numeric field gets 7 at its decimals, a date gets
        // 2014-08-08 (month 1 + 7 % 12, day 1 + 7 % 28), and a logical gets true.
        const int v = r + static_cast<int>(i);
        switch (f.type) {
          case dbf::FieldType::character:
            t.set_text(i, "r" + std::to_string(r) + "f" + std::to_string(i));
            break;
          case dbf::FieldType::numeric:
            t.set_number(i, Decimal::raw(v % 10, f.decimals));
            break;
          case dbf::FieldType::date:
            t.set_date(i, *Date::from_ymd(2014, 1 + v % 12, 1 + v % 28));
            break;
          case dbf::FieldType::logical:
            t.set_logical(i, v % 2 == 1);
            break;
          // Memo fields stay blank.
          case dbf::FieldType::memo:
            break;
        }
      }
      // The row is committed before deletion so its values are on disk. The second row (r == 1) is
      // deleted and its bytes are left out of live, so later comparisons cover the live rows only.
      t.commit();
      if (r == 1) t.delete_record();
      else live.emplace_back(t.record().bytes());
    }
    t.close();
    return live;
  }

  std::vector<std::string> rows_of(int table) {
    dbf::Table t = dbf::Table::open(file_of(table), {dbf::OpenMode::read_only}, clock);
    std::vector<std::string> rows;
    // Returning true keeps the scan going through every row it visits, collecting each record's
    // raw bytes.
    t.scan([&](uint32_t, const dbf::RecordView& row) {
      rows.emplace_back(row.bytes());
      return true;
    });
    return rows;
  }

  // The table opened with its catalogue index files; check() must find nothing wrong.
  dbf::Table open_checked(int table) {
    // The table is opened shared with every catalogue index attached. An empty result from check()
    // means the data and its index files agree. The check is an EXPECT, so the table is still
    // returned for further checks.
    dbf::Table t = dbf::Table::open(file_of(table), {dbf::OpenMode::shared}, clock);
    t.attach_indexes(index_specs(table));
    EXPECT_EQ(t.check(), std::vector<std::string>{}) << "table " << table;
    return t;
  }

  bool scratch_left(int table) {
    // Any entry in the data file's folder whose name contains ".upgrade" counts, whatever table it
    // belongs to.
    for (const auto& e : std::filesystem::directory_iterator(os::parent_of(file_of(table))))
      if (e.path().filename().string().find(".upgrade") != std::string::npos) return true;
    return false;
  }
};

struct UpgradeCase {
  int table;
  int correcao;  // the CORRECAO that upgrades it
};

class EveryUpgradedTable : public UpgradeTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(EveryUpgradedTable, KeepsEveryRowAndValueAndGetsConsistentIndexFiles) {
  const auto [table, correcao] = GetParam();
  const dbf::Schema old = older_layout(table);
  const std::vector<std::string> live = make_filled_table(table, old, 5);
  // Each index file is built on the old file in its own exclusive open, one index per open, so the
  // upgrade starts from a table that already has index files.
  for (const dbf::IndexSpec& index : index_specs(table)) {  // index files of the old file
    dbf::Table t = dbf::Table::open(file_of(table), {dbf::OpenMode::exclusive}, clock);
    t.attach_indexes({index});
  }

  // Runs the correction number from the case. That correction is expected to upgrade this table.
  CORRECAO(access, correcao);

  dbf::Table t = open_checked(table);
  const dbf::Schema& current = *creation_layout(table);
  // Asserted first, because the RecordViews below read the new bytes with the current layout's
  // offsets.
  ASSERT_EQ(t.schema().record_length(), current.record_length());
  EXPECT_TRUE(has_current_layout(table, t.schema()));
  const std::vector<std::string> now = rows_of(table);
  ASSERT_EQ(now.size(), live.size());
  for (std::size_t r = 0; r < live.size(); ++r) {
    // Every old field must hold the same raw bytes at its new position. Every field the current
    // layout adds must be blank.
    const dbf::RecordView before(old, live[r]), after(current, now[r]);
    for (const dbf::Field& f : old.fields())
      EXPECT_EQ(after.raw(*current.find(f.name)), before.raw(f)) << "row " << r << " " << f.name;
    for (const dbf::Field& f : current.fields()) {
      if (!old.find(f.name)) {
        EXPECT_TRUE(text::is_blank(after.raw(f))) << f.name;
      }
    }
  }
  EXPECT_EQ(op.boxes(), std::vector<std::string>{});
  EXPECT_FALSE(scratch_left(table));
}

// Cases are named "table1", "table2" and so on, so a failure names its table.
INSTANTIATE_TEST_SUITE_P(Tables, EveryUpgradedTable,
                         ::testing::Values(UpgradeCase{1, 0}, UpgradeCase{2, 0}, UpgradeCase{7, 0},
                                           UpgradeCase{9, 0}, UpgradeCase{13, 0},
                                           UpgradeCase{14, 0}, UpgradeCase{42, 1},
                                           UpgradeCase{43, 43}, UpgradeCase{63, 63}),
                         [](const auto& test) {
                           return "table" + std::to_string(test.param.table);
                         });

// Both the bytes and the modification time must stay the same, so even a rewrite with equal bytes
// would fail. Table 13 has no file here: the result is missing, and no file may appear.
TEST_F(UpgradeTest, ACurrentTableIsLeftAlone) {
  make_table(2, *creation_layout(2), {{{"CPF", "11111111111"}}});
  const auto before = std::filesystem::last_write_time(file_of(2));
  const std::string bytes = contents(file_of(2));
  EXPECT_EQ(CORRIGE(access, 2), UpgradeOutcome::current);
  EXPECT_EQ(contents(file_of(2)), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(file_of(2)), before);
  EXPECT_EQ(CORRIGE(access, 13), UpgradeOutcome::missing);
  EXPECT_FALSE(exists(file_of(13)));
}

TEST_F(UpgradeTest, TheOldFundOfIncomeRowsGetsItsNewNameAndCnpj) {
  // Only the row holding the old values is rewritten. The second row must come through unchanged.
  make_table(2, older_layout(2),
             {{{"CPF", "11111111111"}, {"I1_2", "INSS"}, {"I1_3", "29.979.036/0001-40"}},
              {{"CPF", "22222222222"}, {"I1_2", "Empresa"}, {"I1_3", "11.222.333/0001-81"}}});
  ASSERT_EQ(CORRIGE(access, 2), UpgradeOutcome::upgraded);
  dbf::Table t = open_checked(2);
  t.go_top();
  EXPECT_EQ(text::rtrim(t.get_text("I1_2")), "Fundo do Regime Geral de Previdencia Social");
  EXPECT_EQ(t.get_text("I1_3"), "16.727.230/0001-97");
  t.skip();
  EXPECT_EQ(text::rtrim(t.get_text("I1_2")), "Empresa");
  EXPECT_EQ(t.get_text("I1_3"), "11.222.333/0001-81");
}

TEST_F(UpgradeTest, AnAssetWithoutOwnerCpfTakesTheTaxpayersExceptOfType4) {
  // An empty CPFALIEN takes the row's own CPF, except when TIPO_BEM is 4, where it stays 11
  // blanks. A filled CPFALIEN is kept. Rows are read in order 0, which here gives insertion order.
  make_table(7, older_layout(7),
             {{{"CPF", "11111111111"}, {"TIPO_BEM", "1"}},
              {{"CPF", "22222222222"}, {"TIPO_BEM", "4"}},
              {{"CPF", "33333333333"}, {"TIPO_BEM", "1"}, {"CPFALIEN", "99999999999"}}});
  ASSERT_EQ(CORRIGE(access, 7), UpgradeOutcome::upgraded);
  dbf::Table t = open_checked(7);
  std::vector<std::string> owners;
  for (t.set_order(0), t.go_top(); !t.eof(); t.skip()) owners.push_back(t.get_text("CPFALIEN"));
  EXPECT_EQ(owners, (std::vector<std::string>{"11111111111", "           ", "99999999999"}));
}

// A field of table 7's older layout defined otherwise, and the value it holds.
struct MisfitCase {
  const char* name;
  dbf::Field field;
  const char* value;
  bool upgraded;
};

class Misfits : public UpgradeTest, public ::testing::WithParamInterface<MisfitCase> {};

// One field of table 7's older layout is redefined. When row 2's value cannot enter the current
// field unchanged, the upgrade is refused, the file keeps its exact bytes, and one box names the
// row and the field. When the value fits, the upgrade succeeds silently.
TEST_P(Misfits, AValueThatDoesNotFitLeavesTheOldTableUntouched) {
  const MisfitCase& c = GetParam();
  std::vector<dbf::Field> fields = older_layout(7).fields();
  for (dbf::Field& f : fields)
    if (f.name == c.field.name) f = c.field;
  make_table(7, dbf::Schema(fields),
             {{{"CPF", "11111111111"}}, {{"CPF", "22222222222"}, {c.field.name, c.value}}});
  const std::string bytes = contents(file_of(7));

  const UpgradeOutcome outcome = CORRIGE(access, 7);

  // No scratch file may be left, whichever outcome occurs.
  EXPECT_FALSE(scratch_left(7));
  if (c.upgraded) {
    EXPECT_EQ(outcome, UpgradeOutcome::upgraded);
    EXPECT_EQ(op.boxes(), std::vector<std::string>{});
    return;
  }
  EXPECT_EQ(outcome, UpgradeOutcome::refused);
  EXPECT_EQ(contents(file_of(7)), bytes);
  ASSERT_EQ(op.boxes().size(), 1u);
  EXPECT_NE(op.boxes()[0].find("Registro 2: o valor do campo " + c.field.name), std::string::npos)
      << op.boxes()[0];
  EXPECT_NE(op.boxes()[0].find(cp("Os dados ficaram como estavam.")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Misfits,
    ::testing::Values(
        MisfitCase{"TextCut", {"CPFALIEN", dbf::FieldType::character, 20}, "123456789012345",
                   false},
        MisfitCase{"ShortTextInAWiderField", {"CPFALIEN", dbf::FieldType::character, 20},
                   "12345678901", true},
        MisfitCase{"NumberTooWide", {"BEM_NRO", dbf::FieldType::numeric, 5}, "123", false},
        MisfitCase{"DecimalsLost", {"BEM_NRO", dbf::FieldType::numeric, 5, 1}, "1.5", false},
        MisfitCase{"WholeNumberWithDecimalsToSpare", {"BEM_NRO", dbf::FieldType::numeric, 5, 1},
                   "12.0", true},
        MisfitCase{"AnotherType", {"BEM_NRO", dbf::FieldType::character, 2}, "12", false}),
    [](const auto& test) { return test.param.name; });

TEST_F(UpgradeTest, ATableOpenInAnotherProcessIsSkippedAndUpgradedLater) {
  make_table(9, older_layout(9), {{{"CPF", "11111111111"}, {"NOMECONTR", "ANA"}}});
  const std::string bytes = contents(file_of(9));
  const std::string path = file_of(9);
  // The child holds the file open shared and reports 'r'. It waits for 'q', then closes and
  // answers 'k'. It returns 4 if any other message arrives.
  Child other([path](const Channel& parent) {
    VirtualClock own{DateTime{}};
    dbf::Table t = dbf::Table::open(path, {dbf::OpenMode::shared}, own);
    parent.send('r');
    if (parent.receive() != 'q') return 4;
    t.close();
    parent.send('k');
    return 0;
  });
  ASSERT_EQ(other.channel().receive(), 'r');

  // While the child holds the file, the upgrade reports in_use with one box and leaves the bytes
  // and the folder as they were.
  EXPECT_EQ(CORRIGE(access, 9), UpgradeOutcome::in_use);
  EXPECT_EQ(contents(file_of(9)), bytes);
  EXPECT_EQ(op.boxes(),
            std::vector<std::string>{work("IMP0915") + cp(".DBF não está disponível ")});
  EXPECT_FALSE(scratch_left(9));

  other.channel().send('q');
  EXPECT_EQ(other.channel().receive(), 'k');
  EXPECT_EQ(other.wait(), 0);
  // Once the child has closed the file, the same call upgrades it and keeps the row's value.
  EXPECT_EQ(CORRIGE(access, 9), UpgradeOutcome::upgraded);
  dbf::Table t = open_checked(9);
  EXPECT_EQ(text::rtrim(t.get_text("NOMECONTR")), "ANA");
}

TEST_F(UpgradeTest, ATableHeldExclusivelyElsewhereIsJudgedByItsHeader) {
  // One table held exclusively elsewhere is judged by its header alone. A current header is
  // reported as current with no box. An older one is reported as in_use with one box. An
  // unreadable header is reported as unread with no box.
  struct Case {
    const char* name;
    bool current;         // the table's layout
    bool spoil_header;    // its header cannot be read while held
    UpgradeOutcome expected;
    bool told;
  } cases[] = {
      {"current", true, false, UpgradeOutcome::current, false},
      {"older", false, false, UpgradeOutcome::in_use, true},
      {"unreadable", false, true, UpgradeOutcome::unread, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed first, so every case writes a fresh file. `other` is destroyed at the end of each
    // pass, releasing its hold.
    std::filesystem::remove(file_of(2));
    make_table(2, c.current ? *creation_layout(2) : older_layout(2), {{{"CPF", "11111111111"}}});
    // Another terminal loading or saving a declaration (open locks conflict in one process too).
    dbf::Table other = dbf::Table::open(file_of(2), {dbf::OpenMode::exclusive}, clock);
    if (c.spoil_header) {
      std::fstream f(file_of(2), std::ios::in | std::ios::out | std::ios::binary);
      // Bytes 8 and 9 of a DBF header hold the header length, little-endian, so this writes a
      // length of 1.
      f.seekp(8);
      f.write("\x01\x00", 2);  // a header length shorter than the fixed part
    }
    // Events are cleared so the box count covers this case only.
    op.events.clear();
    EXPECT_EQ(CORRIGE(access, 2), c.expected);
    EXPECT_EQ(op.boxes().size(), c.told ? 1u : 0u) << ::testing::PrintToString(op.boxes());
    EXPECT_FALSE(scratch_left(2));
  }
}

TEST_F(UpgradeTest, TheStartupCheckUpgradesTheTablesOfEveryListedFolder) {
  install_reference_tables();
  // The upgrade hook is set to upgrade_work_folder. Start-up through ABERTURA(access, 0) must then
  // bring tables 1 and 13 to the current layout with their single row each.
  settings.LOCARQ = settings.ARQDEF;  // the folder list starts with the program folder
  access.upgrade_folder = upgrade_work_folder;
  make_table(13, older_layout(13), {{{"CPF", "11111111111"}}});
  make_table(1, older_layout(1), {{{"CPF", "11111111111"}}});
  ASSERT_TRUE(ABERTURA(access, 0)) << ::testing::PrintToString(op.boxes());
  for (int table : {1, 13}) {
    dbf::Table t = open_checked(table);
    EXPECT_TRUE(has_current_layout(table, t.schema())) << table;
    EXPECT_EQ(t.record_count(), 1u);
  }
}

// A process killed at any instant of an upgrade leaves the old table or the new one, whole.
TEST_F(UpgradeTest, AnUpgradeKilledAtAnyInstantLeavesTheOldOrTheNewTable) {
  const dbf::Schema old = older_layout(9);
  // 1500 rows make the upgrade last long enough to be killed partway. The pristine copy is
  // restored before every run.
  const std::vector<std::string> live = make_filled_table(9, old, 1500);
  const std::string pristine = file_of(9) + ".orig";
  std::filesystem::copy_file(file_of(9), pristine);
  const std::string path = file_of(9);
  const std::vector<dbf::IndexSpec> specs = index_specs(9);
  auto upgrade_in_child = [&] {
    return std::make_unique<Child>([&](const Channel& parent) {
      VirtualClock own{DateTime{}};
      parent.send('r');
      // The child exits with 0 only when the upgrade reports upgraded, and with 5 otherwise.
      return upgrade_table_file(9, path, specs, own).outcome == UpgradeOutcome::upgraded ? 0 : 5;
    });
  };
  SystemClock real;
  const int64_t started = real.monotonic_ms();
  {
    auto child = upgrade_in_child();
    ASSERT_EQ(child->channel().receive(), 'r');
    ASSERT_EQ(child->wait(), 0);
  }
  // The duration is raised to at least 10 ms so the step is at least 1. If whole = 125, step = 10:
  // kills happen at 0, 10, … 120, and the run at 130 is left to finish.
  const int64_t whole = std::max<int64_t>(real.monotonic_ms() - started, 10);

  // Killed at instants spread over the whole upgrade; the last run is left to finish.
  int saw_old = 0, saw_new = 0;
  const int64_t step = std::max<int64_t>(whole / 12, 1);
  for (int64_t at = 0; at <= whole + step; at += step) {
    // True only once at has passed whole, which is the final pass of the loop.
    const bool last = at + step > whole + step;
    std::filesystem::copy_file(pristine, file_of(9),
                               std::filesystem::copy_options::overwrite_existing);
    auto child = upgrade_in_child();
    ASSERT_EQ(child->channel().receive(), 'r');
    if (last) {
      ASSERT_EQ(child->wait(), 0);
    } else {
      // A kill scheduled later than the upgrade's real duration may find the child already done.
      // Either way, the file must then hold one whole layout.
      real.sleep_ms(at);
      child->kill();
    }

    dbf::Table t = dbf::Table::open(file_of(9), {dbf::OpenMode::shared}, clock);
    const bool upgraded = has_current_layout(9, t.schema());
    (upgraded ? saw_new : saw_old)++;
    t.attach_indexes(specs);
    EXPECT_EQ(t.check(), std::vector<std::string>{}) << "killed after " << at << " ms";
    const std::vector<std::string> rows = rows_of(9);
    ASSERT_EQ(rows.size(), live.size()) << "killed after " << at << " ms";
    // The layout seen in the header decides how the rows are read. The first and last live rows
    // must keep their CPF either way.
    const dbf::Schema& now = upgraded ? *creation_layout(9) : old;
    const dbf::RecordView first(now, rows.front()), last_row(now, rows.back());
    EXPECT_EQ(first.raw(*now.find("CPF")),
              dbf::RecordView(old, live.front()).raw(*old.find("CPF")));
    EXPECT_EQ(last_row.raw(*now.find("CPF")),
              dbf::RecordView(old, live.back()).raw(*old.find("CPF")));
    t.close();
  }
  EXPECT_GT(saw_old, 0);  // killed before the rename
  EXPECT_GT(saw_new, 0);  // at least the run left to finish
}

}  // namespace
}  // namespace kx::store::testing
