// The rural activity switched (ATV_BRASIL) in a child process killed with SIGKILL at every step:
// its save and the copies built again. Whatever the step, once the next start and the next
// opening have done their part, the folder holds every rural row of both activities, the one
// typed before the switch included, and nothing else.
#include <algorithm>

#include "../save_fixture.h"
#include "killed_at.h"

namespace kx::declaration::testing {
namespace {

class RuralSwitchKilledTest : public SaveTest {
 protected:
  // The declaration has rural activity in Brazil ("S") and abroad ("N"): one asset and a result
  // (I5_09) for each.
  RuralSwitchKilledTest() {
    set_activity("S");
    add(15, {{"CPF", kCpf}, {"ATV_BRASIL", "S"}, {"I5_09", "100"}});
    add(15, {{"CPF", kCpf}, {"ATV_BRASIL", "N"}, {"I5_09", "200"}});
    add(17, {{"CPF", kCpf}, {"ATV_BRASIL", "S"}, {"I8R_0", "10"}, {"I8R_1", "trator"}});
    add(17, {{"CPF", kCpf}, {"ATV_BRASIL", "N"}, {"I8R_0", "10"}, {"I8R_1", "cavalo"}});
  }

  // The registry row of kCpf with TEMRURAL "S" and the activity `country`.
  void set_activity(const std::string& country) {
    dbf::Table t = open(9);
    t.set_order(1);
    ASSERT_TRUE(t.seek(kCpf));
    t.set_text("TEMRURAL", "S");
    t.set_text("ATV_BRASIL", country);
    t.commit();
  }


  // `field` of kCpf's rows of table n in the folder as "activity:value", sorted.
  std::vector<std::string> rural(int n, const std::string& field) {
    auto activity = column(n, "ATV_BRASIL"), values = column(n, field);
    std::vector<std::string> out;
    for (size_t i = 0; i < values.size(); ++i) out.push_back(activity[i] + ":" + values[i]);
    std::sort(out.begin(), out.end());
    return out;
  }

  // The asset typed before the switch removed from the folder, and the activity back in Brazil.
  void back_to_the_old_declaration() {
    {
      dbf::Table t = open(17);
      for (uint32_t r = 1; r <= t.record_count(); ++r) {
        t.go_to(r);
        if (!t.deleted() && text::trim(t.get_text("I8R_1")) == "arado") t.delete_record();
      }
    }
    set_activity("S");
  }
};

TEST_F(RuralSwitchKilledTest, SwitchKilledAtAnyStep) {
  const std::vector<std::string> assets = {"N:cavalo", "S:arado", "S:trator"};
  const std::vector<std::string> results = {"N:200.00", "S:100.00"};
  for (int k = 1;; ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k));
    const bool completed = survived(
        [&](const std::function<void()>& hook) {
          auto d = opened();
          append_to_copy(*d, 17, {{"CPF", kCpf}, {"ATV_BRASIL", "S"}, {"I8R_0", "20"},
                                  {"I8R_1", "arado"}});
          d->values().set("ATV_BRASIL", std::string());  // TEMRURAL went "N" and back
          d->set_step_hook(hook);
          d->switch_rural("N");
        },
        k);

    // The next start finishes a write-back that was interrupted.
    store::Access a = access();
    std::string why;
    ASSERT_NE(finish_interrupted_save(a, &why), Redo::failed) << why;
    const auto state = marker_state();
    ASSERT_TRUE(state);
    {
      OpenDeclaration d(a, "OPERADOR");
      if (state == MarkerState::editing) {
        // The copies are whole: the operator restores them and saves.
        ASSERT_TRUE(d.restore(kCpf, kEditCommand)) << d.reason();
        EXPECT_EQ(d.country(), completed ? "N" : "S");
      } else {
        // Killed while the copies were built again: the next opening drops them, asking nothing.
        ASSERT_EQ(state, MarkerState::loading);
        ASSERT_TRUE(d.INIC_VAR(kCpf, Origin::existing, kEditCommand)) << d.reason();
        EXPECT_EQ(d.copy(17).record_count(), 2u);
      }
      ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
    }
    EXPECT_EQ(rural(17, "I8R_1"), assets);
    EXPECT_EQ(rural(15, "I5_09"), results);
    EXPECT_EQ(registry("NUSUAT"), "");
    EXPECT_FALSE(marker_state());
    if (completed) break;
    back_to_the_old_declaration();
    ASSERT_LT(k, 400) << "the switch never completed";
  }
}

}  // namespace
}  // namespace kx::declaration::testing
