// One taxpayer's print value read from a work folder.
#include <gtest/gtest.h>

#include "../declaration/save_fixture.h"
#include "declaration/tax_adapter.h"
#include "declaration/work_folder.h"
#include "printing/declaration_reading.h"
#include "utility/check_reading.h"

namespace kx::printing {
namespace {

using declaration::testing::kCpf;
using declaration::testing::kOther;

// Each row's field is turned into text, with numeric fields formatted through str(0), so text and
// numeric columns compare as strings. The field must exist in the row's schema, because the result
// of find is dereferenced without a check.
std::vector<std::string> values_of(const std::vector<store::Row>& rows, std::string_view field) {
  std::vector<std::string> out;
  for (const store::Row& r : rows)
    out.push_back(r.schema().find(field)->type == dbf::FieldType::numeric ? r.number(field).str(0)
                                                                         : r.text(field));
  return out;
}

class DeclarationReading : public declaration::testing::SaveTest {
 protected:
  DeclarationReading() {
    // Registering country 105 lets country_name resolve it later, while an unregistered code such
    // as 999 reads as empty.
    references.add_country("105", "BRASIL");
    // Beside the fixture's assets 3, 1, 2 and income of May and January: a second asset 1 (ties
    // keep table order), debts and payments out of order, a removed payment, dependants.
    add(4, {{"CPF", kCpf}, {"I7_0", "1"}, {"I7_2", "bem 1b"}});
    for (const char* code : {"12", "11"}) add(5, {{"CPF", kCpf}, {"I8_0", code}, {"I8_2", code}});
    for (const char* code : {"26", "9", "10"})
      add(6, {{"CPF", kCpf}, {"I6_3", code}, {"I6_1", code}});
    {
      // The payment coded 26 is deleted after being added, so the reading must skip deleted
      // records. The remaining 9 and 10 come out in numeric order, not in the string order "10",
      // "9".
      dbf::Table t = open(6);
      for (t.go_top(); !t.eof(); t.skip())
        if (t.get_number("I6_3") == *Decimal::parse("26")) t.delete_record();
      t.close();
    }
    for (const char* name : {"ZECA", "ALICE"})
      add(3, {{"CPF", kCpf}, {"CODIDEPEN", "21"}, {"NOMEDEPEN", name}});
    add(2, {{"CPF", kCpf}, {"I1_1", "J"}, {"I1_2", "sem data"}});
    // This income row belongs to kOther and must not appear in kCpf's income list.
    add(2, {{"CPF", kOther}, {"I1_1", "J"}, {"DT_LC", "01/01/2014"}, {"I1_2", "de outro"}});
  }

  exchange::References references;
};

TEST_F(DeclarationReading, FolderRowsComeInThePrintOrdersWithTheStoredSummaryAndAFreshComputation) {
  {
    dbf::Table t = open(1);
    t.go_top();
    // The stored summary is overwritten with values no computation gives. d->number must return
    // these values, while d->computed must differ from them.
    t.set_number("I13_01", *Decimal::parse("123.45"));  // a stale stored result
    t.set_number("I13_41", *Decimal::parse("999.00"));
    t.commit();
    t.close();
  }
  declaration::WorkFolder folder(this->folder(), declaration::WorkFolder::Use::read, clock);
  declaration::FolderRows rows(folder, kCpf);
  const tax::Context context{};
  const std::optional<print::DeclarationPrint> d =
      read_declaration_print(rows, context, references);
  ASSERT_TRUE(d);

  EXPECT_EQ(d->CPF, kCpf);
  EXPECT_EQ(d->text("NOMECONTR"), "ANA SOUSA");
  // The undated income row sorts before the dated January and May rows.
  EXPECT_EQ(values_of(d->income, "I1_2"),
            (std::vector<std::string>{"sem data", "janeiro", "maio"}));
  EXPECT_EQ(values_of(d->assets, "I7_2"),
            (std::vector<std::string>{"bem 1", "bem 1b", "bem 2", "bem 3"}));
  EXPECT_EQ(values_of(d->debts, "I8_0"), (std::vector<std::string>{"11", "12"}));
  EXPECT_EQ(values_of(d->payments, "I6_3"), (std::vector<std::string>{"9", "10"}));
  EXPECT_EQ(values_of(d->dependants, "NOMEDEPEN"), (std::vector<std::string>{"ZECA", "ALICE"}));

  // The summary as stored; the computation as the consistency check makes it.
  EXPECT_EQ(d->number("I13_01"), *Decimal::parse("123.45"));
  EXPECT_EQ(d->number("I13_41"), *Decimal::parse("999.00"));
  // A second FolderRows over the same folder feeds the consistency check, and the fresh
  // computation must equal its result.
  declaration::FolderRows again(folder, kCpf);
  const tax::Result check = utility::read_check_declaration(again, context)->result;
  EXPECT_EQ(d->computed.I13_01, check.I13_01);
  EXPECT_EQ(d->computed.I13_41, check.I13_41);
  EXPECT_EQ(d->computed.NTOTBANT1, check.NTOTBANT1);
  EXPECT_EQ(d->computed.SALDO, check.SALDO);
  // This shows that the computation was redone, rather than copied from the stale stored value.
  EXPECT_NE(d->computed.I13_41, *Decimal::parse("999.00"));

  EXPECT_EQ(d->country_name("105"), "BRASIL");
  EXPECT_EQ(d->country_name("999"), "");
}

TEST_F(DeclarationReading, AFolderWithoutTheRegistryRowOrTheSummaryRow) {
  {
    declaration::WorkFolder folder(this->folder(), declaration::WorkFolder::Use::read, clock);
    // No row in the folder has this CPF, so the reading gives no value.
    declaration::FolderRows missing(folder, "52998224726");
    EXPECT_FALSE(read_declaration_print(missing, {}, references));
  }

  {
    dbf::Table t = open(1);
    // Every row of the table holding the stored summary fields is deleted, leaving kOther's
    // registry row in place.
    for (t.go_top(); !t.eof(); t.skip()) t.delete_record();
    t.close();
  }
  // The folder is opened again after the delete, so it reads the table without its summary rows.
  declaration::WorkFolder without_summary(this->folder(), declaration::WorkFolder::Use::read,
                                          clock);
  declaration::FolderRows rows(without_summary, kOther);
  const std::optional<print::DeclarationPrint> d = read_declaration_print(rows, {}, references);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text("NOMECONTR"), "BRUNO LIMA");
  // A missing summary row reads as zero instead of failing the whole reading.
  EXPECT_TRUE(d->number("I13_01").is_zero());
  EXPECT_EQ(values_of(d->assets, "I7_2"), (std::vector<std::string>{"bem de outro"}));
}

}  // namespace
}  // namespace kx::printing
