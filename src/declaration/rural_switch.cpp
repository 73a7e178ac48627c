// The switch of the rural activity between Brazil and abroad (the rule of ATV_BRASIL), the rows of
// the other activity for the computation, and the open activity's computed values.
#include <optional>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/open_declaration.h"
#include "declaration/rural_rows.h"
#include "declaration/work_folder.h"
#include "declaration/working_copies.h"
#include "declaration/write_back.h"
#include "store/catalogue.h"

namespace kx::declaration {

bool OpenDeclaration::switch_rural(const std::string& country) {
  reason_.clear();
  if (country == country_) return true;
  // The declaration saved with its rural rows under the activity they carry, whatever the field
  // said before: rows typed while the flag was blank are kept too.
  const std::string answered = values_.text("ATV_BRASIL");
  values_.set("ATV_BRASIL", country_);
  const bool saved = SALVATUDO(SaveMode::intermediate);
  values_.set("ATV_BRASIL", answered);
  if (!saved) return false;

  // The five tables of the new activity, each waited for while another terminal holds it; Esc
  // gives the switch up before any copy changes.
  std::vector<dbf::Table> sources;
  for (int n = kRuralResultTable; n <= kRuralResultTable + 4; ++n) {
    std::optional<dbf::Table> t =
        detail::open_table(a_, detail::folder_path(folder_), n, detail::Wait::retry_activity);
    if (!t) return fail(std::string("Troca da atividade rural abandonada."_cp));
    sources.push_back(std::move(*t));
  }
  // The folder holds every row now: copies left half built by a process killed from here on are
  // dropped at the next opening ("loading"), and nothing is lost with them.
  const std::string aux = detail::aux_folder(a_.settings);
  const std::string& nusu = a_.settings.NUSU;
  SaveMarker marker{folder_, cpf_, MarkerState::loading};
  marker.country = country;
  write_marker(aux, nusu, marker);
  for (int n = kRuralResultTable; n <= kRuralResultTable + 4; ++n) {
    const int slot = n + store::kFirstWorkingCopy - 1;
    a_.workspace.close_range(slot, slot);
    const std::string stem = copy_stem(aux, n, nusu);
    build_copy(sources[static_cast<std::size_t>(n - kRuralResultTable)], stem, n, cpf_, country);
    a_.workspace.put(slot, {open_copy(stem, n, a_.clock), store::working_copy_name(n, nusu)});
    mirrored_[n] = copy_rows(n);
    step();
  }
  country_ = country;
  marker.state = MarkerState::editing;
  write_marker(aux, nusu, marker);

  // The rural result of the new activity, or blank values when it has none.
  const DeclarationValues blank = [&] {
    DeclarationValues b;
    b.add_fields(store::declaration_layout(kRuralResultTable));
    return b;
  }();
  for (const dbf::Field& f : store::declaration_layout(kRuralResultTable).fields())
    if (f.name != "CPF") values_.set(f.name, *blank.find(f.name));
  copy(kRuralResultTable).scan([&](uint32_t, const dbf::RecordView& row) {
    if (!belongs(kRuralResultTable, row, cpf_, country_)) return true;
    values_.read(row);
    return false;
  });
  values_.set("ATV_BRASIL", country);
  load_other_activity();
  return true;
}

void OpenDeclaration::load_other_activity() {
  other_activity_.clear();
  std::optional<WorkFolder> folder;
  try {
    folder.emplace(detail::folder_path(folder_), WorkFolder::Use::read, a_.clock);
  } catch (const FolderError&) {
    return;  // a folder without its registry table has no declaration rows
  }
  FolderRows rows(*folder, cpf_);
  for (tax::RuralActivity& a : read_rural(rows))
    if (a.ATV_BRASIL != country_) other_activity_.push_back(std::move(a));
}

void OpenDeclaration::store_rural_results(const tax::Result& r) {
  const tax::RuralActivityOut* out = r.rural.activity(country_);
  if (!out) return;
  for (const NamedValue& v : rural_result_values(*out))
    values_.set(v.name, std::get<Decimal>(v.value));
  const std::pair<const char*, Decimal> totals[] = {
      {"NTOTUS", out->totals.NTOTUS},   {"NTOT20US", out->totals.NTOT20US},
      {"NTOT20RS", out->totals.NTOT20RS}, {"NTOTANT", out->debts.NTOTANT},
      {"NTOTBASE", out->debts.NTOTBASE}};
  for (const auto& [name, value] : totals) values_.set(name, value);
  dbf::Table& properties = copy(kRuralResultTable + 1);
  std::vector<uint32_t> recnos;
  properties.scan([&](uint32_t recno, const dbf::RecordView&) {
    recnos.push_back(recno);
    return recnos.size() < out->VALITR.size();
  });
  bool changed = false;
  for (std::size_t i = 0; i < recnos.size(); ++i) {
    properties.go_to(recnos[i]);
    for (const NamedValue& v : rural_property_values(*out, i)) {
      const Decimal value = std::get<Decimal>(v.value);
      if (properties.get_number(v.name) == value) continue;
      properties.set_number(v.name, value);
      changed = true;
    }
  }
  if (changed) properties.commit();
}

}  // namespace kx::declaration
