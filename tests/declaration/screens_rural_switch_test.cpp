// The switch of the rural activity between Brazil and abroad (the rule of ATV_BRASIL on screen 6)
// over a real declaration: the rows of the activity left are saved, whatever the flag said while
// they were typed, and a switch stopped half way loses nothing.
#include <algorithm>
#include <stdexcept>

#include "declaration/save_marker.h"
#include "declaration/working_copies.h"
#include "screens_fixture.h"

namespace kx::declaration::testing {
namespace {

class RuralSwitch : public ScreensTest {
 protected:
  // A taxpayer with rural activity in Brazil ("S") and abroad ("N"): one rural asset and a
  // result (I5_09) for each.
  RuralSwitch() {
    taxpayer(kTaxpayer, {{"TEMRURAL", "S"}, {"ATV_BRASIL", "S"}});
    add(15, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"I5_09", "100"}});
    add(15, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "N"}, {"I5_09", "200"}});
    add(17, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "S"}, {"I8R_0", "10"}, {"I8R_1", "TRATOR"}});
    add(17, {{"CPF", kTaxpayer}, {"ATV_BRASIL", "N"}, {"I8R_0", "10"}, {"I8R_1", "CAVALO"}});
  }

  OpenDeclaration& d() { return *editing.open(); }
  // A rural asset typed on the rural screens: a row of the copy, of the activity it holds.
  void type_asset(const std::string& name) {
    dbf::Table& c = d().copy(17);
    c.append_blank();
    c.set_text("CPF", kTaxpayer);
    c.set_text("ATV_BRASIL", d().country());
    c.set_number("I8R_0", Decimal(20));
    c.set_text("I8R_1", name);
    c.commit();
  }
  // `field` of the taxpayer's rows of table n in the folder as "activity:value", sorted.
  std::vector<std::string> in_folder(int n, const std::string& field) {
    dbf::Table t = open_declaration_table(folder(), n, dbf::OpenMode::read_only, fx.h.clock);
    std::vector<std::string> out;
    t.scan([&](uint32_t, const dbf::RecordView& r) {
      auto get = [&](const std::string& name) {
        const dbf::Field& f = *r.schema().find(name);
        return f.type == dbf::FieldType::numeric ? r.number(f).str()
                                                 : std::string(text::trim(r.text(f)));
      };
      if (get("CPF") == kTaxpayer) out.push_back(get("ATV_BRASIL") + ":" + get(field));
      return true;
    });
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string registry_of(const std::string& cpf, const std::string& field) {
    dbf::Table t = open_declaration_table(folder(), kRegistryTable, dbf::OpenMode::read_only,
                                          fx.h.clock);
    std::string out = "<none>";
    t.scan([&](uint32_t, const dbf::RecordView& r) {
      if (text::trim(r.text(*r.schema().find("CPF"))) != cpf) return true;
      out = text::trim(r.text(*r.schema().find(field)));
      return false;
    });
    return out;
  }
  // The rural assets in the copy, sorted.
  std::vector<std::string> in_copy() {
    std::vector<std::string> out;
    d().copy(17).scan([&](uint32_t, const dbf::RecordView& r) {
      out.emplace_back(text::trim(r.text(*r.schema().find("I8R_1"))));
      return true;
    });
    std::sort(out.begin(), out.end());
    return out;
  }
  std::optional<SaveMarker> marker() { return read_marker(fx.globals.LOCTRAB, fx.globals.NUSU); }

  const std::vector<std::string> kAllAssets = {"N:CAVALO", "S:ARADO", "S:TRATOR"};
  const std::vector<std::string> kResults = {"N:200.00", "S:100.00"};
};

// Rural rows typed, then TEMRURAL "N" (ATV_BRASIL blanked) and "S" again, then abroad: the rows
// typed go to the folder under Brazil, and the copies hold the activity abroad.
TEST_F(RuralSwitch, RowsTypedBeforeTheFlagWentBlankAreSaved) {
  open();
  type_asset("ARADO");
  // TEMRURAL "N", back to it, "S", and ATV_BRASIL "N".
  EXPECT_EQ(run(6, 61, "N<Up>SN<Esc>"), ui::key::kEsc);
  EXPECT_EQ(in_folder(17, "I8R_1"), kAllAssets);
  EXPECT_EQ(in_folder(15, "I5_09"), kResults);
  EXPECT_EQ(in_copy(), std::vector<std::string>{"CAVALO"});
  EXPECT_EQ(d().country(), "N");
  EXPECT_EQ(text("ATV_BRASIL"), "N");
  EXPECT_EQ(number("I5_09"), "200"_dec);
  ASSERT_TRUE(marker());
  EXPECT_EQ(marker()->state, MarkerState::editing);
  EXPECT_EQ(marker()->country, "N");

  // And back to Brazil.
  EXPECT_EQ(run(6, 61, "<Enter>S<Esc>"), ui::key::kEsc);
  EXPECT_EQ(in_copy(), (std::vector<std::string>{"ARADO", "TRATOR"}));
  EXPECT_EQ(number("I5_09"), "100"_dec);
  ASSERT_TRUE(editing.save(1));
  EXPECT_EQ(in_folder(17, "I8R_1"), kAllAssets);
  EXPECT_EQ(in_folder(15, "I5_09"), kResults);
}

// A save while ATV_BRASIL is blank (Alt-W in the field after TEMRURAL went "N" and back) keeps
// the rural result under the activity of the copies: the next opening still finds it.
TEST_F(RuralSwitch, ASaveWhileTheFlagIsBlankKeepsTheResultUnderItsActivity) {
  ui::KeyScope keys(fx.h.frame.keys());
  keys.set(ui::key::alt('W'), [this] { ASSERT_TRUE(editing.save(0)); });
  open();
  EXPECT_EQ(run(6, 61, "N<Up>S<Alt-W><Alt-W><Esc>"), ui::key::kEsc);
  EXPECT_EQ(in_folder(15, "I5_09"), kResults);
  ASSERT_TRUE(editing.save(1));
  EXPECT_EQ(in_folder(15, "I5_09"), kResults);
  open();
  EXPECT_EQ(number("I5_09"), "100"_dec);
}

// Stopped while the copies are built again for the new activity: the folder has every row, and
// the next opening drops the half-built copies without asking.
TEST_F(RuralSwitch, StoppedWhileTheCopiesAreBuiltAgainLosesNothing) {
  open();
  type_asset("ARADO");
  values().set("ATV_BRASIL", std::string());  // TEMRURAL went "N" and back
  d().set_step_hook([this] {
    if (marker() && marker()->state == MarkerState::loading) throw std::runtime_error("stopped");
  });
  EXPECT_THROW(d().switch_rural("N"), std::runtime_error);
  editing.close_copies();  // the process ends there
  fx.workspace.close_all();
  EXPECT_EQ(in_folder(17, "I8R_1"), kAllAssets);
  EXPECT_EQ(in_folder(15, "I5_09"), kResults);
  EXPECT_FALSE(unfinished_declaration(fx.globals));

  // The next opening, of another declaration: no question (the script is empty), and the
  // declaration is no longer marked open on this terminal.
  taxpayer(kSpouse);
  open(kSpouse);
  EXPECT_EQ(registry_of(kTaxpayer, "NUSUAT"), "");
  editing.discard();
  open();
  EXPECT_EQ(in_copy(), (std::vector<std::string>{"ARADO", "TRATOR"}));
  EXPECT_EQ(number("I5_09"), "100"_dec);
}

}  // namespace
}  // namespace kx::declaration::testing
