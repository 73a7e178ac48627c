// Synthetic sales through the capital-gain computation into ganhosDeCapital: every sale is one
// item of its kind, with its monthly receipts when paid in instalments, and no computed value
// breaks a value form or the document.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "declaration/row_values.h"
#include "declaration/synthetic.h"
#include "declaration/synthetic_gains.h"
#include "fixture.h"

namespace kx::exchange {
namespace {

// DeclarationRows held in memory. Each synthetic row's values are written into an all-spaces
// record of its table's layout and kept as bytes. visit replays them as RecordViews in insertion
// order, and store refuses every update by returning false.
class MemoryRows : public declaration::DeclarationRows {
 public:
  explicit MemoryRows(const declaration::SyntheticDeclaration& d) {
    for (int t = 1; t <= store::kDeclarationTables; ++t)
      for (const auto& values : d.rows[static_cast<std::size_t>(t)]) {
        const dbf::Schema& s = store::declaration_layout(t);
        rows_[t].push_back(declaration::with_values(s, std::string(s.record_length(), ' '), values));
      }
  }
  const dbf::Schema* schema(int table) override { return &store::declaration_layout(table); }
  void visit(int table, const std::function<void(const dbf::RecordView&)>& visit) override {
    for (const std::string& bytes : rows_[table]) visit(dbf::RecordView(*schema(table), bytes));
  }
  bool store(const std::vector<declaration::RowUpdate>&) override { return false; }

 private:
  std::map<int, std::vector<std::string>> rows_;
};

int occurrences(const std::string& text, std::string_view piece) {
  int n = 0;
  // The search restarts one past each match's start, so overlapping matches also count: "aa" in
  // "aaa" gives 2.
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(CapitalGainsSynthetic, EverySaleIsOneItemOfItsKind) {
  const References references;
  const tax::Context context{*Date::from_ymd(2015, 3, 15), {}, {}};
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    declaration::Random random(seed);
    declaration::SyntheticDeclaration d =
        declaration::synthetic_declaration(random, declaration::synthetic_cpf(random));
    // Tables 7 and 8 are emptied so that only the sales from synthetic_sales are read; each seed
    // from 1 to 40 gives a repeatable declaration.
    d.rows[7].clear();
    d.rows[8].clear();
    declaration::synthetic_sales(random, d);
    MemoryRows rows(d);
    const auto in = read_export_input(rows, context, references,
                                      {*Date::from_ymd(2015, 3, 20), 9, 0, 0});
    ASSERT_TRUE(in) << seed;
    std::map<int, int> sales;
    int instalment_months = 0;
    for (const Row& sale : in->rows(7)) {
      ++sales[static_cast<int>(sale.number("TIPO_BEM").to_int())];
      // Each instalment sale adds 12 to the expected count of mesRecebimento attributes.
      if (sale.text("VEN_PRAZO") == "S") instalment_months += 12;
    }
    std::vector<Warning> warnings;
    const std::string xml = testing::section(write_capital_gains, *in, &warnings);
    ASSERT_TRUE(testing::well_formed(xml, true)) << seed << xml;
    EXPECT_TRUE(warnings.empty()) << seed;
    // Sales with TIPO_BEM 1 must appear as codNatureza 0 items, type 2 as codNatureza 2 and type 3
    // as colGCapQuota, one item per sale.
    EXPECT_EQ(occurrences(xml, "codNatureza=\"0\" cpf="), sales[1]) << seed;
    EXPECT_EQ(occurrences(xml, "codNatureza=\"2\" cpf="), sales[2]) << seed;
    EXPECT_EQ(occurrences(xml, "<colGCapQuota "), sales[3]) << seed;
    EXPECT_EQ(occurrences(xml, "mesRecebimento="), instalment_months) << seed;
  }
}

}  // namespace
}  // namespace kx::exchange
