// The spouse values taken from the spouse's declaration in a work folder: computed afresh, and
// the spouse's own fetch mark cleared under its record lock when the operator says so.
#include "declaration/tax_adapter.h"
#include "folder_fixture.h"
#include "save_fixture.h"

namespace kx::declaration::testing {
namespace {

class SpouseFetchTest : public WorkFolderTest {
 protected:
  const std::string spouse_cpf = "11144477735";

  // Simplified model: salary 40000 with 1000 withheld, a 13th of 3000, dividends of 5000,
  // 800 with suspended exigibility, and an asset bought for 10000. Its own fetch mark is set,
  // with stale spouse values.
  //   I13_20 = 40000 - 8000 discount = 32000; tax paid 1000.
  //   RECEITA = 800 + 40000 + 5000 + 3000 = 48800; DESPESA = 1000 + 10000 + 8000 = 19000.
  void spouse_declaration() {
    create_all_tables();
    add_taxpayer(spouse_cpf, "Cônjuge",
                 {{"CPFCONJU", "52998224725"}, {"I9_4", "S"}, {"I13_1C", "123"},
                  {"I9_2", "123"}, {"I9_3", "456"}});
    add(2, {{"CPF", spouse_cpf}, {"I1_1", "J"}, {"I1_11", "S"}, {"I1_3", "11.222.333/0001-81"},
            {"I1_4", "40000"}, {"I1_5", "1000"}, {"I1_7", "3000"}, {"I1_15", "5000"},
            {"I1_19", "800"}});
    add(4, {{"CPF", spouse_cpf}, {"I7_0", "10"}, {"I7_4", "10000"}});
  }

  dbf::Table registry() {
    dbf::Table t = open(9, dbf::OpenMode::read_only);
    t.go_top();
    return t;
  }
};

TEST_F(SpouseFetchTest, AsksThenClearsTheSpousesMarkAndTakesItsValues) {
  spouse_declaration();
  const tax::Context context{*Date::from_ymd(2015, 3, 15), {}, {}};
  {
    WorkFolder folder(this->folder(), WorkFolder::Use::write, clock);
    FolderRows rows(folder, spouse_cpf);
    const auto asked = fetch_spouse(rows, context);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->outcome, tax::SpouseTake::ask);
    EXPECT_EQ(asked->lines.size(), 4u);
  }
  const std::string untouched = bytes_of(9);
  {
    WorkFolder folder(this->folder(), WorkFolder::Use::write, clock);
    FolderRows rows(folder, spouse_cpf);
    EXPECT_EQ(fetch_spouse(rows, context, false)->outcome, tax::SpouseTake::refused);
  }
  EXPECT_EQ(bytes_of(9), untouched);  // no answer and "no" write nothing

  tax::SpouseFetch taken;
  {
    WorkFolder folder(this->folder(), WorkFolder::Use::write, clock);
    FolderRows rows(folder, spouse_cpf);
    taken = fetch_spouse(rows, context, true).value();
  }
  EXPECT_EQ(taken.outcome, tax::SpouseTake::taken);
  EXPECT_EQ(taken.values.CONJPAD, "S");
  EXPECT_EQ(taken.values.I13_1C, "32000"_dec);
  EXPECT_EQ(taken.values.I13_2C, "5000"_dec);
  EXPECT_EQ(taken.values.I13_3C, "3000"_dec);
  EXPECT_EQ(taken.values.I13_4C, "1000"_dec);
  EXPECT_EQ(taken.values.I13_5C, "800"_dec);
  EXPECT_EQ(taken.values.I9_2, "39800"_dec);  // 32000 + 5000 + 3000 + 800 - 1000
  // Its balance with its own spouse values cleared: 48800 - 19000.
  EXPECT_EQ(taken.values.I9_3, "29800"_dec);
  dbf::Table t = registry();
  EXPECT_EQ(t.get_text("I9_4"), "N");
  EXPECT_EQ(t.get_number("I13_1C"), Decimal());
  EXPECT_EQ(t.get_number("I9_2"), Decimal());
  EXPECT_EQ(t.get_number("I9_3"), Decimal());
}

TEST_F(SpouseFetchTest, NoRegistryRowIsNoSpouse) {
  spouse_declaration();
  WorkFolder folder(this->folder(), WorkFolder::Use::write, clock);
  FolderRows rows(folder, "52998224725");
  EXPECT_FALSE(fetch_spouse(rows, {}).has_value());
}

// Opening a declaration that fetches its spouse's values (I9_4 "S") takes them from the spouse's
// declaration, wherever the folders say it is.
struct SpouseCase {
  const char* name;
  int command;
  const char* where;        // "here", "recorded" (DIRCONJU names another folder) or "nowhere"
  bool spouse_also_fetches;  // the spouse's own I9_4 is "S": a question
  std::deque<bool> answers;
  const char* I13_1C;        // after the load
  const char* I9_4;
  const char* box;           // a box shown, or ""
};

class SpouseAtLoadTest : public SaveTest, public ::testing::WithParamInterface<SpouseCase> {
 protected:
  const std::string spouse = "39053344705";
  std::string other() const { return tmp.path() + "/Outra"; }

