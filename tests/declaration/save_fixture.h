// A work folder with two taxpayers (assets, income rows), an auxiliary folder and the table
// layer's access for terminal "07", for the tests of loading and saving one declaration.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "folder_fixture.h"
#include "../store/operator_script.h"
#include "declaration/open_declaration.h"
#include "declaration/working_copies.h"

namespace kx::declaration::testing {

inline const std::string kCpf = "11144477735", kOther = "52998224725";

class SaveTest : public WorkFolderTest {
 protected:
  SaveTest() {
    settings.NUSU = "07";
    settings.LOCARQ = folder();
    settings.LOCTRAB = aux();
    settings.ARQDEF = tmp.path() + "/Kaprix/";
    std::filesystem::create_directories(aux());
    std::filesystem::create_directories(settings.ARQDEF);
    create_all_tables();
    add_taxpayer(kCpf, "ANA SOUSA");
    add_taxpayer(kOther, "BRUNO LIMA");
    for (int order : {3, 1, 2})
      add(4, {{"CPF", kCpf}, {"I7_0", std::to_string(order)}, {"I7_2", "bem " + std::to_string(order)}});
    add(4, {{"CPF", kOther}, {"I7_0", "7"}, {"I7_2", "bem de outro"}});
    add(2, {{"CPF", kCpf}, {"I1_1", "J"}, {"DT_LC", "20/05/2014"}, {"I1_2", "maio"}});
    add(2, {{"CPF", kCpf}, {"I1_1", "J"}, {"DT_LC", "10/01/2014"}, {"I1_2", "janeiro"}});
  }
  ~SaveTest() override { workspace.close_all(); }

  std::string aux() const { return tmp.path() + "/Aux"; }
  store::Access access() { return {workspace, settings, op, clock, {}}; }
  std::unique_ptr<OpenDeclaration> opened(const std::string& cpf = kCpf) {
    auto d = std::make_unique<OpenDeclaration>(access(), "OPERADOR");
    EXPECT_TRUE(d->INIC_VAR(cpf, Origin::existing, kEditCommand)) << d->reason();
    return d;
  }
  // The declaration of `cpf` opened for editing, an asset `asset` added to its copy, and the
  // program ended there (the copies and the marker stay).
  void interrupted(const std::string& asset, const std::string& cpf = kCpf) {
    auto d = opened(cpf);
    append_to_copy(*d, 4, {{"CPF", cpf}, {"I7_0", "9"}, {"I7_2", asset}});
  }
  // The same, with a final save stopped right after the marker says "saving".
  void save_interrupted(const std::string& asset, const std::string& cpf = kCpf) {
    auto d = opened(cpf);
    append_to_copy(*d, 4, {{"CPF", cpf}, {"I7_0", "9"}, {"I7_2", asset}});
    d->set_step_hook([this] {
      if (marker_state() == MarkerState::saving) throw std::runtime_error("stopped");
    });
    EXPECT_FALSE(d->SALVATUDO(SaveMode::final));
    EXPECT_EQ(marker_state(), MarkerState::saving);
  }
  // Another terminal ("08", same folders) opens `cpf`, adds the asset and saves.
  void saved_on_terminal_08(const std::string& asset, const std::string& cpf = kCpf) {
    store::Settings other = settings;
    other.NUSU = "08";
    store::Workspace slots;
    store::testing::ScriptedOperator quiet;
    {
      OpenDeclaration d({slots, other, quiet, clock, {}}, "OUTRO");
      ASSERT_TRUE(d.INIC_VAR(cpf, Origin::existing, kEditCommand)) << d.reason();
      append_to_copy(d, 4, {{"CPF", cpf}, {"I7_0", "8"}, {"I7_2", asset}});
      ASSERT_TRUE(d.SALVATUDO(SaveMode::final)) << d.reason();
    }
    slots.close_all();
  }
  // The assets of `cpf` in the folder, sorted.
  std::vector<std::string> assets(const std::string& cpf = kCpf) {
    auto out = column(4, "I7_2", cpf);
    std::sort(out.begin(), out.end());
    return out;
  }

  // The values of `field` in the rows of `cpf` in table n of the folder, in record order.
  std::vector<std::string> column(int n, const std::string& field, const std::string& cpf = kCpf) {
    dbf::Table t = dbf::Table::open(file(n), {dbf::OpenMode::read_only}, clock);
    std::vector<std::string> out;
    t.scan([&](uint32_t, const dbf::RecordView& row) {
      if (text::rtrim(row.text(*row.schema().find("CPF"))) == cpf) {
        const dbf::Field& f = *row.schema().find(field);
        out.emplace_back(text::trim(f.type == dbf::FieldType::numeric ? row.number(f).str()
                                                                       : std::string(row.text(f))));
      }
      return true;
    });
    return out;
  }
  std::string registry(const std::string& field, const std::string& cpf = kCpf) {
    const auto v = column(9, field, cpf);
    return v.size() == 1 ? v[0] : "<" + std::to_string(v.size()) + " rows>";
  }
  bool copy_exists(int n) {
    return std::filesystem::exists(copy_stem(aux(), n, "07") + ".DBF");
  }
  std::optional<MarkerState> marker_state() {
    const auto m = read_marker(aux(), "07");
    return m ? std::optional(m->state) : std::nullopt;
  }
  void append_to_copy(OpenDeclaration& d, int n, const Row& row) {
    dbf::Table& c = d.copy(n);
    c.append_blank();
    for (const auto& [name, value] : row) {
      if (c.field(name).type == dbf::FieldType::numeric) c.set_number(name, *Decimal::parse(value));
      else c.set_text(name, value);
    }
    c.commit();
  }

  store::Settings settings;
  store::Workspace workspace;
  store::testing::ScriptedOperator op;
};

}  // namespace kx::declaration::testing
