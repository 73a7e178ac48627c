// The maintenance dialogs of the options menu: fees, SELIC register, status lists and the table
// export.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/cp850.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "utility/fees.h"
#include "utility/selic.h"
#include "utility/status_commands.h"
#include "utility/table_export.h"
#include "utility_fixture.h"

namespace kx::utility {
namespace {

using testing::UtilityFixture;

// Finds the named field in the layout of the catalogue entry for table 43 under key "07". Both
// lookups are dereferenced unchecked, so only names present in that layout may be passed.
const dbf::Field& shared_setting(const char* name) {
  return *store::table_entry(43, "07")->layout().find(name);
}

// The rates are kept in narrower fields than the dialog's mask: a value that does not fit is
// refused instead of failing when stored.
TEST(Fees, RatesThatDoNotFitTheirFieldsAreRefused) {
  struct Case {
    const char* field;
    const char* value;
    const char* refusal;  // empty: accepted
  };
  // The bounds are probed from both sides. 99.99 fits VAL_SEG but 100.00 does not, and VAL_MIN
  // takes 99999.99 but refuses 100000. VAL_BYTE is checked only above its limit.
  for (const Case& c : {Case{"VAL_SEG", "99.99", ""}, Case{"VAL_SEG", "100.00", "de 0 a 99,99"},
                        Case{"VAL_BYTE", "123.45", "de 0 a 99,99"},
                        Case{"VAL_MIN", "99999.99", ""},
                        Case{"VAL_MIN", "100000", "de 0 a 99.999,99"}}) {
    // Every listed value parses, so the parse result is dereferenced. The refusal is converted
    // from cp850 before searching, since the expected fragments are UTF-8.
    const std::string refusal = field_refusal(shared_setting(c.field), *Decimal::parse(c.value));
    // A refusal fragment whose first byte is zero is empty, which marks a case that must give an
    // empty refusal.
    if (*c.refusal == 0)
      EXPECT_EQ(refusal, "") << c.field << " " << c.value;
    else
      EXPECT_NE(cp850::to_utf8(refusal).find(c.refusal), std::string::npos)
          << c.field << " " << c.value << ": " << cp850::to_utf8(refusal);
  }
}

TEST(Fees, DialogShowsHintsRefusesAndReturnsWhatItHolds) {
  UtilityFixture x;
  // 150 is refused and typed again; the two other rates kept; five minutes.
  x.h.type("150<Enter><Enter>12,5<Enter><Enter><Enter>5<Enter>");
  // The starting values fill the inputs in the order VAL_SEG, VAL_BYTE, VAL_MIN, TEMP_DES.
  // VAL_BYTE and VAL_MIN come back unchanged, which shows that an Enter on an untouched input
  // returns its starting value.
  const Fees got = VAL_DECL(x.session, {"4.00"_dec, "3.00"_dec, "120.00"_dec, 4});
  EXPECT_EQ(got.VAL_SEG, "12.50"_dec);
  EXPECT_EQ(got.VAL_BYTE, "3.00"_dec);
  EXPECT_EQ(got.VAL_MIN, "120.00"_dec);
  EXPECT_EQ(got.TEMP_DES, 5);
  EXPECT_TRUE(x.saw("Valor não cabe no campo. Informe de 0 a 99,99"));
  // MENS_VAL(1) to MENS_VAL(4) must all have appeared on screen, one hint per input.
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(x.saw(cp850::to_utf8(MENS_VAL(n)))) << n;
  EXPECT_TRUE(x.saw("├──Contador do tempo─────┤"));
}

TEST(Selic, StartRow) {
  struct Case {
    std::vector<bool> has_rate;
    std::size_t row;
  };
  // The expected rows fit "the row after the last one with a rate, held at the last row". For
  // {true,false,false,false} the last rate is at 0, giving 1. For {true,true,true} row 3 does not
  // exist, so the result stays 2. An empty list gives 0.
  for (const Case& c : {Case{{true, true, true}, 2}, Case{{true, false, false, false}, 1},
                        Case{{true, true, false}, 2}, Case{{true}, 0}, Case{{}, 0}}) {
    // The size is streamed to tell the failing case apart, since the vector itself is not printed.
    EXPECT_EQ(selic_start_row(c.has_rate), c.row) << c.has_rate.size();
  }
}

// Month 13 is refused; June 2015 shows its rate; June 2016 is not registered and shows 1,00;
// "Sim" stores the rate typed for it.
TEST(Selic, MonthChecksAndStoringANewMonth) {
  UtilityFixture x;
  // The adjacent literals join into one script, so "13", "06" and "2016" reach the month and year
  // inputs with no Enter between them. The two Enters then take the rate 2,5 and the first choice
  // of the confirmation.
  x.h.type("13" "06" "2016" "2,5<Enter><Enter>");
  // CAD_UFIR returns true when a change was stored; the Ignore test below expects false.
  EXPECT_TRUE(CAD_UFIR(x.session));
  EXPECT_TRUE(x.saw("Cadastro da Selic"));
  EXPECT_TRUE(x.saw("12 Dezembro"));       // the start: the last registered month
  EXPECT_TRUE(x.saw("Selic   1,16 %"));    // its rate
  EXPECT_TRUE(x.saw("Selic   1,07 %"));    // June 2015
  EXPECT_TRUE(x.saw("Selic   1,00 %"));    // June 2016, not registered
  EXPECT_TRUE(x.saw("Confirma a alteração ?"));
  // Table 51 is opened through the session's access and read from the workspace. Its rows are
  // found by a year-and-month key such as "201606".
  store::Access a = x.session.access();
  ASSERT_TRUE(store::ABERTURA(a, 51));
  dbf::Table& t = x.workspace.table(51);
  ASSERT_TRUE(t.seek("201606"));
  EXPECT_EQ(t.get_number("TJM"), "2.50"_dec);
  // A new month also gets SIMB_MOED written. The raw field text is compared, trailing blanks
  // included.
  EXPECT_EQ(t.get_text("SIMB_MOED"), "R$  ");
  // December 2015 still holds 1.16, so storing June 2016 left the registered months alone.
  ASSERT_TRUE(t.seek("201512"));
  EXPECT_EQ(t.get_number("TJM"), "1.16"_dec);
}

TEST(Selic, IgnoreStoresNothing) {
  UtilityFixture x;
  // The two Enters keep the month shown and 9 is typed as a rate. The two Rights then pass over
  // the first two choices before Enter.
  x.h.type("<Enter><Enter>9<Enter><Right><Right><Enter>");
  EXPECT_FALSE(CAD_UFIR(x.session));
  store::Access a = x.session.access();
  ASSERT_TRUE(store::ABERTURA(a, 51));
  ASSERT_TRUE(x.workspace.table(51).seek("201512"));
  EXPECT_EQ(x.workspace.table(51).get_number("TJM"), "1.16"_dec);
}

std::string read_file(const std::string& path) {
  // Binary mode keeps the CR LF line ends exactly as written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Export, DelimitedRowsInCp850WithCrLfAndNoDeletedRows) {
  UtilityFixture x;
  const std::string folder = x.folder("t");
  const dbf::Schema schema({{"NOME", dbf::FieldType::character, 10},
                            {"VALOR", dbf::FieldType::numeric, 8, 2},
                            {"DATA", dbf::FieldType::date, 8},
                            {"ATIVO", dbf::FieldType::logical, 1},
                            {"OBS", dbf::FieldType::memo, 10},
                            {"QTD", dbf::FieldType::numeric, 3}});
  dbf::Table::create(folder + "/T.DBF", schema);
  dbf::Table t = dbf::Table::open(folder + "/T.DBF", {dbf::OpenMode::exclusive}, x.h.clock);
  // Each call appends a blank row and fills it. The date is set only when given, so the third row
  // keeps a blank date, which the expected text shows as eight spaces.
  const auto add = [&](std::string_view name, const char* value, std::optional<Date> date,
                       bool on) {
    t.append_blank();
    t.set_text("NOME", name);
    t.set_number("VALOR", *Decimal::parse(value));
    if (date) t.set_date("DATA", *date);
    t.set_logical("ATIVO", on);
    t.set_memo("OBS", "nota");
  };
  add("Conceição"_cp, "-12.5", Date::parse_dmy("07/03/2015"), true);
  add("apagada", "1", std::nullopt, false);
  // This marks the row just appended, "apagada", as deleted. The expected text has only two lines,
  // so the export skips deleted rows.
  t.delete_record();
  add("", "0", std::nullopt, false);
  t.commit();
  const std::string out = folder + "/Bens.txt";
  { std::ofstream(out) << "old text that is longer than the new one\n"; }
  ENV_ARQ(t, out);
  // Worked through the first row: 07/03/2015 becomes 20150307, -12.5 becomes -12.50 with the
  // field's two decimals, and true becomes T. Text goes in double quotes, and an empty name gives
  // "".
  const std::string want = "\"Concei\x87\xC6o\",-12.50,20150307,T,0\r\n"
                           "\"\",0.00,        ,F,0\r\n";
  EXPECT_EQ(read_file(out), want);
}

TEST(Export, RegistryGoesToTheAuxiliaryFolderInCpfOrder) {
  UtilityFixture x;
  const std::string work = x.folder("Dados");
  // The registry already holds 22222222222. The row appended below has a smaller CPF, so finding
  // it first in the output proves CPF order over record order.
  x.declaration_tables(work, "22222222222");
  {
    dbf::Table r = declaration::open_declaration_table(work, 9, dbf::OpenMode::exclusive, x.h.clock);
    r.append_blank();
    r.set_text("CPF", "11111111111");
    r.close();
  }
  x.globals.LOCARQ = work + "/";
  x.h.type("<Enter>");
  // Choice 4 of the export list maps to table 9, the one whose rows carry CPF and NOMECONTR.
  EXPECT_EQ(exported_table(4).table, 9);
  EXPORTA(x.session, 4);
  EXPECT_TRUE(x.saw("Criado arquivo Cadastro.txt na pasta"));
  // The file lands in LOCTRAB, not in the work folder named by LOCARQ.
  const std::string text = read_file(x.globals.LOCTRAB + "Cadastro.txt");
  EXPECT_EQ(text.rfind("\"11111111111\"", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.find("\r\n\"22222222222\""), std::string::npos);
  // Two newlines mean exactly one CR LF line per registry row.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_EQ(x.workspace.held(9), nullptr);  // it was not open before
}

// List 29: a code added on the blank row, a row deleted with Del.
TEST(Status, CodesAreAddedAndDeleted) {
  UtilityFixture x;
  store::Access a = x.session.access();
  // Ctrl-PgDn and Down reach the blank row after the last one, and 42 is typed there before Esc
  // leaves the list.
  x.h.type("<Ctrl-PgDn><Down><Enter>42<Esc>");
  MUDA_ESTATUS(x.session, 2);
  EXPECT_TRUE(x.saw("Descrição"));
  ASSERT_TRUE(store::ABERTURA(a, 66));
  dbf::Table& t = x.workspace.table(66);
  int rows = 0;
  bool added = false;
  for (t.go_top(); !t.eof(); t.skip()) {
    ++rows;
    added = added || t.get_number("COD") == Decimal(42);
  }
  EXPECT_TRUE(added);
  // Five rows after adding one, and four after the deletion below, so the list started with four.
  EXPECT_EQ(rows, 5);
  // Closing table 66 makes the next MUDA_ESTATUS and ABERTURA open it again, so the loop reads
  // what was stored.
  x.workspace.close(66);
  // Ctrl-PgUp goes to the first row, which Del removes.
  x.h.type("<Ctrl-PgUp><Del><Esc>");
  MUDA_ESTATUS(x.session, 2);
  ASSERT_TRUE(store::ABERTURA(a, 66));
  rows = 0;
  for (t.go_top(); !t.eof(); t.skip()) ++rows;
  EXPECT_EQ(rows, 4);
}

// List 52: F1 orders by name; the status typed in its column is stored in the registry row of
// the taxpayer shown, and the description follows the code.
TEST(Status, AdjustmentListEditsTheRegistryRowInTheOrderChosen) {
  UtilityFixture x;
  const std::string work = x.folder("Dados");
  x.declaration_tables(work, "11111111111");
  {
    dbf::Table r = declaration::open_declaration_table(work, 9, dbf::OpenMode::exclusive, x.h.clock);
    r.go_top();
    r.set_text("NOMECONTR", "ZULU");
    r.set_number("ESTATUS", Decimal(2));
    r.append_blank();
    r.set_text("CPF", "22222222222");
    r.set_text("NOMECONTR", "ALFA");
    r.close();
  }
  x.globals.LOCARQ = work + "/";
  store::Access a = x.session.access();
  ASSERT_TRUE(store::ABERTURA(a, 9));
  // After F1 the list is ordered by name, so ALFA is shown first even though it was appended last.
  // The three Rights reach the status column, where 01 is typed.
  x.h.type("<Enter>X<F1><Right><Right><Right><Enter>01<Esc>");
  MUDA_ESTATUS(x.session, 1);
  EXPECT_TRUE(x.saw("Descrição     St. Cobrar     Tempo(s)"));
  // Code 2 is shown as Nova and code 1 as Importada, which is how the description follows the code
  // typed.
  EXPECT_TRUE(x.saw("111.111.111-11│ZULU                   │Nova"));
  EXPECT_TRUE(x.saw("222.222.222-22│ALFA                   │Importada"));  // after the change
  dbf::Table& r = x.workspace.table(9);
  // Order 1 is the one under which seek finds rows by CPF.
  r.set_order(1);
  ASSERT_TRUE(r.seek("22222222222"));
  EXPECT_EQ(r.get_number("ESTATUS"), Decimal(1));
  ASSERT_TRUE(r.seek("11111111111"));
  EXPECT_EQ(r.get_number("ESTATUS"), Decimal(2));
  // The list opens table 66 for the descriptions and has closed it again before returning.
  EXPECT_EQ(x.workspace.held(66), nullptr);
}

TEST(Status, LockingStatus) {
  UtilityFixture x;
  x.h.type("09");
  // The two digits fill the input, so no Enter is needed.
  EXPECT_EQ(locking_status(x.session, 3), 9);
  EXPECT_TRUE(x.saw("Informe o status onde uma declaração passa ser inalteravel:"));
  x.h.type("<Esc>");
  // Esc gives nullopt, so a cancelled prompt stays apart from any status number.
  EXPECT_EQ(locking_status(x.session, 3), std::nullopt);
}

}  // namespace
}  // namespace kx::utility