  void add_to(const std::string& dir, int n, const Row& row) {
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + store::declaration_table_name(n) + ".DBF";
    if (!std::filesystem::exists(path)) dbf::Table::create(path, store::declaration_layout(n));
    dbf::Table t = open_declaration_table(dir, n, dbf::OpenMode::exclusive, clock);
    t.append_blank();
    for (const auto& [name, value] : row) {
      if (t.field(name).type == dbf::FieldType::numeric) t.set_number(name, *Decimal::parse(value));
      else t.set_text(name, value);
    }
    t.close();
  }
  void set_registry(const std::string& field, const std::string& value) {
    dbf::Table t = open(9);
    ASSERT_TRUE(t.seek(kCpf));
    t.set_text(field, value);
    t.commit();
  }
  // The spouse's registry field in folder `dir`.
  std::string spouse_field(const std::string& dir, const std::string& field) {
    dbf::Table t = open_declaration_table(dir, 9, dbf::OpenMode::read_only, clock);
    EXPECT_TRUE(t.seek(spouse));
    return std::string(text::trim(t.get_text(field)));
  }
};

// The spouse: simplified model, 40000 from a legal entity with 1000 withheld: tax base 32000.
TEST_P(SpouseAtLoadTest, TakesTheSpousesValuesWhenEditingOrChecking) {
  const SpouseCase& c = GetParam();
  const std::string where = c.where;
  const std::string dir = where == "recorded" ? other() : folder();
  if (where != "nowhere") {
    add_to(dir, 9, {{"CPF", spouse}, {"NOMECONTR", "CONJUGE"}, {"USAPADRAO", "S"},
                    {"ESTATUS", "2"}, {"I9_4", c.spouse_also_fetches ? "S" : "N"}});
    add_to(dir, 1, {{"CPF", spouse}, {"CAL_AUTO", "1"}});
    add_to(dir, 2, {{"CPF", spouse}, {"I1_1", "J"}, {"I1_11", "S"},
                    {"I1_3", "11.222.333/0001-81"}, {"I1_4", "40000"}, {"I1_5", "1000"}});
  }
  set_registry("CPFCONJU", spouse);
  set_registry("I9_4", "S");
  if (where == "recorded") set_registry("DIRCONJU", other());
  op.answers = c.answers;
  OpenDeclaration d(access(), "OPERADOR");
  ASSERT_TRUE(d.INIC_VAR(kCpf, Origin::existing, c.command)) << d.reason();
  EXPECT_TRUE(op.answers.empty());
  EXPECT_EQ(d.values().number("I13_1C"), *Decimal::parse(c.I13_1C));
  EXPECT_EQ(d.values().text("I9_4"), c.I9_4);
  const auto boxes = op.boxes();
  if (*c.box) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], cp850::from_utf8(c.box));
  } else {
    EXPECT_TRUE(boxes.empty()) << boxes.front();
  }
  if (std::string(c.I13_1C) == "32000") {
    EXPECT_EQ(d.values().number("I13_4C"), Decimal(1000));
    EXPECT_EQ(d.values().number("I9_2"), Decimal(31000));
    EXPECT_EQ(d.values().text("CONJPAD"), "S");
    if (c.spouse_also_fetches) {
      EXPECT_EQ(spouse_field(dir, "I9_4"), "N");
    }
    if (where == "recorded") {
      EXPECT_EQ(spouse_field(dir, "DIRCONJU"), folder()) << "the way back is recorded";
      EXPECT_EQ(std::string(text::rtrim(d.values().text("DIRCONJU"))), other());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpouseAtLoadTest,
    ::testing::Values(
        SpouseCase{"InThisFolder", kEditCommand, "here", false, {}, "32000", "S", ""},
        SpouseCase{"NotForAHandOver", 61, "here", false, {}, "0", "S", ""},
        SpouseCase{"InTheRecordedFolder", kEditCommand, "recorded", false, {}, "32000", "S", ""},
        SpouseCase{"TheSpousesMarkCleared", 13, "here", true, {true}, "32000", "S", ""},
        SpouseCase{"TheSpousesMarkKept", kEditCommand, "here", true, {false}, "0", "N", ""},
        SpouseCase{"Nowhere", kEditCommand, "nowhere", false, {}, "0", "S",
                   "ATENÇÃO!CPF do conjuge não foi localizado nenhuma pasta."}),
    [](const ::testing::TestParamInfo<SpouseCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace kx::declaration::testing
