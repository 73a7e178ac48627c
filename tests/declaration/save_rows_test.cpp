// How a save puts a declaration's rows back: over the rows it had, so that saving over and over
// does not grow the shared tables, and with order numbers that survive an interruption.
#include "save_fixture.h"

namespace kx::declaration::testing {
namespace {

TEST_F(SaveTest, RepeatedSavesWriteOverTheDeclarationsOwnRows) {
  auto records = [this](int n) {
    dbf::Table t = open(n, dbf::OpenMode::read_only);
    return t.record_count();
  };
  const uint32_t assets_before = records(4), income_before = records(2);
  auto d = opened();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d->SALVATUDO(SaveMode::intermediate)) << d->reason();
  EXPECT_EQ(records(4), assets_before) << "no row appended or deleted";
  EXPECT_EQ(records(2), income_before);

  // One asset more: one row appended; then two fewer: one row left deleted.
  append_to_copy(*d, 4, {{"CPF", kCpf}, {"I7_0", "40"}, {"I7_2", "bem 4"}});
  ASSERT_TRUE(d->SALVATUDO(SaveMode::intermediate)) << d->reason();
  EXPECT_EQ(records(4), assets_before + 1);
  for (int drop = 0; drop < 2; ++drop) {
    d->copy(4).go_top();
    d->copy(4).delete_record();
  }
  ASSERT_TRUE(d->SALVATUDO(SaveMode::final)) << d->reason();
  EXPECT_EQ(records(4), assets_before + 1);
  EXPECT_EQ(column(4, "I7_2"), (std::vector<std::string>{"bem 3", "bem 4"}));
  EXPECT_EQ(column(4, "I7_0"), (std::vector<std::string>{"10", "20"}));
  EXPECT_EQ(column(4, "I7_2", kOther), std::vector<std::string>{"bem de outro"});
}

// The asset copy renumbered with the renumbering stopped after k rows, then renumbered again:
// the rows end in the order an uninterrupted renumbering gives, whatever k.
TEST_F(SaveTest, AnInterruptedRenumberingKeepsTheOrder) {
  const std::string stem = tmp.path() + "/TMP_0499";
  auto make_copy = [&] {
    std::filesystem::remove(stem + ".DBF");
    std::filesystem::remove(stem + ".CDX");
    dbf::Table::create(stem + ".DBF", store::declaration_layout(4));
    dbf::Table c = open_copy(stem, 4, clock);
    const std::pair<const char*, const char*> rows[] = {
        {"500", "d"}, {"3", "b"}, {"40", "c"}, {"3", "b2"}, {"0", "a"}};
    for (const auto& [order, name] : rows) {
      c.append_blank();
      c.set_text("CPF", kCpf);
      c.set_number("I7_0", *Decimal::parse(order));
      c.set_text("I7_2", name);
      c.commit();
    }
    return c;
  };
  auto written = [&](dbf::Table& c) {
    std::vector<std::string> out;
    for (const std::string& row : rows_to_write(c, 4, c.schema())) {
      const dbf::RecordView v(c.schema(), row);
      out.push_back(std::string(text::rtrim(v.text(c.field("I7_2")))) + "=" +
                    v.number(c.field("I7_0")).str());
    }
    return out;
  };
  const std::vector<std::string> expected = {"a=10", "b=20", "b2=30", "c=40", "d=50"};
  {
    dbf::Table c = make_copy();
    prepare_copy(c, 4);
    ASSERT_EQ(written(c), expected);
  }
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE("stopped after " + std::to_string(k) + " rows");
    dbf::Table c = make_copy();
    int steps = 0;
    EXPECT_THROW(prepare_copy(c, 4, [&] {
                   if (++steps == k) throw std::runtime_error("stopped");
                 }),
                 std::runtime_error);
    c.close();
    c = open_copy(stem, 4, clock);
    prepare_copy(c, 4);
    EXPECT_EQ(written(c), expected);
  }
}

}  // namespace
}  // namespace kx::declaration::testing
